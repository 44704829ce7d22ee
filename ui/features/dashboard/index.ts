export { DashboardScreen } from "./DashboardScreen";
export { DailyOverviewScreen } from "./overview/DailyOverviewScreen";
