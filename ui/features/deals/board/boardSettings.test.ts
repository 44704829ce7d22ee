import { createMemoryStore } from "@/core/session";
import { defaultBoardSettings, loadBoardPreferences, readBoardSettings, readProbabilityInput, shownProbability, storeBoardSettings } from "./boardSettings";

describe("board settings in the local store", () => {
  it.each([["{not json"], ["null"], ["42"]])("%j yields the defaults", (stored) => {
    expect(readBoardSettings(stored)).toEqual(defaultBoardSettings);
  });

  it("shows a stage's default when the stored map lacks it, and the stored value otherwise", () => {
    const stored = readBoardSettings(JSON.stringify({ stageProbabilities: { aftale: 70, tabt: 5 } }));
    expect(shownProbability(stored, "aftale")).toBe(70);
    expect(shownProbability(stored, "tabt")).toBe(5);
    expect(shownProbability(stored, "forhandling")).toBe(50);
    // Shown is not stored: a drop on that stage must still leave the probability alone.
    expect(stored.stageProbabilities.forhandling).toBeUndefined();
  });

  it("writes a change back so the next load reads it", async () => {
    const store = createMemoryStore();
    const changed = { ...defaultBoardSettings, stageProbabilities: { kontakt: 10 }, aiAutoUpdate: false, currency: "EUR" as const };
    await storeBoardSettings(store, changed);
    expect((await loadBoardPreferences(store)).settings).toEqual(changed);
  });
});

describe("a typed probability", () => {
  it.each([
    ["45", 45],
    ["150", 100],
    ["-3", 0],
    ["", 0],
    ["abc", 0],
    ["33.7", 33],
  ])("%j reads %j", (typed, expected) => {
    expect(readProbabilityInput(typed)).toBe(expected);
  });
});
