import * as Popover from "@radix-ui/react-popover";
import { useRef, useState, type ReactNode } from "react";
import {
  BookOpen, Calendar, CheckCircle, FileText, Forward, Globe, HelpCircle, Mail, Reply, Send, Sparkles, StickyNote, ThumbsUp, Wand2, type LucideIcon,
} from "lucide-react";
import type { FaqMatch, KnowledgeMatch, PreparedDraft, QuickAction, WebsiteMatch } from "../../api";
import { formatMatchScore } from "../../mailText";
import type { DetailTextSet } from "../../texts";
import { chipTone, chipToneClasses, clipped, offersCalendar, plainQuickActions } from "./actionBarModel";
import { collapseLevel, ICON_ONLY_FROM } from "./collapseLevel";
import { useWidth } from "../useWidth";

/** What the user chose in the bar; the composer starts from it. */
export type ActionChoice =
  | { kind: "auto" }
  | { kind: "faq"; match: FaqMatch }
  | { kind: "knowledge"; match: KnowledgeMatch }
  | { kind: "website"; match: WebsiteMatch }
  | { kind: "calendar"; option: "schedule" | "availability" }
  | { kind: "quick"; action: QuickAction };

export const ICONS: Record<string, LucideIcon> = {
  calendar: Calendar, "check-circle": CheckCircle, question: HelpCircle, send: Send, "thumbs-up": ThumbsUp, "book-open": BookOpen,
  globe: Globe, "sticky-note": StickyNote, "file-text": FileText, email: Mail, sparkles: Sparkles,
};

interface ActionBarProps {
  quickActions: readonly QuickAction[] | undefined;
  matches: { faqs: FaqMatch[]; knowledge: KnowledgeMatch[]; website: WebsiteMatch[] } | undefined;
  loading: boolean;
  showCrm: boolean;
  draft: PreparedDraft | undefined;
  openDropdown: string | null;
  onOpenDropdown: (name: string | null) => void;
  onChoose: (choice: ActionChoice) => void;
  onReply: () => void;
  onForward: () => void;
  texts: DetailTextSet;
}

function Chip({ icon: Icon, label, iconOnly, tone, badge, title, ...rest }: {
  icon: LucideIcon; label: string; iconOnly: boolean; tone: string; badge?: ReactNode; title?: string;
} & React.ButtonHTMLAttributes<HTMLButtonElement>) {
  return (
    <button
      type="button"
      title={iconOnly ? label : title}
      aria-label={iconOnly ? label : undefined}
      className={`flex h-8 shrink-0 items-center gap-1.5 rounded-full border px-3 text-xs font-medium whitespace-nowrap transition-colors duration-150 hover:brightness-95 data-[state=open]:ring-2 data-[state=open]:ring-accent-300 ${tone}`}
      {...rest}
    >
      <Icon size={14} aria-hidden />
      {!iconOnly && <span>{label}</span>}
      {badge}
    </button>
  );
}

