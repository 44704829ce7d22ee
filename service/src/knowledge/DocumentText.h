#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The text of an uploaded document. Headings come out as Markdown ("# Levering") so that the
// chunker splits every format the same way.
namespace norva::knowledge {

// Why a file gave no text; each has its own sentence for the user.
enum class UnreadableReason { unsupported, encrypted, corrupt, empty, noText };

class UnreadableDocument : public std::runtime_error {
 public:
  explicit UnreadableDocument(UnreadableReason reason);
  UnreadableReason reason() const { return reason_; }

 private:
  UnreadableReason reason_;
};

// The sentence shown for a reason, in the UI language ("da" for anything unknown).
std::string unreadableMessage(UnreadableReason reason, std::string_view language);

// "pdf", "docx", "html", "md", "txt", "csv", … from the uploaded name; empty when it has none.
std::string fileTypeOf(std::string_view fileName);
bool isSupportedFileType(std::string_view fileType);

// Throws UnreadableDocument. Plain text that is not UTF-8 is read as Latin-1. Mail (.eml, .mbox)
// is read from a file only: one section per message.
std::string extractDocumentText(const std::filesystem::path& file, std::string_view fileType);
std::string extractDocumentText(std::string_view content, std::string_view fileType);

}  // namespace norva::knowledge
