/** The mail records the screens use, and the readers that turn service answers into them. */

export type PriorityLevel = "high" | "medium" | "low";
export type MailProvider = "gmail" | "outlook";

export interface DraftToolFlags {
  faq_tool_used: boolean;
  calendar_tool_used: boolean;
  customer_tool_used: boolean;
  deal_tool_used: boolean;
  knowledge_tool_used: boolean;
  website_tool_used: boolean;
}

/** The draft prepared for an e-mail, as the detail operation carries it. */
export interface PreparedDraft {
  id: string;
  text: string;
  metadata: {
    faq_tool_used: boolean;
    calendar_tool_used: boolean;
    knowledge_tool_used: boolean;
    website_tool_used: boolean;
    faq_template_id: string | null;
  };
}

/** One message, with every alternative field name already resolved. */
export interface Email {
  id: string;
  thread_id?: string;
  thread_count?: number;
  subject: string;
  from_email: string;
  from_name?: string;
  to_email?: string;
  body_html?: string;
  body_text?: string;
  /** The list's body: `body`, else `body_html`, else `body_text`. */
  body?: string;
  snippet?: string;
  body_preview?: string;
  summary?: string;
  received_at: string;
  is_read: boolean;
  has_draft: boolean;
  is_replied: boolean;
  priority_level?: PriorityLevel;
  priority_score?: number;
  labels: string[];
  organization_id?: string;
  provider?: MailProvider;
  last_message_direction?: string;
  direction?: string;
  draft?: PreparedDraft;
}

export interface EmailThread {
  messages: Email[];
  thread_summary?: string;
}

/** A stored reply draft; `text` is `reply_text` in lists, else `content`, `draft_text` or `body`. */
export interface EmailDraft {
  id: string;
  status: string;
  incoming_email_id: string;
  text: string;
  /** When the draft was stored; the newest of several for one e-mail is the one to review. */
  created_at: string;
  /** The tools the draft was written with, as stored beside it. */
  metadata: DraftMetadata;
}

export interface DraftMetadata extends Partial<DraftToolFlags> {
  faq_template_id?: string;
  booking_link_used?: boolean;
}

export interface DraftVariation {
  style: string;
  reply_text: string;
}

export interface DraftGeneration extends DraftToolFlags {
  draft_text: string;
  /** "temp" or absent when the service did not store the draft. */
  draft_id?: string;
  variations: DraftVariation[];
}

export interface EmailAttachment {
  id: string;
  filename: string;
  size: number;
}

export interface UploadedAttachment {
  attachment_id: string;
  filename: string;
  size: number;
}

export type MailFolderType =
  | "inbox"
  | "sent"
  | "drafts"
  | "trash"
  | "archive"
  | "junk"
  | "starred"
  | "important"
  | "custom";

export interface MailFolder {
  id: string;
  name: string;
  type: MailFolderType;
  provider: MailProvider;
  isSystem: boolean;
  unreadCount: number;
}

/** A message read live from a mailbox folder. */
export interface FolderEmail {
  id: string;
  subject?: string;
  from?: string;
  from_name?: string;
  received_at?: string;
  is_read: boolean;
  provider?: MailProvider;
  snippet?: string;
}

export interface LabelCount {
  label: string;
  count: number;
}

export interface EmailLabels {
  labels: LabelCount[];
  tags: string[];
}

export type QuickActionIcon =
  | "calendar"
  | "check-circle"
  | "question"
  | "send"
  | "thumbs-up"
  | "book-open"
  | "globe"
  | "sticky-note"
  | "file-text"
  | "email"
  | "sparkles";

export interface QuickAction {
  action: string;
  label: string;
  /** Anything outside `QuickActionIcon` shows a generic sparkle. */
  icon: string;
  faq_tool_used?: boolean;
}

export interface FaqMatch {
  id: string;
  question: string;
  answer_template: string;
  match_score: number;
}

