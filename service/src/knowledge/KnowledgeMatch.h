#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Ranks the user's FAQ answers, document passages and website passages against a mail. Only the
// caller's own rows take part; an empty store gives an empty list. Scores run from 0 to 1, best
// first.
namespace norva::knowledge {

struct MatchText {
  std::string subject;
  std::string body;  // plain text
  std::int64_t limit = 5;
};

// The words of subject and body that can carry meaning, as one full-text expression in which any
// word may match; empty when the mail has none.
std::string matchExpression(const MatchText& text);

// bm25 gives 0 for no evidence and grows more negative with better evidence; this maps it onto
// 0..1 without changing the order.
double matchScore(double bm25);

nlohmann::json matchFaqs(Connection& connection, const Identity& identity, const MatchText& text);
nlohmann::json matchKnowledge(Connection& connection, const Identity& identity, const MatchText& text);
nlohmann::json matchWebsite(Connection& connection, const Identity& identity, const MatchText& text);

// Writers for the stores (their screens fill them; tests and the demo use these directly).
std::string addFaqTemplate(Connection& connection, const Identity& identity, const std::string& question,
                           const std::string& answerTemplate, TimePoint now);
std::string addKnowledgeChunk(Connection& connection, const Identity& identity, const std::string& documentId,
                              const std::string& title, const std::string& content, TimePoint now);
std::string addWebsitePassage(Connection& connection, const Identity& identity, const std::string& pageUrl,
                              const std::string& pageTitle, const std::string& chunkText,
                              const std::string& category, TimePoint now);

}  // namespace norva::knowledge
