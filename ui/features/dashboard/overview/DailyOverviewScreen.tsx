import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router-dom";
import { AlertCircle, ArrowLeft, ListChecks, Mail, RefreshCw, Star, X } from "lucide-react";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { localStore } from "@/core/session";
import { getToneProfiles } from "@/features/ai";
import { getDailyOverview, getDailyOverviewRange } from "../api";
import { dashboardKeys } from "../queryKeys";
import { OVERVIEW_PERIOD_KEY, OVERVIEW_TONE_KEY, overviewRange, type OverviewPeriod } from "./overviewRecords";
import { overviewTexts } from "./texts";
import "../dashboard.css";

const standardTones = ["standard", "formal", "informal", "friendly", "direct"] as const;

function priorityBadge(priority: string, texts: { high: string; medium: string; low: string }) {
  const key = priority.toLowerCase();
  const label = key === "high" ? texts.high : key === "medium" ? texts.medium : key === "low" ? texts.low : priority;
  const colour = key === "high" ? "bg-red-50 text-red-700 dark:bg-red-500/15 dark:text-red-300" : key === "medium" ? "bg-amber-100 text-amber-800 dark:bg-amber-500/15 dark:text-amber-200" : "bg-surface-muted text-ink-muted";
  return label ? <span className={`rounded-full px-2 py-0.5 text-[11px] font-medium ${colour}`}>{label}</span> : null;
}

