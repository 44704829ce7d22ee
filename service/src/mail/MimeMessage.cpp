/*
 * Turns a parsed GMime message into a MailMessage with all text in UTF-8. readMimeMessage() reads
 * addresses, ids and date, then walks the MIME parts with visitPart(), which fills a shared Parts
 * with the first plain body, the first HTML body and the attachments. Text passes through
 * textAsUtf8(), which follows the declared charset where it can and falls back to Windows-1252. At
 * the end the message gets a key derived from its own content, so that importing it again gives
 * the same key. initializeMime() has to run before GMime is used.
 */
#include "mail/MimeMessage.h"

#include <gmime/gmime.h>

#include <mutex>

#include "assistant/html_text.h"
#include "assistant/text_tools.h"
#include "core/Crypto.h"

namespace norva::mail {

using demo::DemoAttachment;
using demo::MailAddress;

namespace {

// Headers beyond these sizes are not what the classifier looks at; they only bloat the store.
constexpr std::size_t maxKeptHeaders = 60;
// A longer value drops its whole header; it is not cut.
constexpr std::size_t maxHeaderValueBytes = 2000;

// Takes over one reference and releases it at the end of the scope. Use it only for objects the
// caller owns; pointers GMime merely lends, such as a part's content, must not go in.
template <typename T>
struct GObjectRef {
  T* pointer;
  explicit GObjectRef(T* object) : pointer(object) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (pointer != nullptr) g_object_unref(pointer);
  }
};

// Owns a string allocated by GLib and frees it with g_free(). It cannot be copied, as two owners
// would free the same memory. value() reads up to the first NUL and turns null into an empty
// string.
struct GString {
  char* text;
  explicit GString(char* owned) : text(owned) {}
  GString(const GString&) = delete;
  GString& operator=(const GString&) = delete;
  ~GString() { g_free(text); }
  std::string value() const { return text == nullptr ? std::string() : std::string(text); }
};

// For text that comes without a charset of its own, such as header values and file names: valid
// UTF-8 passes unchanged, anything else is read as Windows-1252.
std::string validUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  return textAsUtf8(text, "windows-1252");
}

// Latin-1 bytes equal their code points, so each takes one or two bytes in UTF-8. The é, 0xE9,
// becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29). No input can fail here, which makes it the last
// resort.
std::string latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const unsigned char c : bytes) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Returns an empty string on failure, so callers must look at whether the input was empty to tell
// failure from an empty text.
std::string convert(const std::string& bytes, const char* charset) {
  gsize written = 0;
  GError* error = nullptr;
  GString converted(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", charset, nullptr,
                              &written, &error));
  if (error != nullptr) {
    g_error_free(error);
    return {};
  }
  // Uses the reported length, because converted text may contain NUL bytes.
  return std::string(converted.text, written);
}

// Yields the content with its transfer encoding, such as base64, already undone. The bytes are
// copied into the string before the stream and its buffer are released.
std::string partBytes(GMimePart* part) {
  GMimeDataWrapper* content = g_mime_part_get_content(part);
  if (content == nullptr) return {};
  GObjectRef<GMimeStream> stream(g_mime_stream_mem_new());
  g_mime_data_wrapper_write_to_stream(content, stream.pointer);
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.pointer));
  return std::string(reinterpret_cast<const char*>(array->data), array->len);
}

std::string headerText(GMimeObject* object, const char* name) {
  const char* value = g_mime_object_get_header(object, name);
  return value == nullptr ? std::string() : validUtf8(value);
}

// Decoding strips the angle brackets and they are put back afterwards, so the id has one form
// however the header was spaced. An id that is missing or empty stays empty, without brackets.
std::string messageIdOf(const char* raw) {
  if (raw == nullptr) return {};
  GString id(g_mime_utils_decode_message_id(raw));
  const std::string value = assistant::trim(id.value());
  return value.empty() ? std::string() : "<" + validUtf8(value) + ">";
}

// The parent a reply names: In-Reply-To, else the last of References.
std::string parentIdOf(GMimeObject* object) {
  auto parent = messageIdOf(g_mime_object_get_header(object, "In-Reply-To"));
  if (!parent.empty()) return parent;
  const char* references = g_mime_object_get_header(object, "References");
  if (references == nullptr) return {};
  GMimeReferences* list = g_mime_references_parse(nullptr, references);
  if (list == nullptr) return {};
  const int count = g_mime_references_length(list);
  // References run from the oldest ancestor to the direct parent: "<a@x> <b@x>" has length 2, and
  // index 1 gives "<b@x>".
  if (count > 0) parent = "<" + validUtf8(g_mime_references_get_message_id(list, count - 1)) + ">";
  g_mime_references_free(list);
  return parent;
}

// Groups are flattened by recursion, so their members land in the same list. Entries without an
// address are left out; addresses are lower-cased, while names keep their case.
void collectAddresses(InternetAddressList* list, std::vector<MailAddress>& into) {
  if (list == nullptr) return;
  const int count = internet_address_list_length(list);
  for (int index = 0; index < count; ++index) {
    InternetAddress* address = internet_address_list_get_address(list, index);
    if (INTERNET_ADDRESS_IS_GROUP(address)) {
      collectAddresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(address)), into);
      continue;
    }
    const char* email = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
    const char* name = internet_address_get_name(address);
    if (email == nullptr || *email == '\0') continue;
    into.push_back({validUtf8(name == nullptr ? "" : name), assistant::toLower(validUtf8(email))});
  }
}

