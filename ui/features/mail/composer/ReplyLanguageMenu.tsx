import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { Check, ChevronDown, Globe } from "lucide-react";
import { LanguageFlag } from "@/core/i18n";
import { replyLanguages, type ReplyLanguage } from "../mailRecords";
import type { ComposerTextSet } from "./texts";

export const menuClass = "z-50 max-h-80 min-w-56 overflow-y-auto rounded-xl border border-line bg-surface p-1.5 text-ink shadow-xl";
export const itemClass = "flex cursor-pointer items-center gap-2 rounded-lg px-2.5 py-1.5 text-sm outline-none data-[highlighted]:bg-surface-muted";
export const badgeClass =
  "inline-flex items-center gap-1.5 rounded-full border border-line bg-surface px-2.5 py-1 text-xs font-medium text-ink hover:bg-surface-muted focus-visible:outline-2 focus-visible:outline-accent-500 data-[state=open]:ring-2 data-[state=open]:ring-accent-300";

interface ReplyLanguageMenuProps {
  replyLanguage: ReplyLanguage;
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onChoose: (language: ReplyLanguage) => void;
  /** Shows the chosen language's name beside its flag. */
  showName?: boolean;
  texts: Pick<ComposerTextSet, "languageForReplies" | "languages">;
}

/** "Language for AI replies": the six reply languages, the chosen one checked. */
export function ReplyLanguageMenu({ replyLanguage, open, onOpenChange, onChoose, showName = false, texts }: ReplyLanguageMenuProps) {
  const choose = (language: ReplyLanguage) => () => {
    onOpenChange(false);
    onChoose(language);
  };
  return (
    <DropdownMenu.Root open={open} onOpenChange={onOpenChange} modal={false}>
      <DropdownMenu.Trigger className={badgeClass} title={texts.languageForReplies} aria-label={`${texts.languageForReplies}: ${texts.languages[replyLanguage]}`}>
        {replyLanguage === "auto" ? <Globe size={14} aria-hidden /> : <LanguageFlag language={replyLanguage} />}
        {showName && <span>{texts.languages[replyLanguage]}</span>}
        <ChevronDown size={12} aria-hidden className="text-ink-muted" />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content align="start" sideOffset={6} className={menuClass}>
          <DropdownMenu.Label className="px-2.5 pt-1.5 pb-1 text-[11px] font-semibold tracking-wide text-ink-muted uppercase">{texts.languageForReplies}</DropdownMenu.Label>
          {replyLanguages.map((code) => (
            <DropdownMenu.Item key={code} onSelect={choose(code)} className={itemClass} aria-current={code === replyLanguage ? "true" : undefined}>
              {code === "auto" ? <Globe size={14} aria-hidden /> : <LanguageFlag language={code} />}
              <span className="flex flex-1 flex-col">
                <span>{texts.languages[code]}</span>
                {code === "auto" && <span className="text-xs text-ink-muted">{texts.languages.autoHint}</span>}
              </span>
              {code === replyLanguage && <Check size={14} className="text-accent-600 dark:text-accent-300" aria-hidden />}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
