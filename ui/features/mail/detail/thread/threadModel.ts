import type { Email, EmailThread } from "../../api";
import { detailBody } from "../../mailRecords";

export interface Conversation {
  /** Newest first. */
  messages: Email[];
  currentIndex: number;
  summary?: string;
}

function time(email: Email): number {
  const parsed = Date.parse(email.received_at);
  return Number.isNaN(parsed) ? 0 : parsed;
}

/**
 * The server's thread as the pane shows it, or none when it holds a single message. The opened
 * e-mail is current; when the thread does not list it, the oldest message is.
 */
export function conversationOf(thread: EmailThread | undefined, openedId: string): Conversation | null {
  if (!thread || thread.messages.length <= 1) return null;
  const messages = thread.messages
    .map((message) => ({ ...message, body: detailBody(message) }))
    .sort((first, second) => time(second) - time(first));
  const opened = messages.findIndex((message) => message.id === openedId);
  return { messages, currentIndex: opened === -1 ? messages.length - 1 : opened, summary: thread.thread_summary };
}

/** The texts say "Du", "Ich" or "You" for the user's own messages, else the sender's name or address. */
export function threadSender(message: Email, texts: { you: string; unknown: string }): string {
  if (message.direction === "outgoing") return texts.you;
  return message.from_name || message.from_email || texts.unknown;
}

/** The message a reply is written to, as the composer receives it. */
export interface ReplyContext {
  from: string;
  content: string;
  emailId: string;
}
