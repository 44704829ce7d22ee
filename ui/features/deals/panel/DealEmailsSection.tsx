import { RefreshCw } from "lucide-react";
import { useNavigate } from "react-router-dom";
import { useApiQuery } from "@/core/data";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { getDealEmails } from "../api";
import { dealKeys } from "../queryKeys";
import { avatarLetter, emailPreview, receivedLabel, senderLabel } from "./dealPanelRules";
import { panelTexts } from "./panelTexts";

interface DealEmail {
  id: string;
  fromName?: string;
  fromEmail?: string;
  subject?: string;
  snippet?: string;
  bodyText?: string;
  body?: string;
  receivedAt?: string;
  isRead: boolean;
}

function readEmail(answer: unknown): DealEmail {
  const raw = (answer && typeof answer === "object" ? answer : {}) as Record<string, unknown>;
  const text = (value: unknown) => (typeof value === "string" ? value : undefined);
  return {
    id: String(raw.id ?? ""),
    fromName: text(raw.from_name),
    fromEmail: text(raw.from_email),
    subject: text(raw.subject),
    snippet: text(raw.snippet),
    bodyText: text(raw.body_text),
    body: text(raw.body),
    receivedAt: text(raw.received_at),
    isRead: raw.is_read !== false,
  };
}

const SHOWN = 5;

/** The deal's mail: the five newest, each opening in the inbox, and the way to the rest. */
export function DealEmailsSection({ dealId, customerEmail }: { dealId: string; customerEmail?: string }) {
  const texts = useTexts(panelTexts);
  const { language } = useLanguage();
  const locale = localeForLanguage(language);
  const navigate = useNavigate();
  const query = useApiQuery({ queryKey: dealKeys.emails(dealId), queryFn: () => getDealEmails(dealId) });
  const answer = query.data;
  const emails = answer && !answer.notShared ? answer.emails.map(readEmail) : [];
  const now = new Date();

  const dateLabel = (receivedAt?: string) => {
    const label = receivedLabel(receivedAt, now);
    switch (label.kind) {
      case "time": return label.date.toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });
      case "yesterday": return texts.yesterday;
      case "weekday": return label.date.toLocaleDateString(locale, { weekday: "short" });
      case "date": return label.date.toLocaleDateString(locale, { day: "numeric", month: "short" });
      case "none": return "";
    }
  };

  let body;
  if (query.loading && !answer) {
    body = <p className="text-sm text-ink-muted">{texts.loadingEmails}</p>;
  } else if (query.error && !answer) {
    body = <p role="alert" className="text-sm text-red-600 dark:text-red-400">{texts.emailsFailed}</p>;
  } else if (answer?.notShared) {
    body = (
      <div className="text-sm">
        <p>{texts.notShared}</p>
        <p className="text-ink-muted">{texts.notSharedHint}</p>
      </div>
    );
  } else if (emails.length === 0) {
    body = <p className="text-sm text-ink-muted">{texts.noEmails}</p>;
  } else {
    body = (
      <>
        <ul className="space-y-1">
          {emails.slice(0, SHOWN).map((email) => (
            <li key={email.id}>
              <button type="button" onClick={() => navigate(`/inbox/${encodeURIComponent(email.id)}`)}
                className="flex w-full gap-2 rounded-lg p-2 text-left hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500">
                <span className="flex size-7 shrink-0 items-center justify-center rounded-full bg-accent-500/15 text-xs font-semibold text-accent-700 dark:text-accent-300" aria-hidden="true">
                  {avatarLetter(email.fromName, email.fromEmail)}
                </span>
                <span className="min-w-0 flex-1">
                  <span className="flex items-center gap-2 text-sm">
                    {!email.isRead && <span className="size-1.5 rounded-full bg-accent-500" aria-hidden="true" />}
                    <span className={`truncate ${email.isRead ? "" : "font-semibold"}`}>{senderLabel(email.fromName, email.fromEmail, texts.unknown)}</span>
                    <span className="ml-auto shrink-0 text-xs text-ink-muted">{dateLabel(email.receivedAt)}</span>
                  </span>
                  <span className="block truncate text-sm">{email.subject || texts.noSubject}</span>
                  <span className="block truncate text-xs text-ink-muted">{emailPreview(email)}</span>
                </span>
              </button>
            </li>
          ))}
        </ul>
        <button type="button" className="text-sm font-medium text-accent-700 hover:underline dark:text-accent-300"
          onClick={() => navigate(customerEmail ? `/inbox?search=${encodeURIComponent(customerEmail)}` : "/inbox")}>
          {emails.length > SHOWN ? texts.showMore : texts.viewAll}
        </button>
      </>
    );
  }

  return (
    <section aria-labelledby="deal-emails-title" className="space-y-2">
      <div className="flex items-center gap-2">
        <h3 id="deal-emails-title" className="text-sm font-semibold">{texts.correspondence}</h3>
        {answer && !answer.notShared && (
          <span className="text-xs text-ink-muted">{emails.length} {emails.length === 1 ? texts.email : texts.emails}</span>
        )}
        <button type="button" title={texts.refresh} aria-label={texts.refresh} onClick={() => void query.reload()}
          className="ml-auto rounded p-1 text-ink-muted hover:bg-surface-muted">
          <RefreshCw className={`size-3.5 ${query.loading ? "animate-spin" : ""}`} aria-hidden="true" />
        </button>
      </div>
      {body}
    </section>
  );
}
