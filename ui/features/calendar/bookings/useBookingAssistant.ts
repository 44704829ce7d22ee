import { useEffect, useRef, useState } from "react";
import { useApiQuery } from "@/core/data";
import { getActivityPreferences, getAssistantBookingEnabled, updateActivityPreferences } from "../api";
import type { ActivityPreferences } from "../calendarRecords";
import { calendarKeys } from "../queryKeys";

export const PREFERENCE_WRITE_DELAY = 300;

export interface BookingSwitches {
  autoSuggest: boolean;
  reminders: boolean;
}

const fallbackPreferences: ActivityPreferences = {
  daily_summary_enabled: false,
  daily_summary_time: "08:00",
  booking_assistant_enabled: false,
  booking_auto_suggest_times: true,
  booking_send_reminders: true,
};

async function loadAssistant(signal: AbortSignal): Promise<{ shown: boolean; switches: BookingSwitches }> {
  const [shown, preferences] = await Promise.all([
    getAssistantBookingEnabled(signal).catch(() => false),
    getActivityPreferences(signal).catch(() => fallbackPreferences),
  ]);
  return { shown, switches: { autoSuggest: preferences.booking_auto_suggest_times, reminders: preferences.booking_send_reminders } };
}

/** Writes the two switches with the rest of the preferences as they are on the service now. */
async function writeSwitches(switches: BookingSwitches): Promise<void> {
  const [preferences, bookingEnabled] = await Promise.all([
    getActivityPreferences().catch(() => fallbackPreferences),
    getAssistantBookingEnabled().catch(() => false),
  ]);
  await updateActivityPreferences({
    daily_summary_enabled: preferences.daily_summary_enabled,
    daily_summary_time: preferences.daily_summary_time,
    booking_assistant_enabled: bookingEnabled,
    booking_auto_suggest_times: switches.autoSuggest,
    booking_send_reminders: switches.reminders,
  });
}

/**
 * The booking assistant's two switches. Loading never writes; a change is written once the
 * user has left the switches alone for 300 ms, so quick flips make one write.
 */
export function useBookingAssistant() {
  const query = useApiQuery({ queryKey: calendarKeys.bookingAssistant, queryFn: loadAssistant, onError: (error) => console.warn("[Bookings] assistant:", error) });
  const [edited, setEdited] = useState<BookingSwitches | null>(null);
  const [saving, setSaving] = useState(false);
  const timer = useRef<number | undefined>(undefined);

  useEffect(() => () => window.clearTimeout(timer.current), []);

  const change = (changes: Partial<BookingSwitches>) => {
    const next = { ...(edited ?? query.data?.switches ?? { autoSuggest: true, reminders: true }), ...changes };
    setEdited(next);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => {
      setSaving(true);
      writeSwitches(next)
        .then(() => query.setData((current) => current && { ...current, switches: next }))
        .catch((error: unknown) => console.warn("[Bookings] save preferences:", error))
        .finally(() => setSaving(false));
    }, PREFERENCE_WRITE_DELAY);
  };

  return {
    shown: query.data?.shown ?? false,
    switches: edited ?? query.data?.switches ?? { autoSuggest: true, reminders: true },
    saving,
    change,
  };
}
