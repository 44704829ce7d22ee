import { useCallback, useState } from "react";
import { useQuery } from "@/core/data/useQuery";
import { getMailImport, uploadMailFile, type MailImport } from "../api";

export const MAIL_IMPORT_POLL_MS = 1000;

export type MailImportStage = "idle" | "uploading" | "importing" | "completed" | "failed";

export interface MailImportTracker {
  stage: MailImportStage;
  progress: MailImport | null;
  /** The upload's or the import's failure, for showing. */
  error: string | null;
  start: (file: File) => Promise<void>;
  reset: () => void;
}

function stageOf(uploading: boolean, failed: string | null, progress: MailImport | null): MailImportStage {
  if (failed !== null || progress?.status === "failed") return "failed";
  if (uploading) return "uploading";
  if (progress === null) return "idle";
  return progress.status === "completed" ? "completed" : "importing";
}

/** Uploads a mail file and follows its import until it ends (one poll at a time). */
export function useMailImport(onCompleted?: (result: MailImport) => void): MailImportTracker {
  const [importId, setImportId] = useState<string | null>(null);
  const [uploading, setUploading] = useState(false);
  const [uploadError, setUploadError] = useState<string | null>(null);

  const query = useQuery(
    async (signal) => {
      const answer = await getMailImport(importId as string, signal);
      if (answer?.status === "completed" || answer?.status === "failed") {
        setImportId(null);
        if (answer.status === "completed") onCompleted?.(answer);
      }
      return answer ?? null;
    },
    [importId],
    { enabled: importId !== null, pollInterval: MAIL_IMPORT_POLL_MS },
  );
  const { setData } = query;
  const progress = query.data ?? null;

  const start = useCallback(
    async (file: File) => {
      setUploadError(null);
      setData(null);
      setUploading(true);
      try {
        const started = await uploadMailFile(file);
        setData(started);
        setImportId(started.id);
      } catch (error) {
        console.warn("[MailImport] Upload failed:", error);
        setUploadError(error instanceof Error ? error.message : String(error));
      } finally {
        setUploading(false);
      }
    },
    [setData],
  );

  const reset = useCallback(() => {
    setImportId(null);
    setUploadError(null);
    setData(null);
  }, [setData]);

  return {
    stage: stageOf(uploading, uploadError, progress),
    progress,
    error: uploadError ?? progress?.error ?? null,
    start,
    reset,
  };
}