std::string snippetOf(const std::string& text) {
  return assistant::shorten(assistant::collapseWhitespace(text), 140);
}

// The state handed through the part walk as an untyped pointer. It only borrows `source`, which
// must outlive the walk.
struct Parts {
  const MimeSource* source = nullptr;
  std::string text;
  std::string html;
  std::vector<DemoAttachment> attachments;
};

std::string charsetOf(GMimeObject* part) {
  const char* charset = g_mime_object_get_content_type_parameter(part, "charset");
  return charset == nullptr ? std::string() : charset;
}

// The name comes from the part's filename, else its Content-ID, else a running number. An unnamed
// PNG that is the first attachment becomes "attachment-1.png"; an attached mail always gets "eml"
// as its ending when it has no filename.
void keepAttachment(Parts& parts, GMimeObject* object, std::string bytes) {
  std::string name;
  if (GMIME_IS_PART(object)) {
    const char* filename = g_mime_part_get_filename(GMIME_PART(object));
    if (filename != nullptr) name = validUtf8(filename);
  }
  GMimeContentType* type = g_mime_object_get_content_type(object);
  GString mimeType(type == nullptr ? nullptr : g_mime_content_type_get_mime_type(type));
  if (name.empty()) {
    // An inline image named only by its Content-ID still needs a name to be listed.
    const char* contentId = g_mime_object_get_content_id(object);
    const std::string subtype = type == nullptr ? "bin" : g_mime_content_type_get_media_subtype(type);
    name = (contentId != nullptr ? validUtf8(contentId) : "attachment-" + std::to_string(parts.attachments.size() + 1)) +
           "." + (GMIME_IS_MESSAGE_PART(object) ? "eml" : subtype);
  }
  DemoAttachment attachment;
  attachment.filename = name;
  attachment.content_type = mimeType.text == nullptr ? "application/octet-stream" : mimeType.value();
  // The size has to be taken before the bytes are moved away on the next line.
  attachment.size = bytes.size();
  attachment.bytes = std::move(bytes);
  parts.attachments.push_back(std::move(attachment));
}

void visitPart(GMimeObject* /*parent*/, GMimeObject* object, gpointer data) {
  auto& parts = *static_cast<Parts*>(data);
  // An attached mail is kept whole as one attachment, so its text does not mix with the body of
  // the mail that carries it.
  if (GMIME_IS_MESSAGE_PART(object)) {
    GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
    if (inner == nullptr) return;
    GString text(g_mime_object_to_string(GMIME_OBJECT(inner), nullptr));
    keepAttachment(parts, object, text.value());
    return;
  }
  if (!GMIME_IS_PART(object)) return;  // multipart containers: their children follow
  auto* part = GMIME_PART(object);
  const bool attached = g_mime_part_is_attachment(part);
  if (GMIME_IS_TEXT_PART(object) && !attached) {
    GMimeContentType* type = g_mime_object_get_content_type(object);
    const bool html = g_mime_content_type_is_type(type, "text", "html");
    const bool plain = g_mime_content_type_is_type(type, "text", "plain");
    std::string& target = html ? parts.html : parts.text;
    // Only the first non-empty plain part and the first non-empty HTML part become bodies. A
    // second one, or another text type such as text/calendar, falls through and is kept as an
    // attachment, so its content is not lost.
    if ((html || plain) && target.empty()) {
      target = textAsUtf8(partBytes(part), charsetOf(object));
      // The quoting of "From " lines belongs to the mbox format, so it is undone only for messages
      // from such a file.
      if (parts.source->fromMbox) target = unquoteFromLines(std::move(target));
      return;
    }
  }
  keepAttachment(parts, object, partBytes(part));
}

// The source's own mark wins; otherwise an R in the Status header counts as read. "RO" is read,
// "O" alone is not.
bool isSeen(GMimeObject* object, const MimeSource& source) {
  if (source.seen) return true;
  const char* status = g_mime_object_get_header(object, "Status");
  return status != nullptr && std::string(status).find('R') != std::string::npos;
}

}  // namespace