export function ListPopover({ name, trigger, children, openDropdown, onOpenDropdown }: {
  name: string; trigger: ReactNode; children: ReactNode; openDropdown: string | null; onOpenDropdown: (name: string | null) => void;
}) {
  return (
    <Popover.Root open={openDropdown === name} onOpenChange={(open) => onOpenDropdown(open ? name : null)}>
      <Popover.Trigger asChild>{trigger}</Popover.Trigger>
      <Popover.Portal>
        <Popover.Content side="top" align="start" sideOffset={8} className="z-40 max-h-80 w-96 max-w-[90vw] overflow-y-auto rounded-xl border border-line bg-surface p-1.5 text-ink shadow-xl">
          {children}
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}

export function ListEntry({ title, detail, score, onClick }: { title: string; detail?: string; score?: number; onClick: () => void }) {
  return (
    <button type="button" onClick={onClick} className="flex w-full flex-col gap-0.5 rounded-lg px-3 py-2 text-left hover:bg-surface-muted">
      <span className="flex items-center gap-2 text-sm font-medium">
        <span className="flex-1">{title}</span>
        {score !== undefined && <span className="text-xs text-ink-muted">{formatMatchScore(score)}</span>}
      </span>
      {detail && <span className="text-xs text-ink-muted">{detail}</span>}
    </button>
  );
}

const countBadge = (count: number) => <span className="rounded-full bg-white/70 px-1.5 text-[10px] font-semibold dark:bg-black/30">{count}</span>;

/** The reply suggestions at the foot of the open e-mail. */
export function ActionBar(props: ActionBarProps) {
  const { quickActions = [], matches, loading, showCrm, draft, texts } = props;
  const barRef = useRef<HTMLDivElement>(null);
  const [level, setLevel] = useState(0);
  // The chips' widths with their labels, measured whenever they show them (up to level 1).
  const labelledWidths = useRef<number[]>([]);

  useWidth(
    barRef,
    (width) => {
      // A bar not laid out (hidden, test document) keeps everything.
      if (width === 0) return;
      setLevel((current) => {
        if (current <= 1) {
          labelledWidths.current = Array.from(barRef.current?.querySelectorAll<HTMLElement>("[data-chip]") ?? []).map((chip) => chip.offsetWidth);
        }
        return collapseLevel(width, labelledWidths.current);
      });
    },
    [quickActions, matches, loading],
  );

  const faqs = matches?.faqs ?? [];
  const knowledge = matches?.knowledge ?? [];
  const website = matches?.website ?? [];
  const plain = plainQuickActions(quickActions, showCrm);
  const calendar = offersCalendar(quickActions);
  const nothing = quickActions.length === 0 && faqs.length + knowledge.length + website.length === 0;
  const choose = (choice: ActionChoice) => {
    props.onOpenDropdown(null);
    props.onChoose(choice);
  };
  const flags = draft
    ? ([
        [draft.metadata.faq_tool_used, HelpCircle, texts.faq],
        [draft.metadata.calendar_tool_used, Calendar, texts.calendar],
        [draft.metadata.knowledge_tool_used, BookOpen, texts.knowledgeBase],
        [draft.metadata.website_tool_used, Globe, texts.website],
      ] as const).filter(([set]) => set)
    : [];

  return (
    <section aria-label={texts.replySuggestions} className="border-t border-line bg-surface px-6 py-3">
      <div className="mb-2 flex items-center gap-2">
        <h3 className="text-xs font-semibold text-ink">{texts.replySuggestions}</h3>
        <span className="text-xs text-ink-muted">{texts.replyWith}</span>
        {flags.map(([, Icon, label]) => (
          <span key={label} title={label} className="rounded-full bg-accent-50 p-1 text-accent-600 dark:bg-accent-500/15 dark:text-accent-300">
            <Icon size={12} aria-label={label} />
          </span>
        ))}
      </div>
      <div ref={barRef} className="flex items-center gap-2">
        <div className="flex min-w-0 flex-1 items-center gap-1.5 overflow-hidden">
          {loading ? (
            [0, 1, 2].map((index) => <span key={index} aria-hidden className="h-8 w-24 shrink-0 animate-pulse rounded-full bg-surface-muted dark:bg-white/10" />)
          ) : (
            <>
              <Chip data-chip icon={Wand2} label={texts.aiAuto} iconOnly={level >= ICON_ONLY_FROM.auto} tone="border-accent-300 bg-accent-600 text-white dark:border-accent-500" onClick={() => choose({ kind: "auto" })} />
              {faqs.length > 0 && (
                <ListPopover name="faq" openDropdown={props.openDropdown} onOpenDropdown={props.onOpenDropdown}
                  trigger={<Chip data-chip icon={HelpCircle} label={texts.faq} iconOnly={level >= ICON_ONLY_FROM.faq} tone={chipToneClasses.faq} badge={countBadge(faqs.length)} />}>
                  {faqs.map((match) => (
                    <ListEntry key={match.id} title={match.question} detail={clipped(match.answer_template, 80)} score={match.match_score} onClick={() => choose({ kind: "faq", match })} />
                  ))}
                </ListPopover>
              )}
              {calendar && (
                <ListPopover name="calendar" openDropdown={props.openDropdown} onOpenDropdown={props.onOpenDropdown}
                  trigger={<Chip data-chip icon={Calendar} label={texts.calendar} iconOnly={level >= ICON_ONLY_FROM.calendar} tone={chipToneClasses.calendar} />}>
                  <ListEntry title={texts.scheduleMeeting} detail={texts.scheduleMeetingHint} onClick={() => choose({ kind: "calendar", option: "schedule" })} />
                  <ListEntry title={texts.checkAvailability} detail={texts.checkAvailabilityHint} onClick={() => choose({ kind: "calendar", option: "availability" })} />
                </ListPopover>
              )}
              {knowledge.length > 0 && (
                <ListPopover name="knowledge" openDropdown={props.openDropdown} onOpenDropdown={props.onOpenDropdown}
                  trigger={<Chip data-chip icon={BookOpen} label={texts.knowledgeBase} iconOnly={level >= ICON_ONLY_FROM.knowledge} tone={chipToneClasses.knowledge} badge={countBadge(knowledge.length)} />}>
                  {knowledge.map((match) => (
                    <ListEntry key={match.id} title={match.title} detail={clipped(match.snippet, 100)} score={match.match_score} onClick={() => choose({ kind: "knowledge", match })} />
                  ))}
                </ListPopover>
              )}
              {website.length > 0 && (
                <ListPopover name="website" openDropdown={props.openDropdown} onOpenDropdown={props.onOpenDropdown}
                  trigger={<Chip data-chip icon={Globe} label={texts.website} iconOnly={level >= ICON_ONLY_FROM.website} tone={chipToneClasses.website} badge={countBadge(website.length)} />}>
                  {website.map((match) => (
                    <ListEntry key={match.id} title={match.page_title} detail={clipped(match.chunk_text, 100)} score={match.match_score} onClick={() => choose({ kind: "website", match })} />
                  ))}
                </ListPopover>
              )}
              {plain.map((action) => (
                <Chip
                  data-chip
                  key={action.action}
                  icon={ICONS[action.icon] ?? Sparkles}
                  label={action.label}
                  iconOnly={level >= ICON_ONLY_FROM.quickActions}
                  tone={chipToneClasses[chipTone(action)]}
                  title={action.faq_tool_used ? `${action.label} (${texts.faqToolUsed})` : undefined}
                  badge={action.faq_tool_used ? <span className="text-[10px] font-semibold">FAQ</span> : undefined}
                  onClick={() => choose({ kind: "quick", action })}
                />
              ))}
              {nothing && <span className="text-xs text-ink-muted italic">{texts.noReplySuggestions}</span>}
            </>
          )}
        </div>
        {level < ICON_ONLY_FROM.replyForwardHidden && (
          <div className="flex shrink-0 items-center gap-1">
            <button type="button" title={texts.reply} aria-label={texts.reply} onClick={props.onReply} className="rounded-lg p-2 text-ink-muted hover:bg-surface-muted hover:text-ink">
              <Reply size={16} aria-hidden />
            </button>
            <button type="button" title={texts.forward} aria-label={texts.forward} onClick={props.onForward} className="rounded-lg p-2 text-ink-muted hover:bg-surface-muted hover:text-ink">
              <Forward size={16} aria-hidden />
            </button>
          </div>
        )}
      </div>
    </section>
  );
}
