/*
 * Reads messages from an mbox file, a Maildir or a single message file and passes them one at a
 * time to the caller's sink. The kind of path decides how GMime is fed, but each parsed message
 * goes through take, which converts it, counts it and forwards it with the current position. The
 * sink runs during reading, so nothing is collected here beyond the list of Maildir files. What
 * cannot be parsed or converted is counted as unreadable and does not stop the rest.
 */
#include "mail/MailFiles.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "assistant/text_tools.h"
#include "mail/MimeMessage.h"

namespace norva::mail {

namespace fs = std::filesystem;

namespace {

// Owns the GMime options for the length of one read. Copying is disabled because two owners would
// free the same pointer.
struct ParserOptions {
  GMimeParserOptions* options = g_mime_parser_options_new();
  ParserOptions() {
    // Raw 8-bit headers: UTF-8 when they are, else the Windows charset most such mail comes from.
    const char* charsets[] = {"UTF-8", "windows-1252", nullptr};
    g_mime_parser_options_set_fallback_charsets(options, charsets);
  }
  ParserOptions(const ParserOptions&) = delete;
  ParserOptions& operator=(const ParserOptions&) = delete;
  ~ParserOptions() { g_mime_parser_options_free(options); }
};

// Ties the stream and parser to a scope, so the file is closed even when a sink throws. If opening
// fails, the constructor throws before anything is acquired and the destructor does not run.
struct Parser {
  GMimeStream* stream = nullptr;
  GMimeParser* parser = nullptr;

  Parser(const fs::path& path, GMimeFormat format) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string());
    stream = g_mime_stream_fs_new(fd);  // owns the descriptor from here
    parser = g_mime_parser_new_with_stream(stream);
    g_mime_parser_set_format(parser, format);
  }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;
  ~Parser() {
    g_object_unref(parser);
    g_object_unref(stream);
  }
};

// Sizes serve progress only, so a file that cannot be measured counts as 0 instead of ending the
// import.
std::uint64_t sizeOf(const fs::path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<std::uint64_t>(size);
}

// One message (or none) from a parser positioned at its start.
void take(GMimeMessage* message, const MimeSource& source, const MailFilePosition& position,
          const MessageSink& sink, MailFileCounts& counts) {
  if (message == nullptr) {
    ++counts.unreadable;
    return;
  }
  auto mail = readMimeMessage(message, source);
  // Released before the result is checked, so both the readable and the unreadable case let go of
  // the message.
  g_object_unref(message);
  if (!mail) {
    ++counts.unreadable;
    return;
  }
  ++counts.read;
  sink(std::move(*mail), position);
}

void readMbox(const fs::path& path, TimePoint now, const MessageSink& sink, MailFileCounts& counts) {
  ParserOptions options;
  Parser parser(path, GMIME_FORMAT_MBOX);
  MailFilePosition position{0, sizeOf(path)};
  const MimeSource source{true, false, now};
  while (!g_mime_parser_eos(parser.parser)) {
    // The offsets before and after show whether the parser moved. A null message with movement is
    // counted as unreadable by take and reading goes on; a null without movement would repeat
    // forever, so the loop ends.
    const gint64 before = g_mime_parser_tell(parser.parser);
    GMimeMessage* message = g_mime_parser_construct_message(parser.parser, options.options);
    const gint64 after = g_mime_parser_tell(parser.parser);
    // The parser's offset can be -1, which would turn into a huge number once unsigned.
    position.bytesRead = static_cast<std::uint64_t>(std::max<gint64>(after, 0));
    if (message == nullptr && after <= before) {
      // Nothing more the parser can make sense of; whatever is left is one unreadable rest.
      if (!g_mime_parser_eos(parser.parser)) ++counts.unreadable;
      break;
    }
    take(message, source, position, sink, counts);
  }
  position.bytesRead = position.bytesTotal;
}

GMimeMessage* parseSingle(const fs::path& path, const ParserOptions& options) {
  Parser parser(path, GMIME_FORMAT_MESSAGE);
  return g_mime_parser_construct_message(parser.parser, options.options);
}

// Maildir file names end in ":2,FLAGS"; "S" marks a message as seen.
bool seenFlag(const std::string& name) {
  // In "123.host:2,RS" the search starts after the comma and finds "S", so the mail is seen; an
  // "S" earlier in the name does not count.
  const auto info = name.rfind(":2,");
  return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
}

