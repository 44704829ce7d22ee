#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Ranks the user's FAQ answers, document passages and website passages against a mail. The
// caller's own rows take part, and FAQ answers and documents a colleague shares; disabled ones
// never. An empty store gives an empty list. Scores run from 0 to 1, best first.
namespace norva::knowledge {

struct MatchText {
  std::string subject;
  std::string body;  // plain text
  std::int64_t limit = 5;
};

// The words of subject and body that can carry meaning, as one full-text expression in which any
// word may match; empty when the mail has none.
std::string matchExpression(const MatchText& text);

// The meaningful words of a text by their first five bytes, as the ranking compares them.
std::vector<std::string> contentStems(std::string_view text);

// bm25 gives 0 for no evidence and grows more negative with better evidence; this maps it onto
// 0..1 without changing the order.
double matchScore(double bm25);

// The score every match call answers: the share of the question's (or heading's, or page
// title's) words the mail uses, blended with the text's bm25 evidence. The same number means the
// same fit in all three stores; below 0.3 the composer leaves a match out.
double blendedScore(double bm25, double headlineCoverage);

nlohmann::json matchFaqs(Connection& connection, const Identity& identity, const MatchText& text);
nlohmann::json matchKnowledge(Connection& connection, const Identity& identity, const MatchText& text);
nlohmann::json matchWebsite(Connection& connection, const Identity& identity, const MatchText& text);

// One stored passage by its id, when the caller may use it (a document passage only while its
// document is enabled).
struct Passage {
  std::string id;
  std::string sourceId;  // the document's id, or the page's address
  std::string title;
  std::string text;
};
std::optional<Passage> knowledgePassage(Connection& connection, const Identity& identity, const std::string& id);
std::optional<Passage> websitePassage(Connection& connection, const Identity& identity, const std::string& id);

// Writers for the stores (their screens fill them; tests and the demo use these directly).
std::string addFaqTemplate(Connection& connection, const Identity& identity, const std::string& question,
                           const std::string& answerTemplate, TimePoint now);
std::string addKnowledgeChunk(Connection& connection, const Identity& identity, const std::string& documentId,
                              const std::string& title, const std::string& content, TimePoint now,
                              std::int64_t chunkIndex = 0);
std::string addWebsitePassage(Connection& connection, const Identity& identity, const std::string& pageUrl,
                              const std::string& pageTitle, const std::string& chunkText,
                              const std::string& category, TimePoint now);

}  // namespace norva::knowledge
