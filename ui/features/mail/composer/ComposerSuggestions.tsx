import { BookOpen, Calendar, Check, Globe, HelpCircle, Loader2, Mail, NotebookPen, Sparkles, Wand2 } from "lucide-react";
import type { ReactNode } from "react";
import { fillPlaceholders } from "@/core/i18n";
import type { FaqMatch, KnowledgeMatch, QuickAction, WebsiteMatch } from "../api";
import { ICONS, ListEntry, ListPopover } from "../detail/actionBar/ActionBar";
import { chipTone, chipToneClasses, clipped, offersCalendar, plainQuickActions } from "../detail/actionBar/actionBarModel";
import { rankQuickActions } from "./quickActionRanking";
import type { ComposerTextSet } from "./texts";
import type { GenerationKind } from "./generationRequest";
import type { ComposerMode } from "./useDraftComposer";
import type { ComposerSources } from "./useComposerSources";

/** Who writes the reply the suggestions ask for: the composer or the draft review. */
export interface SuggestionGenerator {
  generating: boolean;
  choices: { faq: FaqMatch | null; knowledge: KnowledgeMatch | null; website: WebsiteMatch | null };
  runGeneration: (kind: GenerationKind) => unknown;
  /** Without it there is no "AI Auto" chip. */
  generateAutomaticReply?: () => void;
  /** Without it there is no notes chip. */
  setMode?: (mode: ComposerMode) => void;
}

interface ComposerSuggestionsProps {
  composer: SuggestionGenerator;
  sources: Pick<ComposerSources, "quickActions" | "faqMatches" | "knowledgeMatches" | "websiteMatches" | "loadingSuggestions">;
  showCrm: boolean;
  contextCount: number;
  openList: string | null;
  onOpenList: (name: string | null) => void;
  onPickContext: () => void;
  /** The context chip's text when the owner words it its own way. */
  contextLabel?: string;
  texts: ComposerTextSet;
}

const chipClass =
  "flex h-8 shrink-0 items-center gap-1.5 rounded-full border px-3 text-xs font-medium whitespace-nowrap transition-colors duration-150 hover:brightness-95 disabled:cursor-not-allowed disabled:opacity-50 data-[state=open]:ring-2 data-[state=open]:ring-accent-300";

function ChipButton({ tone, icon, children, ...rest }: { tone: string; icon: ReactNode; children: ReactNode } & React.ButtonHTMLAttributes<HTMLButtonElement>) {
  return (
    <button type="button" className={`${chipClass} ${tone}`} {...rest}>
      {icon}
      {children}
    </button>
  );
}

const countBadge = (count: number) => <span className="rounded-full bg-white/70 px-1.5 text-[10px] font-semibold dark:bg-black/30">{count}</span>;
const chosenMark = (chosen: boolean) => (chosen ? <Check size={14} className="shrink-0 text-accent-600 dark:text-accent-300" aria-label="✓" /> : null);

/** Quick actions without their own place in the row: the tools, automatic and notes are left out. */
function chipActions(actions: QuickAction[], showCrm: boolean): QuickAction[] {
  return plainQuickActions(
    actions.filter((action) => action.action !== "__auto__" && action.action !== "notes_reply"),
    showCrm,
  );
}

