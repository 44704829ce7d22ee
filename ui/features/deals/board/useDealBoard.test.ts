import { act, renderHook, waitFor } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { createQueryWrapper } from "@/core/testing/queryClient";
import { getDeals, getPendingSuggestions, updateDeal, updateDealStage } from "../api";
import { readDeal } from "../dealRecords";
import { defaultBoardSettings } from "./boardSettings";
import { suggestionsByDeal, useDealBoard } from "./useDealBoard";

vi.mock("../api", () => ({ getDeals: vi.fn(), getPendingSuggestions: vi.fn(), updateDeal: vi.fn(), updateDealStage: vi.fn() }));

const deal = readDeal({ id: "d1", title: "Webshop", stage: "kontakt", probability: 20 });

beforeEach(() => {
  vi.clearAllMocks();
  vi.mocked(getDeals).mockResolvedValue([deal]);
  vi.mocked(getPendingSuggestions).mockResolvedValue([]);
  vi.mocked(updateDeal).mockResolvedValue(undefined);
  vi.mocked(updateDealStage).mockResolvedValue(undefined);
});

async function loadedBoard(settings = defaultBoardSettings) {
  const hook = renderHook(() => useDealBoard(settings), { wrapper: createQueryWrapper().wrapper });
  await waitFor(() => expect(hook.result.current.deals).toHaveLength(1));
  return hook;
}

describe("moving a deal", () => {
  it("shows the new stage before the service answers, then applies the stage probability", async () => {
    let answer: () => void = () => undefined;
    vi.mocked(updateDealStage).mockReturnValue(new Promise((resolve) => (answer = () => resolve(undefined))));
    const { result } = await loadedBoard();
    let move: Promise<unknown> = Promise.resolve();
    act(() => {
      move = result.current.moveDeal(result.current.deals[0], "aftale");
    });
    await waitFor(() => expect(result.current.deals[0].stage).toBe("aftale"));
    expect(updateDeal).not.toHaveBeenCalled();
    await act(async () => {
      answer();
      await move;
    });
    expect(updateDealStage).toHaveBeenCalledWith("d1", "aftale");
    expect(updateDeal).toHaveBeenCalledWith("d1", { probability: 80 });
    expect(result.current.deals[0]).toMatchObject({ stage: "aftale", probability: 80 });
  });

  it.each([
    ["the stage change", () => vi.mocked(updateDealStage).mockRejectedValue(new Error("offline"))],
    ["the probability that follows it", () => vi.mocked(updateDeal).mockRejectedValue(new Error("offline"))],
  ])("puts the card back when %s fails", async (_case, fail) => {
    fail();
    const { result } = await loadedBoard();
    await act(async () => {
      await expect(result.current.moveDeal(result.current.deals[0], "forhandling")).rejects.toThrow("offline");
    });
    expect(result.current.deals[0]).toMatchObject({ stage: "kontakt", probability: 20 });
  });

  it("changes only the stage with automatic update off, and nothing for the same stage", async () => {
    const { result } = await loadedBoard({ ...defaultBoardSettings, aiAutoUpdate: false });
    await act(async () => {
      expect(await result.current.moveDeal(result.current.deals[0], "kontakt")).toBeUndefined();
    });
    expect(updateDealStage).not.toHaveBeenCalled();
    await act(async () => {
      await result.current.moveDeal(result.current.deals[0], "i_proces");
    });
    expect(updateDealStage).toHaveBeenCalledWith("d1", "forhandling");
    expect(updateDeal).not.toHaveBeenCalled();
  });
});

describe("suggestions by deal", () => {
  it("keeps the later suggestion for the same deal", () => {
    const map = suggestionsByDeal([
      { id: "s1", dealId: "d1", suggestedStage: "forhandling" },
      { id: "s2", dealId: "d1", suggestedStage: "aftale" },
    ]);
    expect(map.get("d1")?.id).toBe("s2");
  });
});
