export { INBOX_SEARCH_FIELD_ID, REVIEW_DRAFTS_PARAMETER } from "./frameCommands";
