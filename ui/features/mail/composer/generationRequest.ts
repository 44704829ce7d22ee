import type { ContextEmail, FaqMatch, KnowledgeMatch, ReplyLanguage, WebsiteMatch } from "../api";
import { contextEmailsAsText } from "../mailText";
import type { ReplyContext } from "../detail/thread/threadModel";

/** What a generation is asked to write; each kind has its own action and context fields. */
export type GenerationKind =
  | { kind: "auto" }
  | { kind: "notes"; notes: string }
  | { kind: "faq"; match: FaqMatch }
  | { kind: "knowledge"; match: KnowledgeMatch }
  | { kind: "website"; match: WebsiteMatch }
  | { kind: "meeting"; withCalendar: boolean }
  | { kind: "quickAction"; action: string; label: string };

/** The composer's side of every request: who writes, in which language, about what. */
export interface GenerationInputs {
  replyLanguage: ReplyLanguage;
  userName?: string;
  userEmail?: string;
  replyContext: ReplyContext | null;
  contextEmails: readonly ContextEmail[];
  /** The quick-action labels in the UI language. */
  labels: { faqResponse: string; useKnowledgeBase: string; website: string; meetingRequest: string };
}

export interface GenerationRequest {
  action: string;
  context: Record<string, unknown>;
}

export function generationRequest(kind: GenerationKind, inputs: GenerationInputs): GenerationRequest {
  const context: Record<string, unknown> = { reply_language: inputs.replyLanguage };
  if (inputs.userName) context.user_name = inputs.userName;
  if (inputs.userEmail) context.user_email = inputs.userEmail;
  const replyTo = inputs.replyContext
    ? { reply_to_sender: inputs.replyContext.from, reply_to_message: inputs.replyContext.content }
    : {};
  const picked = inputs.contextEmails.length > 0 ? { selected_emails_context: contextEmailsAsText(inputs.contextEmails) } : {};

  switch (kind.kind) {
    case "auto":
      return { action: "reply", context: { ...context, ...picked, ...replyTo } };
    case "notes": {
      const notes = kind.notes.trim();
      return { action: "reply_from_notes", context: { ...context, additional_info: notes, notes, ...picked, ...replyTo } };
    }
    case "faq":
      return {
        action: "faq_response",
        context: {
          ...context,
          quick_action: "faq_response",
          quick_action_label: inputs.labels.faqResponse,
          faq_template_id: kind.match.id,
          faq_template: kind.match.answer_template,
          faq_answer_template: kind.match.answer_template,
          faq_question: kind.match.question,
          ...replyTo,
        },
      };
    case "knowledge":
      return {
        action: "knowledge_response",
        context: {
          ...context,
          quick_action: "knowledge_response",
          quick_action_label: inputs.labels.useKnowledgeBase,
          knowledge_document_id: kind.match.document_id,
          knowledge_chunk_id: kind.match.id,
          knowledge_context: kind.match.snippet,
          knowledge_title: kind.match.title,
          ...replyTo,
        },
      };
    case "website":
      return {
        action: "website_response",
        context: {
          ...context,
          quick_action: "website_response",
          quick_action_label: inputs.labels.website,
          website_page_url: kind.match.page_url,
          website_page_title: kind.match.page_title,
          website_context: kind.match.chunk_text,
          website_category: kind.match.category,
          ...replyTo,
        },
      };
    case "meeting":
      return {
        action: "schedule",
        context: {
          ...context,
          quick_action: "schedule",
          quick_action_label: inputs.labels.meetingRequest,
          include_calendar_context: kind.withCalendar,
          ...replyTo,
        },
      };
    case "quickAction":
      return { action: kind.action, context: { ...context, quick_action: kind.action, quick_action_label: kind.label } };
  }
}
