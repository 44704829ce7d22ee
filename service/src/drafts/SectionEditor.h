#pragma once

#include <string>

// Paragraph edits of a draft: regenerate (same meaning, other words) and refine by an
// instruction. When an instruction cannot be followed the answer says so in its first line, so
// the user never mistakes the old paragraph for a changed one.
namespace norva::drafts {

struct SectionRequest {
  std::string before;
  std::string after;
  std::string oldSection;
  std::string instruction;
  std::string replyLanguage = "auto";  // "auto": the paragraph's own language
};

std::string regenerateSection(const SectionRequest& request);
std::string refineSection(const SectionRequest& request);

}  // namespace norva::drafts
