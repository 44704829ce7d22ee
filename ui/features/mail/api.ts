import { downloadFile, fetchWithAuth, streamWithAuth, uploadFile, withQuery, type DownloadedFile } from "@/core/api";
import {
  listOf,
  readAttachment,
  readDraft,
  readDraftGeneration,
  readDraftListEntry,
  readEmail,
  readEmailLabels,
  readEmailThread,
  readFaqMatch,
  readFolderEmail,
  readKnowledgeMatch,
  readMailFolder,
  readQuickAction,
  readReplyLanguage,
  readSmartSearchResult,
  readWebsiteMatch,
  toContextEmail,
  type ContextEmail,
  type DraftFeedback,
  type DraftGeneration,
  type DraftToolFlags,
  type Email,
  type EmailAttachment,
  type EmailDraft,
  type EmailLabels,
  type EmailThread,
  type FaqMatch,
  type FolderEmail,
  type KnowledgeMatch,
  type MailFolder,
  type MatchRequest,
  type QuickAction,
  type RefineSectionRequest,
  type ReplyLanguage,
  type SectionRequest,
  type SendEmailRequest,
  type UploadedAttachment,
  type WebsiteMatch,
} from "./mailRecords";

export type * from "./mailRecords";
export type { DownloadedFile } from "@/core/api";

export type SortBy = "date" | "priority" | "sender";
export type SortOrder = "desc" | "asc";

export interface EmailListOptions {
  searchQuery?: string;
  excludeLabels?: readonly string[];
  tags?: readonly string[];
  /** A folder type, or a custom folder's id. */
  folder?: string;
  sortBy?: SortBy;
  sortOrder?: SortOrder;
  unreadFirst?: boolean;
  /** Snippets are asked for unless this is false. */
  includeSnippet?: boolean;
  signal?: AbortSignal;
}

/** GET /emails with its query in the fixed key order; keys without a value are left out. */
export function emailListPath(page: number, limit: number, options: EmailListOptions = {}): string {
  const joined = (values?: readonly string[]) => (values?.length ? values.join(",") : undefined);
  return withQuery("/emails", {
    page,
    limit,
    q: options.searchQuery?.trim() || undefined,
    exclude_labels: joined(options.excludeLabels),
    tags: joined(options.tags),
    folder: options.folder || undefined,
    sort_by: options.sortBy,
    sort_order: options.sortOrder,
    unread_first: options.unreadFirst ? "true" : undefined,
    include_snippet: options.includeSnippet === false ? undefined : "true",
  });
}

const json = (body: unknown) => JSON.stringify(body);
const segment = encodeURIComponent;

export async function getEmails(page = 1, limit = 20, options: EmailListOptions = {}): Promise<Email[]> {
  const answer = await fetchWithAuth(emailListPath(page, limit, options), { signal: options.signal });
  return listOf(answer, "emails").map(readEmail);
}

export async function getEmail(id: string, signal?: AbortSignal): Promise<Email | undefined> {
  const answer = await fetchWithAuth(`/emails/${segment(id)}`, { signal });
  return answer ? readEmail(answer) : undefined;
}

export async function getEmailThread(id: string, signal?: AbortSignal): Promise<EmailThread> {
  return readEmailThread(await fetchWithAuth(`/emails/${segment(id)}/thread`, { signal }));
}

export async function getEmailLabels(signal?: AbortSignal): Promise<EmailLabels> {
  return readEmailLabels(await fetchWithAuth("/emails/labels", { signal }));
}

export async function getEmailFolders(signal?: AbortSignal): Promise<MailFolder[]> {
  return listOf(await fetchWithAuth("/emails/folders", { signal }), "folders").map(readMailFolder);
}

export async function getFolderEmails(
  folderId: string,
  folderType: string,
  provider: string,
  maxResults = 50,
  signal?: AbortSignal,
): Promise<FolderEmail[]> {
  const path = withQuery("/emails/folder-emails", {
    folder_id: folderId,
    folder_type: folderType,
    provider,
    max_results: maxResults,
  });
  return listOf(await fetchWithAuth(path, { signal }), "results").map(readFolderEmail);
}

export async function smartSearchEmails(query: string, limit = 20, signal?: AbortSignal): Promise<Email[]> {
  const answer = await fetchWithAuth(withQuery("/emails/smart-search", { q: query, limit }), { signal });
  return listOf(answer, "results").map(readSmartSearchResult);
}

export async function searchMailbox(query: string, maxResults = 50, signal?: AbortSignal): Promise<ContextEmail[]> {
  const path = `/emails/search-mailbox?q=${encodeURIComponent(query)}&max_results=${maxResults}`;
  return listOf(await fetchWithAuth(path, { signal }), "results").map(toContextEmail);
}

export async function markEmailAsRead(id: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(id)}/read`, { method: "POST" });
}

export async function archiveEmail(id: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(id)}/archive`, { method: "POST" });
}

export async function deleteEmail(id: string): Promise<void> {
  await fetchWithAuth(`/emails/${segment(id)}`, { method: "DELETE" });
}

export async function getQuickActions(id: string, signal?: AbortSignal): Promise<QuickAction[]> {
  return listOf(await fetchWithAuth(`/emails/${segment(id)}/quick-actions`, { signal }), "actions").map(
    readQuickAction,
  );
}

export async function getAttachments(id: string, signal?: AbortSignal): Promise<EmailAttachment[]> {
  return listOf(await fetchWithAuth(`/emails/${segment(id)}/attachments`, { signal }), "attachments").map(
    readAttachment,
  );
}

