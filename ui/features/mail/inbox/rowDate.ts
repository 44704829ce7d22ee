import { localeForLanguage } from "@/core/i18n";

const DAY_MS = 86_400_000;

interface RowDateFormats {
  time: Intl.DateTimeFormat;
  weekday: Intl.DateTimeFormat;
  dayMonth: Intl.DateTimeFormat;
}

const formatsByLocale = new Map<string, RowDateFormats>();

// Building Intl formats is slow; a list of 300 rows must not build 300 of them.
function formatsFor(locale: string): RowDateFormats {
  let formats = formatsByLocale.get(locale);
  if (!formats) {
    formats = {
      time: new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }),
      weekday: new Intl.DateTimeFormat(locale, { weekday: "short" }),
      dayMonth: new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }),
    };
    formatsByLocale.set(locale, formats);
  }
  return formats;
}

/**
 * A row's date by age in whole days: the time today, "Yesterday", the weekday within a week,
 * else day and month, all in the locale of the UI language.
 */
export function formatRowDate(receivedAt: string, now: number, language: string, yesterday: string): string {
  const time = Date.parse(receivedAt);
  if (Number.isNaN(time)) return "";
  const formats = formatsFor(localeForLanguage(language));
  const days = Math.floor((now - time) / DAY_MS);
  if (days < 1) return formats.time.format(time);
  if (days === 1) return yesterday;
  if (days < 7) return formats.weekday.format(time);
  return formats.dayMonth.format(time);
}
