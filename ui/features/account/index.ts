export { SyncStatusBanner } from "./sync-status/SyncStatusBanner";
export { SyncSummaryCard } from "./sync-status/SyncSummaryCard";
export { getIntegrations, type Integration } from "./api";
export { mailboxConnected, mailboxSyncing } from "./sync-status/syncStatusModel";
export { IntegrationsScreen } from "./integrations/IntegrationsScreen";
export { useSyncingStatus } from "./integrations/useSyncingStatus";
export { accountKeys } from "./queryKeys";
