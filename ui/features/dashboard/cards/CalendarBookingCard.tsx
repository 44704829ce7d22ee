import { useNavigate } from "react-router-dom";
import { CalendarCheck, Link2 } from "lucide-react";
import { useApiQuery } from "@/core/data";
import { useTexts } from "@/core/i18n";
import { getCalendarStats, type CalendarStats } from "../api";
import { dashboardKeys } from "../queryKeys";
import { calendarCardTexts } from "../texts";
import { WidgetFrame, WidgetPlaceholder } from "../widgets/WidgetFrame";
import { useActivityInterval } from "../widgets/useActivityInterval";

const noStats: CalendarStats = { booking_links_count: 0, total_bookings: 0, bookings_this_week: 0 };

/** Booking links and bookings at a glance; a failed read shows zeros. */
export function CalendarBookingCard() {
  const texts = useTexts(calendarCardTexts);
  const navigate = useNavigate();
  const pollInterval = useActivityInterval();
  const query = useApiQuery({
    queryKey: dashboardKeys.calendarStats,
    queryFn: (signal) => getCalendarStats(signal),
    pollInterval,
    onError: (error) => console.warn("[Dashboard] calendar stats:", error),
  });
  const stats = query.data ?? (query.error ? noStats : undefined);
  const tile = "dashboard-counter flex flex-1 flex-col gap-1 rounded-xl border border-line px-4 py-3 text-left focus-visible:outline-2 focus-visible:outline-accent-500";
  return (
    <WidgetFrame label={texts.title}>
      <div className="mb-4 flex items-center gap-3">
        <CalendarCheck className="size-5 text-accent-500" aria-hidden="true" />
        <h2 className="font-display text-lg font-semibold">{texts.title}</h2>
      </div>
      {!stats ? (
        <WidgetPlaceholder label={texts.title} rows={1} />
      ) : (
        <>
          <div className="dashboard-tiles">
            <button type="button" className={tile} onClick={() => navigate("/bookings")}>
              <span className="flex items-center gap-1.5 text-xs font-medium text-ink-muted"><Link2 className="size-3.5" aria-hidden="true" />{texts.bookingLinks}</span>
              <span><span className="font-display text-2xl font-semibold" data-stat="links">{stats.booking_links_count}</span> <span className="text-sm text-ink-muted">{texts.activeLinks}</span></span>
            </button>
            <button type="button" className={tile} onClick={() => navigate("/booking-activity")}>
              <span className="flex items-center gap-1.5 text-xs font-medium text-ink-muted"><CalendarCheck className="size-3.5" aria-hidden="true" />{texts.bookings}</span>
              <span><span className="font-display text-2xl font-semibold" data-stat="week">{stats.bookings_this_week}</span> <span className="text-sm text-ink-muted">{texts.thisWeek}</span></span>
            </button>
          </div>
          <p className="mt-3 border-t border-line pt-3 text-sm text-ink-muted">
            <span className="font-semibold text-ink">{stats.total_bookings}</span> {texts.totalBookings}
          </p>
        </>
      )}
    </WidgetFrame>
  );
}
