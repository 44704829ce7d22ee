/*
 * Serves the HTTP routes for writing replies to a mail and for keeping, sending and rating the
 * drafts. Generation requests pass through readGeneration(), which checks the body and loads mail,
 * sources and styles; composeReply() then writes a built-in text, and a chat backend, when
 * enabled, may supply the text instead. Paragraph edits follow the same pattern in
 * handleSection(), with streamFromBackend() choosing between the two writers. Database work is
 * done before a streamed answer starts, so a missing mail or style can still be answered with an
 * error status. Lookups use the caller's identity.
 */
#include "drafts/routes.h"

#include <memory>

#include "assistant/html_text.h"
#include "core/ServiceContext.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "drafts/ChatBackend.h"
#include "drafts/DraftStore.h"
#include "drafts/KnowledgeSources.h"
#include "drafts/Prompts.h"
#include "drafts/ReplyWriter.h"
#include "drafts/SectionEditor.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "knowledge/KnowledgeStore.h"
#include "styles/StyleStore.h"
#include "styles/WritingStyle.h"

namespace norva {

namespace {

using drafts::DraftStore;

// A mail of another user or tenant gives the same message as one that does not exist, since the
// query finds neither.
const char* const emailNotFound = "Email not found";
const char* const draftNotFound = "Draft not found";

// Longest texts accepted in a generation, in bytes; the whole JSON body is capped at 1 MiB.
constexpr std::size_t maxNotesBytes = 20000;
constexpr std::size_t maxContextFieldBytes = 100000;
constexpr std::size_t maxInstructionBytes = 2000;
constexpr std::size_t maxSectionBytes = 100000;
constexpr std::size_t maxDraftBytes = 200000;
// Counts the versions in other styles; handleGenerate() may add the chosen style's own text to
// them, so an answer can hold seven.
constexpr std::size_t maxVariations = 6;

// Builds the error without throwing it; callers write the throw themselves.
HttpError tooLong(const std::string& field, std::size_t limit) {
  return {413, "Field '" + field + "' is too long (at most " + std::to_string(limit) + " characters)"};
}

// A missing field counts as empty. The size is checked before callers trim the value, so
// surrounding white space counts towards the limit, and a letter such as "å" counts as two bytes.
// A text of exactly the limit is accepted.
std::string boundedString(const nlohmann::json& object, const std::string& field, std::size_t limit) {
  auto value = optionalString(object, field).value_or("");
  if (value.size() > limit) throw tooLong(field, limit);
  return value;
}

drafts::DraftContext contextOf(const nlohmann::json& body) {
  drafts::DraftContext context;
  // A missing or null context is allowed and leaves the defaults of DraftContext; any other value
  // that is not an object is refused.
  if (!hasField(body, "context") || body["context"].is_null()) return context;
  const auto& given = body["context"];
  if (!given.is_object()) throw invalidField("Field 'context' must be an object");
  const auto text = [&](const char* field, std::size_t limit = maxContextFieldBytes) {
    return trimmed(boundedString(given, field, limit));
  };
  context.replyLanguage = text("reply_language", 16);
  // A blank language means the same as "auto", so later code need not handle an empty one.
  if (context.replyLanguage.empty()) context.replyLanguage = "auto";
  context.userName = text("user_name", 200);
  context.userEmail = text("user_email", 320);
  context.notes = text("notes", maxNotesBytes);
  // The second field name is read only when the first is missing or blank; the FAQ answer below
  // has the same kind of fallback.
  if (context.notes.empty()) context.notes = text("additional_info", maxNotesBytes);
  context.selectedEmailsContext = text("selected_emails_context");
  context.replyToMessage = text("reply_to_message");
  context.replyToSender = text("reply_to_sender", 400);
  context.quickAction = text("quick_action", 100);
  context.quickActionLabel = text("quick_action_label", 200);
  context.faqTemplateId = text("faq_template_id", 200);
  context.faqAnswer = text("faq_answer_template");
  if (context.faqAnswer.empty()) context.faqAnswer = text("faq_template");
  context.faqQuestion = text("faq_question", 2000);
  context.knowledgeDocumentId = text("knowledge_document_id", 200);
  context.knowledgeChunkId = text("knowledge_chunk_id", 200);
  context.websitePageId = text("website_page_id", 200);
  context.knowledgeContext = text("knowledge_context");
  context.knowledgeTitle = text("knowledge_title", 500);
  context.websiteContext = text("website_context");
  context.websitePageUrl = text("website_page_url", 2000);
  context.websitePageTitle = text("website_page_title", 500);
  context.includeCalendarContext = optionalBool(given, "include_calendar_context").value_or(false);
  return context;
}

// Gives nothing when the mail does not exist or is not the caller's. handleSection() uses it
// purely as that check.
std::optional<drafts::IncomingMail> incomingMail(Connection& connection, const Identity& identity,
                                                 const std::string& id) {
  auto row = connection.query(
      "SELECT subject, from_name, from_email, body_text, body_html, category FROM emails "
      "WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  // The order of the columns in the query is the order of these fields, except that body_text and
  // body_html become one body: the HTML is converted only when there is no plain text.
  return drafts::IncomingMail{row.text(0), row.text(1), row.text(2),
                              row.text(3).empty() ? assistant::htmlToText(row.text(4)) : row.text(3), row.text(5)};
}

// An unknown user gives an empty name, not an error.
std::string userName(Connection& connection, const Identity& identity) {
  auto row = connection.query("SELECT name FROM users WHERE id = ? AND tenant_id = ?");
  return row.bind(identity.userId).bind(identity.tenantId).step() ? row.text(0) : "";
}

// The customer and deal flags are constants; the other four report what the built-in writer used.
nlohmann::json flagsJson(const drafts::ToolFlags& tools) {
  return {{"faq_tool_used", tools.faq},         {"calendar_tool_used", tools.calendar},
          {"customer_tool_used", false},        {"deal_tool_used", false},
          {"knowledge_tool_used", tools.knowledge}, {"website_tool_used", tools.website}};
}

struct Writers {
  drafts::ChatBackend backend;
};

// A generation request read and checked, with the style it is written in and the user's others.
struct Generation {
  drafts::ReplyRequest reply;
  // Stays null until readGeneration() has found the requested style or fallen back to the standard
  // one, and that null is how it tells the two cases apart.
  nlohmann::json chosen;
  // Holds the user's whole list, which can include the chosen style; handleGenerate() skips that
  // one by its id.
  std::vector<nlohmann::json> otherStyles;
};

// The FAQ answer or document a reply was written from has been used once more.
void recordKnowledgeUse(ServiceContext& context, const Identity& identity, const drafts::ReplyRequest& reply,
                        const drafts::ToolFlags& tools) {
  // An id sent by the client is not enough: it counts only when the writer really used that
  // source. An FAQ id with tools.faq false is left out.
  const auto faqId = tools.faq ? reply.context.faqTemplateId : std::string();
  const auto documentId = tools.knowledge ? reply.context.knowledgeDocumentId : std::string();
  // Nothing to count, so no write transaction is opened.
  if (faqId.empty() && documentId.empty()) return;
  context.database.transaction(
      [&](Connection& connection) { knowledge::recordUse(connection, identity, faqId, documentId, reply.now); });
}

// Turns a request into everything the writer needs. Field checks come first, so a malformed body
// is refused before the database is read.
Generation readGeneration(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  Generation generation;
  auto& reply = generation.reply;
  reply.action = trimmed(boundedString(body, "action", 100));
  if (reply.action.empty()) reply.action = "reply";
  reply.context = contextOf(body);
  // Has to follow both the default for the action and the reading of the context, because it fills
  // a gap in one from the other.
  if (reply.context.quickAction.empty()) reply.context.quickAction = reply.action;
  const auto tone = trimmed(boundedString(body, "tone", 200));
  // Taken once, so that the text and the recorded use of its sources carry the same time.
  reply.now = context.clock();
  const auto& identity = request.identity();
  const auto uiLanguage = request.language();
  context.database.read([&](Connection& connection) {
    auto mail = incomingMail(connection, identity, request.parameter("id"));
    if (!mail) throw notFound(emailNotFound);
    reply.mail = std::move(*mail);
    // Needs the mail in `reply`, so it runs after the assignment above.
    drafts::addKnowledgeSources(connection, identity, reply);
    // A name sent by the client wins over the stored one.
    if (reply.context.userName.empty()) reply.context.userName = userName(connection, identity);
    const auto all = styles::StyleStore::list(connection, identity, uiLanguage);
    // An empty tone and "default" both leave `chosen` null, to be filled after the read; an
    // unknown style is an error and not silently replaced.
    if (!tone.empty() && tone != "default") {
      auto found = styles::StyleStore::find(connection, identity, tone, uiLanguage);
      if (!found) throw notFound("Writing style not found");
      generation.chosen = std::move(*found);
    }
    // Personal styles come first, so they get the limited places among the variations before the
    // global ones.
    for (const auto* group : {"personal_styles", "global_styles"}) {
      for (const auto& profile : all[group]) generation.otherStyles.push_back(profile);
    }
  });
  // No style chosen: the standard one of the language the reply is written in.
  const auto language = drafts::replyLanguageFor(reply.context.replyLanguage,
                                                 reply.context.replyToMessage.empty() ? reply.mail.body
                                                                                      : reply.context.replyToMessage);
  // The standard style depends on the reply language, and that on the text being answered, so this
  // cannot be settled before the mail is loaded.
  if (generation.chosen.is_null()) generation.chosen = styles::standardProfile(language);
  reply.style = styles::styleFromProfile(generation.chosen);
  return generation;
}

Reply handleGenerate(ServiceContext& context, const Writers& writers, Request& request) {
  auto generation = readGeneration(context, request);
  const auto& reply = generation.reply;
  const auto& chosen = generation.chosen;
  const auto& otherStyles = generation.otherStyles;
  // Composed even when the backend is enabled, because the language and the tool flags come from
  // here and the text remains as the answer if the backend gives none.
  auto composed = drafts::composeReply(reply);
  if (writers.backend.enabled()) {
    // Only the text is replaced; language and flags stay those of the built-in reply.
    if (auto text = writers.backend.complete(drafts::draftPrompt(reply, composed.language))) composed.text = *text;
  }
  nlohmann::json variations = nlohmann::json::array();
  // Starts with the main text, so a style that leads to the same words is not offered as a
  // variation.
  std::vector<std::string> seen{composed.text};
  for (const auto& profile : otherStyles) {
    if (variations.size() >= maxVariations) break;
    if (profile["id"] == chosen["id"]) continue;
    // Same request with just the style exchanged. Variations come from the built-in writer even
    // when the main text came from the backend.
    auto other = reply;
    other.style = styles::styleFromProfile(profile);
    auto text = drafts::composeReply(other).text;
    if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
    // Must come before the next line, which moves the text away.
    seen.push_back(text);
    variations.push_back({{"style", profile["id"]}, {"reply_text", std::move(text)}});
  }
  // The composer shows the second variation of a notes generation (the first when there is one):
  // the chosen style's own text goes there.
  if (reply.action == "reply_from_notes") {
    // With [A, B] the result is [A, chosen, B], with [A] it is [A, chosen]. An empty list has no
    // second place, so the text becomes its only entry.
    const auto at = variations.empty() ? variations.begin() : variations.begin() + 1;
    variations.insert(at, nlohmann::json{{"style", chosen["id"]}, {"reply_text", composed.text}});
  }
  recordKnowledgeUse(context, request.identity(), reply, composed.tools);
  auto answer = flagsJson(composed.tools);
  // Null unless the FAQ answer was used and the client had named it by id.
  answer["faq_template_id"] = composed.tools.faq && !reply.context.faqTemplateId.empty()
                                  ? nlohmann::json(reply.context.faqTemplateId)
                                  : nlohmann::json(nullptr);
  answer["draft_text"] = composed.text;
  answer["variations"] = std::move(variations);
  answer["style"] = chosen["id"];
  answer["language"] = composed.language;
  return Reply::json(std::move(answer));
}

// Built-in text as tokens: each word with the white space after it. The router ends every
// stream with "[DONE]".
void streamText(EventStreamWriter& writer, const std::string& text) {
  // Cuts without losing a byte: "Hi Anna,\n\nThanks" becomes "Hi ", "Anna,\n\n" and "Thanks", so
  // the joined tokens equal the text. `end` lies beyond `start` in every round, so the loop comes
  // to an end.
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of(" \n", start);
    end = end == std::string::npos ? text.size() : text.find_first_not_of(" \n", end);
    // The text ends in white space, which then belongs to the last token.
    if (end == std::string::npos) end = text.size();
    // A refused token ends the stream, and the rest is not tried.
    if (!writer.token(std::string_view(text).substr(start, end - start))) return;
    start = end;
  }
}

// The chat backend's tokens as they come; the built-in text when it fails before the first one.
template <typename BuiltIn>
void streamFromBackend(const drafts::ChatBackend& backend, const std::vector<drafts::ChatMessage>& prompt,
                       EventStreamWriter& writer, const BuiltIn& builtIn) {
  // `sent` tells whether the reader already has part of a text, `open` whether the writer still
  // accepts tokens. Together with the backend's result they decide what happens after the stream.
  bool sent = false, open = true;
  const auto end = backend.stream(prompt, [&](const std::string& token) {
    sent = true;
    open = writer.token(token);
    // Hands the writer's answer back to the backend.
    return open;
  });
  using End = drafts::ChatBackend::StreamEnd;
  // Nothing is left to do when the stream was stopped, the writer closed or a text arrived in
  // full. A backend that finished without a single token is not a success and goes on to the
  // built-in text.
  if (end == End::stopped || !open || (end == End::finished && sent)) return;
  // Falling back is possible only while nothing was sent; later it would append a second text to
  // half of the first. builtIn is a callable, so its text is made only when needed.
  if (!sent) {
    streamText(writer, builtIn());
  } else {
    // Part of the text came; the composer keeps it.
    writer.error("The assistant stopped before the text was finished");
  }
}

Reply handleGenerateStream(ServiceContext& context, const Writers& writers, Request& request) {
  const auto generation = readGeneration(context, request);
  const auto composed = drafts::composeReply(generation.reply);
  // Recorded before streaming starts, so the use counts even if the stream breaks off.
  recordKnowledgeUse(context, request.identity(), generation.reply, composed.tools);
  if (!writers.backend.enabled()) {
    return Reply::eventStream([text = composed.text](EventStreamWriter& writer) { streamText(writer, text); });
  }
  auto prompt = drafts::draftPrompt(generation.reply, composed.language);
  // The closure runs after this function has returned, so it owns prompt and text. `writers` is a
  // reference to the object that the route handlers hold by shared_ptr, which keeps it alive.
  return Reply::eventStream([&writers, prompt = std::move(prompt), text = composed.text](EventStreamWriter& writer) {
    streamFromBackend(writers.backend, prompt, writer, [&] { return text; });
  });
}

Reply handleSection(ServiceContext& context, const Writers& writers, Request& request, drafts::SectionEdit edit) {
  const auto& body = request.body();
  drafts::SectionRequest section;
  section.before = boundedString(body, "before", maxSectionBytes);
  section.after = boundedString(body, "after", maxSectionBytes);
  section.oldSection = requiredString(body, "old_section");
  // requiredString() is given no limit, so the size is checked here. The paragraph is kept
  // untrimmed; trimming serves only the test for blank text.
  if (section.oldSection.size() > maxSectionBytes) throw tooLong("old_section", maxSectionBytes);
  if (trimmed(section.oldSection).empty()) throw invalidField("Field 'old_section' must not be empty");
  // An instruction is read for a refinement only; one sent with a regeneration is ignored.
  if (edit == drafts::SectionEdit::refine) {
    section.instruction = trimmed(requiredString(body, "instruction"));
    if (section.instruction.size() > maxInstructionBytes) throw tooLong("instruction", maxInstructionBytes);
    if (section.instruction.empty()) throw invalidField("Field 'instruction' must not be empty");
  }
  // A context that is not an object is passed over here, whereas contextOf() refuses it.
  if (hasField(body, "context") && body["context"].is_object()) {
    section.replyLanguage = trimmed(boundedString(body["context"], "reply_language", 16));
    if (section.replyLanguage.empty()) section.replyLanguage = "auto";
  }
  const auto& identity = request.identity();
  const auto uiLanguage = request.language();
  const auto style = context.database.read([&](Connection& connection) {
    if (!incomingMail(connection, identity, request.parameter("id"))) throw notFound(emailNotFound);
    return styles::styleFromProfile(styles::StyleStore::selected(connection, identity, uiLanguage));
  });
  // Copies the request because it may run during streaming, when the local variables are gone.
  const auto builtIn = [section, edit] {
    return edit == drafts::SectionEdit::regenerate ? drafts::regenerateSection(section) : drafts::refineSection(section);
  };
  if (!writers.backend.enabled()) {
    return Reply::eventStream([text = builtIn()](EventStreamWriter& writer) { streamText(writer, text); });
  }
  // With "auto" the language is judged by the paragraph itself, not by the mail.
  const auto language = drafts::replyLanguageFor(section.replyLanguage, section.oldSection);
  auto prompt = drafts::sectionPrompt(edit, section, style, language);
  return Reply::eventStream([&writers, prompt = std::move(prompt), builtIn](EventStreamWriter& writer) {
    streamFromBackend(writers.backend, prompt, writer, builtIn);
  });
}

Reply handleCreate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto text = requiredString(body, "reply_text");
  if (text.size() > maxDraftBytes) throw tooLong("reply_text", maxDraftBytes);
  if (trimmed(text).empty()) throw invalidField("Field 'reply_text' must not be empty");
  // Used when the client sends no score or null. A given score must be a number from 0 to 1, both
  // ends included.
  double confidence = 0.85;
  if (hasField(body, "confidence_score") && !body["confidence_score"].is_null()) {
    if (!body["confidence_score"].is_number()) throw invalidField("Field 'confidence_score' must be a number");
    confidence = body["confidence_score"].get<double>();
    if (confidence < 0 || confidence > 1) throw invalidField("Field 'confidence_score' must be between 0 and 1");
  }
  const auto flags = drafts::toolFlagsOf(body);
  const auto now = context.clock();
  const auto& emailId = request.parameter("id");
  const auto id = context.database.transaction([&](Connection& connection) {
    return DraftStore::create(connection, request.identity(), emailId, text, confidence, flags, now);
  });
  // create() gives no id when it finds no such mail for the caller.
  if (!id) throw notFound(emailNotFound);
  return Reply::json({{"id", *id}, {"status", "draft"}, {"incoming_email_id", emailId}}, 201);
}

Reply handleList(ServiceContext& context, Request& request) {
  return Reply::json(
      context.database.read([&](Connection& connection) { return DraftStore::list(connection, request.identity()); }));
}

Reply handleOne(ServiceContext& context, Request& request) {
  auto draft = context.database.read([&](Connection& connection) {
    return DraftStore::find(connection, request.identity(), request.parameter("id"));
  });
  if (!draft) throw notFound(draftNotFound);
  return Reply::json(std::move(*draft));
}

Reply handleSend(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  std::vector<std::string> attachmentIds;
  if (hasField(body, "attachment_ids") && !body["attachment_ids"].is_null()) {
    const auto& ids = body["attachment_ids"];
    // The limit applies to the list as sent, before repeated ids are dropped.
    if (!ids.is_array() || ids.size() > 50) throw invalidField("Field 'attachment_ids' must be a list of at most 50 ids");
    for (const auto& id : ids) {
      if (!id.is_string()) throw invalidField("Field 'attachment_ids' must hold text ids");
      // Keeps the first of equal ids and their order, so ["a", "b", "a"] attaches "a" and "b"
      // once.
      if (std::find(attachmentIds.begin(), attachmentIds.end(), id.get<std::string>()) == attachmentIds.end()) {
        attachmentIds.push_back(id);
      }
    }
  }
  const auto& id = request.parameter("id");
  // Gets the database itself, not a connection, so no transaction is opened around it here.
  const auto result = drafts::sendDraft(context.database, context.clock(), request.identity(), id, attachmentIds);
  // Each failure becomes its own HTTP error; only `sent` reaches the answer below.
  switch (result.outcome) {
    case drafts::SendOutcome::draftNotFound: throw notFound(draftNotFound);
    case drafts::SendOutcome::alreadySent: throw conflict("This draft has already been sent");
    case drafts::SendOutcome::attachmentNotFound:
      throw invalidField("An attachment was not found; upload it again");
    case drafts::SendOutcome::sent: break;
  }
  return Reply::json({{"id", id}, {"status", "sent"}, {"sent_email_id", result.sentEmailId}});
}

Reply handleFeedback(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  // Both fields are optional: without them a feedback with no thumbs down and an empty text is
  // stored.
  const bool thumbsDown = optionalBool(body, "thumbs_down").value_or(false);
  const auto text = trimmed(boundedString(body, "feedback_text", 5000));
  const auto now = context.clock();
  const bool stored = context.database.transaction([&](Connection& connection) {
    return DraftStore::addFeedback(connection, request.identity(), request.parameter("id"), thumbsDown, text, now);
  });
  if (!stored) throw notFound(draftNotFound);
  return Reply::json({{"id", request.parameter("id")}, {"stored", true}}, 201);
}

Reply handleDeleteAll(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const auto deleted = context.database.transaction(
      [&](Connection& connection) { return DraftStore::removeAll(connection, request.identity(), now); });
  return Reply::json({{"deleted", deleted}});
}

}  // namespace

void registerDraftRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  const auto& settings = context.settings;
  // One backend shared by the four writing routes. Their handlers each hold the shared_ptr, so it
  // lives as long as any of them, including for streams that refer to it.
  auto writers = std::make_shared<Writers>(Writers{drafts::ChatBackend(settings.llmBaseUrl, settings.llmModel, settings.llmApiKey)});
  router.post("/emails/{id}/generate-draft",
              [&context, writers](Request& request) { return handleGenerate(context, *writers, request); });
  router.post("/emails/{id}/generate-draft-stream",
              [&context, writers](Request& request) { return handleGenerateStream(context, *writers, request); });
  router.post("/emails/{id}/regenerate-section-stream", [&context, writers](Request& request) {
    return handleSection(context, *writers, request, drafts::SectionEdit::regenerate);
  });
  router.post("/emails/{id}/refine-section-stream", [&context, writers](Request& request) {
    return handleSection(context, *writers, request, drafts::SectionEdit::refine);
  });
  router.post("/emails/{id}/create-draft", bind(handleCreate));
  router.get("/drafts", bind(handleList));
  router.get("/drafts/{id}", bind(handleOne));
  router.post("/drafts/{id}/send", bind(handleSend));
  router.post("/drafts/{id}/feedback", bind(handleFeedback));
  // Among the routes here, "/drafts/{id}" has no DELETE handler, so "all" cannot be taken for a
  // draft id.
  router.httpDelete("/drafts/all", bind(handleDeleteAll));
}

}  // namespace norva
