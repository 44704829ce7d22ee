import { fetchWithAuth } from "@/core/api";
import type { TrayCountSources } from "./trayCounters";

// The two reads behind the tray's status lines; their screens own the full records.
export const trayCountSources: TrayCountSources = {
  getDailyBriefing: () => fetchWithAuth("/daily-briefing"),
  getMorningReadySettings: () => fetchWithAuth("/morning-ready/settings"),
};
