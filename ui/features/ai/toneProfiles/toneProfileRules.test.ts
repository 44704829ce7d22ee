import { readGenerationStatus, readToneProfileList } from "../toneProfileRecords";
import { formalityLabel, formalityScore } from "./formality";
import { followGenerationJob, generationJobState, resetGenerationJobForTests, STATUS_POLL_INTERVAL_MS } from "./generationJob";
import { languageMismatch, mailboxSources, sharingEnabled, trainedLanguageName } from "./mailboxSources";

describe("the formality score", () => {
  it.each([
    ["no descriptors", [], 50, "balanced"],
    ["professionel and høflig", ["professionel", "høflig"], 100, "formal"],
    ["professionel, venlig and direkte", ["professionel", "venlig", "direkte"], 33, "informal"],
    ["uformel alone counts on both sides", ["uformel"], 50, "balanced"],
    ["words the lists do not know", ["kreativ", "engageret"], 50, "balanced"],
    ["case and longer words still match", ["Meget Professionelt", "Saglig tone"], 100, "formal"],
  ])("%s", (_name, descriptors, score, label) => {
    expect(formalityScore(descriptors)).toBe(score);
    expect(formalityLabel(score)).toBe(label);
  });

  it("labels at the edges: 40 is informal, 60 formal", () => {
    expect([formalityLabel(40), formalityLabel(41), formalityLabel(59), formalityLabel(60)]).toEqual(["informal", "balanced", "balanced", "formal"]);
  });
});

describe("reading the answers", () => {
  it("an array is all personal styles; an object splits standard from personal", () => {
    expect(readToneProfileList([{ id: 1, name: "Min" }])).toMatchObject({ shared: [], personal: [{ id: "1", name: "Min" }] });
    expect(readToneProfileList({ global_styles: [{ id: "g" }], personal_styles: [] })).toMatchObject({ shared: [{ id: "g" }], personal: [] });
  });

  it("a status clamps the percentage and leaves out an empty error", () => {
    expect(readGenerationStatus({ status: "analyzing", progress_percent: 140, error: "" })).toEqual({
      status: "analyzing", profile_id: undefined, error: undefined, progress_step: undefined, progress_percent: 100,
    });
  });
});

describe("mailbox sources, language and sharing", () => {
  it("only connected Gmail and Outlook accounts are sources, named with their address when known", () => {
    const sources = mailboxSources([
      { type: "gmail", connected: true, email: "bo@gmail.com", metadata: {} },
      { type: "outlook", connected: true, metadata: {} },
      { type: "gmail", connected: false, email: "old@gmail.com", metadata: {} },
      { type: "google_calendar", connected: true, metadata: {} },
    ]);
    expect(sources).toEqual([
      { provider: "gmail", label: "Gmail (bo@gmail.com)" },
      { provider: "outlook", label: "Outlook" },
    ]);
  });

  it("a style trained on English viewed in Danish is flagged and named in English", () => {
    expect(languageMismatch("en", "da")).toBe(true);
    expect(languageMismatch("da", "da")).toBe(false);
    expect(languageMismatch(null, "da")).toBe(false);
    expect(trainedLanguageName("en")).toBe("English");
    expect(trainedLanguageName("fi")).toBe("fi");
  });

  it.each([
    [{ sharing: { tone_profiles: { enabled: true } } }, true],
    ['{"sharing":{"tone_profiles":{"enabled":true}}}', true],
    [{ sharing: { tone_profiles: { enabled: "yes" } } }, false],
    ["not json", false],
    [null, false],
  ])("sharing settings %j → %s", (settings, enabled) => {
    expect(sharingEnabled(settings)).toBe(enabled);
  });
});

describe("following a generation job", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    resetGenerationJobForTests();
    vi.useRealTimers();
  });

  const status = (value: string, extra = {}) => ({ status: value, progress_percent: 0, ...extra });

  it("asks again 2000 ms after each answer, retries failed requests, and ends at completed with a profile", async () => {
    const fetchStatus = vi
      .fn()
      .mockResolvedValueOnce(status("analyzing", { progress_step: "analyzing_emails", progress_percent: 40 }))
      .mockRejectedValueOnce(new Error("netværksfejl"))
      .mockResolvedValueOnce(status("completed"))
      .mockResolvedValueOnce(status("completed", { profile_id: "p9" }));
    const onCompleted = vi.fn();
    vi.spyOn(console, "warn").mockImplementation(() => undefined);
    followGenerationJob("j1", { onCompleted, fetchStatus });
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchStatus).toHaveBeenCalledTimes(1);
    expect(generationJobState()).toMatchObject({ phase: "running", status: { progress_percent: 40 } });
    await vi.advanceTimersByTimeAsync(STATUS_POLL_INTERVAL_MS - 1);
    expect(fetchStatus).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(fetchStatus).toHaveBeenCalledTimes(2);
    await vi.advanceTimersByTimeAsync(STATUS_POLL_INTERVAL_MS * 2);
    expect(fetchStatus).toHaveBeenCalledTimes(4);
    expect(onCompleted).toHaveBeenCalledWith("p9");
    expect(generationJobState()).toEqual({ phase: "idle" });
    await vi.advanceTimersByTimeAsync(STATUS_POLL_INTERVAL_MS * 3);
    expect(fetchStatus).toHaveBeenCalledTimes(4);
  });

  it("stops at failed and keeps the service's error", async () => {
    const fetchStatus = vi.fn().mockResolvedValue(status("failed", { error: "Ingen sendte emails fundet" }));
    followGenerationJob("j2", { onCompleted: vi.fn(), fetchStatus });
    await vi.advanceTimersByTimeAsync(STATUS_POLL_INTERVAL_MS * 3);
    expect(fetchStatus).toHaveBeenCalledTimes(1);
    expect(generationJobState()).toEqual({ phase: "failed", error: "Ingen sendte emails fundet" });
  });
});
