import * as Dialog from "@radix-ui/react-dialog";
import { useEffect, useState } from "react";
import { Inbox, LoaderCircle, Search } from "lucide-react";
import { fillPlaceholders } from "@/core/i18n";
import { searchMailbox, smartSearchEmails, type ContextEmail } from "../api";
import { toContextEmail } from "../mailRecords";
import type { DetailTextSet } from "../texts";

const SEARCH_DELAY_MS = 300;
const RESULT_LIMIT = 50;

interface MailContextPickerProps {
  open: boolean;
  picked: readonly ContextEmail[];
  onDone: (picked: ContextEmail[]) => void;
  texts: DetailTextSet;
}

type Mode = "ai" | "mailbox";

/** Picks other e-mails whose content the reply may draw on. */
export function MailContextPicker({ open, picked: initiallyPicked, onDone, texts }: MailContextPickerProps) {
  const [picked, setPicked] = useState<ContextEmail[]>([...initiallyPicked]);
  const [text, setText] = useState("");
  const [mode, setMode] = useState<Mode>("ai");
  const [results, setResults] = useState<ContextEmail[]>([]);
  const [searching, setSearching] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);

  useEffect(() => {
    if (mode !== "ai") return;
    const query = text.trim();
    if (query === "") {
      setResults([]);
      setSearching(false);
      return;
    }
    const controller = new AbortController();
    const timer = setTimeout(() => {
      setSearching(true);
      smartSearchEmails(query, RESULT_LIMIT, controller.signal)
        .then((emails) => setResults(emails.map(toContextEmail)))
        .catch((error: unknown) => {
          if (controller.signal.aborted) return;
          console.warn("[ContextPicker] search:", error);
          setResults([]);
        })
        .finally(() => !controller.signal.aborted && setSearching(false));
    }, SEARCH_DELAY_MS);
    return () => {
      clearTimeout(timer);
      controller.abort();
    };
  }, [text, mode]);

  const handleSearchInbox = async () => {
    setMode("mailbox");
    setSearching(true);
    setFailure(null);
    try {
      setResults(await searchMailbox(text.trim(), RESULT_LIMIT));
    } catch (error) {
      setResults([]);
      setFailure(error instanceof Error && error.message ? error.message : texts.inboxSearchFailed);
    } finally {
      setSearching(false);
    }
  };

  const toggle = (email: ContextEmail) =>
    setPicked((current) => (current.some((entry) => entry.id === email.id) ? current.filter((entry) => entry.id !== email.id) : [...current, email]));

  const inboxButton = mode === "ai" && text.trim() !== "" && !searching && (
    <button type="button" onClick={() => void handleSearchInbox()} className="mx-auto mt-2 flex items-center gap-1.5 rounded-lg border border-line px-3 py-1.5 text-xs font-medium hover:bg-surface-muted">
      <Inbox size={14} aria-hidden />
      {texts.searchInbox}
    </button>
  );

  return (
    <Dialog.Root open={open} onOpenChange={(isOpen) => !isOpen && onDone(picked)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40 backdrop-blur-sm" />
        <Dialog.Content className="fixed top-1/2 left-1/2 z-50 flex max-h-[80vh] w-[min(36rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 flex-col rounded-2xl border border-line bg-surface text-ink shadow-2xl">
          <div className="flex items-center gap-3 border-b border-line px-5 py-4">
            <Dialog.Title className="flex-1 font-display text-lg font-semibold">{texts.pickerTitle}</Dialog.Title>
            <span className="text-xs text-ink-muted">{fillPlaceholders(texts.emailsSelected, { count: picked.length })}</span>
            {picked.length > 0 && (
              <button type="button" onClick={() => setPicked([])} className="text-xs font-medium text-accent-600 hover:underline dark:text-accent-300">
                {texts.clearAll}
              </button>
            )}
          </div>
          <Dialog.Description className="sr-only">{texts.addEmailsAsContext}</Dialog.Description>
          <label className="mx-5 mt-4 flex items-center gap-2 rounded-lg border border-line px-3 focus-within:border-accent-400">
            <Search size={15} className="text-ink-muted" aria-hidden />
            <input
              autoFocus
              value={text}
              onChange={(event) => {
                setText(event.target.value);
                setMode("ai");
                setFailure(null);
              }}
              placeholder={texts.pickerSearch}
              aria-label={texts.pickerSearch}
              className="h-9 flex-1 bg-transparent text-sm outline-none"
            />
          </label>
          <div className="min-h-40 flex-1 overflow-y-auto px-5 py-3">
            {mode === "mailbox" && !searching && results.length > 0 && <p className="mb-2 text-xs font-semibold text-ink-muted">{texts.resultsFromInbox}</p>}
            {searching ? (
              <p className="flex items-center justify-center gap-2 py-8 text-sm text-ink-muted">
                <LoaderCircle size={16} className="animate-spin" aria-hidden />
                {texts.searching}
              </p>
            ) : failure ? (
              <p className="py-8 text-center text-sm text-red-600 dark:text-red-400">{failure}</p>
            ) : text.trim() === "" ? (
              <p className="py-8 text-center text-sm text-ink-muted">{texts.pickerSearch}</p>
            ) : results.length === 0 ? (
              <div className="py-6 text-center text-sm text-ink-muted">
                {texts.noEmailsFound}
                {inboxButton}
              </div>
            ) : (
              <ul className="flex flex-col gap-1">
                {results.map((email) => {
                  const checked = picked.some((entry) => entry.id === email.id);
                  const preview = email.body_preview ?? "";
                  return (
                    <li key={email.id}>
                      <label className="flex cursor-pointer gap-3 rounded-lg px-2 py-2 hover:bg-surface-muted">
                        <input type="checkbox" checked={checked} onChange={() => toggle(email)} className="mt-1 accent-accent-600" />
                        <span className="min-w-0 flex-1">
                          <span className="block truncate text-sm font-medium">{email.subject || texts.noSubjectDanish}</span>
                          <span className="block truncate text-xs text-ink-muted">{email.from_name || email.from_email}</span>
                          {preview && <span className="block truncate text-xs text-ink-muted">{preview.slice(0, 100)}...</span>}
                        </span>
                      </label>
                    </li>
                  );
                })}
                {inboxButton && <li>{inboxButton}</li>}
              </ul>
            )}
          </div>
          <div className="flex justify-end border-t border-line px-5 py-3">
            <button type="button" onClick={() => onDone(picked)} className="rounded-lg bg-accent-600 px-4 py-2 text-sm font-semibold text-white hover:bg-accent-700">
              {texts.done}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
