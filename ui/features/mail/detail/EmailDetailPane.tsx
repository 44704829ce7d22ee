import { useEffect, useMemo, useRef } from "react";
import { Mail } from "lucide-react";
import { localeForLanguage, useLanguage, useTexts } from "@/core/i18n";
import { useApiQuery } from "@/core/data";
import { getEmail, type Email } from "../api";
import { readableTextFromHtml } from "../mailText";
import { mailKeys } from "../queryKeys";
import { inboxTexts, type InboxTextSet } from "../texts";
import { senderName } from "../inbox/rowDisplay";
import { mergeDetail } from "./mergeDetail";

interface EmailDetailPaneProps {
  /** The selected row, or null when nothing is selected (or an e-mail is opened by id alone). */
  email: Email | null;
  /** The e-mail opened in full: its detail record is fetched. */
  openedEmailId: string | null;
  /** The detail record arrived; the list merges it into its row. */
  onDetailLoaded: (detail: Email) => void;
  /** An e-mail opened by id alone could not be fetched. */
  onNotFound: () => void;
}

function KeyHint({ keys, label }: { keys: string[]; label: string }) {
  return (
    <div className="flex items-center justify-between gap-6 text-sm">
      <span className="flex gap-1">
        {keys.map((key) => (
          <kbd key={key} className="min-w-7 rounded-md border border-line bg-surface px-1.5 py-0.5 text-center text-xs text-ink-muted shadow-sm">
            {key}
          </kbd>
        ))}
      </span>
      <span className="text-ink-muted">{label}</span>
    </div>
  );
}

export function DetailEmptyState({ texts }: { texts: InboxTextSet }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-8 text-center">
      <div className="rounded-2xl bg-surface-muted p-4 text-accent-500 dark:bg-white/5">
        <Mail size={28} aria-hidden />
      </div>
      <h2 className="font-display text-xl font-semibold text-ink">{texts.selectAnEmail}</h2>
      <p className="text-sm text-ink-muted">{texts.selectAnEmailText}</p>
      <div className="mt-4 flex w-56 flex-col gap-2">
        <KeyHint keys={["↑", "↓"]} label={texts.keyNavigate} />
        <KeyHint keys={["Enter"]} label={texts.keyOpen} />
        <KeyHint keys={["A"]} label={texts.keyArchive} />
        <KeyHint keys={["R"]} label={texts.keyReply} />
        <KeyHint keys={["/"]} label={texts.keySearch} />
      </div>
    </div>
  );
}

function formatReceived(receivedAt: string, language: string): string {
  const time = Date.parse(receivedAt);
  if (Number.isNaN(time)) return "";
  return new Intl.DateTimeFormat(localeForLanguage(language), {
    day: "numeric",
    month: "short",
    year: "numeric",
    hour: "2-digit",
    minute: "2-digit",
  }).format(time);
}

/** The right half of the inbox: the selected e-mail with its sender, date and plain body. */
export function EmailDetailPane({ email, openedEmailId, onDetailLoaded, onNotFound }: EmailDetailPaneProps) {
  const { language } = useLanguage();
  const texts = useTexts(inboxTexts);
  const openedByIdAlone = openedEmailId !== null && email === null;
  const detailQuery = useApiQuery({
    queryKey: mailKeys.email(openedEmailId),
    queryFn: (signal) => getEmail(openedEmailId ?? "", signal),
    enabled: openedEmailId !== null,
    onError: (error) => {
      console.warn("[Inbox] could not load the e-mail:", error);
      if (openedByIdAlone) onNotFound();
    },
  });
  const detail = detailQuery.data?.id === openedEmailId ? detailQuery.data : undefined;
  const onDetailLoadedRef = useRef(onDetailLoaded);
  onDetailLoadedRef.current = onDetailLoaded;

  useEffect(() => {
    if (detail) onDetailLoadedRef.current(detail);
  }, [detail]);

  const shown = email && detail?.id === email.id ? mergeDetail(email, detail) : (email ?? detail ?? null);
  const body = useMemo(() => (shown ? readableTextFromHtml(shown.body ?? shown.summary ?? "") : ""), [shown]);

  if (!shown) {
    if (openedByIdAlone && detailQuery.loading) {
      return <p className="p-8 text-sm text-ink-muted">{texts.loadingEmail}</p>;
    }
    return <DetailEmptyState texts={texts} />;
  }

  const loadingBody = openedEmailId === shown.id && detailQuery.loading && !detail;
  return (
    <article className="flex h-full flex-col overflow-y-auto" aria-label={shown.subject || texts.noSubject}>
      <header className="flex flex-col gap-3 border-b border-line px-8 py-6">
        <h2 className="font-display text-2xl font-semibold text-ink">{shown.subject || texts.noSubject}</h2>
        <div className="flex items-center gap-3">
          <span className="flex size-9 items-center justify-center rounded-full bg-accent-100 text-sm font-semibold text-accent-700 dark:bg-accent-500/25 dark:text-accent-200">
            {(senderName(shown) || "?").charAt(0).toUpperCase()}
          </span>
          <div className="min-w-0 flex-1">
            <p className="truncate text-sm font-medium text-ink">{senderName(shown) || texts.unknownSender}</p>
            {shown.from_name && <p className="truncate text-xs text-ink-muted">{shown.from_email}</p>}
          </div>
          <time dateTime={shown.received_at} className="shrink-0 text-xs text-ink-muted">
            {formatReceived(shown.received_at, language)}
          </time>
        </div>
      </header>
      <div className="flex-1 px-8 py-6">
        {loadingBody ? (
          <p className="text-sm text-ink-muted">{texts.loadingEmail}</p>
        ) : body ? (
          <div className="max-w-3xl text-sm leading-relaxed whitespace-pre-wrap text-ink">{body}</div>
        ) : (
          <p className="text-sm text-ink-muted italic">{texts.noContent}</p>
        )}
      </div>
    </article>
  );
}
