import { matchFAQs, matchKnowledgeDocuments, matchWebsitePages, type Email, type FaqMatch, type KnowledgeMatch, type WebsiteMatch } from "../api";
import { plainTextForMatching } from "../mailText";

export interface EmailMatches {
  /** The e-mail the matches were asked for. */
  emailId: string;
  faqs: FaqMatch[];
  knowledge: KnowledgeMatch[];
  website: WebsiteMatch[];
}

const MATCH_LIMIT = 5;

/** The three match calls at once; each failure is an empty list of its own. */
export async function loadMatches(email: Pick<Email, "id" | "subject" | "body">, signal?: AbortSignal): Promise<EmailMatches> {
  const request = { subject: email.subject ?? "", body: plainTextForMatching(email.body ?? ""), email_id: email.id, limit: MATCH_LIMIT };
  const emptyOnFailure = <T,>(load: Promise<T[]>) =>
    load.catch((error: unknown) => {
      console.warn("[EmailDetail] match failed:", error);
      return [] as T[];
    });
  const [faqs, knowledge, website] = await Promise.all([
    emptyOnFailure(matchFAQs(request, signal)),
    emptyOnFailure(matchKnowledgeDocuments(request, signal)),
    emptyOnFailure(matchWebsitePages(request, signal)),
  ]);
  return { emailId: email.id, faqs, knowledge, website };
}

/** An answer counts only for the e-mail still selected; a late one for another e-mail is dropped. */
export function answerFor<T extends { emailId: string }>(selectedId: string | undefined, answer: T | undefined): T | undefined {
  return answer && answer.emailId === selectedId ? answer : undefined;
}
