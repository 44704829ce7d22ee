import type { ContextEmail, ReplyLanguage } from "../api";
import type { GenerationKind } from "../composer/generationRequest";
import { contextEmailsAsText } from "../mailText";

export interface ReviewRequestInputs {
  /** The action the entry's draft was made with; a plain regeneration asks for it again. */
  entryAction: string;
  replyLanguage: ReplyLanguage;
  contextEmails: readonly ContextEmail[];
  /** "Schedule meeting" in the UI language. */
  scheduleMeetingLabel: string;
}

/**
 * A generation of the review dialog: no writing style, no sender or reply-to fields; the
 * reply language always, the picked context e-mails when there are any.
 */
export function reviewGenerationRequest(kind: GenerationKind, inputs: ReviewRequestInputs): { action: string; context: Record<string, unknown> } {
  const context: Record<string, unknown> = { reply_language: inputs.replyLanguage };
  if (inputs.contextEmails.length > 0) context.selected_emails_context = contextEmailsAsText(inputs.contextEmails);
  switch (kind.kind) {
    case "auto":
    case "notes":
      return { action: inputs.entryAction, context };
    case "faq":
      return {
        action: "faq_response",
        context: { ...context, faq_template_id: kind.match.id, faq_template: kind.match.answer_template, faq_question: kind.match.question },
      };
    case "knowledge":
      return {
        action: "knowledge_response",
        context: {
          ...context,
          knowledge_document_id: kind.match.document_id,
          knowledge_chunk_id: kind.match.id,
          knowledge_context: kind.match.snippet,
          knowledge_title: kind.match.title,
        },
      };
    case "website":
      return {
        action: "website_response",
        context: {
          ...context,
          website_page_id: kind.match.id,
          website_page_url: kind.match.page_url,
          website_page_title: kind.match.page_title,
          website_context: kind.match.chunk_text,
        },
      };
    case "meeting":
      return {
        action: "schedule",
        context: { ...context, quick_action: "schedule", quick_action_label: inputs.scheduleMeetingLabel, include_calendar_context: kind.withCalendar },
      };
    case "quickAction":
      return { action: kind.action, context: { ...context, quick_action: kind.action, quick_action_label: kind.label } };
  }
}
