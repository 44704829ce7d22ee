import { menuTextsFor } from "./menuTexts";
import { buildTrayLabels, loadTrayCounts } from "./trayCounters";

const failing = () => Promise.reject(new Error("Not Found"));

describe("tray counters", () => {
  it("reads waiting mails, ready drafts and enabled tools into English labels", async () => {
    const counts = await loadTrayCounts({
      getDailyBriefing: async () => ({ stats: { emails_waiting: 3, drafts_ready: 0 } }),
      getMorningReadySettings: async () => ({
        tools: {
          a: { enabled: true }, b: { enabled: false }, c: { enabled: true }, d: {},
          e: { enabled: "true" }, f: { enabled: false }, g: { enabled: false },
        },
      }),
    });
    expect(buildTrayLabels(menuTextsFor("en"), counts)).toEqual({
      emailsLabel: "3 emails waiting",
      draftsLabel: "No drafts ready",
      agentsLabel: "2/7 agents active",
    });
  });

  it("keeps the defaults when both calls fail", async () => {
    const counts = await loadTrayCounts({ getDailyBriefing: failing, getMorningReadySettings: failing });
    expect(buildTrayLabels(menuTextsFor("en"), counts)).toEqual({
      emailsLabel: "No emails waiting",
      draftsLabel: "No drafts ready",
      agentsLabel: "0/7 agents active",
    });
  });

  it.each([
    ["no stats at all", {}, 0, 0],
    ["missing drafts", { stats: { emails_waiting: 5 } }, 5, 0],
    ["values that are not counts", { stats: { emails_waiting: "4", drafts_ready: null } }, 0, 0],
    ["a stats list", { stats: [1, 2] }, 0, 0],
  ])("reads a briefing with %s as zeros where unreadable", async (_name, briefing, emails, drafts) => {
    const counts = await loadTrayCounts({ getDailyBriefing: async () => briefing, getMorningReadySettings: failing });
    expect(counts).toEqual({ emailsWaiting: emails, draftsReady: drafts, activeAssistants: 0, totalAssistants: 7, tasksDue: 0 });
  });

  it("takes the total from the tool map even when nothing is enabled, and ignores a settings answer without tools", async () => {
    const none = await loadTrayCounts({
      getDailyBriefing: failing,
      getMorningReadySettings: async () => ({ tools: { a: { enabled: false }, b: { enabled: false } } }),
    });
    expect(buildTrayLabels(menuTextsFor("en"), none).agentsLabel).toBe("0/2 agents active");
    const withoutTools = await loadTrayCounts({
      getDailyBriefing: failing,
      getMorningReadySettings: async () => ({ enabled: true, hours_threshold: 48 }),
    });
    expect(withoutTools.totalAssistants).toBe(7);
  });

  it.each([
    ["de", { emailsLabel: "12 E-Mails warten", draftsLabel: "1 Entwürfe bereit", agentsLabel: "3/4 Agenten aktiv" }],
    ["da", { emailsLabel: "12 emails venter", draftsLabel: "1 kladder klar", agentsLabel: "3/4 agenter aktive" }],
    ["fr", { emailsLabel: "12 emails venter", draftsLabel: "1 kladder klar", agentsLabel: "3/4 agenter aktive" }],
  ])("fills the %s templates (unknown languages use Danish)", (language, labels) => {
    const counts = { emailsWaiting: 12, draftsReady: 1, activeAssistants: 3, totalAssistants: 4, tasksDue: 0 };
    expect(buildTrayLabels(menuTextsFor(language), counts)).toEqual(labels);
  });
});
