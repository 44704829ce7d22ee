#pragma once

#include <string>
#include <vector>

#include "core/Clock.h"
#include "styles/WritingStyle.h"

// The built-in writer: a reply composed from what the message asks, the facts in it, what the
// composer adds (notes, an FAQ answer, a knowledge or website passage, the calendar, earlier
// mails), the reply language and the user's writing style. Same input, same reply.
namespace norva::drafts {

struct IncomingMail {
  std::string subject;
  std::string fromName;
  std::string fromEmail;
  std::string body;  // plain text
  std::string category;
};

// The context fields the composer sends with a generation.
struct DraftContext {
  std::string replyLanguage = "auto";
  std::string userName;
  std::string userEmail;
  std::string notes;  // "notes", else "additional_info"
  std::string selectedEmailsContext;
  std::string replyToMessage;
  std::string replyToSender;
  std::string quickAction;
  std::string quickActionLabel;
  std::string faqTemplateId;
  std::string faqAnswer;  // "faq_answer_template", else "faq_template"
  std::string faqQuestion;
  std::string knowledgeDocumentId;
  std::string knowledgeChunkId;
  std::string knowledgeContext;
  std::string knowledgeTitle;
  std::string websitePageId;
  std::string websiteContext;
  std::string websitePageUrl;
  std::string websitePageTitle;
  bool includeCalendarContext = false;
};

struct ReplyRequest {
  IncomingMail mail;
  std::string action = "reply";
  DraftContext context;
  styles::WritingStyle style;
  TimePoint now;
};

struct ToolFlags {
  bool faq = false;
  bool calendar = false;
  bool knowledge = false;
  bool website = false;
};

struct ComposedReply {
  std::string text;
  std::string language;
  ToolFlags tools;
};

// "da", "en", "no", "sv" or "de": the asked language, or for "auto" the message's own.
std::string replyLanguageFor(const std::string& asked, const std::string& messageText);

ComposedReply composeReply(const ReplyRequest& request);

// English contractions on or off, as the style wants them ("I will" / "I'll").
std::string applyContractions(std::string text, bool contract);

}  // namespace norva::drafts
