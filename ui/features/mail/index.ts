export { getDraft, getEmail } from "./api";
export { InboxScreen } from "./inbox/InboxScreen";
