export { INBOX_SEARCH_FIELD_ID } from "./frameCommands";
