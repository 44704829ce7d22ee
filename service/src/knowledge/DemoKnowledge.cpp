#include "knowledge/DemoKnowledge.h"

#include <algorithm>
#include <vector>

#include "assistant/html_text.h"
#include "assistant/mail_facts.h"
#include "core/ServiceContext.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "drafts/DraftStore.h"
#include "drafts/ReplyWriter.h"
#include "knowledge/Chunking.h"
#include "knowledge/KnowledgeMatch.h"
#include "knowledge/KnowledgeStore.h"
#include "styles/WritingStyle.h"

namespace norva::knowledge {

namespace {

struct DemoFaq {
  const char* question;
  const char* answer;
  const char* category;
  std::vector<std::string> keywords;
};

const std::vector<DemoFaq>& demoFaqs() {
  static const std::vector<DemoFaq> faqs{
      {"Kan I nulstille min adgangskode?",
       "Du kan selv nulstille adgangskoden med \"Glemt adgangskode\" på login-siden; linket gælder i 30 minutter. "
       "Kommer mailen ikke frem, nulstiller vi den for dig inden for en time på hverdage.",
       "Support",
       {"adgangskode", "login", "nulstil"}},
      {"Hvad betaler vi for hosting?",
       "Hosting koster 149 kr. om måneden pr. site ekskl. moms. Prisen dækker SSL-certifikat, daglig backup og "
       "overvågning døgnet rundt, og den faktureres kvartalsvis.",
       "Priser",
       {"hosting", "pris", "abonnement"}},
      {"Hvornår udløber vores domæne?",
       "Domæner registreret gennem os fornyer vi automatisk, før de udløber. Fornyelsen koster 95 kr. om året, og I "
       "får besked 30 dage før.",
       "Domæner",
       {"domæne", "fornyelse", "udløb"}},
      {"Hvor mange besøgende havde vi på sitet sidste måned?",
       "Den månedlige statistikrapport kommer på tredje hverdag i måneden. I kan altid selv se besøgstal, trafikkilder "
       "og de mest læste sider i jeres dashboard under Statistik.",
       "Statistik",
       {"besøgende", "statistik", "trafik"}},
      {"Forbindelsen til sitet er ikke sikker – hvad gør vi?",
       "Beskeden betyder, at SSL-certifikatet ikke blev fornyet i tide. Vi fornyer det med det samme; I skal ikke gøre "
       "noget, og sitet er sikkert igen inden for en time.",
       "Support",
       {"ssl", "certifikat", "sikker"}},
      {"How do I reset my password?",
       "Use \"Forgot password\" on your site's login page; the link is valid for 30 minutes. If the mail does not "
       "arrive, we reset the password for you within an hour on weekdays.",
       "Support",
       {"password", "login", "reset"}},
      {"What does hosting cost?",
       "Hosting is DKK 149 per site per month excl. VAT, including the SSL certificate, daily backups and round-the-"
       "clock monitoring, invoiced quarterly.",
       "Pricing",
       {"hosting", "price"}},
  };
  return faqs;
}

constexpr const char* serviceTerms = R"(# Serviceaftale og priser 2026

Aftalen gælder for alle kunder med hosting og vedligehold hos os.

## Hosting

Hosting koster 149 kr. om måneden pr. site ekskl. moms. Prisen dækker SSL-certifikat, daglig backup kl. 02.00 og overvågning døgnet rundt. Backups gemmes i 30 dage.

## Domæner

Domæner registreret gennem os fornyes automatisk. Fornyelsen koster 95 kr. om året, og kunden får besked 30 dage før udløb. Flytning af et domæne til en anden udbyder er gratis.

## Support og svartider

Supporten har åbent hverdage 8–16. Nedbrud besvares inden for en time, andre henvendelser inden for én hverdag. Nulstilling af adgangskoder og oprettelse af brugere er inkluderet.

## Ændringsopgaver

Mindre rettelser af tekst og billeder er inkluderet op til en time om måneden. Større opgaver faktureres med 850 kr. i timen efter aftalt tilbud.

## Fakturering

Hosting og domæner faktureres kvartalsvis forud med 14 dages betaling. Ændringsopgaver faktureres månedligt bagud.
)";

constexpr const char* supportGuide = R"(# Support guide

## Resetting a password

Customers reset their own password with "Forgot password" on the login page. The link is valid for 30 minutes. If it does not arrive, check the spam folder; otherwise we reset the password by hand within an hour on weekdays.

## Certificate warnings

A browser warning that the connection is not secure means the SSL certificate was not renewed. We renew it at once; the customer does nothing and the warning is gone within an hour.

## Statistics

The monthly statistics report goes out on the third working day. Visitors, traffic sources (Google, social media, direct) and the most read pages are also in the customer dashboard under Statistics, including the share of visitors on mobile.

## Adding a user

New editors are added within one working day. We need their name and email address; they receive an invitation to choose a password.
)";

