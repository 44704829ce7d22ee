import { featureKeys } from "@/core/data";

const deals = featureKeys("deals");

export const dealKeys = {
  all: deals.all,
  /** The board's deals with the pending stage suggestions. */
  board: deals.of("board"),
  notifications: deals.of("notifications"),
  /** The last day's deal events and counters of the dashboard widget. */
  activityFeed: deals.of("activity-feed"),
  organization: deals.of("organization"),
  activities: (dealId: string) => deals.of("activities", dealId),
  emails: (dealId: string) => deals.of("emails", dealId),
};
