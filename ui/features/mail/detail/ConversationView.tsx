import { forwardRef } from "react";
import { Sparkles } from "lucide-react";
import { localeForLanguage } from "@/core/i18n";
import type { Email } from "../api";
import type { DetailTextSet } from "../texts";
import { Avatar } from "./EmailHeader";
import { EmailHtmlView } from "./html/EmailHtmlView";
import type { QuotedPart } from "./thread/quotedReplies";
import { threadSender, type Conversation } from "./thread/threadModel";

function Badge({ children, tone }: { children: string; tone: "accent" | "success" }) {
  const style = tone === "accent" ? "bg-accent-50 text-accent-700 dark:bg-accent-500/20 dark:text-accent-200" : "bg-emerald-50 text-emerald-700 dark:bg-emerald-500/15 dark:text-emerald-300";
  return <span className={`rounded-full px-2 py-0.5 text-[11px] font-medium ${style}`}>{children}</span>;
}

function GenerateReplyButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={(event) => {
        event.stopPropagation();
        onClick();
      }}
      className="mt-3 flex items-center gap-1.5 rounded-lg bg-accent-600 px-3 py-1.5 text-xs font-semibold text-white hover:bg-accent-700"
    >
      <Sparkles size={13} aria-hidden />
      {label}
    </button>
  );
}

const cardStyle = (chosen: boolean, current: boolean) =>
  `relative w-full cursor-pointer rounded-xl border p-4 text-left transition-colors duration-150 ${
    chosen ? "border-accent-400 bg-accent-50/50 dark:bg-accent-500/10" : current ? "border-accent-200 dark:border-accent-500/40" : "border-line hover:border-accent-200"
  }`;

interface ThreadCardsProps {
  conversation: Conversation;
  chosenIndex: number | null;
  onChoose: (index: number) => void;
  onGenerate: () => void;
  language: string;
  texts: DetailTextSet;
}

/** The server's conversation, newest first, one card per message joined by a line. */
export const ThreadCards = forwardRef<HTMLOListElement, ThreadCardsProps>(function ThreadCards(
  { conversation, chosenIndex, onChoose, onGenerate, language, texts },
  ref,
) {
  const format = new Intl.DateTimeFormat(localeForLanguage(language), { day: "numeric", month: "short", year: "numeric", hour: "2-digit", minute: "2-digit" });
  return (
    <ol ref={ref} className="flex flex-col gap-0">
      {conversation.messages.map((message, index) => {
        const sender = threadSender(message, texts);
        const time = Date.parse(message.received_at);
        const chosen = chosenIndex === index;
        return (
          <li key={message.id} data-thread-index={index} className="flex flex-col">
            {index > 0 && <span aria-hidden className="ml-8 h-4 w-px bg-line" />}
            <div
              role="button"
              tabIndex={0}
              aria-pressed={chosen}
              className={cardStyle(chosen, index === conversation.currentIndex)}
              onClick={() => onChoose(index)}
              onKeyDown={(event) => {
                if (event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
                  event.preventDefault();
                  onChoose(index);
                }
              }}
            >
              <div className="mb-3 flex flex-wrap items-center gap-2">
                <Avatar name={sender} size="sm" />
                <span className="text-sm font-semibold text-ink">{sender}</span>
                {message.direction !== "outgoing" && message.from_email && <span className="text-xs text-ink-muted">&lt;{message.from_email}&gt;</span>}
                {index === 0 && <Badge tone="accent">{texts.newest}</Badge>}
                {chosen && <Badge tone="success">{texts.chosenForReply}</Badge>}
                {!Number.isNaN(time) && <time className="ml-auto text-xs text-ink-muted">{format.format(time)}</time>}
              </div>
              {message.body ? <EmailHtmlView body={message.body} /> : <p className="text-sm text-ink-muted italic">{texts.noContent}</p>}
              {chosen && <GenerateReplyButton label={texts.generateReplyToThis} onClick={onGenerate} />}
            </div>
          </li>
        );
      })}
    </ol>
  );
});

interface QuotedPartsProps {
  parts: readonly QuotedPart[];
  email: Email;
  chosenIndex: number | null;
  onChoose: (index: number) => void;
  onGenerate: () => void;
  texts: DetailTextSet;
}

/** A body that quotes its conversation, shown as its messages. */
export function QuotedParts({ parts, email, chosenIndex, onChoose, onGenerate, texts }: QuotedPartsProps) {
  return (
    <div className="flex flex-col gap-3">
      <p className="text-xs font-medium text-ink-muted">
        {parts.length}
        {texts.messagesInThread}
      </p>
      {parts.map((part, index) => {
        const sender = part.sender || email.from_name || email.from_email || texts.unknown;
        const chosen = chosenIndex === index;
        return (
          <div
            key={index}
            role="button"
            tabIndex={0}
            aria-pressed={chosen}
            className={cardStyle(chosen, false)}
            onClick={() => onChoose(index)}
            onKeyDown={(event) => {
              if (event.target === event.currentTarget && (event.key === "Enter" || event.key === " ")) {
                event.preventDefault();
                onChoose(index);
              }
            }}
          >
            <div className="mb-2 flex flex-wrap items-center gap-2">
              <Avatar name={part.sender || email.from_name || "U"} size="sm" />
              <span className="text-sm font-semibold text-ink">{sender}</span>
              {index === 0 && <Badge tone="accent">{texts.newest}</Badge>}
              {chosen && <Badge tone="success">{texts.chosenForReply}</Badge>}
              {part.date && <span className="ml-auto text-xs text-ink-muted">{part.date}</span>}
            </div>
            <p className="text-sm leading-relaxed whitespace-pre-wrap text-ink">{part.content}</p>
            {chosen && <GenerateReplyButton label={texts.generateReplyToThis} onClick={onGenerate} />}
          </div>
        );
      })}
    </div>
  );
}
