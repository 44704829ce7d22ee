/*
 * Fills in the source text of a reply that is to answer from the FAQ, a document or the website.
 * Each of the three blocks runs only when the action names its kind and the text is still empty,
 * so text the caller supplied is kept. When nothing is found the context stays as it was, and
 * intentOf in the reply writer then judges the mail by its later rules.
 */
#include "drafts/KnowledgeSources.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "knowledge/KnowledgeMatch.h"
#include "knowledge/KnowledgeStore.h"

namespace norva::drafts {

namespace {

// The composer offers no match below this score; a reply is not written from one either.
constexpr double lowestUsableScore = 0.3;

// The action names passed in are the same ones intentOf tests; a name added in one place is needed
// in the other.
bool isOneOf(const std::string& action, std::initializer_list<std::string_view> actions) {
  return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// The best match when it is good enough; null otherwise.
nlohmann::json bestMatch(const nlohmann::json& matches) {
  // Looks at the first match only, so the list has to come best first. A score of exactly 0.3
  // still counts, 0.29 does not.
  if (matches.empty() || matches[0]["match_score"].get<double>() < lowestUsableScore) return nullptr;
  return matches[0];
}

}  // namespace

void addKnowledgeSources(Connection& connection, const Identity& identity, ReplyRequest& reply) {
  auto& context = reply.context;
  const knowledge::MatchText mail{reply.mail.subject, reply.mail.body, 1};
  if (isOneOf(reply.action, {"faq_response", "faq"}) && context.faqAnswer.empty()) {
    nlohmann::json faq = nullptr;
    if (!context.faqTemplateId.empty()) {
      // An id that finds nothing leaves faq null; there is no second try by matching.
      if (auto found = knowledge::findFaq(connection, identity, context.faqTemplateId)) faq = std::move(*found);
    } else {
      faq = bestMatch(knowledge::matchFaqs(connection, identity, mail));
    }
    if (!faq.is_null()) {
      // The id is written back, so the request names the source that was used even when it was
      // found by matching.
      context.faqTemplateId = faq["id"];
      context.faqAnswer = faq["answer_template"];
      if (context.faqQuestion.empty()) context.faqQuestion = faq["question"];
    }
  }
  if (isOneOf(reply.action, {"knowledge_response", "knowledge", "document_search"}) && context.knowledgeContext.empty()) {
    std::optional<knowledge::Passage> passage;
    if (!context.knowledgeChunkId.empty()) {
      passage = knowledge::knowledgePassage(connection, identity, context.knowledgeChunkId);
    } else if (const auto match = bestMatch(knowledge::matchKnowledge(connection, identity, mail)); !match.is_null()) {
      // The match only supplies the id; the passage text is loaded by the same call as for a given
      // id.
      passage = knowledge::knowledgePassage(connection, identity, match["id"]);
    }
    if (passage) {
      context.knowledgeChunkId = passage->id;
      context.knowledgeDocumentId = passage->sourceId;
      context.knowledgeContext = passage->text;
      if (context.knowledgeTitle.empty()) context.knowledgeTitle = passage->title;
    }
  }
  if (isOneOf(reply.action, {"website_response", "website", "website_info"}) && context.websiteContext.empty()) {
    std::optional<knowledge::Passage> page;
    if (!context.websitePageId.empty()) {
      page = knowledge::websitePassage(connection, identity, context.websitePageId);
    } else if (const auto match = bestMatch(knowledge::matchWebsite(connection, identity, mail)); !match.is_null()) {
      page = knowledge::websitePassage(connection, identity, match["id"]);
    }
    if (page) {
      context.websitePageId = page->id;
      context.websiteContext = page->text;
      // For a website page sourceId is used as the address. An address or title already given is
      // kept.
      if (context.websitePageUrl.empty()) context.websitePageUrl = page->sourceId;
      if (context.websitePageTitle.empty()) context.websitePageTitle = page->title;
    }
  }
}

}  // namespace norva::drafts
