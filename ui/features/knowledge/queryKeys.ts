import { featureKeys } from "@/core/data";

const knowledge = featureKeys("knowledge");

export const knowledgeKeys = {
  all: knowledge.all,
  documents: knowledge.of("documents"),
  document: (id: string | null) => knowledge.of("document", id),
  faqTemplates: knowledge.of("faq-templates"),
  organization: knowledge.of("organization"),
  /** Each upload job polls its own entry. */
  uploadJob: (jobId: string) => knowledge.of("upload-job", jobId),
  faqResolved: (status: string) => knowledge.of("faq-resolved", status),
  websiteSources: knowledge.of("website-sources"),
  /** `run` starts each following afresh, with no progress from an earlier one. */
  crawlProgress: (sourceId: string | null, run: number) => knowledge.of("crawl-progress", sourceId, run),
  websitePages: (sourceId: string) => knowledge.of("website-pages", sourceId),
  websiteStats: knowledge.of("website-stats"),
};
