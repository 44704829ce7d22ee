import { Mail, Plug } from "lucide-react";
import type { InboxTextSet } from "../texts";

interface MailboxNotConnectedProps {
  texts: InboxTextSet;
  onConnect: () => void;
}

/** What the inbox shows instead of the list while no mailbox is connected. */
export function MailboxNotConnected({ texts, onConnect }: MailboxNotConnectedProps) {
  const button = (
    <button
      type="button"
      onClick={onConnect}
      className="flex items-center gap-2 rounded-lg bg-accent-600 px-4 py-2 text-sm font-medium text-white hover:bg-accent-700"
    >
      <Plug size={15} aria-hidden />
      {texts.connectEmail}
    </button>
  );
  return (
    <div className="flex flex-1 flex-col">
      <div
        role="alert"
        className="mx-6 mt-4 flex flex-wrap items-center gap-4 rounded-xl border border-amber-200 bg-amber-50 px-5 py-4 text-amber-950 dark:border-amber-500/30 dark:bg-amber-500/10 dark:text-amber-100"
      >
        <div className="min-w-0 flex-1">
          <p className="font-medium">{texts.integrationRequired}</p>
          <p className="text-sm opacity-80">{texts.integrationRequiredText}</p>
        </div>
        {button}
      </div>
      <div className="flex flex-1 flex-col items-center justify-center gap-3 p-10 text-center">
        <div className="rounded-2xl bg-accent-50 p-4 text-accent-500 dark:bg-accent-500/15">
          <Mail size={32} aria-hidden />
        </div>
        <h2 className="font-display text-xl font-semibold text-ink">{texts.connectYourEmail}</h2>
        <p className="max-w-md text-sm text-ink-muted">{texts.connectYourEmailText}</p>
        <div className="mt-2">{button}</div>
      </div>
    </div>
  );
}