/** "Try another reply": the tool lists, "AI Auto", the ranked quick actions, notes and context. */
export function ComposerSuggestions({ composer, sources, showCrm, contextCount, openList, onOpenList, onPickContext, contextLabel, texts }: ComposerSuggestionsProps) {
  const { faqMatches = [], knowledgeMatches = [], websiteMatches = [], quickActions = [] } = sources;
  const disabled = composer.generating;
  const ranked = rankQuickActions(quickActions, sources.faqMatches, sources.knowledgeMatches, texts.reply);
  const chips = chipActions(ranked, showCrm);
  const calendar = offersCalendar(quickActions);
  const run = composer.runGeneration;
  const chooseAction = (action: QuickAction) => {
    if (action.action === "notes_reply") composer.setMode?.("notes");
    else if (action.action === "__auto__") composer.generateAutomaticReply?.();
    else void run({ kind: "quickAction", action: action.action, label: action.label });
  };
  const pick = (generate: () => void) => () => {
    onOpenList(null);
    generate();
  };

  return (
    <section aria-label={texts.tryAnotherReply} className="flex flex-col gap-2 border-t border-line pt-3">
      <h4 className="text-xs font-semibold text-ink-muted">{texts.tryAnotherReply}</h4>
      {sources.loadingSuggestions ? (
        <button type="button" disabled className={`${chipClass} w-fit border-line text-ink-muted`}>
          <Loader2 size={14} className="animate-spin" aria-hidden />
          {texts.loadingSuggestions}
        </button>
      ) : (
        <div className="flex flex-wrap items-center gap-1.5">
          {faqMatches.length > 0 && (
            <ListPopover name="faq" openDropdown={openList} onOpenDropdown={onOpenList}
              trigger={<ChipButton disabled={disabled} tone={chipToneClasses.faq} icon={<HelpCircle size={14} aria-hidden />}>{texts.faqSuggestions}{countBadge(faqMatches.length)}</ChipButton>}>
              {faqMatches.map((match) => (
                <div key={match.id} className="flex items-center gap-1">
                  <ListEntry title={match.question} detail={clipped(match.answer_template, 80)} score={match.match_score} onClick={pick(() => void run({ kind: "faq", match }))} />
                  {chosenMark(composer.choices.faq?.id === match.id)}
                </div>
              ))}
            </ListPopover>
          )}
          {calendar && (
            <ListPopover name="calendar" openDropdown={openList} onOpenDropdown={onOpenList}
              trigger={<ChipButton disabled={disabled} tone={chipToneClasses.calendar} icon={<Calendar size={14} aria-hidden />}>{texts.calendar}</ChipButton>}>
              <ListEntry title={texts.withCalendarStatus} detail={texts.withCalendarStatusHint} onClick={pick(() => void run({ kind: "meeting", withCalendar: true }))} />
              <ListEntry title={texts.standardMeetingReply} detail={texts.standardMeetingReplyHint} onClick={pick(() => void run({ kind: "meeting", withCalendar: false }))} />
            </ListPopover>
          )}
          {knowledgeMatches.length > 0 && (
            <ListPopover name="knowledge" openDropdown={openList} onOpenDropdown={onOpenList}
              trigger={<ChipButton disabled={disabled} tone={chipToneClasses.knowledge} icon={<BookOpen size={14} aria-hidden />}>{texts.knowledgeBase}{countBadge(knowledgeMatches.length)}</ChipButton>}>
              {knowledgeMatches.map((match) => (
                <div key={match.id} className="flex items-center gap-1">
                  <ListEntry title={match.title} detail={clipped(match.snippet, 100)} score={match.match_score} onClick={pick(() => void run({ kind: "knowledge", match }))} />
                  {chosenMark(composer.choices.knowledge?.id === match.id)}
                </div>
              ))}
            </ListPopover>
          )}
          {websiteMatches.length > 0 && (
            <ListPopover name="website" openDropdown={openList} onOpenDropdown={onOpenList}
              trigger={<ChipButton disabled={disabled} tone={chipToneClasses.website} icon={<Globe size={14} aria-hidden />}>{texts.website}{countBadge(websiteMatches.length)}</ChipButton>}>
              {websiteMatches.map((match) => (
                <div key={match.id} className="flex items-center gap-1">
                  <ListEntry title={match.page_title} detail={clipped(match.chunk_text, 100)} score={match.match_score} onClick={pick(() => void run({ kind: "website", match }))} />
                  {chosenMark(composer.choices.website?.id === match.id)}
                </div>
              ))}
            </ListPopover>
          )}
          {composer.generateAutomaticReply && (
            <ChipButton disabled={disabled} tone="border-accent-300 bg-accent-600 text-white dark:border-accent-500" icon={<Wand2 size={14} aria-hidden />} onClick={composer.generateAutomaticReply}>
              {texts.aiAuto}
            </ChipButton>
          )}
          {chips.map((action) => {
            const Icon = ICONS[action.icon] ?? Sparkles;
            return (
              <ChipButton key={action.action} disabled={disabled} tone={chipToneClasses[chipTone(action)]} icon={<Icon size={14} aria-hidden />} onClick={() => chooseAction(action)}>
                {action.label}
              </ChipButton>
            );
          })}
          {composer.setMode && (
            <ChipButton tone={chipToneClasses.neutral} icon={<NotebookPen size={14} aria-hidden />} onClick={() => composer.setMode?.("notes")}>
              {texts.writeCustomNotes}
            </ChipButton>
          )}
          <ChipButton tone={chipToneClasses.neutral} icon={<Mail size={14} aria-hidden />} onClick={onPickContext}>
            {contextLabel ?? (contextCount > 0 ? fillPlaceholders(texts.emailsSelected, { count: contextCount }) : texts.context)}
          </ChipButton>
        </div>
      )}
    </section>
  );
}
