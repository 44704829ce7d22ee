import type { MailFolder } from "../api";
import { folderDisplayName, foldersByProvider, unreadBadgeText } from "./folderDisplay";

it.each([
  [0, null],
  [1, "1"],
  [99, "99"],
  [100, "99+"],
  [150, "99+"],
])("unread %i shows %s", (count, expected) => {
  expect(unreadBadgeText(count)).toBe(expected);
});

const names = {
  inbox: "Indbakke",
  sent: "Sendt",
  drafts: "Kladder",
  trash: "Papirkurv",
  archive: "Arkiv",
  junk: "Spam",
  starred: "Stjernemarkeret",
  important: "Vigtigt",
};

const folder = (extra: Partial<MailFolder>): MailFolder => ({
  id: "f",
  name: "Name",
  type: "custom",
  provider: "gmail",
  isSystem: false,
  unreadCount: 0,
  ...extra,
});

it("a system folder shows its type's localised name, others their own name", () => {
  expect(folderDisplayName(folder({ type: "junk", name: "Junk Email", isSystem: true }), names)).toBe("Spam");
  expect(folderDisplayName(folder({ type: "archive", name: "Old stuff", isSystem: false }), names)).toBe("Old stuff");
});

it("groups folders per provider, Gmail first, in service order", () => {
  const groups = foldersByProvider([
    folder({ id: "o1", provider: "outlook" }),
    folder({ id: "g1" }),
    folder({ id: "o2", provider: "outlook" }),
  ]);
  expect(groups.map((group) => [group.provider, group.folders.map((entry) => entry.id)])).toEqual([
    ["gmail", ["g1"]],
    ["outlook", ["o1", "o2"]],
  ]);
});
