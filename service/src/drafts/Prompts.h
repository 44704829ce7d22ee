#pragma once

#include <string>
#include <vector>

#include "drafts/ChatBackend.h"
#include "drafts/ReplyWriter.h"
#include "drafts/SectionEditor.h"
#include "styles/WritingStyle.h"

// What the chat backend is asked: the same inputs the built-in writer reads, plus the style's
// instructions.
namespace norva::drafts {

std::vector<ChatMessage> draftPrompt(const ReplyRequest& request, const std::string& language);

enum class SectionEdit { regenerate, refine };
std::vector<ChatMessage> sectionPrompt(SectionEdit edit, const SectionRequest& request,
                                       const styles::WritingStyle& style, const std::string& language);

}  // namespace norva::drafts
