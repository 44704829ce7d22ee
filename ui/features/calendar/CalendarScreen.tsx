import { Trash2 } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { Link } from "react-router-dom";
import { ConfirmDialog } from "@/core/dialogs/ConfirmDialog";
import { useApiQuery } from "@/core/data";
import { useTexts } from "@/core/i18n";
import { openExternallyOrInNewWindow } from "@/frame/host";
import { createCalendarEvent, deleteCalendarEvent, getCalendarEvents, getConnectedCalendars, suggestMeetingTimes, updateCalendarEvent } from "./api";
import type { CalendarEvent, MeetingTimeSuggestion } from "./calendarRecords";
import { calendarKeys } from "./queryKeys";
import { calendarAlertTexts, calendarTexts as texts } from "./texts";
import { AgendaView } from "./view/AgendaView";
import { CalendarHeader, KeyHintBar } from "./view/CalendarHeader";
import { CalendarSidebar } from "./view/CalendarSidebar";
import { addMonthsKeepingDay, hourCellSlot, moveAnchor, newEventSlot, startOfDay, viewRange, visibleDays, type CalendarView } from "./view/calendarDates";
import { fromInputs, viewTitle } from "./view/calendarFormat";
import { calendarKeyAction, isTyping } from "./view/calendarKeys";
import { calendarColor, filterByCalendars } from "./view/eventLayout";
import { EventPanel } from "./view/EventPanel";
import { MonthView } from "./view/MonthView";
import { checkNewEvent, defaultProvider, formFromSlot, type NewEventForm } from "./view/newEventForm";
import { NewEventPanel } from "./view/NewEventPanel";
import { TimeGridView } from "./view/TimeGridView";
import { useCalendarNow } from "./view/useCalendarNow";

type OpenPanel = { kind: "event"; event: CalendarEvent } | { kind: "new" } | null;

const logFailure = (what: string) => (error: unknown) => console.warn(`[Calendar] ${what}:`, error);

