import { AlertTriangle, Loader2, Sparkles, X } from "lucide-react";
import { useEffect, useRef } from "react";
import { Link } from "react-router-dom";
import type { MeetingTimeSuggestion } from "../calendarRecords";
import { calendarTexts as texts } from "../texts";
import { dateInputValue, formatSuggestionDay, formatTime, timeInputValue } from "./calendarFormat";
import type { NewEventForm } from "./newEventForm";

interface NewEventPanelProps {
  form: NewEventForm;
  onChange: (form: NewEventForm) => void;
  suggestions: readonly MeetingTimeSuggestion[];
  suggestionsLoading: boolean;
  hasCalendar: boolean;
  alert: string | null;
  saving: boolean;
  onSubmit: () => void;
  onClose: () => void;
}

const field = "w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500";

export function NewEventPanel({ form, onChange, suggestions, suggestionsLoading, hasCalendar, alert, saving, onSubmit, onClose }: NewEventPanelProps) {
  const titleRef = useRef<HTMLInputElement>(null);
  useEffect(() => titleRef.current?.focus(), []);
  const set = (changes: Partial<NewEventForm>) => onChange({ ...form, ...changes });
  const handleSuggestion = (suggestion: MeetingTimeSuggestion) => {
    const start = new Date(suggestion.start);
    const end = new Date(suggestion.end);
    if (Number.isNaN(start.getTime()) || Number.isNaN(end.getTime())) return;
    set({ date: dateInputValue(start), startTime: timeInputValue(start), endTime: timeInputValue(end) });
  };

  return (
    <aside aria-label={texts.newEventTitle} className="flex w-80 shrink-0 flex-col border-l border-line bg-surface">
      <header className="flex items-center justify-between border-b border-line px-4 py-3">
        <h2 className="font-semibold">{texts.newEventTitle}</h2>
        <button type="button" onClick={onClose} aria-label={texts.close} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted">
          <X className="size-4" aria-hidden />
        </button>
      </header>
      <form
        className="flex min-h-0 flex-1 flex-col"
        onSubmit={(submit) => {
          submit.preventDefault();
          onSubmit();
        }}
      >
        <div className="min-h-0 flex-1 space-y-4 overflow-y-auto p-4">
          {!hasCalendar && (
            <div className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm dark:border-amber-500/40 dark:bg-amber-500/10">
              <p className="flex items-center gap-1.5 font-semibold text-amber-800 dark:text-amber-200">
                <AlertTriangle className="size-4" aria-hidden />
                {texts.noCalendarTitle}
              </p>
              <p className="mt-1 text-amber-800/80 dark:text-amber-100/80">{texts.noCalendarText}</p>
              <Link to="/integrations" className="mt-2 inline-block rounded-md bg-amber-600 px-3 py-1 text-xs font-semibold text-white hover:bg-amber-700">
                {texts.connectCalendar}
              </Link>
            </div>
          )}
          <input
            ref={titleRef}
            value={form.title}
            onChange={(change) => set({ title: change.target.value })}
            placeholder={texts.addTitle}
            aria-label={texts.addTitle}
            className="w-full border-b border-line bg-transparent pb-1 text-lg font-semibold outline-none focus:border-accent-500"
          />
          <label className="block text-xs font-medium text-ink-muted">
            {texts.date}
            <input type="date" value={form.date} onChange={(change) => set({ date: change.target.value })} className={`${field} mt-1`} />
          </label>
          <fieldset>
            <legend className="text-xs font-medium text-ink-muted">{texts.time}</legend>
            <div className="mt-1 flex items-center gap-2">
              <input type="time" aria-label={texts.startTime} value={form.startTime} onChange={(change) => set({ startTime: change.target.value })} className={field} />
              <span aria-hidden>→</span>
              <input type="time" aria-label={texts.endTime} value={form.endTime} onChange={(change) => set({ endTime: change.target.value })} className={field} />
            </div>
          </fieldset>
          <label className="block text-xs font-medium text-ink-muted">
            {texts.location}
            <input value={form.location} onChange={(change) => set({ location: change.target.value })} placeholder={texts.addLocation} className={`${field} mt-1`} />
          </label>
          <section>
            <h3 className="mb-1.5 flex items-center gap-1.5 text-xs font-semibold text-accent-700 dark:text-accent-300">
              <Sparkles className="size-3.5" aria-hidden />
              {texts.aiSuggests}
              {suggestionsLoading && <Loader2 className="size-3 animate-spin" aria-hidden />}
            </h3>
            <ul className="space-y-1">
              {suggestions.map((suggestion) => {
                const start = new Date(suggestion.start);
                return (
                  <li key={suggestion.start}>
                    <button
                      type="button"
                      onClick={() => handleSuggestion(suggestion)}
                      className="w-full rounded-lg border border-line px-3 py-2 text-left text-sm hover:border-accent-400 hover:bg-accent-50 dark:hover:bg-accent-500/10"
                    >
                      <span className="block font-medium">
                        {formatSuggestionDay(start)}
                        {texts.at}
                        {formatTime(start)}
                      </span>
                      {suggestion.reasons[0] && <span className="block text-xs text-ink-muted">{suggestion.reasons[0]}</span>}
                    </button>
                  </li>
                );
              })}
            </ul>
          </section>
          {alert && (
            <p role="alert" className="rounded-lg bg-red-50 px-3 py-2 text-sm text-red-700 dark:bg-red-500/10 dark:text-red-300">
              {alert}
            </p>
          )}
        </div>
        <footer className="flex justify-end gap-2 border-t border-line p-3">
          <button type="button" onClick={onClose} className="rounded-lg border border-line px-4 py-2 text-sm font-medium hover:bg-surface-muted">
            {texts.cancel}
          </button>
          <button type="submit" disabled={form.title.trim() === "" || saving} className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50">
            {saving ? texts.creating : texts.create}
          </button>
        </footer>
      </form>
    </aside>
  );
}
