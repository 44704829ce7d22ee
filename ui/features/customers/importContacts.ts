import { ApiError } from "@/core/api";
import { getTenantId, isSignedIn } from "@/core/session";
import { executeContactsImport, previewContactsImport, uploadContactsFile } from "./api";
import type { CustomerTexts } from "./texts";

const reason = (error: unknown, fallback: string) => (error instanceof ApiError && error.message ? error.message : fallback);

/**
 * Upload, preview with the detected mapping, execute: each step stops the import with its own
 * sentence, and a later step never runs after a failed one. Resolves with the failure, or null.
 */
export async function importContacts(file: File | null, texts: CustomerTexts): Promise<string | null> {
  if (!file) return texts.pleaseChooseFile;
  if (!(await isSignedIn()) || !(await getTenantId())) return texts.notSignedIn;
  let jobId: string;
  let mapping: Record<string, string>;
  try {
    const uploaded = await uploadContactsFile(file);
    if (!uploaded?.job_id) return texts.noJobId;
    jobId = uploaded.job_id;
    mapping = uploaded.detected_mapping ?? {};
  } catch (error) {
    return reason(error, texts.uploadFailed);
  }
  try {
    await previewContactsImport(jobId, mapping);
  } catch (error) {
    return reason(error, texts.configureFailed);
  }
  try {
    await executeContactsImport(jobId);
  } catch (error) {
    return reason(error, texts.startFailed);
  }
  return null;
}
