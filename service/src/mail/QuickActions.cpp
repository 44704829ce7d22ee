#include "mail/QuickActions.h"

#include <array>
#include <string_view>
#include <vector>

#include "assistant/html_text.h"
#include "assistant/text_tools.h"
#include "db/Connection.h"

namespace norva::mail {

namespace {

struct ActionKind {
  std::string_view action;
  std::string_view icon;
  // da, en, no, sv, de
  std::array<std::string_view, 5> labels;
};

constexpr ActionKind answerFromFaq{
    "faq_response", "question",
    {"Svar fra FAQ", "Answer from FAQ", "Svar fra FAQ", "Svara från FAQ", "Antwort aus den FAQ"}};
constexpr ActionKind answerFromKnowledge{"knowledge_response",
                                         "book-open",
                                         {"Svar fra vidensbasen", "Answer from knowledge base",
                                          "Svar fra kunnskapsbasen", "Svara från kunskapsbasen",
                                          "Antwort aus der Wissensdatenbank"}};
constexpr ActionKind scheduleMeeting{
    "schedule", "calendar",
    {"Planlæg møde", "Schedule meeting", "Planlegg møte", "Planera möte", "Termin planen"}};
constexpr ActionKind checkAvailability{"check_availability",
                                       "calendar",
                                       {"Tjek ledige tider", "Check availability", "Sjekk ledige tider",
                                        "Kontrollera lediga tider", "Verfügbarkeit prüfen"}};
constexpr ActionKind sendQuote{
    "quote_response", "send",
    {"Send tilbud", "Send a quote", "Send tilbud", "Skicka offert", "Angebot senden"}};
constexpr ActionKind handleComplaint{"complaint_response",
                                     "email",
                                     {"Beklag og tilbyd en løsning", "Apologise and offer a solution",
                                      "Beklag og tilby en løsning", "Be om ursäkt och erbjud en lösning",
                                      "Entschuldigen und Lösung anbieten"}};
constexpr ActionKind confirmInvoice{"invoice_response",
                                    "check-circle",
                                    {"Bekræft fakturaen", "Confirm the invoice", "Bekreft fakturaen",
                                     "Bekräfta fakturan", "Rechnung bestätigen"}};
constexpr ActionKind customerInfo{"customer_info",
                                  "sparkles",
                                  {"Svar med kundeoplysninger", "Reply with customer details",
                                   "Svar med kundeopplysninger", "Svara med kunduppgifter",
                                   "Mit Kundendaten antworten"}};
constexpr ActionKind dealInfo{"deal_info",
                              "sparkles",
                              {"Svar om aftalen", "Reply about the deal", "Svar om avtalen", "Svara om affären",
                               "Zum Geschäft antworten"}};
constexpr ActionKind createTask{
    "create_task", "check-circle",
    {"Opret opgave", "Create task", "Opprett oppgave", "Skapa uppgift", "Aufgabe erstellen"}};
constexpr ActionKind followUp{
    "follow_up", "send",
    {"Send en opfølgning", "Send a follow-up", "Send en oppfølging", "Skicka en påminnelse", "Nachfassen"}};
constexpr ActionKind acknowledge{"acknowledge",
                                 "thumbs-up",
                                 {"Bekræft modtagelse", "Acknowledge receipt", "Bekreft mottak",
                                  "Bekräfta mottagandet", "Empfang bestätigen"}};
constexpr ActionKind notesReply{
    "notes_reply", "sticky-note",
    {"Skriv ud fra noter", "Write from notes", "Skriv ut fra notater", "Skriv utifrån anteckningar",
     "Aus Notizen schreiben"}};

std::size_t languageIndex(const std::string& language) {
  constexpr std::array<std::string_view, 5> languages{"da", "en", "no", "sv", "de"};
  for (std::size_t index = 0; index < languages.size(); ++index) {
    if (languages[index] == language) return index;
  }
  return 0;
}

bool mentions(std::string_view lowerText, std::initializer_list<std::string_view> terms) {
  for (auto term : terms) {
    if (assistant::containsTerm(lowerText, term)) return true;
  }
  return false;
}

}  // namespace

nlohmann::json proposeQuickActions(const QuickActionInput& input, const std::string& language) {
  std::vector<const ActionKind*> kinds;
  const auto& category = input.category;
  // Nobody answers a scam or a campaign; a notification or a newsletter at most gets a note.
  if (category == "phishing" || category == "spam") return nlohmann::json::array();
  if (category == "newsletter" || category == "marketing" || category == "notification") {
    kinds = {&notesReply};
  } else if (input.direction == "outgoing" || category == "sent") {
    kinds = {&followUp, &notesReply};
  } else {
    const auto lower = assistant::toLower(input.subject + "\n" + input.text);
    const bool question = lower.find('?') != std::string::npos;
    const bool meeting = category == "meeting" ||
                         mentions(lower, {"møde", "mødes", "meeting", "meet", "call", "opkald", "kalender",
                                          "calendar", "book", "termin", "treffen"});
    const bool quote = mentions(lower, {"tilbud på", "pristilbud", "prisoverslag", "hvad koster", "pris på",
                                        "quote", "quotation", "price", "pricing", "estimate", "offert",
                                        "angebot", "kostenvoranschlag"});
    const bool complaint = mentions(lower, {"klage", "utilfreds", "skuffet", "beklager at", "virker ikke",
                                            "fungerer ikke", "complaint", "disappointed", "unacceptable",
                                            "not working", "broken", "refund", "reklamation", "beschwerde"});
    const bool invoice = category == "invoice";
    const bool deal = mentions(lower, {"kontrakt", "ordre", "bestilling", "aftalen", "contract", "order",
                                       "deal", "proposal", "agreement", "vertrag", "auftrag"});
    const bool task = mentions(lower, {"deadline", "frist", "senest", "by friday", "inden", "please send",
                                       "kan du sende", "vil du sende", "husk", "remember to"});

    if (question) kinds.insert(kinds.end(), {&answerFromFaq, &answerFromKnowledge});
    if (meeting) kinds.insert(kinds.end(), {&scheduleMeeting, &checkAvailability});
    if (quote) kinds.push_back(&sendQuote);
    if (complaint) kinds.push_back(&handleComplaint);
    if (invoice) kinds.push_back(&confirmInvoice);
    if (category == "customer") kinds.push_back(&customerInfo);
    if (deal || quote) kinds.push_back(&dealInfo);
    if (task) kinds.push_back(&createTask);
    kinds.insert(kinds.end(), {&acknowledge, &notesReply});
  }
  const auto index = languageIndex(language);
  nlohmann::json actions = nlohmann::json::array();
  for (const auto* kind : kinds) {
    nlohmann::json action{{"action", kind->action}, {"label", kind->labels[index]}, {"icon", kind->icon}};
    if (kind == &answerFromFaq) action["faq_tool_used"] = true;
    actions.push_back(std::move(action));
  }
  return actions;
}

std::optional<nlohmann::json> quickActionsFor(Connection& connection, const Identity& identity,
                                              const std::string& emailId, const std::string& language) {
  auto row = connection.query(
      "SELECT subject, body_text, body_html, category, direction FROM emails "
      "WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(emailId).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  QuickActionInput input;
  input.subject = row.text(0);
  input.text = row.text(1).empty() ? assistant::htmlToText(row.text(2)) : row.text(1);
  input.category = row.text(3);
  input.direction = row.text(4);
  return proposeQuickActions(input, language);
}

}  // namespace norva::mail
