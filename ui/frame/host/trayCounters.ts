import type { MenuTexts } from "./menuTexts";

export interface TrayCounts {
  emailsWaiting: number;
  draftsReady: number;
  activeAssistants: number;
  totalAssistants: number;
  /** Open tasks and deal activities due today or overdue, in the user's day. */
  tasksDue: number;
}

export interface TrayLabels {
  emailsLabel: string;
  draftsLabel: string;
  agentsLabel: string;
}

export interface TrayCountSources {
  getDailyBriefing: () => Promise<unknown>;
  getMorningReadySettings: () => Promise<unknown>;
  getTaskSummary?: () => Promise<unknown>;
}

/** The tray's due-task note after the e-mail line, per UI language. */
export const tasksDueTemplates: Record<string, string> = {
  da: "{count} opgaver forfalder",
  en: "{count} tasks due",
  no: "{count} oppgaver forfaller",
  sv: "{count} uppgifter förfaller",
  de: "{count} Aufgaben fällig",
};

const DEFAULT_COUNTS: TrayCounts = { emailsWaiting: 0, draftsReady: 0, activeAssistants: 0, totalAssistants: 7, tasksDue: 0 };

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function countOf(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? Math.floor(value) : 0;
}

/** Reads the counters from the service; each source that fails leaves its defaults. */
export async function loadTrayCounts(sources: TrayCountSources): Promise<TrayCounts> {
  const counts = { ...DEFAULT_COUNTS };
  const [briefing, settings, tasks] = await Promise.allSettled([
    sources.getDailyBriefing(),
    sources.getMorningReadySettings(),
    sources.getTaskSummary ? sources.getTaskSummary() : Promise.resolve(undefined),
  ]);
  if (tasks.status === "fulfilled" && isRecord(tasks.value)) counts.tasksDue = countOf(tasks.value.due);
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

export function buildTrayLabels(texts: MenuTexts, counts: TrayCounts, tasksDueTemplate?: string): TrayLabels {
  const emails =
    counts.emailsWaiting === 0 ? texts.noEmails : texts.emailsWaitingTpl.replace("{count}", String(counts.emailsWaiting));
  return {
    emailsLabel:
      counts.tasksDue > 0 && tasksDueTemplate
        ? `${emails} · ${tasksDueTemplate.replace("{count}", String(counts.tasksDue))}`
        : emails,
    draftsLabel:
      counts.draftsReady === 0
        ? texts.noDrafts
        : texts.draftsReadyTpl.replace("{count}", String(counts.draftsReady)),
    agentsLabel: texts.agentsActiveTpl
      .replace("{active}", String(counts.activeAssistants))
      .replace("{total}", String(counts.totalAssistants)),
  };
}
