import { ArrowLeft, BarChart3, ChevronRight, RefreshCw } from "lucide-react";
import { useState } from "react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getBookingLinkBookings, getBookingLinks } from "../api";
import { calendarKeys } from "../queryKeys";
import { bookingActivityTexts } from "../texts";
import { durationText, sortLinkUse, type ActivitySort, type LinkUse } from "./bookingRules";

async function loadLinkUse(signal: AbortSignal): Promise<LinkUse[]> {
  const links = await getBookingLinks(signal);
  return Promise.all(
    links.map(async (link) => ({
      link,
      count: await getBookingLinkBookings(link.id, "all", signal).then((bookings) => bookings.length, () => 0),
    })),
  );
}

/** "/booking-activity": the booking links ranked by how much they are used. */
export function BookingActivityScreen() {
  const texts = useTexts(bookingActivityTexts);
  const { language } = useLanguage();
  // The screen has Danish and English; the other languages read Danish, dates included.
  const locale = language === "en" ? localeForLanguage("en") : "da-DK";
  const navigate = useNavigate();
  const [sort, setSort] = useState<ActivitySort>("most-used");
  const query = useApiQuery({ queryKey: calendarKeys.bookingActivity, queryFn: loadLinkUse, onError: (error) => console.warn("[BookingActivity] load:", error) });
  const entries = sortLinkUse(query.data ?? [], sort);
  const created = new Intl.DateTimeFormat(locale, { day: "numeric", month: "short", year: "numeric" });
  const total = entries.reduce((sum, entry) => sum + entry.count, 0);

  return (
    <div className="h-full overflow-y-auto bg-surface-muted/30 text-ink">
      <div className="mx-auto max-w-4xl px-6 py-6">
        <button type="button" onClick={() => navigate(-1)} className="mb-3 flex items-center gap-1 text-sm text-ink-muted hover:text-ink">
          <ArrowLeft className="size-4" aria-hidden />
          {texts.back}
        </button>
        <h1 className="font-display text-2xl font-semibold">{texts.title}</h1>
        <p className="mb-6 text-sm text-ink-muted">{texts.subtitle}</p>
        {!query.data && query.loading ? (
          <p role="status" className="py-16 text-center text-sm text-ink-muted">
            {texts.loading}
          </p>
        ) : !query.data && query.error ? (
          <div role="alert" className="flex flex-col items-center gap-3 py-16 text-center">
            <p className="text-sm text-red-600 dark:text-red-400">{texts.loadFailed}</p>
            <button type="button" onClick={() => void query.reload()} className="flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-sm hover:bg-surface-muted">
              <RefreshCw className="size-4" aria-hidden />
              {texts.retry}
            </button>
          </div>
        ) : entries.length === 0 ? (
          <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-line p-10 text-center">
            <BarChart3 className="size-8 text-ink-muted" aria-hidden />
            <p className="font-semibold">{texts.empty}</p>
            <p className="text-sm text-ink-muted">{texts.emptyText}</p>
            <button type="button" onClick={() => navigate("/bookings")} className="mt-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
              {texts.goToBookings}
            </button>
          </div>
        ) : (
          <>
            <div className="mb-6 grid grid-cols-3 gap-3">
              {[
                [texts.totalLinks, entries.length],
                [texts.bookings, total],
                [texts.activeLinks, entries.filter((entry) => entry.link.is_active).length],
              ].map(([label, value]) => (
                <div key={label} className="rounded-xl border border-line bg-surface p-4">
                  <p className="text-xs font-medium text-ink-muted">{label}</p>
                  <p className="mt-1 font-display text-2xl font-semibold">{value}</p>
                </div>
              ))}
            </div>
            <label className="mb-3 flex items-center gap-2 text-sm">
              <span className="text-ink-muted">{texts.sortBy}:</span>
              <select value={sort} onChange={(change) => setSort(change.target.value as ActivitySort)} className="rounded-lg border border-line bg-surface px-2 py-1 text-sm">
                <option value="most-used">{texts.mostUsed}</option>
                <option value="recent">{texts.recentlyCreated}</option>
              </select>
            </label>
            <ul className="space-y-2">
              {entries.map(({ link, count }) => {
                const createdAt = new Date(link.created_at);
                return (
                  <li key={link.id}>
                    <button
                      type="button"
                      onClick={() => navigate(`/bookings?link=${encodeURIComponent(link.id)}`)}
                      className={`flex w-full items-center gap-4 rounded-xl border border-line bg-surface px-4 py-3 text-left hover:border-accent-400 ${link.is_active ? "" : "opacity-60"}`}
                    >
                      <span className="min-w-0 flex-1">
                        <span className="flex flex-wrap items-center gap-2">
                          <span className="font-semibold">{link.name}</span>
                          <span className="rounded-full bg-surface-muted px-2 py-0.5 text-xs text-ink-muted">{link.is_active ? texts.active : texts.inactive}</span>
                        </span>
                        <span className="mt-0.5 block text-xs text-ink-muted">
                          {durationText(link.duration_minutes)}
                          {Number.isNaN(createdAt.getTime()) ? "" : ` · ${created.format(createdAt)}`}
                        </span>
                      </span>
                      <span className="text-right">
                        <span className="block font-display text-xl font-semibold">{count}</span>
                        <span className="block text-xs text-ink-muted">{texts.bookingsCount}</span>
                      </span>
                      <ChevronRight className="size-4 text-ink-muted" aria-hidden />
                    </button>
                  </li>
                );
              })}
            </ul>
          </>
        )}
      </div>
    </div>
  );
}
