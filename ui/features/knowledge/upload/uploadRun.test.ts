import { readUploadJobStatus } from "../knowledgeRecords";
import { completionStage, sentPerFile, settleRun, stageForStatus, startRun, uploadSteps, withJobStarted, withJobStatus, withUploadFailed, type UploadRun } from "./uploadRun";

const files = [{ name: "prisliste.pdf", size: 300 }, { name: "vilkår.docx", size: 100 }];
const running = (): UploadRun => withJobStarted(startRun(1, files), "job-1");
const status = (answer: Record<string, unknown>) => readUploadJobStatus(answer);

describe("job status to stage", () => {
  it.each([
    ["pending", "uploading"],
    ["uploading", "uploading"],
    ["analyzing", "analyzing"],
    ["routing", "routing"],
    ["processing", "processing-faq"],
    ["completed", "success"],
    ["failed", "error"],
    ["queued-somewhere", null],
  ])("%s shows %s", (given, stage) => {
    expect(stageForStatus(given)).toBe(stage);
  });

  it.each([
    [3, 5, "processing-both"],
    [3, 0, "processing-faq"],
    [0, 5, "processing-knowledge"],
    [0, 0, "success"],
  ])("a result with %i FAQs and %i chunks takes the %s branch", (faqCount, totalChunks, stage) => {
    expect(completionStage({ faqCount, totalChunks, documentCount: 1, errors: [] })).toBe(stage);
  });
});

describe("following a job", () => {
  it("an unknown status changes nothing and polling goes on", () => {
    const before = running();
    expect(withJobStatus(before, status({ status: "warming-up", progress_percent: 40 }))).toBe(before);
  });

  it("shows the analysing progress, missing progress as 0", () => {
    expect(withJobStatus(running(), status({ status: "analyzing", progress_percent: 35 }))).toMatchObject({ stage: "analyzing", progress: 35, running: true });
    expect(withJobStatus(running(), status({ status: "routing" }))).toMatchObject({ stage: "routing", progress: 0 });
  });

  it("three FAQs and no chunks: the FAQ branch completes with its count and the embedding branch is skipped", () => {
    const finished = withJobStatus(running(), status({ status: "completed", result: { faq_count: 3, total_chunks: 0, document_count: 1 } }));
    expect(finished).toMatchObject({ stage: "processing-faq", progress: 100, running: false, counts: { faqs: 3, chunks: 0, documents: 1 } });
    const settled = settleRun(finished);
    expect(settled.stage).toBe("success");
    expect(uploadSteps(settled)).toMatchObject({ faqExtraction: "complete", vectorEmbedding: "skipped", smartRouting: "complete" });
  });

  it("completed without a result ends as success with no counts", () => {
    const finished = withJobStatus(running(), status({ status: "completed" }));
    expect(finished).toMatchObject({ stage: "success", running: false, counts: null });
    expect(finished.files.every((file) => file.state === "done")).toBe(true);
  });

  it("marks only the file the service names as failed, with its reason", () => {
    const finished = withJobStatus(running(), status({
      status: "completed",
      result: { faq_count: 0, total_chunks: 4, document_count: 1, errors: [{ filename: "vilkår.docx", error: "The file is encrypted" }] },
    }));
    expect(finished.files).toEqual([
      expect.objectContaining({ name: "prisliste.pdf", state: "done", error: null }),
      expect.objectContaining({ name: "vilkår.docx", state: "failed", error: "The file is encrypted" }),
    ]);
  });

  it("a failed job shows its error, or 'Upload failed', with the failing stage's boxes in error", () => {
    const analysing = withJobStatus(running(), status({ status: "analyzing", progress_percent: 10 }));
    const failed = withJobStatus(analysing, status({ status: "failed", error: "The PDF has no text" }));
    expect(failed).toMatchObject({ stage: "error", error: "The PDF has no text", running: false, failedAt: "analyzing" });
    expect(failed.files.every((file) => file.state === "failed")).toBe(true);
    expect(uploadSteps(failed)).toMatchObject({ fileReceived: "error", contentAnalysis: "error", smartRouting: "pending", faqExtraction: "pending" });
    expect(withJobStatus(running(), status({ status: "failed" })).error).toBe("Upload failed");
  });

  it("an answer arriving after the job ended changes nothing", () => {
    const ended = withJobStatus(running(), status({ status: "failed", error: "x" }));
    expect(withJobStatus(ended, status({ status: "completed" }))).toBe(ended);
  });

  it("an upload that never started fails every file with the message", () => {
    const failed = withUploadFailed(startRun(2, files), "Ikke logget ind");
    expect(failed).toMatchObject({ stage: "error", error: "Ikke logget ind" });
    expect(failed.files.map((file) => file.error)).toEqual(["Ikke logget ind", "Ikke logget ind"]);
  });
});

describe("bytes sent per file", () => {
  it.each([
    ["nothing yet", [300, 100], 0, 440, [0, 0]],
    ["half the body: the first file three fifths in", [300, 100], 220, 440, [67, 0]],
    ["past the first file", [300, 100], 385, 440, [100, 50]],
    ["the whole body", [300, 100], 440, 440, [100, 100]],
    ["an empty file counts once the bytes before it went", [100, 0, 100], 240, 400, [100, 100, 20]],
    ["no total from the browser", [100], 50, 0, [0]],
  ])("%s", (_case, sizes, loaded, total, expected) => {
    expect(sentPerFile(sizes, loaded, total)).toEqual(expected);
  });
});
