import type { Email, MailFolder } from "../api";
import { applyClientFilters, folderArgument, folderEmailToRow, moreRowsControl, needsLiveFolderRead, pageHasMore } from "./paging";

const folder = (type: MailFolder["type"], id = `${type}-id`): MailFolder => ({
  id,
  name: type,
  type,
  provider: "outlook",
  isSystem: type !== "custom",
  unreadCount: 0,
});

it.each([
  [null, "inbox"],
  [folder("archive"), "archive"],
  [folder("custom", "AAMkAD=="), "AAMkAD=="],
])("the folder argument of %o is %s", (selected, expected) => {
  expect(folderArgument(selected)).toBe(expected);
});

it.each([
  [[], folder("archive"), true],
  [[], folder("junk"), true],
  [[], folder("inbox"), false],
  [[], folder("sent"), false],
  [[], null, false],
  [[{}], folder("archive"), false],
])("live folder read for %o rows in %o: %s", (rows, selected, expected) => {
  expect(needsLiveFolderRead(rows, selected)).toBe(expected);
});

it("client filters: organisation keeps shared rows, drafts-only keeps drafted rows", () => {
  const rows = [
    { id: "1", organization_id: "org", has_draft: false },
    { id: "2", has_draft: true },
    { id: "3", organization_id: "org", has_draft: true },
  ] as Email[];
  const ids = (list: Email[]) => list.map((entry) => entry.id);
  expect(ids(applyClientFilters(rows, "all", false))).toEqual(["1", "2", "3"]);
  expect(ids(applyClientFilters(rows, "mine", false))).toEqual(["1", "2", "3"]);
  expect(ids(applyClientFilters(rows, "organisation", false))).toEqual(["1", "3"]);
  expect(ids(applyClientFilters(rows, "organisation", true))).toEqual(["3"]);
});

it.each([
  [50, true],
  [49, false],
  [12, false],
  [0, false],
])("a page of %i service rows has more: %s", (count, expected) => {
  expect(pageHasMore(count)).toBe(expected);
});

it.each([
  [299, true, false, "sentinel"],
  [300, true, false, "button"],
  [350, true, false, "button"],
  [120, false, false, "none"],
  [120, true, true, "none"],
])("%i rows, more %s, search result %s → %s", (count, hasMore, searchShown, expected) => {
  expect(moreRowsControl(count, hasMore, searchShown)).toBe(expected);
});

it("a live folder result becomes a row with fallbacks", () => {
  const now = new Date("2024-05-01T12:00:00Z");
  expect(folderEmailToRow({ id: "x", is_read: false, snippet: "Hej" }, now, "(No subject)")).toEqual({
    id: "x",
    subject: "(No subject)",
    from_email: "Unknown",
    from_name: undefined,
    received_at: "2024-05-01T12:00:00.000Z",
    is_read: false,
    provider: undefined,
    summary: "Hej",
    has_draft: false,
    is_replied: false,
    labels: [],
  });
});