// May be called repeatedly and from several threads: one call does the work, and the others return
// once it is done.
void initializeMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// Reads bytes by their label and then by fallback. Labelled UTF-8 is kept or repaired, unlabelled
// or ASCII text is kept if it is valid UTF-8, and other charsets go through iconv. Whatever
// remains, including a charset that iconv does not know or that does not fit the bytes, is read as
// Windows-1252.
std::string textAsUtf8(const std::string& bytes, const std::string& charset) {
  const std::string label = assistant::toLower(assistant::trim(charset));
  const bool valid = g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
  if (label == "utf-8" || label == "utf8") {
    if (valid) return bytes;
    // Replaces the invalid bytes with the replacement character and keeps the rest, so a few bad
    // bytes do not turn every accented letter into wrong ones.
    GString repaired(g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size())));
    return repaired.value();
  }
  // Unlabelled 8-bit text is most often a Windows mail program's.
  if (label.empty() || label == "us-ascii" || label == "ascii") {
    if (valid) return bytes;
  } else if (label != "iso-8859-1" && label != "latin1" && label != "windows-1252") {
    // A label iconv knows is trusted; ISO-8859-1 is read as its superset below.
    const char* canonical = g_mime_charset_iconv_name(label.c_str());
    auto converted = convert(bytes, canonical == nullptr ? label.c_str() : canonical);
    if (!converted.empty() || bytes.empty()) return converted;
  }
  auto converted = convert(bytes, "WINDOWS-1252");
  // The five bytes Windows-1252 leaves undefined fail iconv; Latin-1 maps them all.
  return converted.empty() && !bytes.empty() ? latin1ToUtf8(bytes) : converted;
}

// Takes one ">" off lines that consist of one or more ">" followed by "From ". So ">From me"
// becomes "From me" and ">>From me" becomes ">From me", while ">Fromage" and ordinary quoted lines
// stay as they are.
std::string unquoteFromLines(std::string text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t quotes = start;
    while (quotes < end && text[quotes] == '>') ++quotes;
    const bool quoted = quotes > start && text.compare(quotes, 5, "From ") == 0;
    out.append(text, quoted ? start + 1 : start, end - (quoted ? start + 1 : start));
    // A last line without a newline does not gain one.
    if (end < text.size()) out.push_back('\n');
    start = end + 1;
  }
  return out;
}

std::optional<MailMessage> readMimeMessage(GMimeMessage* message, const MimeSource& source) {
  auto* object = GMIME_OBJECT(message);
  MailMessage mail;
  std::vector<MailAddress> from;
  collectAddresses(g_mime_message_get_from(message), from);
  if (!from.empty()) mail.from = from.front();
  collectAddresses(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_TO), mail.to);
  collectAddresses(g_mime_message_get_addresses(message, GMIME_ADDRESS_TYPE_CC), mail.cc);
  const char* subject = g_mime_message_get_subject(message);
  mail.subject = subject == nullptr ? std::string() : assistant::trim(validUtf8(subject));
  mail.internet_message_id = messageIdOf(g_mime_message_get_message_id(message));
  mail.in_reply_to = parentIdOf(object);

  GDateTime* date = g_mime_message_get_date(message);
  // Without a Date header the time given by the source stands in. The received time is set to the
  // same value, so imported mail sorts by when it was sent.
  mail.sent_at = date == nullptr ? source.fallbackTime
                                 : std::chrono::system_clock::from_time_t(static_cast<std::time_t>(g_date_time_to_unix(date)));
  mail.received_at = mail.sent_at;

  Parts parts;
  parts.source = &source;
  g_mime_message_foreach(message, visitPart, &parts);
  mail.body_text = std::move(parts.text);
  mail.body_html = std::move(parts.html);
  mail.attachments = std::move(parts.attachments);

  const bool hasHeaders = !mail.from.email.empty() || date != nullptr || !mail.subject.empty() ||
                          !mail.internet_message_id.empty();
  // A file that is no mail (a picture, a document) parses as a message without headers.
  if (!hasHeaders) return std::nullopt;

  // The converted HTML serves the snippet only; body_text stays empty for a mail that has just
  // HTML.
  const std::string plain = mail.body_text.empty() ? assistant::htmlToText(mail.body_html) : mail.body_text;
  mail.snippet = snippetOf(plain);
  mail.is_read = isSeen(object, source);
  mail.folder = "inbox";

  GMimeHeaderList* headers = g_mime_object_get_header_list(object);
  const int count = g_mime_header_list_get_count(headers);
  // The limit counts headers kept, not headers seen, so the ones skipped below do not use up
  // places.
  for (int index = 0; index < count && mail.headers.size() < maxKeptHeaders; ++index) {
    GMimeHeader* header = g_mime_header_list_get_header_at(headers, index);
    const char* value = g_mime_header_get_value(header);
    if (value == nullptr) continue;
    std::string text = validUtf8(value);
    if (text.size() > maxHeaderValueBytes) continue;
    mail.headers.emplace_back(g_mime_header_get_name(header), std::move(text));
  }

  // The same message in two files, or imported twice, has one key: its Message-ID, or else a
  // digest of what identifies it.
  const std::string identity =
      mail.internet_message_id.empty()
          ? "sha:" + sha256Hex(mail.from.email + "\n" + mail.subject + "\n" +
                               headerText(object, "Date") + "\n" +
                               mail.body_text + "\n" + mail.body_html)
          : "mid:" + mail.internet_message_id;
  // "mid:" and "sha:" keep the two kinds of identity apart. The digest uses the Date header's text
  // and not sent_at, which may be the source's fallback time and differ between two files. The
  // first 32 hex digits make a key of fixed length.
  mail.provider_message_id = "import-" + sha256Hex(identity).substr(0, 32);
  return mail;
}

}  // namespace norva::mail
