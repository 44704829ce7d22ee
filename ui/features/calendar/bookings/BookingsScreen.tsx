import { ArrowLeft, CalendarClock, Check, Copy, ExternalLink, Link2, MapPin, Pencil, Plus, RefreshCw, Trash2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useNavigate, useSearchParams } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { openExternallyOrInNewWindow } from "@/frame/host";
import { getBookingLinkBookings, getBookingLinks, getCalendarIntegrations } from "../api";
import type { BookingLink, CalendarIntegration } from "../calendarRecords";
import { calendarKeys } from "../queryKeys";
import { bookingTexts as texts } from "../texts";
import { BookingAssistantSettings } from "./BookingAssistantSettings";
import { addressPath, durationText, loadUpcomingMeetings, ownerName, type UpcomingMeeting } from "./bookingRules";
import { CreateBookingLinkDialog } from "./CreateBookingLinkDialog";
import { DeleteBookingLinkDialog } from "./DeleteBookingLinkDialog";

interface BookingsOverview {
  links: BookingLink[];
  integrations: CalendarIntegration[];
  upcoming: UpcomingMeeting[];
}

async function loadOverview(signal: AbortSignal): Promise<BookingsOverview> {
  const [links, integrations] = await Promise.all([getBookingLinks(signal), getCalendarIntegrations(signal).catch(() => [])]);
  const upcoming = await loadUpcomingMeetings(links, (id) => getBookingLinkBookings(id, "confirmed", signal), new Date());
  return { links, integrations, upcoming };
}

const meetingDate = new Intl.DateTimeFormat("da-DK", { weekday: "short", day: "numeric", month: "short" });
const meetingTime = new Intl.DateTimeFormat("da-DK", { hour: "2-digit", minute: "2-digit" });

function Counter({ label, value }: { label: string; value: number }) {
  return (
    <div className="rounded-xl border border-line bg-surface p-4">
      <p className="text-xs font-medium text-ink-muted">{label}</p>
      <p className="mt-1 font-display text-2xl font-semibold">{value}</p>
    </div>
  );
}

function LinkCard({ link, highlighted, onDelete }: { link: BookingLink; highlighted: boolean; onDelete: () => void }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  const cardRef = useRef<HTMLLIElement>(null);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  // Opened from the booking activity screen for this link.
  useEffect(() => {
    if (highlighted) cardRef.current?.scrollIntoView?.({ block: "center" });
  }, [highlighted]);
  const handleCopy = async () => {
    try {
      await navigator.clipboard.writeText(link.booking_url);
      setCopied(true);
      window.clearTimeout(timer.current);
      timer.current = window.setTimeout(() => setCopied(false), 2000);
    } catch (error) {
      console.warn("[Bookings] copy link:", error);
    }
  };
  const iconButton = "rounded-md p-1.5 text-ink-muted hover:bg-surface-muted hover:text-ink";
  return (
    <li
      ref={cardRef}
      className={`rounded-xl border bg-surface p-4 ${highlighted ? "border-accent-500 ring-2 ring-accent-500/30" : "border-line"} ${link.is_active ? "" : "opacity-60"}`}
      aria-label={link.name}
      aria-current={highlighted || undefined}
    >
      <div className="flex items-start gap-3">
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="font-semibold">{link.name}</h3>
            <span className="rounded-full bg-surface-muted px-2 py-0.5 text-xs text-ink-muted">{durationText(link.duration_minutes)}</span>
            <span
              className={`rounded-full px-2 py-0.5 text-xs font-medium ${link.is_active ? "bg-emerald-50 text-emerald-700 dark:bg-emerald-500/15 dark:text-emerald-300" : "bg-surface-muted text-ink-muted"}`}
            >
              {link.is_active ? texts.isActive : texts.isInactive}
            </span>
          </div>
          {link.description && <p className="mt-1 text-sm text-ink-muted">{link.description}</p>}
          {link.location && (
            <p className="mt-1 flex items-center gap-1 text-xs text-ink-muted">
              <MapPin className="size-3" aria-hidden />
              {link.location}
            </p>
          )}
          <p className="mt-2 truncate font-mono text-xs text-ink-muted">{addressPath(link.booking_url)}</p>
        </div>
        <div className="flex shrink-0 items-center gap-0.5">
          <button type="button" onClick={() => void handleCopy()} className="mr-1 flex items-center gap-1 rounded-md border border-line px-2 py-1 text-xs font-medium hover:bg-surface-muted">
            {copied ? <Check className="size-3.5 text-emerald-600" aria-hidden /> : <Copy className="size-3.5" aria-hidden />}
            {copied ? texts.copied : texts.copyLink}
          </button>
          <button type="button" title={texts.openPage} aria-label={texts.openPage} onClick={() => void openExternallyOrInNewWindow(link.booking_url)} className={iconButton}>
            <ExternalLink className="size-4" aria-hidden />
          </button>
          <button type="button" title={texts.edit} aria-label={texts.edit} className={iconButton}>
            <Pencil className="size-4" aria-hidden />
          </button>
          <button type="button" title={texts.deleteLink} aria-label={texts.deleteLink} onClick={onDelete} className={`${iconButton} hover:text-red-600`}>
            <Trash2 className="size-4" aria-hidden />
          </button>
        </div>
      </div>
    </li>
  );
}

function EmptyState({ icon: Icon, title, text, children }: { icon: typeof Link2; title: string; text: string; children?: React.ReactNode }) {
  return (
    <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-line p-8 text-center">
      <Icon className="size-8 text-ink-muted" aria-hidden />
      <p className="font-semibold">{title}</p>
      <p className="text-sm text-ink-muted">{text}</p>
      {children}
    </div>
  );
}

