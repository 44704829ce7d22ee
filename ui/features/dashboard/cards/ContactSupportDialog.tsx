import { useEffect, useRef, useState } from "react";
import { ApiError } from "@/core/api";
import { fillPlaceholders, useTexts } from "@/core/i18n";
import { sendFeedback } from "../api";
import { dashboardSettings } from "../dashboardSettings";
import { supportTexts } from "../texts";
import { DialogShell, primaryButton, secondaryButton } from "../widgets/DialogShell";

export const FEEDBACK_MIN_LENGTH = 10;
export const FEEDBACK_CLOSE_MS = 2000;

type Outcome = { kind: "error"; text: string } | { kind: "sent" } | undefined;

/** "Not configured" and server errors mean nobody would read the message: say where to write instead. */
export function feedbackFailureIsSetup(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error);
  return message.includes("not configured") || message.includes("500") || (error instanceof ApiError && error.status === 500);
}

/** The floating button's dialog: an idea or feedback straight to the product team. */
export function ContactSupportDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const texts = useTexts(supportTexts);
  const [message, setMessage] = useState("");
  const [contact, setContact] = useState("");
  const [sending, setSending] = useState(false);
  const [outcome, setOutcome] = useState<Outcome>();
  const closeTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(closeTimer.current), []);

  const handleOpenChange = (isOpen: boolean) => {
    if (!isOpen) {
      window.clearTimeout(closeTimer.current);
      setMessage("");
      setContact("");
      setOutcome(undefined);
    }
    onOpenChange(isOpen);
  };

  const handleSend = async () => {
    const trimmed = message.trim();
    if (trimmed.length < FEEDBACK_MIN_LENGTH) {
      setOutcome({ kind: "error", text: texts.tooShort });
      return;
    }
    setSending(true);
    setOutcome(undefined);
    try {
      await sendFeedback({ message: trimmed, contact: contact.trim() || null });
      setOutcome({ kind: "sent" });
      setMessage("");
      setContact("");
      closeTimer.current = window.setTimeout(() => handleOpenChange(false), FEEDBACK_CLOSE_MS);
    } catch (error) {
      const text = feedbackFailureIsSetup(error)
        ? `${texts.notConfigured} ${fillPlaceholders(texts.writeInstead, { contact: dashboardSettings.supportContact })}`
        : texts.failed;
      setOutcome({ kind: "error", text });
    } finally {
      setSending(false);
    }
  };

  const field = "mt-1 w-full rounded-lg border border-line bg-surface px-3 py-2 text-sm outline-none focus:border-accent-500";
  return (
    <DialogShell open={open} onOpenChange={handleOpenChange} title={texts.title} description={texts.intro} closeLabel={texts.close}
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={() => handleOpenChange(false)}>{texts.close}</button>
          <button type="button" className={primaryButton} disabled={sending} onClick={() => void handleSend()}>{sending ? texts.sending : texts.send}</button>
        </>
      }>
      <label className="block text-sm font-medium">
        {texts.messageLabel} <span aria-hidden="true" className="text-red-500">*</span>
        <textarea required rows={5} value={message} onChange={(event) => setMessage(event.target.value)} placeholder={texts.messagePlaceholder} className={`${field} resize-y`} />
      </label>
      <label className="mt-4 block text-sm font-medium">
        {texts.contactLabel}
        <input type="email" value={contact} onChange={(event) => setContact(event.target.value)} placeholder={texts.contactPlaceholder} className={field} />
        <span className="mt-1 block text-xs font-normal text-ink-muted">{texts.contactHint}</span>
      </label>
      {outcome && (
        <p role={outcome.kind === "error" ? "alert" : "status"}
          className={`mt-4 rounded-lg px-3 py-2 text-sm ${outcome.kind === "error" ? "bg-red-50 text-red-700 dark:bg-red-500/10 dark:text-red-300" : "bg-emerald-50 text-emerald-700 dark:bg-emerald-500/10 dark:text-emerald-300"}`}>
          {outcome.kind === "error" ? outcome.text : texts.thanks}
        </p>
      )}
    </DialogShell>
  );
}
