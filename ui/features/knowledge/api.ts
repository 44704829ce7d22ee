import { ApiError, fetchWithAuth, postFormWithTokenAndTenant, userMessageForError, withQuery } from "@/core/api";
import {
  listAnswer,
  readCrawledPage,
  readCrawlProgress,
  readFaqGeneration,
  readFaqResolvedList,
  readFaqTemplate,
  readKnowledgeDocument,
  readKnowledgeImport,
  readOrganization,
  readSearchResult,
  readUploadJobStatus,
  readWebsiteSource,
  readWebsiteStats,
  type CrawledPage,
  type CrawlProgress,
  type FaqGeneration,
  type FaqResolvedList,
  type FaqTemplate,
  type KnowledgeDocument,
  type KnowledgeImport,
  type KnowledgeSearchResult,
  type Organization,
  type UploadJobStatus,
  type WebsiteSource,
  type WebsiteStats,
} from "./knowledgeRecords";

export type * from "./knowledgeRecords";

const json = (body: unknown) => JSON.stringify(body);
const segment = encodeURIComponent;

// ---------------------------------------------------------------- documents

export async function getKnowledgeDocuments(signal?: AbortSignal): Promise<KnowledgeDocument[]> {
  return listAnswer(await fetchWithAuth("/knowledge/documents", { signal })).map(readKnowledgeDocument);
}

export async function getKnowledgeDocument(id: string, withSnippet: boolean, signal?: AbortSignal): Promise<KnowledgeDocument> {
  const path = `/knowledge/documents/${segment(id)}${withSnippet ? "?snippet=true" : ""}`;
  return readKnowledgeDocument(await fetchWithAuth(path, { signal }));
}

export async function deleteKnowledgeDocument(id: string): Promise<void> {
  await fetchWithAuth(`/knowledge/documents/${segment(id)}`, { method: "DELETE" });
}

export async function updateKnowledgeDocumentSharing(id: string, shared: boolean): Promise<void> {
  await fetchWithAuth(withQuery(`/knowledge/documents/${segment(id)}/sharing`, { shared_with_organization: shared }), { method: "PUT" });
}

export async function updateKnowledgeDocumentEnabled(id: string, enabled: boolean): Promise<void> {
  await fetchWithAuth(withQuery(`/knowledge/documents/${segment(id)}/enabled`, { enabled }), { method: "PUT" });
}

/** A failed upload's sentence: the body's `detail` (a text as it is, anything else as JSON). */
export function uploadFailureMessage(status: { statusText: string; bodyText: string }): string {
  try {
    const body = JSON.parse(status.bodyText) as { detail?: unknown } | null;
    if (body && typeof body === "object" && body.detail !== undefined && body.detail !== null) {
      return typeof body.detail === "string" ? body.detail : JSON.stringify(body.detail);
    }
  } catch {
    // not JSON: the status text says it
  }
  return `Upload fejlede: ${status.statusText}`;
}

/**
 * Sends every file as one part named "files" and answers the job id. Not through fetchWithAuth:
 * only the token and the tenant go along, with no refresh and no time limit, and the body's
 * progress is reported as it goes out.
 */
export async function uploadKnowledgeSmartAsync(
  files: readonly File[],
  options: { language: string; onProgress?: (loaded: number, total: number) => void },
): Promise<string> {
  const form = new FormData();
  for (const file of files) {
    form.append("files", file.type ? file : new Blob([file], { type: "application/octet-stream" }), file.name);
  }
  let answer;
  try {
    answer = await postFormWithTokenAndTenant("/knowledge/upload-async?mode=smart", form, { onProgress: options.onProgress, notSignedInMessage: "Ikke logget ind" });
  } catch (error) {
    if (error instanceof ApiError) throw error;
    throw new ApiError(userMessageForError(error instanceof Error ? error.message : String(error), options.language));
  }
  if (answer.status < 200 || answer.status >= 300) throw new ApiError(uploadFailureMessage(answer), answer.status);
  let jobId: unknown;
  try {
    jobId = (JSON.parse(answer.bodyText) as { job_id?: unknown }).job_id;
  } catch {
    jobId = undefined;
  }
  if (typeof jobId !== "string" && typeof jobId !== "number") throw new ApiError("Upload failed");
  return String(jobId);
}

export async function getKnowledgeUploadStatus(jobId: string, signal?: AbortSignal): Promise<UploadJobStatus> {
  return readUploadJobStatus(await fetchWithAuth(`/knowledge/upload-status/${segment(jobId)}`, { signal }));
}

