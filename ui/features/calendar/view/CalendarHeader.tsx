import { ChevronLeft, ChevronRight, Loader2, Plus } from "lucide-react";
import { calendarTexts as texts } from "../texts";
import { calendarViews, type CalendarView } from "./calendarDates";

interface CalendarHeaderProps {
  title: string;
  view: CalendarView;
  loading: boolean;
  onView: (view: CalendarView) => void;
  onMove: (step: 1 | -1) => void;
  onToday: () => void;
  onNew: () => void;
}

export function CalendarHeader({ title, view, loading, onView, onMove, onToday, onNew }: CalendarHeaderProps) {
  return (
    <header className="flex flex-wrap items-center gap-3 border-b border-line px-6 py-3">
      <button type="button" onClick={onToday} className="rounded-lg border border-line px-3 py-1.5 text-sm font-medium hover:bg-surface-muted">
        {texts.today}
      </button>
      <div className="flex">
        <button type="button" onClick={() => onMove(-1)} disabled={view === "agenda"} aria-label={texts.previous} className="rounded-md p-1.5 hover:bg-surface-muted disabled:opacity-40">
          <ChevronLeft className="size-5" aria-hidden />
        </button>
        <button type="button" onClick={() => onMove(1)} disabled={view === "agenda"} aria-label={texts.next} className="rounded-md p-1.5 hover:bg-surface-muted disabled:opacity-40">
          <ChevronRight className="size-5" aria-hidden />
        </button>
      </div>
      <h1 className="font-display text-xl font-semibold" aria-live="polite">
        {title}
      </h1>
      {loading && <Loader2 className="size-4 animate-spin text-accent-500" aria-label={texts.loading} />}
      <div className="ml-auto flex items-center gap-2">
        <div role="tablist" className="flex rounded-lg border border-line bg-surface p-0.5">
          {calendarViews.map((option, index) => (
            <button
              key={option}
              type="button"
              role="tab"
              aria-selected={view === option}
              onClick={() => onView(option)}
              className="flex items-center gap-1.5 rounded-md px-3 py-1 text-sm font-medium text-ink-muted aria-selected:bg-accent-600 aria-selected:text-white"
            >
              {texts.views[option]}
              <kbd className="text-[10px] opacity-60">{index + 1}</kbd>
            </button>
          ))}
        </div>
        <button type="button" onClick={onNew} className="flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700">
          <Plus className="size-4" aria-hidden />
          {texts.newEvent}
          <kbd className="ml-1 rounded bg-white/20 px-1 text-[10px] font-medium">⌘N</kbd>
        </button>
      </div>
    </header>
  );
}

export function KeyHintBar() {
  const hints: [string, string][] = [
    ["⌘N", texts.hintNew],
    ["⌘T", texts.hintToday],
    ["←→", texts.hintNavigate],
    ["1-4", texts.hintView],
  ];
  return (
    <div className="pointer-events-none absolute bottom-3 left-1/2 z-30 flex -translate-x-1/2 gap-3 rounded-full border border-line bg-surface/95 px-4 py-1.5 text-xs text-ink-muted shadow-md">
      {hints.map(([key, label]) => (
        <span key={key} className="flex items-center gap-1">
          <kbd className="rounded bg-surface-muted px-1 font-medium text-ink">{key}</kbd>
          {label}
        </span>
      ))}
    </div>
  );
}
