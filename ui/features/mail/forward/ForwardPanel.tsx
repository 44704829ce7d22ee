import { AlertCircle, Forward, Loader2, Send, X } from "lucide-react";
import { useEffect, useId, useLayoutEffect, useRef, useState } from "react";
import { useTexts } from "@/core/i18n";
import { sendEmail } from "../api";
import { forwardRequest, forwardSubject, plainTextOf, type ForwardSource } from "./forwardMessage";
import { forwardTexts } from "./texts";

interface ForwardPanelProps {
  source: ForwardSource;
  onClose: () => void;
  onSent: () => void;
}

const FOCUS_DELAY_MS = 100;
const fieldClass =
  "w-full rounded-lg border border-line bg-surface px-3 py-1.5 text-sm text-ink placeholder:text-ink-muted focus:border-accent-400 focus:outline-none";

/** Forwards the open e-mail as plain text to one recipient, with an optional copy and message. */
export function ForwardPanel({ source, onClose, onSent }: ForwardPanelProps) {
  const texts = useTexts(forwardTexts);
  const ids = useId();
  const [to, setTo] = useState("");
  const [showCc, setShowCc] = useState(false);
  const [cc, setCc] = useState("");
  const [message, setMessage] = useState("");
  const [error, setError] = useState<string | null>(null);
  const toRef = useRef<HTMLInputElement>(null);

  const [sending, setSending] = useState(false);

  // The failure is shown in the panel itself, next to the inputs the user can correct.
  const submit = async () => {
    setError(null);
    const outcome = forwardRequest({ to, cc, message }, source, texts);
    if ("error" in outcome) {
      setError(outcome.error);
      return;
    }
    setSending(true);
    try {
      await sendEmail(outcome.request);
    } catch (failure) {
      console.warn("[Forward] send:", failure);
      setError(texts.sendFailed);
      setSending(false);
      return;
    }
    setSending(false);
    onSent();
  };

  useEffect(() => {
    const timer = window.setTimeout(() => toRef.current?.focus(), FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, []);

  const latest = useRef({ submit, onClose, sending });
  useLayoutEffect(() => {
    latest.current = { submit, onClose, sending };
  });
  // Captured ahead of the inbox's own keys, so Escape closes only this panel.
  useEffect(() => {
    const handleKeyDown = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.preventDefault();
        event.stopPropagation();
        latest.current.onClose();
      } else if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        event.stopPropagation();
        if (!latest.current.sending) void latest.current.submit();
      }
    };
    window.addEventListener("keydown", handleKeyDown, true);
    return () => window.removeEventListener("keydown", handleKeyDown, true);
  }, []);

  const plain = plainTextOf(source.html);

  return (
    <section aria-label={texts.title} className="m-6 flex flex-col gap-3 rounded-xl border border-line bg-surface p-4 shadow-sm">
      <header className="flex items-center gap-2">
        <Forward size={16} className="text-accent-600 dark:text-accent-300" aria-hidden />
        <h3 className="flex-1 text-sm font-semibold text-ink">{texts.title}</h3>
        <button type="button" onClick={onClose} aria-label={texts.close} title={texts.close} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
          <X size={16} aria-hidden />
        </button>
      </header>

      <div className="flex flex-col gap-2">
        <div className="flex items-center gap-2">
          <label htmlFor={`${ids}-to`} className="w-10 shrink-0 text-xs font-semibold text-ink-muted">{texts.to}</label>
          <input
            id={`${ids}-to`}
            ref={toRef}
            type="email"
            value={to}
            onChange={(event) => {
              setTo(event.target.value);
              setError(null);
            }}
            placeholder={texts.toPlaceholder}
            className={fieldClass}
          />
          <button
            type="button"
            onClick={() => {
              if (showCc) setCc("");
              setShowCc(!showCc);
            }}
            className="shrink-0 rounded-md px-2 py-1 text-xs font-medium text-accent-700 hover:bg-accent-50 dark:text-accent-300 dark:hover:bg-accent-500/10"
          >
            {showCc ? texts.removeCc : texts.addCc}
          </button>
        </div>
        {showCc && (
          <div className="flex items-center gap-2">
            <label htmlFor={`${ids}-cc`} className="w-10 shrink-0 text-xs font-semibold text-ink-muted">{texts.cc}</label>
            <input
              id={`${ids}-cc`}
              type="email"
              value={cc}
              onChange={(event) => {
                setCc(event.target.value);
                setError(null);
              }}
              placeholder={texts.ccPlaceholder}
              className={fieldClass}
            />
          </div>
        )}
        <p className="truncate text-xs text-ink-muted">
          {texts.subject}: <span className="font-medium text-ink">{forwardSubject(source.subject, texts)}</span>
        </p>
      </div>

      <div className="flex flex-col gap-1">
        <label htmlFor={`${ids}-message`} className="text-xs font-semibold text-ink">{texts.addMessage}</label>
        <textarea
          id={`${ids}-message`}
          rows={3}
          value={message}
          onChange={(event) => setMessage(event.target.value)}
          placeholder={texts.messagePlaceholder}
          className={`${fieldClass} resize-y py-2`}
        />
      </div>

      <figure className="rounded-lg border border-line bg-surface-muted/50 p-3 text-xs">
        <figcaption className="mb-1 font-semibold text-ink-muted">{texts.originalMessage}</figcaption>
        <p className="text-ink-muted">{texts.from}: <span className="text-ink">{source.sender}</span></p>
        <p className="mb-2 text-ink-muted">{texts.date}: <span className="text-ink">{source.received}</span></p>
        <p className="max-h-60 overflow-y-auto whitespace-pre-wrap text-ink">{plain || texts.noBody}</p>
      </figure>

      {error && (
        <p role="alert" className="flex items-center gap-1.5 text-xs text-red-600 dark:text-red-400">
          <AlertCircle size={14} aria-hidden />
          {error}
        </p>
      )}

      <div className="flex items-center gap-3">
        <button
          type="button"
          onClick={() => void submit()}
          disabled={sending || to.trim() === ""}
          className="inline-flex w-fit items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-accent-700 disabled:opacity-50"
        >
          {sending ? <Loader2 size={14} className="animate-spin" aria-hidden /> : <Send size={14} aria-hidden />}
          {sending ? texts.sending : texts.send}
        </button>
        <span className="text-[11px] text-ink-muted">
          <kbd className="font-sans">⌘↵</kbd> {texts.send}
        </span>
      </div>
    </section>
  );
}
