import { fetchWithAuth, withQuery } from "@/core/api";
import type { TrayCountSources } from "./trayCounters";

export function browserTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || undefined;
  } catch {
    return undefined;
  }
}

// The reads behind the tray's status lines; their screens own the full records.
export const trayCountSources: TrayCountSources = {
  getDailyBriefing: () => fetchWithAuth("/daily-briefing"),
  getMorningReadySettings: () => fetchWithAuth("/morning-ready/settings"),
  getTaskSummary: () => fetchWithAuth(withQuery("/tasks/summary", { tz: browserTimeZone() })),
};

/** Takes the task reminders that came due; each is answered once by the service. */
export const takeDueReminders = () => fetchWithAuth(withQuery("/tasks/reminders", { tz: browserTimeZone() }), { method: "POST" });
