import { CalendarPlus, Check, Loader2, Plus, Sparkles, X } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useApiQuery, useQueryClient } from "@/core/data";
import { localeForLanguage, useTexts } from "@/core/i18n";
import { acceptSuggestedBooking, calendarKeys, rejectSuggestedBooking, type SuggestedBooking } from "@/features/calendar";
import { acceptSuggestedDeal, dealKeys, rejectSuggestedDeal, type SuggestedDeal } from "@/features/deals";
import {
  acceptAllSuggestedTasks,
  acceptSuggestedTask,
  extractTasks,
  getSuggestedTasks,
  rejectAllSuggestedTasks,
  rejectSuggestedTask,
  taskKeys,
  type SuggestedTask,
} from "@/features/tasks";
import { useToast } from "@/frame/toast";
import { mailKeys } from "../../queryKeys";
import { suggestionTexts } from "../../texts";
import { loadEmailSuggestions, relativeDay, type EmailSuggestions } from "./suggestionLoad";

interface SuggestedActionsPanelProps {
  emailId: string;
  showCrm: boolean;
  language: string;
  /** Something was added, so the owner's counts are out of date. */
  onChanged: () => void;
}

const priorityTone: Record<string, string> = {
  high: "text-red-600 dark:text-red-400",
  medium: "text-amber-600 dark:text-amber-400",
  low: "text-sky-600 dark:text-sky-400",
};

const iconButton = "rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink disabled:opacity-40";

function Section({ title, count, actions, children }: { title: string; count: number; actions?: ReactNode; children: ReactNode }) {
  return (
    <section className="py-1" aria-label={title}>
      <div className="flex items-center justify-between px-2 py-1">
        <h3 className="text-xs font-semibold text-ink-muted">
          {title} ({count})
        </h3>
        {actions}
      </div>
      <ul>{children}</ul>
    </section>
  );
}