/** Unread and important mail and the action items of today or the last week. */
export function DailyOverviewScreen() {
  const texts = useTexts(overviewTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const navigate = useNavigate();
  const [period, setPeriod] = useState<OverviewPeriod | undefined>();
  const [tone, setTone] = useState("standard");
  const [bannerClosed, setBannerClosed] = useState(false);
  const forceNext = useRef(false);

  useEffect(() => {
    void localStore.multiGet([OVERVIEW_PERIOD_KEY, OVERVIEW_TONE_KEY]).then(
      (entries) => {
        const stored = new Map(entries);
        setPeriod(stored.get(OVERVIEW_PERIOD_KEY) === "week" ? "week" : "today");
        setTone(stored.get(OVERVIEW_TONE_KEY) || "standard");
      },
      () => setPeriod("today"),
    );
  }, []);

  const range = overviewRange(period ?? "today");
  const query = useApiQuery({
    queryKey: dashboardKeys.overview(period ?? "today", range.start, range.end),
    enabled: period !== undefined,
    queryFn: (signal) => {
      const force = forceNext.current;
      forceNext.current = false;
      return period === "week" ? getDailyOverviewRange(range.start, range.end, force, signal) : getDailyOverview(range.end, force, signal);
    },
    onError: () => setBannerClosed(false),
  });
  const profiles = useApiQuery({ queryKey: dashboardKeys.toneProfiles, queryFn: (signal) => getToneProfiles(signal), onError: (error) => console.warn("[Overview] tones:", error) });

  const choosePeriod = (next: OverviewPeriod) => {
    setPeriod(next);
    void localStore.setItem(OVERVIEW_PERIOD_KEY, next);
  };
  const chooseTone = (next: string) => {
    setTone(next);
    void localStore.setItem(OVERVIEW_TONE_KEY, next);
  };
  const handleRefresh = () => {
    forceNext.current = true;
    void query.reload();
  };

  const data = query.data;
  const errorText = query.error instanceof Error && query.error.message ? query.error.message : texts.failed;
  const formatTime = (value: string) => {
    const date = new Date(value);
    return Number.isNaN(date.getTime()) ? "" : date.toLocaleString(locale, { day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" });
  };
  const counter = "flex flex-1 items-center gap-3 rounded-xl border border-line bg-surface px-4 py-3 text-left";

  return (
    <div className="min-h-full bg-surface-muted text-ink">
      <div className="mx-auto flex max-w-5xl flex-col gap-5 px-6 py-8">
        <header className="flex flex-wrap items-center gap-3">
          <button type="button" onClick={() => navigate("/dashboard")} className="flex items-center gap-1 rounded-lg px-2 py-1 text-sm text-ink-muted hover:bg-surface hover:text-ink">
            <ArrowLeft className="size-4" aria-hidden="true" />
            {texts.back}
          </button>
          <div className="flex-1">
            <h1 className="font-display text-2xl font-semibold">{texts.title}</h1>
            <p className="text-sm text-ink-muted">{texts.subtitle}</p>
          </div>
          <div role="tablist" className="flex rounded-lg border border-line bg-surface p-0.5 text-sm">
            {(["today", "week"] as const).map((choice) => (
              <button key={choice} type="button" role="tab" aria-selected={period === choice} onClick={() => choosePeriod(choice)}
                className={`rounded-md px-3 py-1 font-medium ${period === choice ? "bg-accent-600 text-white" : "text-ink-muted hover:text-ink"}`}>
                {choice === "today" ? texts.today : texts.week}
              </button>
            ))}
          </div>
          <label className="flex items-center gap-2 text-sm">
            {texts.tone}
            <select value={tone} onChange={(event) => chooseTone(event.target.value)} className="rounded-lg border border-line bg-surface px-2 py-1.5 text-sm">
              {standardTones.map((choice) => <option key={choice} value={choice}>{texts[choice]}</option>)}
              {(profiles.data?.personal ?? []).map((profile) => <option key={profile.id} value={profile.id}>{profile.name}{texts.custom}</option>)}
            </select>
          </label>
          <button type="button" title={texts.refresh} aria-label={texts.refresh} onClick={handleRefresh} className="rounded-lg border border-line bg-surface p-2 hover:bg-surface-muted">
            <RefreshCw className={`size-4 ${query.loading ? "animate-spin" : ""}`} aria-hidden="true" />
          </button>
        </header>

        {query.error !== null && query.error !== undefined && !bannerClosed && (
          <div role="alert" className="flex items-center gap-2 rounded-xl bg-red-50 px-4 py-3 text-sm text-red-700 dark:bg-red-500/10 dark:text-red-300">
            <AlertCircle className="size-4 shrink-0" aria-hidden="true" />
            <span className="flex-1">{errorText}</span>
            <button type="button" aria-label={texts.dismiss} onClick={() => setBannerClosed(true)}><X className="size-4" aria-hidden="true" /></button>
          </div>
        )}

        {!data && query.loading ? (
          <p role="status" className="py-10 text-center text-ink-muted">{texts.loading}</p>
        ) : !data ? (
          <div className="py-10 text-center">
            <p className="font-semibold">{texts.noData}</p>
            <p className="text-sm text-ink-muted">{texts.couldNotLoad}</p>
          </div>
        ) : (
          <>
            <div className="dashboard-counters">
              <button type="button" className={`${counter} hover:border-accent-300`} onClick={() => navigate("/inbox")}>
                <Mail className="size-5 text-accent-500" aria-hidden="true" />
                <span><span className="block font-display text-2xl font-semibold">{data.unread_count}</span><span className="text-xs text-ink-muted">{texts.unreadEmails}</span></span>
              </button>
              <div className={counter}>
                <Star className="size-5 text-amber-500" aria-hidden="true" />
                <span><span className="block font-display text-2xl font-semibold">{data.important_count}</span><span className="text-xs text-ink-muted">{texts.importantEmails}</span></span>
              </div>
              <div className={counter}>
                <ListChecks className="size-5 text-emerald-500" aria-hidden="true" />
                <span><span className="block font-display text-2xl font-semibold">{data.action_items.length}</span><span className="text-xs text-ink-muted">{texts.actionItems}</span></span>
              </div>
            </div>
            {data.unread_count === 0 && (
              <div className="rounded-xl bg-emerald-50 px-4 py-5 text-center text-emerald-800 dark:bg-emerald-500/10 dark:text-emerald-200">
                <p className="font-semibold">{texts.nothingNeedsAttention}</p>
                <p className="text-sm">{texts.allCaughtUp}</p>
              </div>
            )}
            {data.important_emails.length > 0 && (
              <section className="rounded-2xl border border-line bg-surface p-5">
                <h2 className="mb-3 font-display text-lg font-semibold">{texts.importantEmails}</h2>
                <ul className="flex flex-col divide-y divide-line">
                  {data.important_emails.map((email) => (
                    <li key={email.id}>
                      <button type="button" onClick={() => navigate(`/inbox/${encodeURIComponent(email.id)}`)} className="flex w-full items-start gap-3 py-2.5 text-left hover:bg-surface-muted">
                        <div className="min-w-0 flex-1">
                          <p className="truncate text-sm font-semibold">{email.from}</p>
                          <p className="truncate text-sm">{email.subject || texts.noSubject}</p>
                          {email.reason && <p className="truncate text-xs text-ink-muted">{email.reason}</p>}
                        </div>
                        {priorityBadge(email.priority, texts)}
                        <span className="shrink-0 text-xs text-ink-muted">{formatTime(email.received_at)}</span>
                      </button>
                    </li>
                  ))}
                </ul>
              </section>
            )}
            {data.action_items.length > 0 && (
              <section className="rounded-2xl border border-line bg-surface p-5">
                <h2 className="mb-3 font-display text-lg font-semibold">{texts.actionItems}</h2>
                <ul className="flex flex-col gap-2">
                  {data.action_items.map((item, index) => (
                    <li key={index} className="flex items-center gap-3 text-sm">
                      <span className="flex-1">{item.description}</span>
                      {priorityBadge(item.priority, texts)}
                    </li>
                  ))}
                </ul>
              </section>
            )}
          </>
        )}
      </div>
    </div>
  );
}
