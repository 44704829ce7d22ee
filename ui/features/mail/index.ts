export { getDraft, getEmail } from "./api";
export { InboxScreen } from "./inbox/InboxScreen";
export { DraftReviewModal, type DraftReviewModalProps } from "./review/DraftReviewModal";
export type { ReviewEntry, ReviewEmail, ReviewStatus } from "./review/reviewModel";
