import { useCallback, useEffect, useState } from "react";
import { useApiQuery, useQueryClient } from "@/core/data";
import { dispatchGlobalRefresh } from "@/frame/globalRefresh";
import { getMailImport, uploadMailFile, type MailImport } from "../api";
import { accountKeys } from "../queryKeys";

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

const finished = (progress: MailImport | null) => progress?.status === "completed" || progress?.status === "failed";

/** Uploads a mail file and follows its import until it ends (one poll at a time). */
export function useMailImport(): MailImportTracker {
  const [started, setStarted] = useState<MailImport | null>(null);
  const [uploading, setUploading] = useState(false);
  const [uploadError, setUploadError] = useState<string | null>(null);
  const [polling, setPolling] = useState(false);
  const client = useQueryClient();

  const query = useApiQuery({
    queryKey: accountKeys.mailImport(started?.id ?? null),
    queryFn: async (signal) => (await getMailImport(started?.id as string, signal)) ?? null,
    enabled: started !== null && polling,
    pollInterval: MAIL_IMPORT_POLL_MS,
  });
  const progress = started === null ? null : (query.data ?? started);

  useEffect(() => {
    if (!polling || !finished(progress)) return;
    setPolling(false);
    if (progress?.status !== "completed") return;
    // New mail changes the inbox, its counts and the dashboard: shown screens reload at once,
    // cached ones when next shown.
    void client.invalidateQueries();
    dispatchGlobalRefresh("mail-import");
  }, [polling, progress, client]);

  const start = useCallback(async (file: File) => {
    setUploadError(null);
    setStarted(null);
    setUploading(true);
    try {
      const answer = await uploadMailFile(file);
      setStarted(answer);
      setPolling(!finished(answer));
    } catch (error) {
      console.warn("[MailImport] Upload failed:", error);
      setUploadError(error instanceof Error ? error.message : String(error));
    } finally {
      setUploading(false);
    }
  }, []);

  const reset = useCallback(() => {
    setPolling(false);
    setStarted(null);
    setUploadError(null);
  }, []);

  return {
    stage: stageOf(uploading, uploadError, progress),
    progress,
    error: uploadError ?? progress?.error ?? null,
    start,
    reset,
  };
}
