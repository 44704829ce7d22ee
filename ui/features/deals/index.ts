export { DealBoard } from "./board/DealBoard";
export { SuggestedDealsCard } from "./SuggestedDealsCard";
export { DealActivityWidget } from "./updates/DealActivityWidget";
export {
  acceptSuggestedDeal,
  createDeal,
  getDealByCustomerEmail,
  getDeals,
  getSuggestedDeals,
  rejectSuggestedDeal,
  type Deal,
  type SuggestedDeal,
} from "./api";
export { scoreTone, type ScoreTone } from "./dealRecords";
export { dealKeys } from "./queryKeys";
