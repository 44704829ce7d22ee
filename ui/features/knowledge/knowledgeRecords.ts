// The service's knowledge answers, read once into clean records: documents, upload jobs, search
// results, FAQ templates, resolved FAQ mails, mailbox imports and website sources.

export interface KnowledgeDocument {
  id: string;
  filename: string;
  fileType: string | null;
  fileSizeBytes: number | null;
  processingStatus: string | null;
  processingError: string | null;
  createdAt: string | null;
  updatedAt: string | null;
  lastUsedAt: string | null;
  usageCount: number;
  chunkCount: number;
  /** Missing counts as true: the AI may use the document. */
  enabled: boolean;
  sharedWithOrganization: boolean;
  /** A colleague's document shared with the user. */
  isOrganizationShared: boolean;
  sharedByName: string | null;
  /** Only in the single-document answer. */
  documentSummary: string | null;
  snippet: string | null;
}

export type UploadJobState = "pending" | "uploading" | "analyzing" | "routing" | "processing" | "completed" | "failed";

export interface UploadJobResult {
  faqCount: number;
  totalChunks: number;
  documentCount: number;
  /** Per-file problems the service reports, as sentences. */
  errors: string[];
}

export interface UploadJobStatus {
  status: string;
  progressPercent: number;
  error: string | null;
  result: UploadJobResult | null;
}

export interface KnowledgeSearchResult {
  id: string;
  type: string;
  title: string;
  snippet: string;
  sourceName: string | null;
  sourceId: string | null;
  chunkIndex: number | null;
  faqTemplateId: string | null;
}

export interface FaqTemplate {
  id: string;
  question: string;
  answerTemplate: string;
  category: string | null;
  keywords: string[];
  enabled: boolean;
  isActive: boolean;
  usageCount: number;
  organizationId: string | null;
  isOrganizationShared: boolean;
  sharedByName: string | null;
}

export interface FaqResolvedEmail {
  emailId: string;
  subject: string;
  fromEmail: string;
  receivedAt: string | null;
  resolvedAt: string | null;
  draftId: string | null;
  draftStatus: string | null;
  confidenceScore: number | null;
  faq: { id: string; question: string; category: string | null } | null;
}

export interface FaqResolvedList {
  total: number;
  emails: FaqResolvedEmail[];
}

export interface FaqGeneration {
  success: boolean;
  emailsScanned: number | null;
  threadsFound: number | null;
  qaPairsFound: number | null;
  createdCount: number | null;
  phase: string | null;
  progressPercentage: number | null;
  statusMessage: string | null;
  error: string | null;
}

export interface KnowledgeImport {
  success: boolean;
  emailsIncluded: number | null;
  chunkCount: number | null;
  error: string | null;
}

export type WebsiteStatus = "pending" | "crawling" | "completed" | "failed" | "stale";

export interface WebsiteSource {
  id: string;
  url: string;
  domain: string;
  /** One of `WebsiteStatus`, or whatever else the service says (shown raw). */
  status: string;
  enabled: boolean;
  pagesCrawled: number;
  totalChunks: number;
  crawlError: string | null;
}

export interface CrawledPage {
  url: string;
  title: string | null;
  category: string | null;
  chunks: number;
}

export interface CrawlProgress {
  phase: string;
  domain: string | null;
  estimatedTotal: number;
  pagesCrawled: number;
  chunksCreated: number;
  progressPercent: number;
  recentPages: CrawledPage[];
  categoriesFound: [string, number][];
  totalPages: number | null;
  totalChunks: number | null;
  error: string | null;
}

export interface WebsiteStats {
  sourcesCount: number;
  totalPages: number;
  totalUsage: number;
  usageThisWeek: number;
}

export interface Organization {
  id: string;
  name: string;
}

type Fields = Record<string, unknown>;

const fields = (answer: unknown): Fields => (answer && typeof answer === "object" && !Array.isArray(answer) ? (answer as Fields) : {});
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const textOrNull = (value: unknown): string | null => {
  const read = text(value);
  return read === "" ? null : read;
};
const numberOrNull = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
const count = (value: unknown): number => numberOrNull(value) ?? 0;
const flag = (value: unknown, missing: boolean): boolean => (typeof value === "boolean" ? value : missing);

export function listAnswer(answer: unknown): unknown[] {
  return Array.isArray(answer) ? answer : [];
}

export function readKnowledgeDocument(answer: unknown): KnowledgeDocument {
  const raw = fields(answer);
  return {
    id: text(raw.id),
    filename: text(raw.filename),
    fileType: textOrNull(raw.file_type),
    fileSizeBytes: numberOrNull(raw.file_size_bytes),
    processingStatus: textOrNull(raw.processing_status),
    processingError: textOrNull(raw.processing_error),
    createdAt: textOrNull(raw.created_at),
    updatedAt: textOrNull(raw.updated_at),
    lastUsedAt: textOrNull(raw.last_used_at),
    usageCount: count(raw.usage_count),
    chunkCount: count(raw.chunk_count),
    enabled: flag(raw.enabled, true),
    sharedWithOrganization: flag(raw.shared_with_organization, false),
    isOrganizationShared: flag(raw.is_organization_shared, false),
    sharedByName: textOrNull(raw.shared_by_name),
    documentSummary: textOrNull(raw.document_summary),
    snippet: textOrNull(raw.snippet),
  };
}

/** One sentence per problem, whether the service sends texts or `{ filename, error }` records. */
function readJobErrors(value: unknown): string[] {
  return listAnswer(value)
    .map((entry) => {
      if (typeof entry === "string") return entry;
      const raw = fields(entry);
      const name = text(raw.filename ?? raw.file);
      const message = text(raw.error ?? raw.message);
      return name && message ? `${name}: ${message}` : name || message;
    })
    .filter((entry) => entry !== "");
}

