export const BRIEFING_SETTINGS_KEY = "briefing_settings";

export interface BriefingSettings {
  priorityItemsCount: 3 | 5 | 10;
  showDealAlerts: boolean;
  showAIInsights: boolean;
  showPipeline: boolean;
  showWatcherMatches: boolean;
  showAllEmails: boolean;
}

export const defaultBriefingSettings: BriefingSettings = {
  priorityItemsCount: 3,
  showDealAlerts: true,
  showAIInsights: true,
  showPipeline: true,
  showWatcherMatches: true,
  showAllEmails: false,
};

export const priorityCountChoices = [3, 5, 10] as const;

const switches = ["showDealAlerts", "showAIInsights", "showPipeline", "showWatcherMatches", "showAllEmails"] as const;

/** The stored settings merged over the defaults; anything unreadable keeps its default. */
export function readBriefingSettings(stored: string | null): BriefingSettings {
  if (stored === null) return defaultBriefingSettings;
  let parsed: unknown;
  try {
    parsed = JSON.parse(stored);
  } catch {
    return defaultBriefingSettings;
  }
  if (typeof parsed !== "object" || parsed === null) return defaultBriefingSettings;
  const raw = parsed as Record<string, unknown>;
  const settings: BriefingSettings = { ...defaultBriefingSettings };
  if (priorityCountChoices.includes(raw.priorityItemsCount as 3)) settings.priorityItemsCount = raw.priorityItemsCount as 3 | 5 | 10;
  for (const name of switches) if (typeof raw[name] === "boolean") settings[name] = raw[name];
  return settings;
}