/** An empty query asks nothing and finds nothing. */
export async function searchKnowledgeDocuments(query: string, signal?: AbortSignal): Promise<KnowledgeSearchResult[]> {
  const trimmed = query.trim();
  if (trimmed === "") return [];
  const answer = await fetchWithAuth("/knowledge/search", { method: "POST", body: json({ query: trimmed, scope: "all" }), signal });
  return listAnswer(answer).map(readSearchResult);
}

export async function getOrganization(signal?: AbortSignal): Promise<Organization | null> {
  return readOrganization(await fetchWithAuth("/organizations/me", { notFoundAsEmpty: true, signal }));
}

// ---------------------------------------------------------------- FAQ templates

export interface FaqTemplateFields {
  question: string;
  answer_template: string;
  category: string | null;
  keywords: string[];
}

export type FaqTemplateChanges = Partial<FaqTemplateFields & { enabled: boolean; organization_id: string | null }>;

export async function getFAQTemplates(signal?: AbortSignal): Promise<FaqTemplate[]> {
  return listAnswer(await fetchWithAuth("/faq-templates", { signal })).map(readFaqTemplate);
}

export async function createFAQTemplate(fields: FaqTemplateFields): Promise<FaqTemplate> {
  return readFaqTemplate(await fetchWithAuth("/faq-templates", { method: "POST", body: json(fields) }));
}

/** Answers the changed template when the service sends it back. */
export async function updateFAQTemplate(id: string, changes: FaqTemplateChanges): Promise<FaqTemplate | null> {
  const answer = await fetchWithAuth(`/faq-templates/${segment(id)}`, { method: "PATCH", body: json(changes) });
  return answer && typeof answer === "object" && "id" in answer ? readFaqTemplate(answer) : null;
}

export async function deleteFAQTemplate(id: string): Promise<void> {
  await fetchWithAuth(`/faq-templates/${segment(id)}`, { method: "DELETE" });
}

export async function getFAQResolvedEmails(query: { days: number; limit: number; status?: string }, signal?: AbortSignal): Promise<FaqResolvedList> {
  return readFaqResolvedList(await fetchWithAuth(withQuery("/faq-resolved-emails", query), { signal }));
}

export async function generateFAQFromMailbox(request: { num_emails?: number; provider?: string; category?: string; agent_id?: string } = {}): Promise<FaqGeneration> {
  const body = { ...request, num_emails: request.num_emails ?? 100, provider: request.provider ?? "gmail" };
  return readFaqGeneration(await fetchWithAuth("/faq-templates/from-mailbox", { method: "POST", body: json(body) }));
}

export async function syncMailboxToKnowledge(request: { provider?: string; num_emails?: number } = {}): Promise<KnowledgeImport> {
  const body = { provider: request.provider ?? "gmail", num_emails: request.num_emails ?? 200 };
  return readKnowledgeImport(await fetchWithAuth("/knowledge/from-mailbox", { method: "POST", body: json(body) }));
}

// ---------------------------------------------------------------- website sources

export async function getWebsiteSources(signal?: AbortSignal): Promise<WebsiteSource[]> {
  return listAnswer(await fetchWithAuth("/website/sources", { signal })).map(readWebsiteSource);
}

export async function addWebsiteSource(url: string): Promise<WebsiteSource> {
  return readWebsiteSource(await fetchWithAuth("/website/sources", { method: "POST", body: json({ url }) }));
}

export async function deleteWebsiteSource(id: string): Promise<void> {
  await fetchWithAuth(`/website/sources/${segment(id)}`, { method: "DELETE" });
}

export async function recrawlWebsite(id: string): Promise<void> {
  await fetchWithAuth(`/website/sources/${segment(id)}/recrawl`, { method: "POST" });
}

export async function toggleWebsiteEnabled(id: string, enabled: boolean): Promise<void> {
  await fetchWithAuth(`/website/sources/${segment(id)}/enabled`, { method: "PUT", body: json({ enabled }) });
}

/** The pages a crawl stored for a source, with their passage counts. */
export async function getWebsitePages(id: string, signal?: AbortSignal): Promise<CrawledPage[]> {
  return listAnswer(await fetchWithAuth(`/website/sources/${segment(id)}/pages`, { signal })).map(readCrawledPage);
}

export async function getWebsiteCrawlProgress(id: string, signal?: AbortSignal): Promise<CrawlProgress> {
  return readCrawlProgress(await fetchWithAuth(`/website/sources/${segment(id)}/crawl-progress`, { signal }));
}

/** All zeros when the service cannot say. */
export async function getWebsiteStats(signal?: AbortSignal): Promise<WebsiteStats> {
  try {
    return readWebsiteStats(await fetchWithAuth("/website/stats", { signal }));
  } catch (error) {
    console.warn("[Website] stats:", error);
    return readWebsiteStats(null);
  }
}
