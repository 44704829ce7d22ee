import { act, renderHook, waitFor } from "@testing-library/react";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getWebsiteCrawlProgress } from "../api";
import { readCrawlProgress } from "../knowledgeRecords";
import { crawlStepStates } from "./crawlRules";
import { useCrawlProgress } from "./useCrawlProgress";

vi.mock("../api", () => ({ getWebsiteCrawlProgress: vi.fn() }));

const progress = (phase: string, fields: Record<string, unknown> = {}) => readCrawlProgress({ phase, pages_crawled: 3, ...fields });

beforeEach(() => {
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.mocked(getWebsiteCrawlProgress).mockReset();
});
afterEach(() => vi.useRealTimers());

function follow(sourceId: string | null) {
  const onCompleted = vi.fn();
  const onFailed = vi.fn();
  const { wrapper } = createQueryWrapper();
  const hook = renderHook(({ id }) => useCrawlProgress({ sourceId: id, onCompleted, onFailed }), { wrapper, initialProps: { id: sourceId } });
  return { hook, onCompleted, onFailed };
}

const tick = () => act(() => vi.advanceTimersByTimeAsync(2000));

describe("crawl progress poller", () => {
  it("asks at once, then every interval, and stops at completed with the callback", async () => {
    vi.mocked(getWebsiteCrawlProgress)
      .mockResolvedValueOnce(progress("crawling"))
      .mockResolvedValueOnce(progress("completed", { total_pages: 12 }));
    const { hook, onCompleted } = follow("s1");
    await waitFor(() => expect(hook.result.current.progress?.phase).toBe("crawling"));
    await tick();
    await waitFor(() => expect(onCompleted).toHaveBeenCalledTimes(1));
    expect(hook.result.current.polling).toBe(false);
    await tick();
    await tick();
    expect(getWebsiteCrawlProgress).toHaveBeenCalledTimes(2);
  });

  it("a failed phase stops with the crawl's error, or 'Crawling failed'", async () => {
    vi.mocked(getWebsiteCrawlProgress).mockResolvedValue(progress("failed"));
    const { onFailed } = follow("s1");
    await waitFor(() => expect(onFailed).toHaveBeenCalledWith("Crawling failed"));
  });

  it("gives up with 'Network error' at the third failure in a row, and a success in between resets the count", async () => {
    const down = new Error("offline");
    vi.mocked(getWebsiteCrawlProgress)
      .mockRejectedValueOnce(down)
      .mockRejectedValueOnce(down)
      .mockResolvedValueOnce(progress("crawling"))
      .mockRejectedValueOnce(down)
      .mockRejectedValueOnce(down)
      .mockRejectedValueOnce(down);
    const { hook, onFailed } = follow("s1");
    await waitFor(() => expect(getWebsiteCrawlProgress).toHaveBeenCalledTimes(1));
    for (let request = 2; request <= 5; request += 1) {
      await tick();
      await waitFor(() => expect(getWebsiteCrawlProgress).toHaveBeenCalledTimes(request));
    }
    expect(onFailed).not.toHaveBeenCalled();
    await tick();
    await waitFor(() => expect(onFailed).toHaveBeenCalledWith("Network error"));
    expect(hook.result.current).toMatchObject({ gaveUp: true, polling: false, progress: null });
    await tick();
    expect(getWebsiteCrawlProgress).toHaveBeenCalledTimes(6);
  });

  it("a new source starts afresh without the old one's progress", async () => {
    vi.mocked(getWebsiteCrawlProgress).mockImplementation(async (id) => progress("crawling", { domain: id }));
    const { hook } = follow("s1");
    await waitFor(() => expect(hook.result.current.progress?.domain).toBe("s1"));
    hook.rerender({ id: "s2" });
    expect(hook.result.current.progress).toBeNull();
    await waitFor(() => expect(hook.result.current.progress?.domain).toBe("s2"));
    hook.rerender({ id: null });
    expect(hook.result.current).toMatchObject({ progress: null, polling: false });
  });
});

describe("crawl steps", () => {
  it.each([
    ["queued", ["active", "pending", "pending", "pending"]],
    ["discovering", ["complete", "active", "pending", "pending"]],
    ["crawling", ["complete", "complete", "active", "pending"]],
    ["embedding", ["complete", "complete", "complete", "active"]],
    ["completed", ["complete", "complete", "complete", "complete"]],
    ["failed", ["complete", "complete", "complete", "error"]],
  ])("%s", (phase, states) => {
    expect(crawlStepStates(phase)).toEqual(states);
  });
});