/** "/bookings": the user's booking links, their coming meetings and the booking assistant's settings. */
export function BookingsScreen() {
  const navigate = useNavigate();
  const [searchParams] = useSearchParams();
  const highlightedLink = searchParams.get("link");
  const query = useApiQuery({ queryKey: calendarKeys.bookings, queryFn: loadOverview, onError: (error) => console.warn("[Bookings] load:", error) });
  const [creating, setCreating] = useState(false);
  const [deleting, setDeleting] = useState<BookingLink | null>(null);
  const overview = query.data;
  const links = overview?.links ?? [];
  const upcoming = overview?.upcoming ?? [];

  return (
    <div className="h-full overflow-y-auto bg-surface-muted/30 text-ink">
      <div className="mx-auto max-w-5xl px-6 py-6">
        <button type="button" onClick={() => navigate(-1)} className="mb-3 flex items-center gap-1 text-sm text-ink-muted hover:text-ink">
          <ArrowLeft className="size-4" aria-hidden />
          {texts.back}
        </button>
        <header className="mb-6 flex flex-wrap items-center gap-3">
          <div className="flex-1">
            <h1 className="font-display text-2xl font-semibold">{texts.title}</h1>
            <p className="text-sm text-ink-muted">{texts.subtitle}</p>
          </div>
          <button type="button" onClick={() => setCreating(true)} className="flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-2 text-sm font-semibold text-white hover:bg-accent-700">
            <Plus className="size-4" aria-hidden />
            {texts.newLink}
          </button>
        </header>
        {!overview && query.loading ? (
          <p className="py-16 text-center text-sm text-ink-muted" role="status">
            {texts.loading}
          </p>
        ) : !overview && query.error ? (
          <div role="alert" className="flex flex-col items-center gap-3 py-16 text-center">
            <p className="text-sm text-red-600 dark:text-red-400">{texts.loadFailed}</p>
            <button type="button" onClick={() => void query.reload()} className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm hover:bg-surface-muted">
              <RefreshCw className="size-4" aria-hidden />
              {texts.retry}
            </button>
          </div>
        ) : (
          <>
            <div className="mb-6 grid grid-cols-3 gap-3">
              <Counter label={texts.linksCount} value={links.length} />
              <Counter label={texts.active} value={links.filter((link) => link.is_active).length} />
              <Counter label={texts.upcoming} value={upcoming.length} />
            </div>
            <div className="grid gap-6 lg:grid-cols-[3fr_2fr]">
              <section aria-labelledby="booking-links-heading">
                <h2 id="booking-links-heading" className="mb-3 flex items-center gap-2 font-semibold">
                  {texts.yourLinks}
                  <span className="rounded-full bg-surface-muted px-2 text-xs text-ink-muted">{links.length}</span>
                </h2>
                {links.length === 0 ? (
                  <EmptyState icon={Link2} title={texts.noLinks} text={texts.noLinksText}>
                    <button type="button" onClick={() => setCreating(true)} className="mt-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
                      {texts.createLink}
                    </button>
                  </EmptyState>
                ) : (
                  <ul className="space-y-3">
                    {links.map((link) => (
                      <LinkCard key={link.id} link={link} highlighted={link.id === highlightedLink} onDelete={() => setDeleting(link)} />
                    ))}
                  </ul>
                )}
              </section>
              <section aria-labelledby="upcoming-meetings-heading">
                <h2 id="upcoming-meetings-heading" className="mb-3 flex items-center gap-2 font-semibold">
                  {texts.upcomingMeetings}
                  <span className="rounded-full bg-surface-muted px-2 text-xs text-ink-muted">{upcoming.length}</span>
                </h2>
                {upcoming.length === 0 ? (
                  <EmptyState icon={CalendarClock} title={texts.noMeetings} text={texts.noMeetingsText} />
                ) : (
                  <ul className="divide-y divide-line overflow-hidden rounded-xl border border-line bg-surface">
                    {upcoming.map((meeting) => {
                      const start = new Date(meeting.scheduled_start);
                      return (
                        <li key={meeting.id} className="flex items-start gap-3 px-4 py-3">
                          <div className="w-20 shrink-0 text-xs">
                            <p className="font-semibold">{meetingDate.format(start)}</p>
                            <p className="text-ink-muted">{meetingTime.format(start)}</p>
                          </div>
                          <div className="min-w-0 flex-1 text-sm">
                            <p className="truncate font-medium">{meeting.guest_name}</p>
                            <p className="truncate text-xs text-ink-muted">{meeting.guest_email}</p>
                            <p className="truncate text-xs text-ink-muted">{meeting.linkName}</p>
                          </div>
                          <span
                            className={`shrink-0 rounded-full px-2 py-0.5 text-xs font-medium ${
                              meeting.status === "confirmed" ? "bg-emerald-50 text-emerald-700 dark:bg-emerald-500/15 dark:text-emerald-300" : "bg-surface-muted text-ink-muted"
                            }`}
                          >
                            {meeting.status === "confirmed" ? texts.confirmed : meeting.status}
                          </span>
                        </li>
                      );
                    })}
                  </ul>
                )}
              </section>
            </div>
            <BookingAssistantSettings />
          </>
        )}
      </div>
      <CreateBookingLinkDialog
        open={creating}
        ownerName={ownerName(links, texts.defaultOwner)}
        integrations={overview?.integrations ?? []}
        onClose={() => setCreating(false)}
        onCreated={() => void query.reload()}
      />
      <DeleteBookingLinkDialog link={deleting} onClose={() => setDeleting(null)} onDeleted={() => void query.reload()} />
    </div>
  );
}