export function downloadAttachment(id: string, attachmentId: string, signal?: AbortSignal): Promise<DownloadedFile> {
  return downloadFile(`/emails/${segment(id)}/attachments/${segment(attachmentId)}/download`, signal);
}

export async function uploadAttachment(data: Blob, filename: string): Promise<UploadedAttachment> {
  const answer = (await uploadFile<Partial<UploadedAttachment>>("/emails/attachments/upload", data, filename)) ?? {};
  return { attachment_id: answer.attachment_id ?? "", filename: answer.filename ?? filename, size: answer.size ?? 0 };
}

export async function removeUploadedAttachment(attachmentId: string): Promise<void> {
  await fetchWithAuth(`/emails/attachments/${segment(attachmentId)}`, { method: "DELETE" });
}

export async function generateEmailDraft(
  id: string,
  action: string,
  tone?: string,
  context?: object,
  signal?: AbortSignal,
): Promise<DraftGeneration> {
  const body = json(draftRequestBody(action, tone, context));
  return readDraftGeneration(await fetchWithAuth(`/emails/${segment(id)}/generate-draft`, { method: "POST", body, signal }));
}

function draftRequestBody(action: string, tone?: string, context?: object): Record<string, unknown> {
  const body: Record<string, unknown> = { action };
  if (tone) body.tone = tone;
  if (context) body.context = context;
  return body;
}

/** The whole draft streamed token by token; the same request as `generateEmailDraft`. */
export function generateDraftStream(
  id: string,
  action: string,
  tone: string | undefined,
  context: object | undefined,
  onToken: (token: string) => void,
  signal?: AbortSignal,
): Promise<void> {
  return streamWithAuth(`/emails/${segment(id)}/generate-draft-stream`, draftRequestBody(action, tone, context), onToken, signal);
}

export function regenerateDraftSectionStream(
  id: string,
  request: SectionRequest,
  onToken: (token: string) => void,
  signal?: AbortSignal,
): Promise<void> {
  return streamWithAuth(`/emails/${segment(id)}/regenerate-section-stream`, request, onToken, signal);
}

export function refineDraftSectionStream(
  id: string,
  request: RefineSectionRequest,
  onToken: (token: string) => void,
  signal?: AbortSignal,
): Promise<void> {
  return streamWithAuth(`/emails/${segment(id)}/refine-section-stream`, request, onToken, signal);
}

export async function createDraft(
  id: string,
  text: string,
  confidence = 0.85,
  flags?: Partial<DraftToolFlags>,
): Promise<string> {
  const body = { reply_text: text, confidence_score: confidence, ...flags };
  const answer = await fetchWithAuth<{ id?: unknown }>(`/emails/${segment(id)}/create-draft`, {
    method: "POST",
    body: json(body),
  });
  return answer?.id === undefined || answer.id === null ? "" : String(answer.id);
}

export async function getDrafts(signal?: AbortSignal): Promise<EmailDraft[]> {
  return listOf(await fetchWithAuth("/drafts", { signal }), "drafts").map(readDraftListEntry);
}

export async function getDraft(id: string, signal?: AbortSignal): Promise<EmailDraft | undefined> {
  const answer = await fetchWithAuth(`/drafts/${segment(id)}`, { signal });
  return answer ? readDraft(answer) : undefined;
}

export async function sendDraft(id: string, attachmentIds: readonly string[] = []): Promise<void> {
  const body = attachmentIds.length > 0 ? json({ attachment_ids: attachmentIds }) : undefined;
  await fetchWithAuth(`/drafts/${segment(id)}/send`, { method: "POST", body });
}

export async function submitDraftFeedback(id: string, feedback: DraftFeedback): Promise<void> {
  await fetchWithAuth(`/drafts/${segment(id)}/feedback`, { method: "POST", body: json(feedback) });
}

export async function deleteAllDrafts(): Promise<void> {
  await fetchWithAuth("/drafts/all", { method: "DELETE" });
}

export async function sendEmail(request: SendEmailRequest): Promise<void> {
  const { cc, ...rest } = request;
  const body = cc ? { ...rest, cc } : rest;
  await fetchWithAuth("/emails/send", { method: "POST", body: json(body) });
}

function matchBody(request: MatchRequest): string {
  const { email_id, ...rest } = request;
  return json(email_id ? { ...rest, email_id } : rest);
}

export async function matchFAQs(request: MatchRequest, signal?: AbortSignal): Promise<FaqMatch[]> {
  const answer = await fetchWithAuth("/faq-templates/match", { method: "POST", body: matchBody(request), signal });
  return listOf(answer, "matches").map(readFaqMatch);
}

export async function matchKnowledgeDocuments(request: MatchRequest, signal?: AbortSignal): Promise<KnowledgeMatch[]> {
  const answer = await fetchWithAuth("/knowledge/match", { method: "POST", body: matchBody(request), signal });
  return listOf(answer, "matches").map(readKnowledgeMatch);
}

export async function matchWebsitePages(request: MatchRequest, signal?: AbortSignal): Promise<WebsiteMatch[]> {
  const answer = await fetchWithAuth("/website/match", { method: "POST", body: matchBody(request), signal });
  return listOf(answer, "matches").map(readWebsiteMatch);
}

export async function getReplyLanguage(signal?: AbortSignal): Promise<ReplyLanguage> {
  return readReplyLanguage(await fetchWithAuth("/user/reply-language", { signal }));
}

export async function updateReplyLanguage(language: ReplyLanguage): Promise<void> {
  await fetchWithAuth("/user/reply-language", { method: "PATCH", body: json({ reply_language: language }) });
}
