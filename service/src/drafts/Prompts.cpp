/*
 * Builds the two messages for the chat backend: a system message with role, language and style,
 * and a user message with the task and its material. draftPrompt asks for a whole reply,
 * sectionPrompt for one paragraph of it. Both add their material through addPart, so inputs that
 * are missing leave no trace in the prompt.
 */
#include "drafts/Prompts.h"

#include <array>

#include "drafts/WriterPhrases.h"

namespace norva::drafts {

namespace {

// The names stand in the order of languageIndex, which the phrase tables use too; a new language
// has to take the same place in both.
std::string languageName(const std::string& language) {
  constexpr std::array<std::string_view, 5> names{"Danish", "English", "Norwegian", "Swedish", "German"};
  return std::string(names[languageIndex(language)]);
}

std::string systemText(const styles::WritingStyle& style, const std::string& language) {
  return "You are the e-mail assistant of a small business and write on behalf of the user. Write in " +
         languageName(language) + ". Answer with the text only, without explanations.\n\n" +
         styles::styleInstructions(style);
}

// An empty value drops the label as well. So "Knowledge base passage to use ()" cannot appear for
// a reply without a passage.
void addPart(std::string& text, const std::string& label, const std::string& value) {
  if (!value.empty()) text += "\n\n" + label + ":\n" + value;
}

}  // namespace

std::vector<ChatMessage> draftPrompt(const ReplyRequest& request, const std::string& language) {
  const auto& mail = request.mail;
  const auto& context = request.context;
  std::string user = "Write a reply to this e-mail.\n\nFrom: " + mail.fromName + " <" + mail.fromEmail +
                     ">\nSubject: " + mail.subject + "\n\n" + mail.body;
  // The mail above is kept as background when the user answers another message of the
  // conversation; "instead" tells the model which one counts.
  addPart(user, "Answer this message of the conversation instead", context.replyToMessage);
  addPart(user, "Sender of that message", context.replyToSender);
  addPart(user, "The user's notes: write the reply from these", context.notes);
  addPart(user, "Earlier e-mails the user picked as context", context.selectedEmailsContext);
  addPart(user, "FAQ question", context.faqQuestion);
  addPart(user, "FAQ answer to use", context.faqAnswer);
  addPart(user, "Knowledge base passage to use (" + context.knowledgeTitle + ")", context.knowledgeContext);
  addPart(user, "Website passage to use (" + context.websitePageUrl + ")", context.websiteContext);
  // A bare instruction without a value, so it cannot go through addPart.
  if (context.includeCalendarContext) user += "\n\nPropose meeting times from the user's calendar.";
  // The label is preferred as the more readable text; the action's own name is the fallback.
  addPart(user, "Kind of reply", context.quickActionLabel.empty() ? request.action : context.quickActionLabel);
  addPart(user, "Sign with", context.userName);
  return {{"system", systemText(request.style, language)}, {"user", user}};
}

std::vector<ChatMessage> sectionPrompt(SectionEdit edit, const SectionRequest& request,
                                       const styles::WritingStyle& style, const std::string& language) {
  // The instruction is used only for refine. The square brackets give a refusal a fixed form that
  // can be told apart from the paragraph.
  std::string user = edit == SectionEdit::regenerate
                         ? "Write the paragraph marked PARAGRAPH again: the same meaning in different words."
                         : "Change the paragraph marked PARAGRAPH as the instruction says. If you cannot, say so "
                           "in one short line in square brackets before the unchanged paragraph.\n\nInstruction: " +
                               request.instruction;
  // At the start or end of a text the neighbouring part is empty and is left out.
  addPart(user, "Text before the paragraph", request.before);
  addPart(user, "PARAGRAPH", request.oldSection);
  addPart(user, "Text after the paragraph", request.after);
  user += "\n\nAnswer with the new paragraph only.";
  return {{"system", systemText(style, language)}, {"user", user}};
}

}  // namespace norva::drafts