export interface KnowledgeMatch {
  id: string;
  document_id: string;
  title: string;
  snippet: string;
  match_score: number;
}

export interface WebsiteMatch {
  id: string;
  page_url: string;
  page_title: string;
  chunk_text: string;
  category: string;
  match_score: number;
}

export interface ContextEmail {
  id: string;
  subject: string;
  from_email: string;
  from_name: string;
  received_at: string;
  body_preview: string;
  thread_id?: string;
}

export interface SendEmailRequest {
  to: string;
  cc?: string;
  subject: string;
  body: string;
}

export const replyLanguages = ["auto", "da", "en", "no", "sv", "de"] as const;
export type ReplyLanguage = (typeof replyLanguages)[number];

export interface MatchRequest {
  subject: string;
  body: string;
  email_id?: string;
  limit: number;
}

export interface DraftFeedback {
  thumbs_down: boolean;
  feedback_text: string;
}

export interface SectionRequest {
  before: string;
  after: string;
  old_section: string;
  context: { reply_language: ReplyLanguage };
}

export interface RefineSectionRequest extends SectionRequest {
  instruction: string;
}

/* ---------- readers ---------- */

type Json = Record<string, unknown>;

function record(value: unknown): Json {
  return value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Json) : {};
}

/** The first of the named fields that is present (not absent and not null). */
function firstPresent(source: Json, ...names: string[]): unknown {
  for (const name of names) {
    const value = source[name];
    if (value !== undefined && value !== null) return value;
  }
  return undefined;
}

function text(value: unknown): string | undefined {
  if (typeof value === "string") return value;
  if (typeof value === "number") return String(value);
  return undefined;
}

function nonBlankText(value: unknown): string | undefined {
  const found = text(value);
  return found !== undefined && found.trim() !== "" ? found : undefined;
}

function number(value: unknown): number | undefined {
  if (typeof value === "number" && Number.isFinite(value)) return value;
  if (typeof value === "string" && value.trim() !== "" && Number.isFinite(Number(value))) return Number(value);
  return undefined;
}

function stringList(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((item): item is string => typeof item === "string") : [];
}

/** A list answer, or the list under one of the given fields; anything else is empty. */
export function listOf(answer: unknown, ...fields: string[]): unknown[] {
  if (Array.isArray(answer)) return answer;
  const found = firstPresent(record(answer), ...fields);
  return Array.isArray(found) ? found : [];
}

function priorityLevel(value: unknown): PriorityLevel | undefined {
  return value === "high" || value === "medium" || value === "low" ? value : undefined;
}

function provider(value: unknown): MailProvider | undefined {
  return value === "gmail" || value === "outlook" ? value : undefined;
}

function readPreparedDraft(value: unknown): PreparedDraft | undefined {
  const raw = record(value);
  const id = text(raw.id);
  if (id === undefined) return undefined;
  const metadata = record(raw.metadata);
  return {
    id,
    text: text(raw.text) ?? "",
    metadata: {
      faq_tool_used: metadata.faq_tool_used === true,
      calendar_tool_used: metadata.calendar_tool_used === true,
      knowledge_tool_used: metadata.knowledge_tool_used === true,
      website_tool_used: metadata.website_tool_used === true,
      faq_template_id: text(metadata.faq_template_id) ?? null,
    },
  };
}

