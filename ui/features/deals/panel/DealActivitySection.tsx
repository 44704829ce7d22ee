import { CalendarClock, CheckSquare, Flag, Loader2, Mail, Phone, Users, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import type { LucideIcon } from "lucide-react";
import { ApiError } from "@/core/api";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { createDealActivity, getDealActivities, updateActivityStatus, type ActivityType, type DealActivity } from "../api";
import { dealKeys } from "../queryKeys";
import { addDays, dueLabel, localDate, quickDueOffsets } from "./dealPanelRules";
import { panelTexts, type PanelTexts } from "./panelTexts";

const activityTypes: readonly ActivityType[] = ["call", "meeting", "task", "deadline", "followup"];
const activityIcons: Record<ActivityType, LucideIcon> = { call: Phone, meeting: Users, task: CheckSquare, deadline: Flag, followup: CalendarClock };

function quickDateLabel(texts: PanelTexts, offset: number): string {
  return { 0: texts.today, 1: texts.tomorrow, 3: texts.plus3Days, 7: texts.plus1Week, 30: texts.plus1Month }[offset] ?? "";
}

interface ActivityForm {
  type: ActivityType;
  title: string;
  dueDate: string;
  dueTime: string;
  reminder: boolean;
}

/** The deal's pending activities, with quick-add per type and completion. */
export function DealActivitySection({ dealId, onChanged }: { dealId: string; onChanged: () => void }) {
  const texts = useTexts(panelTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const list = useApiQuery({
    queryKey: dealKeys.activities(dealId),
    // A deal the service does not know, or any failure, reads as no activities.
    queryFn: () => getDealActivities(dealId, "pending").catch(() => [] as DealActivity[]),
  });
  const activities = list.data ?? [];
  const [form, setForm] = useState<ActivityForm | null>(null);
  const [formError, setFormError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [completing, setCompleting] = useState<string | null>(null);
  const titleField = useRef<HTMLInputElement>(null);
  const now = new Date();
  const today = localDate(now);

  useEffect(() => {
    if (form) titleField.current?.focus();
  }, [form?.type]); // eslint-disable-line react-hooks/exhaustive-deps

  const openForm = (type: ActivityType) => {
    setFormError(null);
    setForm({ type, title: "", dueDate: localDate(addDays(new Date(), 1)), dueTime: "", reminder: false });
  };

  const handleSave = async () => {
    if (!form) return;
    if (!form.title.trim() || !form.dueDate) {
      setFormError(texts.enterTitleAndDate);
      return;
    }
    setSaving(true);
    try {
      await createDealActivity(dealId, {
        activityType: form.type,
        title: form.title.trim(),
        dueDate: form.dueDate,
        dueTime: form.dueTime || undefined,
        reminderEmail: form.reminder,
      });
      setForm(null);
      setFormError(null);
      await list.reload();
      onChanged();
    } catch (error) {
      setFormError(error instanceof ApiError && error.message ? error.message : texts.createActivityFailed);
    } finally {
      setSaving(false);
    }
  };

  const handleComplete = async (activity: DealActivity) => {
    setCompleting(activity.id);
    try {
      await updateActivityStatus(activity.id, "completed");
      list.setData((current) => current?.filter((entry) => entry.id !== activity.id));
      onChanged();
    } catch (error) {
      console.error("[DealActivities] Completing failed:", error);
    } finally {
      setCompleting(null);
    }
  };

  const label = (activity: DealActivity) => {
    const due = dueLabel(activity.dueDate, now);
    const day = due.kind === "date" ? due.date.toLocaleDateString(locale, { day: "numeric", month: "short" }) : texts[due.kind];
    return activity.dueTime ? `${day} · ${activity.dueTime}` : day;
  };

  const FormIcon = form ? activityIcons[form.type] : null;
  return (
    <section aria-labelledby="deal-activities-title" className="space-y-2">
      <div className="flex items-center gap-2">
        <h3 id="deal-activities-title" className="text-sm font-semibold">{texts.activities}</h3>
        {activities.length > 0 && <span className="rounded-full bg-surface-muted px-2 text-xs text-ink-muted">{activities.length}</span>}
        {!form && (
          <div className="ml-auto flex gap-1">
            {activityTypes.map((type) => {
              const Icon = activityIcons[type];
              return (
                <button key={type} type="button" title={texts[type]} aria-label={texts[type]} onClick={() => openForm(type)}
                  className="rounded-md p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink">
                  <Icon className="size-4" aria-hidden="true" />
                </button>
              );
            })}
          </div>
        )}
      </div>
      {form && FormIcon && (
        <form className="space-y-2 rounded-lg border border-line p-3" onSubmit={(event) => { event.preventDefault(); void handleSave(); }}>
          <div className="flex items-center gap-2 text-sm font-medium">
            <FormIcon className="size-4 text-accent-600" aria-hidden="true" />
            {texts[form.type]}
            <button type="button" aria-label={texts.cancel} onClick={() => setForm(null)} className="ml-auto rounded p-0.5 text-ink-muted hover:bg-surface-muted">
              <X className="size-4" aria-hidden="true" />
            </button>
          </div>
          <input ref={titleField} value={form.title} aria-label={texts.activityTitle} placeholder={texts.activityTitle}
            onChange={(event) => setForm({ ...form, title: event.target.value })}
            className="w-full rounded-md border border-line bg-surface px-2 py-1.5 text-sm outline-none focus:border-accent-500" />
          <div className="flex flex-wrap gap-1">
            {quickDueOffsets.map((offset) => {
              const date = localDate(addDays(new Date(), offset));
              return (
                <button key={offset} type="button" aria-pressed={form.dueDate === date} onClick={() => setForm({ ...form, dueDate: date })}
                  className={`rounded-md px-2 py-1 text-xs ${form.dueDate === date ? "bg-accent-600 text-white" : "border border-line hover:bg-surface-muted"}`}>
                  {quickDateLabel(texts, offset)}
                </button>
              );
            })}
          </div>
          <div className="flex gap-2">
            <input type="date" min={today} value={form.dueDate} aria-label={texts.dueDate} onChange={(event) => setForm({ ...form, dueDate: event.target.value })}
              className="flex-1 rounded-md border border-line bg-surface px-2 py-1 text-sm" />
            <input type="time" value={form.dueTime} aria-label={texts.time} placeholder={texts.time} onChange={(event) => setForm({ ...form, dueTime: event.target.value })}
              className="w-28 rounded-md border border-line bg-surface px-2 py-1 text-sm" />
          </div>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={form.reminder} onChange={(event) => setForm({ ...form, reminder: event.target.checked })} />
            {texts.emailReminder}
          </label>
          {formError && <p role="alert" className="text-sm text-red-600 dark:text-red-400">{formError}</p>}
          <button type="submit" disabled={saving} className="rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-60">
            {saving ? texts.saving : texts.save}
          </button>
        </form>
      )}
      {list.loading && activities.length === 0 ? (
        <p className="text-sm text-ink-muted">{texts.loading}</p>
      ) : activities.length === 0 ? (
        !form && <p className="text-sm text-ink-muted">{texts.noActivities}</p>
      ) : (
        <ul className="space-y-1">
          {activities.map((activity) => {
            const Icon = activityIcons[activity.activityType] ?? Phone;
            const overdue = activity.dueDate < today;
            return (
              <li key={activity.id} className={`flex items-center gap-2 rounded-lg px-2 py-1.5 text-sm ${overdue ? "bg-red-500/5" : ""}`}>
                <button type="button" title={texts.markComplete} aria-label={`${texts.markComplete}: ${activity.title}`} disabled={completing === activity.id}
                  onClick={() => void handleComplete(activity)} className="flex size-4 items-center justify-center rounded border border-line hover:border-accent-500">
                  {completing === activity.id && <Loader2 className="size-3 animate-spin" aria-hidden="true" />}
                </button>
                <Icon className="size-4 text-ink-muted" aria-hidden="true" />
                <span className="min-w-0 flex-1 truncate">{activity.title}</span>
                <span className={`text-xs ${overdue ? "font-medium text-red-600 dark:text-red-400" : "text-ink-muted"}`}>{label(activity)}</span>
                {activity.reminderEmail && <span title={texts.emailReminder}><Mail className="size-3.5 text-ink-muted" aria-label={texts.emailReminder} /></span>}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}

