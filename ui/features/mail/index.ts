export { InboxScreen } from "./inbox/InboxScreen";
export {
  createDraft,
  generateEmailDraft,
  getDraft,
  getDrafts,
  getEmail,
  getQuickActions,
  getReplyLanguage,
  type DraftGeneration,
  type DraftToolFlags,
  type Email,
  type EmailDraft,
  type QuickAction,
} from "./api";
export { DraftReviewModal, type DraftReviewModalProps } from "./review/DraftReviewModal";
export type { ReviewEntry, ReviewEmail, ReviewStatus } from "./review/reviewModel";
