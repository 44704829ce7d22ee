export { KnowledgeScreen } from "./KnowledgeScreen";
export { KnowledgeActivityScreen } from "./activity/KnowledgeActivityScreen";
export { WebsiteScreen } from "./website/WebsiteScreen";
export { FaqResolvedScreen } from "./faqResolved/FaqResolvedScreen";
export { FaqResolvedSummaryCard, KnowledgeSummaryCard, WebsiteSummaryCard } from "./cards/SummaryCards";
