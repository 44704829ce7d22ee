import type { ContextEmail } from "../api";
import { reviewGenerationRequest, type ReviewRequestInputs } from "./reviewRequest";

const inputs: ReviewRequestInputs = { entryAction: "review", replyLanguage: "da", contextEmails: [], scheduleMeetingLabel: "Planlæg møde" };
const faq = { id: "f1", question: "Åbningstider?", answer_template: "Vi har åbent 8-16.", match_score: 0.9 };
const knowledge = { id: "c1", document_id: "doc1", title: "Prisliste", snippet: "Vinduer koster 2000 kr.", match_score: 0.8 };
const website = { id: "p1", page_url: "https://firma.dk/om", page_title: "Om os", chunk_text: "Vi er et lille firma.", category: "about", match_score: 0.7 };

describe("generation requests of the review", () => {
  it.each([
    ["regenerate asks for the entry's own action", { kind: "auto" } as const, "review", {}],
    ["FAQ answer", { kind: "faq", match: faq } as const, "faq_response", { faq_template_id: "f1", faq_template: "Vi har åbent 8-16.", faq_question: "Åbningstider?" }],
    [
      "knowledge passage",
      { kind: "knowledge", match: knowledge } as const,
      "knowledge_response",
      { knowledge_document_id: "doc1", knowledge_chunk_id: "c1", knowledge_context: "Vinduer koster 2000 kr.", knowledge_title: "Prisliste" },
    ],
    [
      "website page",
      { kind: "website", match: website } as const,
      "website_response",
      { website_page_id: "p1", website_page_url: "https://firma.dk/om", website_page_title: "Om os", website_context: "Vi er et lille firma." },
    ],
    ["meeting reply with the calendar", { kind: "meeting", withCalendar: true } as const, "schedule", { quick_action: "schedule", quick_action_label: "Planlæg møde", include_calendar_context: true }],
    ["quick action", { kind: "quickAction", action: "acknowledge", label: "Bekræft" } as const, "acknowledge", { quick_action: "acknowledge", quick_action_label: "Bekræft" }],
  ])("%s", (_, kind, action, fields) => {
    const request = reviewGenerationRequest(kind, inputs);
    expect(request).toEqual({ action, context: { reply_language: "da", ...fields } });
  });

  it("carries the picked e-mails and never a style, sender or reply-to field", () => {
    const picked: ContextEmail[] = [{ id: "x", subject: "Tidligere tilbud", from_email: "kunde@firma.dk", from_name: "Kunde", received_at: "2026-11-01T10:00:00Z", body_preview: "Prisen var 5000 kr." }];
    const { context } = reviewGenerationRequest({ kind: "auto" }, { ...inputs, contextEmails: picked });
    expect(context.selected_emails_context).toContain("Tidligere tilbud");
    expect(Object.keys(context).sort()).toEqual(["reply_language", "selected_emails_context"]);
  });
});
