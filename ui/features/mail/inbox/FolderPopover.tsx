import * as Popover from "@radix-ui/react-popover";
import { useState } from "react";
import {
  Archive,
  FileText,
  Folder,
  Inbox,
  LoaderCircle,
  Mails,
  Send,
  ShieldAlert,
  Star,
  Trash2,
  TriangleAlert,
  type LucideIcon,
} from "lucide-react";
import type { MailFolder, MailFolderType } from "../api";
import type { InboxTextSet } from "../texts";
import { folderDisplayName, foldersByProvider, unreadBadgeText, type SystemFolderNames } from "./folderDisplay";

const folderIcons: Record<MailFolderType, LucideIcon> = {
  inbox: Inbox,
  sent: Send,
  drafts: FileText,
  trash: Trash2,
  archive: Archive,
  junk: ShieldAlert,
  starred: Star,
  important: TriangleAlert,
  custom: Folder,
};

const providers = {
  gmail: { name: "Gmail", colour: "#ea4335" },
  outlook: { name: "Outlook", colour: "#0078d4" },
} as const;

export function systemFolderNames(texts: InboxTextSet): SystemFolderNames {
  return {
    inbox: texts.folderInbox,
    sent: texts.folderSent,
    drafts: texts.folderDrafts,
    trash: texts.folderTrash,
    archive: texts.folderArchive,
    junk: texts.folderJunk,
    starred: texts.folderStarred,
    important: texts.folderImportant,
  };
}

interface FolderPopoverProps {
  folders: readonly MailFolder[];
  loaded: boolean;
  selected: MailFolder | null;
  onSelect: (folder: MailFolder | null) => void;
  disabled?: boolean;
  texts: InboxTextSet;
}

export function FolderPopover({ folders, loaded, selected, onSelect, disabled, texts }: FolderPopoverProps) {
  const [open, setOpen] = useState(false);
  const names = systemFolderNames(texts);
  const choose = (folder: MailFolder | null) => {
    setOpen(false);
    onSelect(folder);
  };
  const entry = (active: boolean) =>
    `flex w-full items-center gap-2 rounded-lg px-2 py-1.5 text-left text-sm ${
      active ? "bg-accent-50 text-accent-700 dark:bg-accent-500/20 dark:text-accent-200" : "text-ink hover:bg-surface-muted"
    }`;

  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger
        disabled={disabled}
        data-active={open || selected !== null || undefined}
        aria-label={texts.folders}
        title={texts.folders}
        className="flex h-9 shrink-0 items-center gap-1.5 rounded-lg border border-line px-2.5 text-sm text-ink hover:bg-surface-muted disabled:opacity-60 data-[active]:border-accent-400 data-[active]:bg-accent-50 data-[active]:text-accent-700 dark:data-[active]:bg-accent-500/15 dark:data-[active]:text-accent-200"
      >
        <Folder size={15} aria-hidden />
        {selected && <span className="max-w-32 truncate">{folderDisplayName(selected, names)}</span>}
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          align="start"
          sideOffset={6}
          className="z-40 max-h-[70vh] w-72 overflow-y-auto rounded-xl border border-line bg-surface p-2 text-ink shadow-xl"
        >
          <h2 className="px-2 pt-1 pb-2 text-sm font-semibold">{texts.folders}</h2>
          {!loaded ? (
            <div className="flex justify-center py-6 text-ink-muted" role="status" aria-label={texts.loading}>
              <LoaderCircle size={18} className="animate-spin" aria-hidden />
            </div>
          ) : folders.length === 0 ? (
            <p className="px-2 py-4 text-sm text-ink-muted">{texts.noFoldersFound}</p>
          ) : (
            <>
              <button type="button" className={entry(selected === null)} onClick={() => choose(null)}>
                <Mails size={15} aria-hidden />
                {texts.allMail}
              </button>
              {foldersByProvider(folders).map((group) => (
                <div key={group.provider} className="mt-2">
                  <div className="flex items-center gap-2 px-2 pb-1 text-[11px] font-semibold uppercase tracking-wide text-ink-muted">
                    <span className="size-2 rounded-full" style={{ backgroundColor: providers[group.provider].colour }} />
                    {providers[group.provider].name}
                  </div>
                  {group.folders.map((folder) => {
                    const Icon = folderIcons[folder.type];
                    const badge = unreadBadgeText(folder.unreadCount);
                    return (
                      <button
                        key={`${folder.provider}:${folder.id}`}
                        type="button"
                        className={entry(selected?.id === folder.id && selected.provider === folder.provider)}
                        onClick={() => choose(folder)}
                      >
                        <Icon size={15} className="shrink-0 text-ink-muted" aria-hidden />
                        <span className="flex-1 truncate">{folderDisplayName(folder, names)}</span>
                        {badge && (
                          <span className="rounded-full bg-accent-500 px-1.5 text-[11px] font-semibold text-white">{badge}</span>
                        )}
                      </button>
                    );
                  })}
                </div>
              ))}
            </>
          )}
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