/** Tasks, deals and meetings proposed from one e-mail, each to accept or reject. */
export function SuggestedActionsPanel({ emailId, showCrm, language, onChanged }: SuggestedActionsPanelProps) {
  const texts = useTexts(suggestionTexts);
  const toast = useToast();
  const client = useQueryClient();
  const [busy, setBusy] = useState<string | null>(null);
  const [bulk, setBulk] = useState(false);
  const [extracting, setExtracting] = useState(false);
  const query = useApiQuery({ queryKey: mailKeys.suggestions(emailId, showCrm), queryFn: (signal) => loadEmailSuggestions(emailId, showCrm, signal) });
  const data = query.data;
  const locale = localeForLanguage(language);

  const update = (change: (current: EmailSuggestions) => EmailSuggestions) => query.setData((current) => current && change(current));
  const without = <T extends { id: string }>(list: T[], id: string) => list.filter((entry) => entry.id !== id);

  /** One item at a time: its id is held and every other button waits. */
  const runItem = async (id: string, work: () => Promise<unknown>, done: () => void, failed: (error: unknown) => void) => {
    setBusy(id);
    try {
      await work();
      done();
    } catch (error) {
      console.warn("[SuggestedActions]", error);
      failed(error);
    } finally {
      setBusy(null);
    }
  };
  const refresh = (queryKey: readonly unknown[]) => void client.invalidateQueries({ queryKey, refetchType: "active" });

  const handleAcceptTask = (task: SuggestedTask) =>
    runItem(task.id, () => acceptSuggestedTask(emailId, task.id), () => {
      update((current) => ({ ...current, tasks: without(current.tasks, task.id) }));
      toast.success(texts.taskAdded);
      refresh(taskKeys.all);
      onChanged();
    }, () => toast.error(texts.addFailed));
  const handleRejectTask = (task: SuggestedTask) =>
    runItem(task.id, () => rejectSuggestedTask(emailId, task.id), () => update((current) => ({ ...current, tasks: without(current.tasks, task.id) })), () => {});

  const runBulk = async (work: () => Promise<void>, done: () => void, failed: () => void) => {
    setBulk(true);
    try {
      await work();
      done();
    } catch (error) {
      console.warn("[SuggestedActions] all:", error);
      failed();
    } finally {
      setBulk(false);
    }
  };
  const handleAcceptAll = () => {
    const count = data?.tasks.length ?? 0;
    return runBulk(() => acceptAllSuggestedTasks(emailId), () => {
      update((current) => ({ ...current, tasks: [] }));
      toast.success(`${count} ${texts.actionsAdded}`);
      refresh(taskKeys.all);
      onChanged();
    }, () => toast.error(texts.addAllFailed));
  };
  const handleRejectAll = () => runBulk(() => rejectAllSuggestedTasks(emailId), () => update((current) => ({ ...current, tasks: [] })), () => {});

  const handleAcceptDeal = (deal: SuggestedDeal) =>
    runItem(deal.id, () => acceptSuggestedDeal(deal.id), () => {
      update((current) => ({ ...current, deals: without(current.deals, deal.id) }));
      toast.success(texts.dealCreated);
      refresh(dealKeys.all);
      onChanged();
    }, () => toast.error(texts.dealFailed));
  const handleRejectDeal = (deal: SuggestedDeal) =>
    runItem(deal.id, () => rejectSuggestedDeal(deal.id), () => update((current) => ({ ...current, deals: without(current.deals, deal.id) })), () => {});

  const handleAcceptBooking = (booking: SuggestedBooking) =>
    runItem(booking.id, () => acceptSuggestedBooking(booking.id), () => {
      update((current) => ({ ...current, bookings: without(current.bookings, booking.id) }));
      toast.success(texts.eventAdded);
      refresh(calendarKeys.all);
      onChanged();
    }, () => toast.error(texts.eventFailed));
  const handleRejectBooking = (booking: SuggestedBooking) =>
    runItem(booking.id, () => rejectSuggestedBooking(booking.id), () => update((current) => ({ ...current, bookings: without(current.bookings, booking.id) })), () => {});

  const handleExtract = async () => {
    setExtracting(true);
    try {
      await extractTasks(emailId);
      const tasks = await getSuggestedTasks(emailId);
      update((current) => ({ ...current, tasks }));
      toast.success(texts.extracted);
      onChanged();
    } catch (error) {
      console.warn("[SuggestedActions] extract:", error);
      toast.error(texts.extractFailed);
    } finally {
      setExtracting(false);
    }
  };

  if (!data) {
    return (
      <p role="status" className="flex items-center gap-2 px-2 py-3 text-xs text-ink-muted">
        <Loader2 className="size-3.5 animate-spin" aria-hidden />
        {texts.loading}
      </p>
    );
  }

  if (!data.autoExtract && data.tasks.length === 0) {
    return (
      <div className="p-3">
        <p className="flex items-center gap-1.5 text-sm font-semibold">
          <Sparkles className="size-4 text-accent-500" aria-hidden />
          {texts.extractTitle}
        </p>
        <p className="mt-1 text-xs text-ink-muted">{texts.extractText}</p>
        <button
          type="button"
          disabled={extracting}
          onClick={() => void handleExtract()}
          className="mt-3 flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-accent-700 disabled:opacity-60"
        >
          {extracting && <Loader2 className="size-3.5 animate-spin" aria-hidden />}
          {extracting ? texts.extracting : texts.extractButton}
        </button>
      </div>
    );
  }

  if (data.tasks.length === 0 && data.deals.length === 0 && data.bookings.length === 0) {
    return <p className="px-2 py-3 text-xs text-ink-muted">{texts.none}</p>;
  }

  const dayText = (value: string | undefined) => {
    const day = relativeDay(value, new Date());
    if (day === null) return null;
    if (day === "today") return texts.today;
    if (day === "tomorrow") return texts.tomorrow;
    return new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(day);
  };
  const clock = new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" });
  const clockText = (value: string) => {
    const time = new Date(value);
    return Number.isNaN(time.getTime()) ? "" : clock.format(time);
  };
  const priorityText = (priority: string) => (priority === "high" || priority === "medium" || priority === "low" ? texts[priority] : priority);
  const money = (deal: SuggestedDeal) => {
    if (deal.value === undefined || deal.value === null) return null;
    try {
      return new Intl.NumberFormat(locale, { style: "currency", currency: deal.currency || "DKK", maximumFractionDigits: 0, minimumFractionDigits: 0 }).format(deal.value);
    } catch {
      return `${Math.round(deal.value)} ${deal.currency || "DKK"}`;
    }
  };
  const locked = busy !== null || bulk;

  return (
    <div className="divide-y divide-line">
      {data.tasks.length > 0 && (
        <Section
          title={texts.extractedTasks}
          count={data.tasks.length}
          actions={
            <div className="flex gap-1">
              <button type="button" disabled={bulk || busy !== null} onClick={() => void handleAcceptAll()} className="rounded-md px-2 py-1 text-xs font-medium text-accent-600 hover:bg-accent-50 disabled:opacity-50 dark:text-accent-300 dark:hover:bg-accent-500/10">
                {texts.addAll}
              </button>
              <button type="button" disabled={bulk || busy !== null} onClick={() => void handleRejectAll()} className="rounded-md px-2 py-1 text-xs font-medium text-ink-muted hover:bg-surface-muted disabled:opacity-50">
                {texts.rejectAll}
              </button>
            </div>
          }
        >
          {data.tasks.map((task) => {
            const due = dayText(task.dueDate);
            return (
              <li key={task.id} className="flex items-start gap-1">
                <button
                  type="button"
                  disabled={locked}
                  title={texts.add}
                  onClick={() => void handleAcceptTask(task)}
                  className="flex flex-1 items-start gap-2 rounded-lg px-2 py-2 text-left hover:bg-surface-muted disabled:opacity-60"
                >
                  {busy === task.id && <Loader2 className="mt-0.5 size-4 shrink-0 animate-spin text-accent-500" aria-hidden />}
                  <span className="flex-1">
                    <span className="block">{task.taskDescription}</span>
                    <span className="mt-0.5 flex gap-2 text-xs">
                      {due && <span className="text-ink-muted">{due}</span>}
                      <span className={priorityTone[task.priority] ?? "text-ink-muted"}>{priorityText(task.priority)}</span>
                    </span>
                  </span>
                </button>
                <button type="button" disabled={locked} onClick={() => void handleRejectTask(task)} title={texts.reject} aria-label={texts.reject} className={`mt-1.5 ${iconButton}`}>
                  <X className="size-3.5" aria-hidden />
                </button>
              </li>
            );
          })}
        </Section>
      )}
      {data.deals.length > 0 && (
        <Section title={texts.suggestedDeals} count={data.deals.length}>
          {data.deals.map((deal) => {
            const value = money(deal);
            return (
              <li key={deal.id} className="flex items-start gap-2 px-2 py-2" aria-label={deal.title}>
                <div className="min-w-0 flex-1 text-sm">
                  <p className="font-medium">{deal.title}</p>
                  <p className="flex flex-wrap gap-x-2 text-xs text-ink-muted">
                    {value && <span className="font-semibold text-emerald-700 dark:text-emerald-300">{value}</span>}
                    {deal.customerName && <span>{deal.customerName}</span>}
                    {deal.stage && <span>{deal.stage}</span>}
                  </p>
                  {deal.reason && <p className="mt-0.5 text-xs text-ink-muted italic">{deal.reason}</p>}
                </div>
                <button type="button" disabled={locked} onClick={() => void handleAcceptDeal(deal)} title={texts.add} aria-label={texts.add} className={iconButton}>
                  {busy === deal.id ? <Loader2 className="size-4 animate-spin" aria-hidden /> : <Plus className="size-4" aria-hidden />}
                </button>
                <button type="button" disabled={locked} onClick={() => void handleRejectDeal(deal)} title={texts.reject} aria-label={texts.reject} className={iconButton}>
                  <X className="size-4" aria-hidden />
                </button>
              </li>
            );
          })}
        </Section>
      )}
      {data.bookings.length > 0 && (
        <Section title={texts.calendarSuggestions} count={data.bookings.length}>
          {data.bookings.map((booking) => (
            <li key={booking.id} className="flex items-start gap-2 px-2 py-2" aria-label={booking.title}>
              <CalendarPlus className="mt-0.5 size-4 shrink-0 text-accent-500" aria-hidden />
              <div className="min-w-0 flex-1 text-sm">
                <p className="font-medium">{booking.title}</p>
                <p className="text-xs text-ink-muted">
                  {dayText(booking.start_time)}, {clockText(booking.start_time)} - {clockText(booking.end_time)}
                </p>
                {booking.location && <p className="text-xs text-ink-muted">{booking.location}</p>}
                {booking.attendees.length > 0 && (
                  <p className="text-xs text-ink-muted">
                    {texts.attendees}: {booking.attendees.join(", ")}
                  </p>
                )}
              </div>
              <button type="button" disabled={locked} onClick={() => void handleAcceptBooking(booking)} title={texts.add} aria-label={texts.add} className={iconButton}>
                {busy === booking.id ? <Loader2 className="size-4 animate-spin" aria-hidden /> : <Check className="size-4" aria-hidden />}
              </button>
              <button type="button" disabled={locked} onClick={() => void handleRejectBooking(booking)} title={texts.reject} aria-label={texts.reject} className={iconButton}>
                <X className="size-4" aria-hidden />
              </button>
            </li>
          ))}
        </Section>
      )}
    </div>
  );
}