// Demo mails a template answers, each with a reply draft written from it, for the resolved list.
constexpr std::size_t resolvedDrafts = 4;
constexpr double resolvedScore = 0.7;

}  // namespace

void ensureDemoKnowledge(ServiceContext& context, const std::string& tenantId, const std::string& userId) {
  const Identity identity{tenantId, userId, ""};
  const auto now = context.clock();
  context.database.transaction([&](Connection& connection) {
    if (connection.query("SELECT 1 FROM faq_templates WHERE user_id = ? LIMIT 1").bind(userId).step() ||
        connection.query("SELECT 1 FROM knowledge_documents WHERE user_id = ? LIMIT 1").bind(userId).step()) {
      return;
    }
    for (const auto& faq : demoFaqs()) {
      createFaq(connection, identity, {faq.question, faq.answer, faq.category, faq.keywords, true, "demo"}, now);
    }
    for (const auto& [name, text] : {std::pair{"Serviceaftale og priser 2026.md", serviceTerms},
                                     std::pair{"Support guide.md", supportGuide}}) {
      NewDocument document;
      document.filename = name;
      document.fileType = "md";
      document.fileSizeBytes = static_cast<std::int64_t>(std::string_view(text).size());
      document.source = "demo";
      document.chunks = splitIntoChunks(text, name);
      storeDocument(connection, identity, document, now);
    }

    // Customer mail in the inbox that an FAQ answers well gets its reply draft from it.
    auto inbox = connection.query(
        "SELECT id, subject, from_name, from_email, body_text, body_html, category, COALESCE(thread_id, id) FROM emails "
        "WHERE user_id = ? AND tenant_id = ? AND folder = 'inbox' AND direction = 'incoming' AND has_draft = 0 "
        "AND category NOT IN ('spam', 'phishing', 'newsletter', 'marketing', 'notification') "
        "ORDER BY received_at DESC LIMIT 200");
    inbox.bind(userId).bind(tenantId);
    struct Candidate {
      std::string id;
      drafts::IncomingMail mail;
      std::string threadId;
    };
    std::vector<Candidate> candidates;
    while (inbox.step()) {
      candidates.push_back({inbox.text(0),
                            {inbox.text(1), inbox.text(2), inbox.text(3),
                             inbox.text(4).empty() ? assistant::htmlToText(inbox.text(5)) : inbox.text(4),
                             inbox.text(6)},
                            inbox.text(7)});
    }
    std::string ownerName;
    if (auto owner = connection.query("SELECT name FROM users WHERE id = ? AND tenant_id = ?");
        owner.bind(userId).bind(tenantId).step()) {
      ownerName = owner.text(0);
    }
    std::size_t written = 0;
    std::vector<std::string> answeredThreads;
    for (const auto& candidate : candidates) {
      if (written == resolvedDrafts) break;
      // One draft per conversation: its newest message.
      if (std::find(answeredThreads.begin(), answeredThreads.end(), candidate.threadId) != answeredThreads.end()) continue;
      // Only mail that asks something; an invoice about hosting asks nothing.
      if (candidate.mail.category == "invoice" || assistant::firstQuestion(candidate.mail.body).empty()) continue;
      const auto matches = matchFaqs(connection, identity, {candidate.mail.subject, candidate.mail.body, 1});
      if (matches.empty() || matches[0]["match_score"].get<double>() < resolvedScore) continue;
      const auto& faq = matches[0];
      drafts::ReplyRequest request;
      request.mail = candidate.mail;
      request.action = "faq_response";
      request.context.faqTemplateId = faq["id"];
      request.context.faqAnswer = faq["answer_template"];
      request.context.faqQuestion = faq["question"];
      request.now = now;
      request.context.userName = ownerName;
      const auto language = drafts::replyLanguageFor("auto", candidate.mail.body);
      request.style = styles::styleFromProfile(styles::standardProfile(language));
      const auto reply = drafts::composeReply(request);
      const nlohmann::json flags{{"faq_tool_used", true}, {"faq_template_id", faq["id"]}};
      drafts::DraftStore::create(connection, identity, candidate.id, reply.text, faq["match_score"].get<double>(),
                                 flags, now);
      recordUse(connection, identity, faq["id"], "", now);
      answeredThreads.push_back(candidate.threadId);
      ++written;
    }
  });
}

}  // namespace norva::knowledge
