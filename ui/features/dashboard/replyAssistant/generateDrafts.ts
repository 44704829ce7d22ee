import type { DraftGeneration, DraftToolFlags } from "@/features/mail";
import type { ReviewEntry } from "../review/reviewEntries";
import type { WaitingEmail } from "./waitingModel";

export interface DraftBatchSources {
  generateEmailDraft: (id: string, action: string, tone: undefined, context: object) => Promise<DraftGeneration>;
  createDraft: (id: string, text: string, confidence: number, flags: DraftToolFlags) => Promise<string>;
}

export interface BatchProgress {
  done: number;
  total: number;
  sender: string;
}

export interface GenerationContext {
  reply_language: string;
  user_name?: string;
  user_email?: string;
}

function toolFlags(answer: DraftGeneration): DraftToolFlags {
  return {
    faq_tool_used: answer.faq_tool_used,
    calendar_tool_used: answer.calendar_tool_used,
    customer_tool_used: answer.customer_tool_used,
    deal_tool_used: answer.deal_tool_used,
    knowledge_tool_used: answer.knowledge_tool_used,
    website_tool_used: answer.website_tool_used,
  };
}

export function reviewEmailOfWaiting(email: WaitingEmail) {
  return {
    id: email.id,
    from_email: email.from_email,
    from_name: email.from_name,
    subject: email.subject,
    received_at: email.received_at,
    body_text: email.body_text ?? "",
  };
}

/**
 * Writes a draft for every chosen e-mail still listed, one after another in the order chosen.
 * A draft the service did not store is stored here so the review can send it; an e-mail whose
 * generation fails is skipped.
 */
export async function generateChosenDrafts(
  choices: ReadonlyMap<string, string>,
  emails: readonly WaitingEmail[],
  context: GenerationContext,
  sources: DraftBatchSources,
  onProgress: (progress: BatchProgress) => void,
): Promise<ReviewEntry[]> {
  const byId = new Map(emails.map((email) => [email.id, email]));
  const chosen = [...choices].filter(([id]) => byId.has(id));
  const generationContext: Record<string, string> = { reply_language: context.reply_language };
  if (context.user_name) generationContext.user_name = context.user_name;
  if (context.user_email) generationContext.user_email = context.user_email;

  const entries: ReviewEntry[] = [];
  for (const [index, [id, action]] of chosen.entries()) {
    const email = byId.get(id)!;
    onProgress({ done: index, total: chosen.length, sender: email.from_name || email.from_email });
    let answer: DraftGeneration;
    try {
      answer = await sources.generateEmailDraft(id, action, undefined, generationContext);
    } catch (error) {
      console.warn("[ReplyAssistant] draft generation failed for one e-mail:", error);
      continue;
    }
    const draftText = answer.draft_text || answer.variations[1]?.reply_text || "";
    let draftId = answer.draft_id && answer.draft_id !== "temp" ? answer.draft_id : "";
    if (!draftId) {
      try {
        draftId = (await sources.createDraft(id, draftText, 0.85, toolFlags(answer))) || "temp";
      } catch (error) {
        console.warn("[ReplyAssistant] could not store a generated draft:", error);
        draftId = "temp";
      }
    }
    entries.push({ email_id: id, email: reviewEmailOfWaiting(email), draft_id: draftId, draft_text: draftText, action, ...toolFlags(answer) });
  }
  return entries;
}