/** Reads one message, taking the first present of each field's alternatives. */
export function readEmail(value: unknown): Email {
  const raw = record(value);
  const recipients = raw.to;
  const firstRecipient = Array.isArray(recipients) ? recipients[0] : recipients;
  const labels = firstPresent(raw, "labels", "tags");
  return {
    id: text(raw.id) ?? "",
    thread_id: nonBlankText(raw.thread_id),
    thread_count: number(raw.thread_count),
    subject: text(raw.subject) ?? "",
    from_email: text(firstPresent(raw, "from_email", "from")) ?? "",
    from_name: text(raw.from_name),
    to_email: text(raw.to_email ?? firstRecipient),
    body_html: text(raw.body_html),
    body_text: text(raw.body_text),
    body: text(firstPresent(raw, "body", "body_html", "body_text")),
    snippet: text(raw.snippet),
    body_preview: text(raw.body_preview),
    summary: text(raw.summary),
    received_at: text(firstPresent(raw, "received_at", "created_at", "timestamp")) ?? "",
    is_read: raw.is_read === true,
    has_draft: raw.has_draft === true,
    is_replied: raw.is_replied === true,
    priority_level: priorityLevel(raw.priority_level),
    priority_score: number(raw.priority_score),
    labels: stringList(labels),
    organization_id: nonBlankText(raw.organization_id),
    provider: provider(raw.provider),
    last_message_direction: text(raw.last_message_direction),
    direction: text(raw.direction),
    draft: readPreparedDraft(raw.draft),
  };
}

/** The body the detail view shows: the first non-blank of `body_html`, `body_text`, `body`. */
export function detailBody(email: Pick<Email, "body_html" | "body_text" | "body">): string {
  return nonBlankText(email.body_html) ?? nonBlankText(email.body_text) ?? nonBlankText(email.body) ?? "";
}

/** Smart-search results carry their reason in `match_reason` when they have no summary. */
export function readSmartSearchResult(value: unknown): Email {
  const raw = record(value);
  return { ...readEmail(raw), summary: text(firstPresent(raw, "summary", "match_reason")) };
}

export function readEmailThread(value: unknown): EmailThread {
  const raw = record(value);
  return {
    messages: listOf(raw, "messages", "emails").map(readEmail),
    thread_summary: text(raw.thread_summary),
  };
}

export function readDraftListEntry(value: unknown): EmailDraft {
  const raw = record(value);
  return {
    id: text(raw.id) ?? "",
    status: text(raw.status) ?? "",
    incoming_email_id: text(raw.incoming_email_id) ?? "",
    text: text(raw.reply_text) ?? "",
    created_at: text(raw.created_at) ?? "",
    metadata: readDraftMetadata(raw.metadata),
  };
}

const metadataFlags = [
  "faq_tool_used",
  "calendar_tool_used",
  "customer_tool_used",
  "deal_tool_used",
  "knowledge_tool_used",
  "website_tool_used",
  "booking_link_used",
] as const;

/** Only the flags that are set, and a template id when there is one. */
function readDraftMetadata(value: unknown): DraftMetadata {
  const raw = record(value);
  const metadata: DraftMetadata = {};
  for (const flag of metadataFlags) if (raw[flag] === true) metadata[flag] = true;
  const templateId = text(raw.faq_template_id);
  if (templateId) metadata.faq_template_id = templateId;
  return metadata;
}

export function readDraft(value: unknown): EmailDraft {
  const raw = record(value);
  return {
    ...readDraftListEntry(raw),
    text: text(firstPresent(raw, "content", "draft_text", "body")) ?? "",
  };
}

export function readToolFlags(value: unknown): DraftToolFlags {
  const raw = record(value);
  return {
    faq_tool_used: raw.faq_tool_used === true,
    calendar_tool_used: raw.calendar_tool_used === true,
    customer_tool_used: raw.customer_tool_used === true,
    deal_tool_used: raw.deal_tool_used === true,
    knowledge_tool_used: raw.knowledge_tool_used === true,
    website_tool_used: raw.website_tool_used === true,
  };
}

export function readDraftGeneration(value: unknown): DraftGeneration {
  const raw = record(value);
  return {
    draft_text: text(raw.draft_text) ?? "",
    draft_id: text(raw.draft_id),
    variations: listOf(raw.variations).map((entry) => {
      const variation = record(entry);
      return { style: text(variation.style) ?? "", reply_text: text(variation.reply_text) ?? "" };
    }),
    ...readToolFlags(raw),
  };
}

