import { localeForLanguage } from "@/core/i18n";
import type { Email } from "../api";
import type { InboxTextSet } from "../texts";

const priorityStyles = {
  high: "bg-red-50 text-red-700 dark:bg-red-500/15 dark:text-red-300",
  medium: "bg-amber-50 text-amber-800 dark:bg-amber-500/15 dark:text-amber-300",
  low: "bg-emerald-50 text-emerald-700 dark:bg-emerald-500/15 dark:text-emerald-300",
} as const;

export function Avatar({ name, size = "md" }: { name: string; size?: "sm" | "md" }) {
  return (
    <span
      aria-hidden
      className={`flex shrink-0 items-center justify-center rounded-full bg-accent-100 font-semibold text-accent-700 dark:bg-accent-500/25 dark:text-accent-200 ${
        size === "md" ? "size-9 text-sm" : "size-7 text-xs"
      }`}
    >
      {(name.trim().charAt(0) || "?").toUpperCase()}
    </span>
  );
}

/** The sender as the header names it: display name, else the address's local part. */
export function headerSender(email: Email): string {
  return email.from_name || email.from_email.split("@")[0] || "?";
}

export function EmailHeader({ email, language, texts }: { email: Email; language: string; texts: InboxTextSet }) {
  const time = Date.parse(email.received_at);
  const locale = localeForLanguage(language);
  const priority = email.priority_level;
  const priorityLabel = priority === "high" ? texts.highPriority : priority === "medium" ? texts.mediumPriority : texts.lowPriority;
  return (
    <header className="flex items-center gap-3 border-b border-line px-6 py-4">
      <Avatar name={email.from_name || email.from_email || "?"} />
      <h2 className="min-w-0 flex-1 truncate text-base text-ink">
        <span className="font-semibold">{email.subject || texts.noSubject}</span>
        <span className="text-ink-muted"> — {headerSender(email)}</span>
      </h2>
      {priority && <span className={`shrink-0 rounded-full px-2 py-0.5 text-xs font-medium ${priorityStyles[priority]}`}>{priorityLabel}</span>}
      {!Number.isNaN(time) && (
        <time dateTime={email.received_at} className="shrink-0 text-right text-xs text-ink-muted">
          {new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(time)}
          <br />
          {new Intl.DateTimeFormat(locale, { hour: "2-digit", minute: "2-digit" }).format(time)}
        </time>
      )}
    </header>
  );
}
