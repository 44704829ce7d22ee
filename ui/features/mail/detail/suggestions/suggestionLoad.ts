import { getSuggestedBookings, type SuggestedBooking } from "@/features/calendar";
import { getSuggestedDeals, type SuggestedDeal } from "@/features/deals";
import { getSuggestedTasks, getTaskExtractionSettings, type SuggestedTask } from "@/features/tasks";

export interface EmailSuggestions {
  /** Automatic task extraction; off means nothing is listed and the manual card is offered. */
  autoExtract: boolean;
  tasks: SuggestedTask[];
  deals: SuggestedDeal[];
  bookings: SuggestedBooking[];
}

const logged = (what: string) => (error: unknown) => {
  console.warn(`[SuggestedActions] ${what}:`, error);
};

/**
 * The suggestions of one e-mail. The setting is read first (a failed read counts as on); with
 * it off nothing else is asked. Each list falls back to empty on its own, and deals are only
 * asked for while the CRM features are shown.
 */
export async function loadEmailSuggestions(emailId: string, showCrm: boolean, signal?: AbortSignal): Promise<EmailSuggestions> {
  const autoExtract = await getTaskExtractionSettings(signal).then(
    (settings) => settings.auto_extract_tasks,
    (error: unknown) => {
      logged("settings")(error);
      return true;
    },
  );
  if (!autoExtract) return { autoExtract, tasks: [], deals: [], bookings: [] };
  const [tasks, deals, bookings] = await Promise.all([
    getSuggestedTasks(emailId, signal).catch((error: unknown) => (logged("tasks")(error), [])),
    showCrm ? getSuggestedDeals(emailId).then((answer) => answer.suggestedDeals, (error: unknown) => (logged("deals")(error), [])) : Promise.resolve([]),
    getSuggestedBookings(emailId, signal).then((answer) => answer.suggested_bookings, (error: unknown) => (logged("bookings")(error), [])),
  ]);
  return { autoExtract, tasks, deals, bookings };
}

/** Local calendar day of a date ("2026-03-01") or an instant. */
function localDay(value: string): Date | null {
  const dateOnly = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  const date = dateOnly ? new Date(Number(dateOnly[1]), Number(dateOnly[2]) - 1, Number(dateOnly[3])) : new Date(value);
  if (Number.isNaN(date.getTime())) return null;
  return new Date(date.getFullYear(), date.getMonth(), date.getDate());
}

/** "today", "tomorrow", or the day to write out, counted in local calendar days. */
export function relativeDay(value: string | undefined, now: Date): "today" | "tomorrow" | Date | null {
  if (!value) return null;
  const day = localDay(value);
  if (!day) return null;
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  if (day.getTime() === today.getTime()) return "today";
  if (day.getTime() === tomorrow.getTime()) return "tomorrow";
  return day;
}
