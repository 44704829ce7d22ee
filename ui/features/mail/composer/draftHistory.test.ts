import { act, renderHook } from "@testing-library/react";
import { canRedo, canUndo, HISTORY_LIMIT, pushSnapshot, redo, shownText, startHistory, undo } from "./draftHistory";
import { useDraftHistory } from "./useDraftHistory";

describe("the draft history", () => {
  it("twenty-one pushes keep the newest twenty; undo goes back nineteen steps", () => {
    let state = startHistory("start");
    for (let push = 1; push <= 21; push += 1) state = pushSnapshot(state, `v${push}`, "regenerate_full");
    expect(state.snapshots).toHaveLength(HISTORY_LIMIT);
    expect(state.snapshots[0].text).toBe("v2");
    let steps = 0;
    while (canUndo(state)) {
      state = undo(state);
      steps += 1;
    }
    expect(steps).toBe(19);
    expect(shownText(state)).toBe("v2");
  });

  it("a push after undo drops the redo branch", () => {
    let state = pushSnapshot(pushSnapshot(startHistory("a"), "b", "regenerate_full"), "c", "refine_section");
    state = undo(undo(state));
    state = pushSnapshot(state, "x", "manual_edit");
    expect(state.snapshots.map((snapshot) => snapshot.text)).toEqual(["a", "x"]);
    expect(canRedo(state)).toBe(false);
    expect(shownText(redo(undo(state)))).toBe("x");
  });

  it("a stored draft starts as the one initial snapshot, with nothing to undo", () => {
    const { result } = renderHook(() => useDraftHistory("Gemt kladde"));
    expect(result.current.text).toBe("Gemt kladde");
    expect(result.current.canUndo).toBe(false);
  });
});

describe("typing into the draft", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("shows typing at once and records it 2000 ms after the last key", () => {
    const { result } = renderHook(() => useDraftHistory("a"));
    act(() => result.current.type("ab"));
    act(() => vi.advanceTimersByTime(1500));
    act(() => result.current.type("abc"));
    act(() => vi.advanceTimersByTime(1999));
    expect(result.current.text).toBe("abc");
    expect(result.current.canUndo).toBe(false);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.canUndo).toBe(true);
    act(() => result.current.undo());
    expect(result.current.text).toBe("a");
  });

  it("undo during the pause drops the pending typing instead of recording it", () => {
    const { result } = renderHook(() => useDraftHistory("a"));
    act(() => result.current.push("b", "regenerate_full"));
    act(() => result.current.type("b typed"));
    act(() => result.current.undo());
    act(() => vi.advanceTimersByTime(5000));
    expect(result.current.text).toBe("a");
    expect(result.current.canRedo).toBe(true);
  });

  it("a streamed preview is shown but never becomes an undo step", () => {
    const { result } = renderHook(() => useDraftHistory("a"));
    act(() => result.current.preview("a streaming"));
    act(() => vi.advanceTimersByTime(5000));
    expect(result.current.text).toBe("a streaming");
    expect(result.current.canUndo).toBe(false);
  });

  it("a new starting text starts the history over", () => {
    const { result, rerender } = renderHook(({ start }) => useDraftHistory(start), { initialProps: { start: "a" } });
    act(() => result.current.push("b", "regenerate_full"));
    rerender({ start: "other" });
    expect(result.current.text).toBe("other");
    expect(result.current.canUndo).toBe(false);
  });
});
