import type { MailFolder, MailFolderType, MailProvider } from "../api";

/** The unread badge: nothing for 0, "99+" above 99. */
export function unreadBadgeText(count: number): string | null {
  if (count <= 0) return null;
  return count > 99 ? "99+" : String(count);
}

export type SystemFolderNames = Record<Exclude<MailFolderType, "custom">, string>;

/** A standard folder shows the localised name of its type; any other its own name. */
export function folderDisplayName(folder: MailFolder, names: SystemFolderNames): string {
  if (folder.isSystem && folder.type !== "custom") return names[folder.type];
  return folder.name;
}

export interface ProviderFolders {
  provider: MailProvider;
  folders: MailFolder[];
}

const providerOrder: readonly MailProvider[] = ["gmail", "outlook"];

/** One group per provider present, Gmail first, folders in service order. */
export function foldersByProvider(folders: readonly MailFolder[]): ProviderFolders[] {
  return providerOrder
    .map((provider) => ({ provider, folders: folders.filter((folder) => folder.provider === provider) }))
    .filter((group) => group.folders.length > 0);
}