/** The calendar at "/calendar": day, week, month and agenda views of the connected calendars. */
export function CalendarScreen() {
  const alerts = useTexts(calendarAlertTexts);
  const now = useCalendarNow();
  const [view, setView] = useState<CalendarView>("week");
  const [anchor, setAnchor] = useState(() => startOfDay(new Date()));
  const [selected, setSelected] = useState<Set<string> | null>(null);
  const [panel, setPanel] = useState<OpenPanel>(null);
  const [form, setForm] = useState<NewEventForm | null>(null);
  const [alert, setAlert] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const [suggestions, setSuggestions] = useState<{ loading: boolean; list: MeetingTimeSuggestion[] }>({ loading: false, list: [] });
  const [confirmingDelete, setConfirmingDelete] = useState(false);

  const range = viewRange(view, anchor);
  const startIso = range.start.toISOString();
  const endIso = range.end.toISOString();

  const calendarsQuery = useApiQuery({ queryKey: calendarKeys.connected, queryFn: getConnectedCalendars, onError: logFailure("calendars") });
  const calendars = useMemo(() => calendarsQuery.data ?? [], [calendarsQuery.data]);
  const eventsQuery = useApiQuery({
    queryKey: calendarKeys.events(startIso, endIso),
    queryFn: (signal) => getCalendarEvents(startIso, endIso, undefined, undefined, signal),
    onError: logFailure("events"),
  });
  // A failed or running load keeps the events shown last.
  const lastEvents = useRef<CalendarEvent[]>([]);
  if (eventsQuery.data) lastEvents.current = eventsQuery.data;
  const selectedIds = useMemo(() => selected ?? new Set(calendars.map((calendar) => calendar.id)), [selected, calendars]);
  const events = filterByCalendars(eventsQuery.data ?? lastEvents.current, selectedIds);

  const colorOf = useCallback(
    (event: CalendarEvent) => {
      const position = calendars.findIndex((calendar) => calendar.id === event.calendarId);
      return calendarColor(calendars[position]?.color, Math.max(position, 0));
    },
    [calendars],
  );

  const reloadEvents = eventsQuery.reload;
  const openNew = useCallback(
    (slot = newEventSlot(new Date()), fromHourCell = false) => {
      setForm(formFromSlot(slot, defaultProvider(calendars, fromHourCell)));
      setAlert(null);
      setPanel({ kind: "new" });
      setAnchor((current) => (view === "agenda" || view === "month" ? current : startOfDay(slot.start)));
      setSuggestions({ loading: true, list: [] });
      suggestMeetingTimes({ duration_minutes: 30, num_suggestions: 5 })
        .then((answer) => setSuggestions({ loading: false, list: answer.suggestions }))
        .catch((error: unknown) => {
          logFailure("suggest times")(error);
          setSuggestions({ loading: false, list: [] });
        });
    },
    [calendars, view],
  );
  const closePanel = useCallback(() => {
    setPanel(null);
    setForm(null);
    setAlert(null);
  }, []);

  useEffect(() => {
    const handleKey = (press: KeyboardEvent) => {
      const action = calendarKeyAction(press, isTyping(press.target));
      if (!action) return;
      if (action.kind === "close" && !panel) return;
      if (action.kind === "close" && document.querySelector('[role="alertdialog"]')) return;
      press.preventDefault();
      switch (action.kind) {
        case "new":
          openNew();
          break;
        case "today":
          setAnchor(startOfDay(new Date()));
          break;
        case "close":
          closePanel();
          break;
        case "move":
          setAnchor((current) => moveAnchor(view, current, action.step));
          break;
        case "view":
          setView(action.view);
          break;
      }
    };
    window.addEventListener("keydown", handleKey);
    return () => window.removeEventListener("keydown", handleKey);
  }, [openNew, closePanel, panel, view]);

  const handleToggleCalendar = (id: string) =>
    setSelected((current) => {
      const next = new Set(current ?? calendars.map((calendar) => calendar.id));
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  const handleCreate = async () => {
    if (!form) return;
    const checked = checkNewEvent(form, calendars);
    if (typeof checked === "string") {
      setAlert(alerts[checked]);
      return;
    }
    setSaving(true);
    setAlert(null);
    try {
      await createCalendarEvent(checked);
      closePanel();
      window.setTimeout(() => void reloadEvents(), 500);
    } catch (error) {
      logFailure("create")(error);
      setAlert(alerts.createFailed);
    } finally {
      setSaving(false);
    }
  };

  const handleDragged = useCallback(
    (event: CalendarEvent, start: Date, end: Date) => {
      updateCalendarEvent(event.id, { title: event.title, start: start.toISOString(), end: end.toISOString(), provider: event.provider, calendar_id: event.calendarId })
        .then(() => reloadEvents())
        .catch(logFailure("move"));
    },
    [reloadEvents],
  );
  const handleOpenEvent = useCallback((event: CalendarEvent) => {
    setForm(null);
    setAlert(null);
    setPanel({ kind: "event", event });
  }, []);

  const handleDelete = async (confirmed: boolean) => {
    setConfirmingDelete(false);
    if (!confirmed || panel?.kind !== "event") return;
    const { event } = panel;
    try {
      await deleteCalendarEvent(event.id, event.provider, event.calendarId);
      closePanel();
      void reloadEvents();
    } catch (error) {
      logFailure("delete")(error);
    }
  };

  const highlighted = useMemo(() => {
    if (panel?.kind !== "new" || !form) return null;
    const start = fromInputs(form.date, form.startTime);
    return start ? { day: startOfDay(start), hour: start.getHours() } : null;
  }, [panel, form]);

  const days = visibleDays(view, anchor);
  return (
    <div className="relative flex h-full min-h-0 bg-surface text-ink">
      <CalendarSidebar
        anchor={anchor}
        today={now}
        calendars={calendars}
        calendarsLoading={calendarsQuery.loading}
        selected={selectedIds}
        onToggle={handleToggleCalendar}
        onMonth={(step) => setAnchor((current) => addMonthsKeepingDay(current, step))}
        onPickDay={(day) => {
          setAnchor(day);
          setView("day");
        }}
      />
      <main className="flex min-w-0 flex-1 flex-col">
        <CalendarHeader
          title={viewTitle(view, anchor, texts.upcomingEvents)}
          view={view}
          loading={eventsQuery.loading}
          onView={setView}
          onMove={(step) => setAnchor((current) => moveAnchor(view, current, step))}
          onToday={() => setAnchor(startOfDay(new Date()))}
          onNew={() => openNew()}
        />
        {calendarsQuery.data && calendars.length === 0 && (
          <div role="status" className="flex items-center gap-3 border-b border-amber-300 bg-amber-50 px-6 py-2 text-sm text-amber-900 dark:border-amber-500/30 dark:bg-amber-500/10 dark:text-amber-100">
            <span className="font-semibold">{texts.noCalendarTitle}</span>
            <span className="hidden flex-1 text-amber-800/80 md:inline dark:text-amber-100/80">{texts.noCalendarText}</span>
            <Link to="/integrations" className="ml-auto rounded-md bg-amber-600 px-3 py-1 text-xs font-semibold text-white hover:bg-amber-700">
              {texts.connectCalendar}
            </Link>
          </div>
        )}
        {view === "day" || view === "week" ? (
          <TimeGridView
            days={days}
            events={events}
            now={now}
            colorOf={colorOf}
            highlighted={highlighted}
            onHourCell={(day, hour) => openNew(hourCellSlot(day, hour), true)}
            onOpenEvent={handleOpenEvent}
            onEventDragged={handleDragged}
          />
        ) : view === "month" ? (
          <MonthView
            anchor={anchor}
            events={events}
            today={now}
            colorOf={colorOf}
            onOpenDay={(day) => {
              setAnchor(day);
              setView("day");
            }}
            onOpenEvent={handleOpenEvent}
          />
        ) : (
          <AgendaView events={events} today={now} colorOf={colorOf} onOpenEvent={handleOpenEvent} onCreate={() => openNew()} />
        )}
      </main>
      {panel?.kind === "new" && form && (
        <NewEventPanel
          form={form}
          onChange={setForm}
          suggestions={suggestions.list}
          suggestionsLoading={suggestions.loading}
          hasCalendar={calendars.length > 0 || calendarsQuery.loading}
          alert={alert}
          saving={saving}
          onSubmit={() => void handleCreate()}
          onClose={closePanel}
        />
      )}
      {panel?.kind === "event" && (
        <EventPanel
          key={panel.event.id}
          event={panel.event}
          onOpenLink={(address) => void openExternallyOrInNewWindow(address)}
          onDelete={() => setConfirmingDelete(true)}
          onClose={closePanel}
        />
      )}
      {panel === null && <KeyHintBar />}
      <ConfirmDialog
        open={confirmingDelete}
        icon={Trash2}
        title={alerts.confirmDelete}
        description={panel?.kind === "event" ? panel.event.title : ""}
        cancelLabel={texts.cancel}
        confirmLabel={texts.delete}
        onAnswer={(confirmed) => void handleDelete(confirmed)}
      />
    </div>
  );
}