export function readUploadJobStatus(answer: unknown): UploadJobStatus {
  const raw = fields(answer);
  const result = raw.result && typeof raw.result === "object" ? fields(raw.result) : null;
  return {
    status: text(raw.status),
    progressPercent: count(raw.progress_percent),
    error: textOrNull(raw.error),
    result: result && {
      faqCount: count(result.faq_count),
      totalChunks: count(result.total_chunks),
      documentCount: count(result.document_count),
      errors: readJobErrors(result.errors),
    },
  };
}

export function readSearchResult(answer: unknown): KnowledgeSearchResult {
  const raw = fields(answer);
  const metadata = fields(raw.metadata);
  return {
    id: text(raw.id),
    type: text(raw.type),
    title: text(raw.title),
    snippet: text(raw.snippet),
    sourceName: textOrNull(raw.sourceName),
    sourceId: textOrNull(raw.sourceId),
    chunkIndex: numberOrNull(metadata.chunk_index),
    faqTemplateId: textOrNull(metadata.faq_template_id),
  };
}

export function readFaqTemplate(answer: unknown): FaqTemplate {
  const raw = fields(answer);
  return {
    id: text(raw.id),
    question: text(raw.question),
    answerTemplate: text(raw.answer_template),
    category: textOrNull(raw.category),
    keywords: listAnswer(raw.keywords).filter((keyword): keyword is string => typeof keyword === "string"),
    enabled: flag(raw.enabled, true),
    isActive: flag(raw.is_active, true),
    usageCount: count(raw.usage_count),
    organizationId: textOrNull(raw.organization_id),
    isOrganizationShared: flag(raw.is_organization_shared, false),
    sharedByName: textOrNull(raw.shared_by_name),
  };
}

export function readFaqResolvedList(answer: unknown): FaqResolvedList {
  const raw = fields(answer);
  const emails = listAnswer(raw.emails).map((entry): FaqResolvedEmail => {
    const email = fields(entry);
    const faq = email.faq && typeof email.faq === "object" ? fields(email.faq) : null;
    return {
      emailId: text(email.email_id),
      subject: text(email.subject),
      fromEmail: text(email.from_email),
      receivedAt: textOrNull(email.received_at),
      resolvedAt: textOrNull(email.resolved_at),
      draftId: textOrNull(email.draft_id),
      draftStatus: textOrNull(email.draft_status),
      confidenceScore: numberOrNull(email.confidence_score),
      faq: faq && { id: text(faq.id), question: text(faq.question), category: textOrNull(faq.category) },
    };
  });
  return { total: numberOrNull(raw.total) ?? emails.length, emails };
}

export function readFaqGeneration(answer: unknown): FaqGeneration {
  const raw = fields(answer);
  return {
    success: raw.success === true,
    emailsScanned: numberOrNull(raw.emails_scanned),
    threadsFound: numberOrNull(raw.threads_found),
    qaPairsFound: numberOrNull(raw.qa_pairs_found),
    createdCount: numberOrNull(raw.created_count),
    phase: textOrNull(raw.phase),
    progressPercentage: numberOrNull(raw.progress_percentage),
    statusMessage: textOrNull(raw.status_message),
    error: textOrNull(raw.error),
  };
}

export function readKnowledgeImport(answer: unknown): KnowledgeImport {
  const raw = fields(answer);
  return {
    success: raw.success === true,
    emailsIncluded: numberOrNull(raw.emails_included),
    chunkCount: numberOrNull(raw.chunk_count),
    error: textOrNull(raw.error),
  };
}

export function readWebsiteSource(answer: unknown): WebsiteSource {
  const raw = fields(answer);
  return {
    id: text(raw.id),
    url: text(raw.url),
    domain: text(raw.domain) || text(raw.url),
    status: text(raw.status),
    enabled: flag(raw.enabled, true),
    pagesCrawled: count(raw.pages_crawled),
    totalChunks: count(raw.total_chunks),
    crawlError: textOrNull(raw.crawl_error),
  };
}

export function readCrawledPage(answer: unknown): CrawledPage {
  const page = fields(answer);
  return { url: text(page.url), title: textOrNull(page.title), category: textOrNull(page.category), chunks: count(page.chunks) };
}

export function readCrawlProgress(answer: unknown): CrawlProgress {
  const raw = fields(answer);
  const categories = fields(raw.categories_found);
  return {
    phase: text(raw.phase),
    domain: textOrNull(raw.domain),
    estimatedTotal: count(raw.estimated_total),
    pagesCrawled: count(raw.pages_crawled),
    chunksCreated: count(raw.chunks_created),
    progressPercent: count(raw.progress_percent),
    recentPages: listAnswer(raw.recent_pages).map(readCrawledPage),
    categoriesFound: Object.entries(categories).map(([name, value]) => [name, count(value)]),
    totalPages: numberOrNull(raw.total_pages),
    totalChunks: numberOrNull(raw.total_chunks),
    error: textOrNull(raw.error),
  };
}

export function readWebsiteStats(answer: unknown): WebsiteStats {
  const raw = fields(answer);
  return {
    sourcesCount: count(raw.sources_count),
    totalPages: count(raw.total_pages),
    totalUsage: count(raw.total_usage),
    usageThisWeek: count(raw.usage_this_week),
  };
}

export function readOrganization(answer: unknown): Organization | null {
  const raw = fields(answer);
  const id = text(raw.id);
  return id ? { id, name: text(raw.name) } : null;
}
