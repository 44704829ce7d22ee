import type { MenuTexts } from "./menuTexts";

export interface TrayCounts {
  emailsWaiting: number;
  draftsReady: number;
  activeAssistants: number;
  totalAssistants: number;
}

export interface TrayLabels {
  emailsLabel: string;
  draftsLabel: string;
  agentsLabel: string;
}

export interface TrayCountSources {
  getDailyBriefing: () => Promise<unknown>;
  getMorningReadySettings: () => Promise<unknown>;
}

const DEFAULT_COUNTS: TrayCounts = { emailsWaiting: 0, draftsReady: 0, activeAssistants: 0, totalAssistants: 7 };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function countOf(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? Math.floor(value) : 0;
}

/** Reads the counters from the service; each source that fails leaves its defaults. */
export async function loadTrayCounts(sources: TrayCountSources): Promise<TrayCounts> {
  const counts = { ...DEFAULT_COUNTS };
  const [briefing, settings] = await Promise.allSettled([
    sources.getDailyBriefing(),
    sources.getMorningReadySettings(),
  ]);
  if (briefing.status === "fulfilled" && isRecord(briefing.value) && isRecord(briefing.value.stats)) {
    counts.emailsWaiting = countOf(briefing.value.stats.emails_waiting);
    counts.draftsReady = countOf(briefing.value.stats.drafts_ready);
  }
  if (settings.status === "fulfilled" && isRecord(settings.value) && isRecord(settings.value.tools)) {
    const tools = Object.values(settings.value.tools);
    counts.totalAssistants = tools.length;
    counts.activeAssistants = tools.filter((tool) => isRecord(tool) && tool.enabled === true).length;
  }
  return counts;
}

export function buildTrayLabels(texts: MenuTexts, counts: TrayCounts): TrayLabels {
  return {
    emailsLabel:
      counts.emailsWaiting === 0
        ? texts.noEmails
        : texts.emailsWaitingTpl.replace("{count}", String(counts.emailsWaiting)),
    draftsLabel:
      counts.draftsReady === 0
        ? texts.noDrafts
        : texts.draftsReadyTpl.replace("{count}", String(counts.draftsReady)),
    agentsLabel: texts.agentsActiveTpl
      .replace("{active}", String(counts.activeAssistants))
      .replace("{total}", String(counts.totalAssistants)),
  };
}
