export { SyncStatusBanner } from "./sync-status/SyncStatusBanner";
export { SyncSummaryCard } from "./sync-status/SyncSummaryCard";
export { getIntegrations, type Integration } from "./sync-status/api";
export { mailboxConnected, mailboxSyncing } from "./sync-status/syncStatusModel";
