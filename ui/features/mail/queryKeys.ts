import { featureKeys } from "@/core/data";

const mail = featureKeys("mail");

export const mailKeys = {
  all: mail.all,
  labels: mail.of("labels"),
  folders: mail.of("folders"),
  /** The first page of one list view (search, tab, filters, folder), with appended pages. */
  list: (listKey: string) => mail.of("list", listKey),
  /** Every list view at once: what a change of one row's state invalidates. */
  lists: mail.of("list"),
  /** The stored drafts that wait to be sent (`GET /drafts`). */
  drafts: mail.of("drafts"),
  email: (id: string | null) => mail.of("email", id),
  thread: (id: string | undefined) => mail.of("thread", id),
  /** Quick-action labels come in the asking language. */
  quickActions: (id: string | undefined, language: string) => mail.of("quick-actions", id, language),
  attachments: (id: string | undefined) => mail.of("attachments", id),
  matches: (id: string | undefined) => mail.of("matches", id),
  linkedDeal: (id: string | undefined) => mail.of("linked-deal", id),
};

/** What the composer reads once per opening. */
export const composerKeys = {
  profile: mail.of("composer", "profile"),
  replyLanguage: mail.of("composer", "reply-language"),
};
