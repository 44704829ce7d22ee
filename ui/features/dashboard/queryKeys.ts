import { featureKeys } from "@/core/data";

const dashboard = featureKeys("dashboard");

export const dashboardKeys = {
  all: dashboard.all,
  briefing: dashboard.of("briefing"),
  morningReady: dashboard.of("morning-ready"),
  replyAssistantSettings: dashboard.of("reply-assistant-settings"),
  calendarStats: dashboard.of("calendar-stats"),
  profile: dashboard.of("profile"),
  replyLanguage: dashboard.of("reply-language"),
  overview: (period: string, from: string, to: string) => dashboard.of("overview", period, from, to),
  toneProfiles: dashboard.of("tone-profiles"),
  /** Quick-action labels come in the asking language. */
  quickActions: (emailId: string, language: string) => dashboard.of("quick-actions", emailId, language),
};
