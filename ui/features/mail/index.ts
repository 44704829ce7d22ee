export { InboxScreen } from "./inbox/InboxScreen";
export { getDraft, getEmail } from "./api";
