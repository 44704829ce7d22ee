import { Mailbox, Sparkles, X } from "lucide-react";
import { fillPlaceholders } from "@/core/i18n";
import type { InboxTextSet } from "../texts";
import type { InboxSearch } from "./useInboxSearch";

interface SearchResultBannerProps {
  search: Pick<InboxSearch, "smartResults" | "mailboxResults">;
  texts: InboxTextSet;
  onLeave: () => void;
}

/** Says how many e-mails an AI or mailbox search found, with a way back to the list. */
export function SearchResultBanner({ search, texts, onLeave }: SearchResultBannerProps) {
  const ai = search.smartResults !== null;
  const results = search.smartResults ?? search.mailboxResults;
  if (!results) return null;
  const text = fillPlaceholders(ai ? texts.aiSearchBanner : texts.mailboxBanner, { count: results.length });
  return (
    <div
      role="status"
      className="flex items-center gap-2 border-b border-accent-100 bg-accent-50 px-4 py-2 text-sm text-accent-700 dark:border-accent-500/20 dark:bg-accent-500/10 dark:text-accent-200"
    >
      {ai ? <Sparkles size={15} aria-hidden /> : <Mailbox size={15} aria-hidden />}
      <span className="flex-1">{text}</span>
      <button type="button" aria-label={texts.leaveSearch} title={texts.leaveSearch} onClick={onLeave} className="rounded p-0.5 hover:bg-accent-100 dark:hover:bg-accent-500/20">
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
