import { Mail } from "lucide-react";
import { useLanguage, useTexts } from "@/core/i18n";
import { useAppMode } from "@/frame/appMode";
import type { Email } from "../api";
import type { PaneIntent } from "../inbox/useInboxRows";
import { inboxTexts, type InboxTextSet } from "../texts";
import { OpenEmail } from "./OpenEmail";
import { useEmailDetail } from "./useEmailDetail";

interface EmailDetailPaneProps {
  /** The selected row, or null when nothing is selected (or an e-mail is opened by id alone). */
  email: Email | null;
  /** The e-mail opened in full: its detail record is fetched. */
  openedEmailId: string | null;
  /** The detail record arrived; the list merges it into its row. */
  onDetailLoaded: (detail: Email) => void;
  /** An e-mail opened by id alone could not be fetched. */
  onNotFound: () => void;
  /** Open straight into replying or forwarding (the list's keys and context menu). */
  intent?: PaneIntent | null;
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
        <KeyHint keys={["⌘K"]} label={texts.keySearch} />
      </div>
    </div>
  );
}

/** The right half of the inbox: the selected e-mail, its conversation and the reply suggestions. */
export function EmailDetailPane(props: EmailDetailPaneProps) {
  const { language } = useLanguage();
  const texts = useTexts(inboxTexts);
  const { showCRM } = useAppMode();
  const detail = useEmailDetail({ ...props, showCrm: showCRM });
  const shown = detail.shown;

  if (!shown) {
    if (detail.loadingOpenedById) return <p className="p-8 text-sm text-ink-muted">{texts.loadingEmail}</p>;
    return <DetailEmptyState texts={texts} />;
  }
  const intent = props.intent?.emailId === shown.id ? props.intent : undefined;
  return <OpenEmail key={shown.id} detail={{ ...detail, shown }} showCrm={showCRM} language={language} intent={intent} />;
}
