import { describe, expect, it } from "vitest";
import { readDeal, type Deal } from "../dealRecords";
import { columnKeys, dropStage, filterDeals, groupColumns, neighbourColumnKey, parseDealValue } from "./boardModel";
import { probabilityOnDrop, readBoardSettings, readViewMode, readVisibleStages, defaultBoardSettings } from "./boardSettings";

function deal(id: string, stage: string, extra: Record<string, unknown> = {}): Deal {
  return readDeal({ id, title: `Deal ${id}`, stage, ...extra });
}

const pipeline = [
  deal("1", "kontakt", { value: 1000 }),
  deal("2", "forhandling", { value: 2000 }),
  deal("3", "betaling"),
  deal("4", "aftale", { value: 500 }),
  deal("5", "tabt", { value: 9000 }),
  deal("6", "afsluttet", { value: 0 }),
];

describe("columns", () => {
  it("simple mode merges the middle stages into one column in the service's order and hides lost deals", () => {
    const columns = groupColumns(pipeline, "simple", []);
    expect(columns.map((column) => [column.key, column.deals.map((entry) => entry.id), column.total])).toEqual([
      ["kontakt", ["1"], 1000],
      ["i_proces", ["2", "3", "4"], 2500],
      ["afsluttet", ["6"], 0],
    ]);
  });

  it("advanced mode keeps contact, won and lost whatever the stored choice, and drops hidden middle stages", () => {
    expect(columnKeys("advanced", ["aftale"])).toEqual(["kontakt", "aftale", "afsluttet", "tabt"]);
    const columns = groupColumns(pipeline, "advanced", ["aftale"]);
    expect(columns.find((column) => column.key === "tabt")?.deals.map((entry) => entry.id)).toEqual(["5"]);
    expect(columns.flatMap((column) => column.deals.map((entry) => entry.id))).not.toContain("2");
  });
});

describe("dropping on a column", () => {
  it.each([
    ["payment deal on In progress stays", "i_proces", "betaling", "betaling"],
    ["contact deal on In progress becomes negotiation", "i_proces", "kontakt", "forhandling"],
    ["won deal on In progress becomes negotiation", "i_proces", "afsluttet", "forhandling"],
    ["a stage column is that stage", "aftale", "kontakt", "aftale"],
  ] as const)("%s", (_case, column, current, expected) => {
    expect(dropStage(column, current)).toBe(expected);
  });

  it("the keyboard steps to the neighbouring column and stops at the ends", () => {
    const keys = columnKeys("simple", []);
    expect(neighbourColumnKey(keys, deal("a", "kontakt"), "simple", 1)).toBe("i_proces");
    expect(neighbourColumnKey(keys, deal("b", "aftale"), "simple", 1)).toBe("afsluttet");
    expect(neighbourColumnKey(keys, deal("c", "kontakt"), "simple", -1)).toBeUndefined();
    expect(neighbourColumnKey(keys, deal("d", "tabt"), "simple", -1)).toBeUndefined();
  });
});

describe("filter", () => {
  const deals = [
    deal("a", "kontakt", { title: "WEBSHOP Kirk", customer: { name: "Rasmus", email: "rasmus@kirkcykler.dk" } }),
    deal("b", "kontakt", { title: "Booking", customer: { name: "", email: "helle@klinikbalance.dk" } }),
    deal("c", "kontakt", { title: "Webshop archived", archived_at: "2026-01-01T00:00:00Z" }),
  ];
  it.each([
    ["", ["a", "b"]],
    ["webshop", ["a"]],
    ["klinikbalance", ["b"]],
    ["  RASMUS ", ["a"]],
    ["nothing", []],
  ])("%j shows %j and never archived deals", (text, expected) => {
    expect(filterDeals(deals, text).map((entry) => entry.id)).toEqual(expected);
  });
});

describe("stored board settings", () => {
  it("fall back to the defaults when not JSON, and keep a missing stage missing", () => {
    expect(readBoardSettings("{not json")).toEqual(defaultBoardSettings);
    const stored = readBoardSettings(JSON.stringify({ stageProbabilities: { aftale: 70 }, aiAutomation: true, aiAutoUpdate: false, currency: "EUR" }));
    expect(stored.currency).toBe("EUR");
    expect(probabilityOnDrop(stored, "aftale")).toBeUndefined();
    expect(probabilityOnDrop({ ...stored, aiAutoUpdate: true }, "aftale")).toBe(70);
    expect(probabilityOnDrop({ ...stored, aiAutoUpdate: true }, "betaling")).toBeUndefined();
  });

  it("read the view mode and visible stages defensively", () => {
    expect([readViewMode("simple"), readViewMode("other"), readViewMode(null)]).toEqual(["simple", "advanced", "advanced"]);
    expect(readVisibleStages("[\"aftale\",\"bogus\"]")).toEqual(["aftale"]);
    expect(readVisibleStages("oops")).toHaveLength(6);
  });
});

describe("value field", () => {
  it.each([
    ["100.000", 100],
    ["2.500,5 kr", 2.5],
    ["2500,5", 2500.5],
    ["", undefined],
    ["abc", undefined],
  ])("%j reads %j", (text, expected) => {
    expect(parseDealValue(text)).toBe(expected);
  });
});
