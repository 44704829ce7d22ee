import type { Integration, LatestSync } from "./api";
import { readIntegrations } from "../integrationRecords";
import {
  industryLine,
  mailboxConnected,
  mailboxSyncing,
  resultCounts,
  runningCounts,
  runningView,
  summaryCardShown,
  summaryTiles,
} from "./syncStatusModel";

const integration = (type: string, connected: boolean, metadata: Record<string, unknown> = {}): Integration => ({
  type,
  connected,
  metadata,
});

describe("reading the integration list", () => {
  it("lists connected entries, then available ones, with the type from integration_type", () => {
    const list = readIntegrations({
      available: [{ type: "gmail" }],
      connected: [{ integration_type: "outlook", metadata: { sync_status: "syncing" } }],
    });
    expect(list.map((entry) => [entry.type, entry.connected, entry.metadata.sync_status])).toEqual([
      ["outlook", true, "syncing"],
      ["gmail", false, undefined],
    ]);
  });

  it("uses a list answer unchanged and anything else as empty", () => {
    const list = [{ type: "outlook", connected: true, metadata: {} }];
    expect(readIntegrations(list)).toBe(list);
    expect(readIntegrations("nope")).toEqual([]);
  });
});

describe("mailbox state", () => {
  it.each([
    ["a connected outlook", [integration("outlook", true)], true, false],
    ["only a connected calendar", [integration("google_calendar", true, { sync_status: "syncing" })], false, false],
    ["a pending gmail", [integration("gmail", true, { sync_status: "pending" })], true, true],
    ["a processing outlook", [integration("outlook", true, { sync_status: "processing" })], true, true],
    ["a completed sync", [integration("outlook", true, { sync_status: "completed" })], true, false],
    ["nothing", [], false, false],
  ])("%s: connected %s, syncing %s", (_name, list, connected, syncing) => {
    expect(mailboxConnected(list)).toBe(connected);
    expect(mailboxSyncing(list)).toBe(syncing);
  });
});

describe("running counts", () => {
  it("reads emails sent as the string '37' as 37 and takes the first running mailbox", () => {
    const counts = runningCounts([
      integration("outlook", true, { sync_status: "completed", emails_analyzed: 999 }),
      integration("gmail", true, { sync_status: "syncing", emails_analyzed: "37", customers_found: 4 }),
    ]);
    expect(counts).toEqual({ emails: 37, customers: 4, deals: 0, styleCreated: false });
    expect(runningView(counts)).toBe("creatingStyle");
  });

  it("returns to 0 when no sync runs, and sets up until mail was analysed or a style exists", () => {
    expect(runningCounts([integration("outlook", true, { emails_analyzed: 5 })]).emails).toBe(0);
    expect(runningView({ emails: 0, customers: 0, deals: 0, styleCreated: false })).toBe("settingUp");
    expect(runningView({ emails: 12, customers: 0, deals: 0, styleCreated: true })).toBe("settingUp");
  });
});

const sync: LatestSync = { id: "s1", sync_status: "completed", emails_analyzed: 250, customers_found: 12, deals_found: 3, tasks_extracted: 9 };

it("the result uses the created-new counts when given, else the totals", () => {
  expect(resultCounts(sync)).toEqual({ emails: 250, customers: 12, deals: 3 });
  expect(resultCounts({ ...sync, emails_created_new: 40, deals_created_new: 0 })).toEqual({ emails: 40, customers: 12, deals: 0 });
});

it("a tile with 0 new but 250 seen shows 0 and the total 250", () => {
  const tiles = summaryTiles({ ...sync, emails_created_new: 0, customers_created_new: 2, tasks_created_new: 0, tasks_extracted: 0 });
  expect(tiles).toEqual([
    { key: "emails", value: 0, total: 250 },
    { key: "customers", value: 2, total: null },
    { key: "deals", value: 3, total: null },
    { key: "tasks", value: 0, total: null },
  ]);
});

it.each([
  [{ ...sync, sync_status: "running" }, false, false],
  [sync, false, true],
  [sync, true, false],
  [undefined, false, false],
])("card shown for %o hidden %s: %s", (latest, hidden, expected) => {
  expect(summaryCardShown(latest, hidden)).toBe(expected);
});

it.each([
  [{}, { kind: "unknown" }],
  [{ industry_category_detected: "legal", industry_category_previous: "retail" }, { kind: "newIndustry", industry: "legal" }],
  [{ industry_category_detected: "legal", industry_category_previous: "legal" }, { kind: "autoDetected", industry: "legal" }],
  [{ industry_category_current: "retail" }, { kind: "autoDetected", industry: "retail" }],
])("industry line of %o", (fields, expected) => {
  expect(industryLine({ ...sync, ...fields })).toEqual(expected);
});