const folderTypes: readonly MailFolderType[] = [
  "inbox",
  "sent",
  "drafts",
  "trash",
  "archive",
  "junk",
  "starred",
  "important",
  "custom",
];

export function readMailFolder(value: unknown): MailFolder {
  const raw = record(value);
  const type = folderTypes.find((candidate) => candidate === raw.type) ?? "custom";
  return {
    id: text(raw.id) ?? "",
    name: text(raw.name) ?? "",
    type,
    provider: provider(raw.provider) ?? "gmail",
    isSystem: raw.isSystem === true,
    unreadCount: number(raw.unreadCount) ?? 0,
  };
}

export function readFolderEmail(value: unknown): FolderEmail {
  const raw = record(value);
  return {
    id: text(raw.id) ?? "",
    subject: text(raw.subject),
    from: text(raw.from),
    from_name: text(raw.from_name),
    received_at: text(raw.received_at),
    is_read: raw.is_read === true,
    provider: provider(raw.provider),
    snippet: text(raw.snippet),
  };
}

export function readEmailLabels(value: unknown): EmailLabels {
  const raw = record(value);
  return {
    labels: listOf(raw.labels).map((entry) => {
      const count = record(entry);
      return { label: text(count.label) ?? "", count: number(count.count) ?? 0 };
    }),
    tags: stringList(raw.tags),
  };
}

export function readAttachment(value: unknown): EmailAttachment {
  const raw = record(value);
  return { id: text(raw.id) ?? "", filename: text(raw.filename) ?? "", size: number(raw.size) ?? 0 };
}

export function readQuickAction(value: unknown): QuickAction {
  const raw = record(value);
  return {
    action: text(raw.action) ?? "",
    label: text(raw.label) ?? "",
    icon: text(raw.icon) ?? "sparkles",
    faq_tool_used: raw.faq_tool_used === true ? true : undefined,
  };
}

export const CONTEXT_PREVIEW_LENGTH = 500;

/** Normalises a search result (or any e-mail-like record) to a context e-mail. */
export function toContextEmail(value: unknown): ContextEmail {
  const raw = record(value);
  const preview = text(firstPresent(raw, "body_text", "body_preview", "snippet", "summary")) ?? "";
  return {
    id: text(raw.id) ?? "",
    subject: text(raw.subject) ?? "",
    from_email: text(firstPresent(raw, "from_email", "from")) ?? "",
    from_name: text(raw.from_name) ?? "",
    received_at: text(firstPresent(raw, "received_at", "created_at", "timestamp")) ?? "",
    body_preview: preview.slice(0, CONTEXT_PREVIEW_LENGTH),
    thread_id: nonBlankText(raw.thread_id),
  };
}

/** Any stored value other than the six reply languages counts as "auto". */
export function readReplyLanguage(value: unknown): ReplyLanguage {
  const found = record(value).reply_language;
  return replyLanguages.find((language) => language === found) ?? "auto";
}

export function readFaqMatch(value: unknown): FaqMatch {
  const raw = record(value);
  return {
    id: text(raw.id) ?? "",
    question: text(raw.question) ?? "",
    answer_template: text(raw.answer_template) ?? "",
    match_score: number(raw.match_score) ?? 0,
  };
}

export function readKnowledgeMatch(value: unknown): KnowledgeMatch {
  const raw = record(value);
  return {
    id: text(raw.id) ?? "",
    document_id: text(raw.document_id) ?? "",
    title: text(raw.title) ?? "",
    snippet: text(raw.snippet) ?? "",
    match_score: number(raw.match_score) ?? 0,
  };
}

export function readWebsiteMatch(value: unknown): WebsiteMatch {
  const raw = record(value);
  return {
    id: text(raw.id) ?? "",
    page_url: text(raw.page_url) ?? "",
    page_title: text(raw.page_title) ?? "",
    chunk_text: text(raw.chunk_text) ?? "",
    category: text(raw.category) ?? "",
    match_score: number(raw.match_score) ?? 0,
  };
}