// Maildir++ keeps subfolders as ".Name" beside cur/ and new/.
std::string folderFor(const std::string& subfolder) {
  if (subfolder.empty()) return "inbox";
  // Only the last level of a nested name is kept: ".Work.Sent" gives "Sent" and so "sent", while
  // ".Work.Invoices" gives "Invoices" with its capital letter.
  auto name = subfolder.substr(subfolder.rfind('.') + 1);
  const auto lower = assistant::toLower(name);
  if (lower == "sent" || lower == "sent items" || lower == "sent messages") return "sent";
  if (lower == "junk" || lower == "spam") return "junk";
  if (lower == "archive" || lower == "archives") return "archive";
  if (lower == "trash" || lower == "deleted items" || lower == "deleted messages") return "trash";
  if (lower == "drafts") return "drafts";
  return name;
}

bool isMaildir(const fs::path& path) {
  // With an error code, a missing folder is simply false and does not throw.
  std::error_code error;
  return fs::is_directory(path / "cur", error) || fs::is_directory(path / "new", error);
}

struct MaildirFile {
  fs::path path;
  std::string folder;
  bool seen = false;
  std::uint64_t size = 0;
};

std::vector<MaildirFile> maildirFiles(const fs::path& root) {
  // The root comes first with an empty name, which folderFor maps to the inbox. Subfolders are
  // looked for directly under the root, as Maildir++ nests by dots in the name and not by depth.
  std::vector<std::pair<fs::path, std::string>> folders{{root, ""}};
  for (const auto& entry : fs::directory_iterator(root)) {
    const auto name = entry.path().filename().string();
    if (name.size() > 1 && name[0] == '.' && entry.is_directory() && isMaildir(entry.path())) {
      folders.emplace_back(entry.path(), name);
    }
  }
  std::vector<MaildirFile> files;
  for (const auto& [folder, name] : folders) {
    for (const char* part : {"cur", "new"}) {
      std::error_code error;
      if (!fs::is_directory(folder / part, error)) continue;
      std::vector<MaildirFile> here;
      for (const auto& entry : fs::directory_iterator(folder / part)) {
        if (!entry.is_regular_file()) continue;
        const auto fileName = entry.path().filename().string();
        // new/ holds mail no program has shown yet: never seen, whatever the name says.
        here.push_back({entry.path(), folderFor(name), std::string(part) == "cur" && seenFlag(fileName),
                        sizeOf(entry.path())});
      }
      // Directory listings come in no fixed order; sorting gives the same sequence on each run.
      std::sort(here.begin(), here.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
      files.insert(files.end(), here.begin(), here.end());
    }
  }
  return files;
}

void readMaildir(const fs::path& path, TimePoint now, const MessageSink& sink, MailFileCounts& counts) {
  ParserOptions options;
  const auto files = maildirFiles(path);
  MailFilePosition position;
  // The total is summed before the first message is read, so progress runs against a fixed goal.
  for (const auto& file : files) position.bytesTotal += file.size;
  for (const auto& file : files) {
    // Added before parsing, so the position sent with a message already includes its own file and
    // an unreadable file still moves progress on.
    position.bytesRead += file.size;
    const MimeSource source{false, file.seen, now};
    GMimeMessage* message = parseSingle(file.path, options);
    take(message, source, position, [&](MailMessage&& mail, const MailFilePosition& at) {
      // The Maildir folder applies only where conversion left the message in the inbox; another
      // folder found there is kept.
      if (mail.folder == "inbox") mail.folder = file.folder;
      sink(std::move(mail), at);
    }, counts);
  }
}

}  // namespace

// Decides by content, not by file extension. A directory needs cur/ or new/, and a file starting
// with the five bytes "From " is an mbox. Anything else that opens, even an empty file, is taken
// as a single message. A path that does not exist is no directory and fails at the open below.
MailFileKind mailFileKind(const fs::path& path) {
  std::error_code error;
  if (fs::is_directory(path, error)) {
    if (!isMaildir(path)) throw std::runtime_error(path.string() + " is a folder but not a Maildir (no cur/ or new/)");
    return MailFileKind::maildir;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot open " + path.string());
  char start[5] = {};
  file.read(start, sizeof start);
  return file.gcount() == 5 && std::string(start, 5) == "From " ? MailFileKind::mbox : MailFileKind::message;
}

MailFileCounts readMailFiles(const fs::path& path, TimePoint now, const MessageSink& sink) {
  // GMime has to be initialized before the parsers and options below are created.
  initializeMime();
  MailFileCounts counts;
  switch (mailFileKind(path)) {
    case MailFileKind::mbox:
      readMbox(path, now, sink, counts);
      break;
    case MailFileKind::maildir:
      readMaildir(path, now, sink, counts);
      break;
    case MailFileKind::message: {
      ParserOptions options;
      const MimeSource source{false, false, now};
      const auto size = sizeOf(path);
      // There is only one step, so the position reports the whole file as read.
      take(parseSingle(path, options), source, {size, size}, sink, counts);
      break;
    }
  }
  return counts;
}

}  // namespace norva::mail
