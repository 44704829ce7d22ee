import { useCallback, useEffect, useLayoutEffect, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { useLanguage } from "@/core/i18n";
import { getKnowledgeUploadStatus, uploadKnowledgeSmartAsync } from "../api";
import { knowledgeKeys } from "../queryKeys";
import { settleRun, startRun, withBytesSent, withJobStarted, withJobStatus, withUploadFailed, type UploadRun } from "./uploadRun";

export const UPLOAD_POLL_MS = 2000;
/** How long a finished job shows the branch it took before "Upload complete!". */
export const BRANCH_SHOWN_MS = 500;

export interface Uploads {
  runs: UploadRun[];
  /** The run the dialog shows, if it is open. */
  shown: UploadRun | null;
  start: (files: readonly File[]) => void;
  closeDialog: () => void;
  /** The pollers of the running jobs; render them anywhere on the screen. */
  pollers: React.ReactNode;
}

/**
 * Every upload of the screen: each sends its files, then follows its own job (one status
 * request at a time, 2 s after the previous answer, never giving up). Closing the dialog only
 * hides it; the lists reload when a job completes.
 */
export function useUploads(onCompleted: () => void): Uploads {
  const { language } = useLanguage();
  const [runs, setRuns] = useState<UploadRun[]>([]);
  const [shownId, setShownId] = useState<number | null>(null);
  const nextId = useRef(1);
  const onCompletedRef = useRef(onCompleted);
  useLayoutEffect(() => {
    onCompletedRef.current = onCompleted;
  });

  const update = useCallback((id: number, change: (run: UploadRun) => UploadRun) => {
    setRuns((current) => current.map((run) => (run.id === id ? change(run) : run)));
  }, []);

  const start = useCallback(
    (files: readonly File[]) => {
      if (files.length === 0) return;
      const id = nextId.current++;
      setRuns((current) => [...current, startRun(id, files)]);
      setShownId(id);
      uploadKnowledgeSmartAsync(files, { language, onProgress: (loaded, total) => update(id, (run) => withBytesSent(run, loaded, total)) })
        .then((jobId) => update(id, (run) => withJobStarted(run, jobId)))
        .catch((error: unknown) => {
          console.warn("[Knowledge] Upload failed:", error);
          update(id, (run) => withUploadFailed(run, error instanceof Error ? error.message : null));
        });
    },
    [language, update],
  );

  const handleStatus = useCallback(
    (id: number, before: UploadRun, after: UploadRun) => {
      if (!before.running || after.running) return;
      if (after.stage === "error") return;
      onCompletedRef.current();
      if (after.stage !== "success") window.setTimeout(() => update(id, settleRun), BRANCH_SHOWN_MS);
    },
    [update],
  );

  const pollers = runs
    .filter((run) => run.running && run.jobId !== null)
    .map((run) => (
      <UploadJobPoller key={run.id} run={run}
        onStatus={(next) => {
          update(run.id, () => next);
          handleStatus(run.id, run, next);
        }} />
    ));

  return {
    runs,
    shown: runs.find((run) => run.id === shownId) ?? null,
    start,
    closeDialog: () => setShownId(null),
    pollers: <>{pollers}</>,
  };
}

function UploadJobPoller({ run, onStatus }: { run: UploadRun; onStatus: (next: UploadRun) => void }) {
  const status = useApiQuery({
    queryKey: knowledgeKeys.uploadJob(run.jobId ?? ""),
    queryFn: (signal) => getKnowledgeUploadStatus(run.jobId ?? "", signal),
    pollInterval: UPLOAD_POLL_MS,
    // Failed status requests are asked again at the next interval; nothing gives up.
    onError: (error) => console.warn("[Knowledge] Upload status failed:", error),
  });
  const onStatusRef = useRef(onStatus);
  useLayoutEffect(() => {
    onStatusRef.current = onStatus;
  });
  useEffect(() => {
    if (status.data) onStatusRef.current(withJobStatus(run, status.data));
    // Only a new answer moves the run on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [status.data]);
  return null;
}
