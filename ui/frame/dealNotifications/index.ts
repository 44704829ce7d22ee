export { DealNotificationService, dealAddress, useDealNotifications, type DealNotificationApi } from "./DealNotificationService";
