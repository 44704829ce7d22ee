import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { Check, ChevronDown, Feather, Sparkles, X } from "lucide-react";
import type { ToneProfile, ToneProfileList } from "@/features/ai";
import type { ReplyLanguage } from "../mailRecords";
import { badgeClass, itemClass, menuClass, ReplyLanguageMenu } from "./ReplyLanguageMenu";
import type { ComposerTextSet } from "./texts";
import { DEFAULT_STYLE } from "./useDraftComposer";

export type ComposerMenu = "style" | "language" | null;

interface ComposerHeaderProps {
  styles: ToneProfileList;
  selectedStyle: string;
  replyLanguage: ReplyLanguage;
  openMenu: ComposerMenu;
  onOpenMenu: (menu: ComposerMenu) => void;
  onChooseStyle: (style: string) => void;
  onChooseLanguage: (language: ReplyLanguage) => void;
  onLearnStyle: () => void;
  onClose: () => void;
  texts: ComposerTextSet;
}


export function styleName(styles: ToneProfileList, selected: string, texts: ComposerTextSet): string {
  if (selected === DEFAULT_STYLE) return texts.standard;
  return [...styles.shared, ...styles.personal].find((style) => style.id === selected)?.name || texts.standard;
}

function StyleItem({ label, selected, onSelect }: { label: string; selected: boolean; onSelect: () => void }) {
  return (
    <DropdownMenu.Item onSelect={onSelect} className={itemClass} aria-current={selected ? "true" : undefined}>
      <span className="flex-1 truncate">{label}</span>
      {selected && <Check size={14} className="text-accent-600 dark:text-accent-300" aria-hidden />}
    </DropdownMenu.Item>
  );
}

function StyleGroup({ title, styles, selected, onChoose }: { title: string; styles: ToneProfile[]; selected: string; onChoose: (id: string) => void }) {
  if (styles.length === 0) return null;
  return (
    <DropdownMenu.Group>
      <DropdownMenu.Label className="px-2.5 pt-2 pb-1 text-[11px] font-semibold tracking-wide text-ink-muted uppercase">{title}</DropdownMenu.Label>
      {styles.map((style) => (
        <StyleItem key={style.id} label={style.name} selected={style.id === selected} onSelect={() => onChoose(style.id)} />
      ))}
    </DropdownMenu.Group>
  );
}

/** "AI Draft" with the writing-style and reply-language menus; only one menu is open at a time. */
export function ComposerHeader(props: ComposerHeaderProps) {
  const { styles, selectedStyle, replyLanguage, openMenu, onOpenMenu, texts } = props;
  const menuState = (menu: Exclude<ComposerMenu, null>) => ({
    open: openMenu === menu,
    onOpenChange: (open: boolean) => onOpenMenu(open ? menu : null),
    modal: false,
  });
  const choose = (action: () => void) => () => {
    onOpenMenu(null);
    action();
  };

  return (
    <header className="flex items-center gap-2">
      <Sparkles size={16} className="text-accent-600 dark:text-accent-300" aria-hidden />
      <h3 className="text-sm font-semibold text-ink">{texts.aiDraft}</h3>
      <div className="ml-2 flex min-w-0 flex-1 items-center gap-1.5">
        <DropdownMenu.Root {...menuState("style")}>
          <DropdownMenu.Trigger className={badgeClass} title={texts.writingStyle} aria-label={`${texts.writingStyle}: ${styleName(styles, selectedStyle, texts)}`}>
            <Feather size={12} aria-hidden />
            <span className="max-w-40 truncate">{styleName(styles, selectedStyle, texts)}</span>
            <ChevronDown size={12} aria-hidden className="text-ink-muted" />
          </DropdownMenu.Trigger>
          <DropdownMenu.Portal>
            <DropdownMenu.Content align="start" sideOffset={6} className={menuClass}>
              <StyleItem label={texts.standard} selected={selectedStyle === DEFAULT_STYLE} onSelect={choose(() => props.onChooseStyle(DEFAULT_STYLE))} />
              <StyleGroup title={texts.writingStyles} styles={styles.shared} selected={selectedStyle} onChoose={(id) => choose(() => props.onChooseStyle(id))()} />
              <StyleGroup title={texts.myWritingStyles} styles={styles.personal} selected={selectedStyle} onChoose={(id) => choose(() => props.onChooseStyle(id))()} />
              {styles.personal.length === 0 && (
                <>
                  <DropdownMenu.Separator className="my-1 h-px bg-line" />
                  <DropdownMenu.Item onSelect={choose(props.onLearnStyle)} className={`${itemClass} text-accent-700 dark:text-accent-300`}>
                    <span>{`+ ${texts.learnMyStyle}`}</span>
                  </DropdownMenu.Item>
                </>
              )}
            </DropdownMenu.Content>
          </DropdownMenu.Portal>
        </DropdownMenu.Root>
        <ReplyLanguageMenu
          replyLanguage={replyLanguage}
          open={openMenu === "language"}
          onOpenChange={(open) => onOpenMenu(open ? "language" : null)}
          onChoose={props.onChooseLanguage}
          texts={texts}
        />
      </div>
      <button type="button" onClick={props.onClose} aria-label={texts.close} title={texts.close} className="rounded-md p-1 text-ink-muted hover:bg-surface-muted hover:text-ink">
        <X size={16} aria-hidden />
      </button>
    </header>
  );
}
