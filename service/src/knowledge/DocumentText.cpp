#include "knowledge/DocumentText.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <regex>
#include <vector>

#include "assistant/html_text.h"
#include "assistant/text_tools.h"
#include "core/UiText.h"
#include "mail/MailFiles.h"

namespace norva::knowledge {

namespace {

const char* reasonName(UnreadableReason reason) {
  switch (reason) {
    case UnreadableReason::unsupported: return "unsupported file type";
    case UnreadableReason::encrypted: return "encrypted document";
    case UnreadableReason::corrupt: return "corrupt document";
    case UnreadableReason::empty: return "empty document";
    case UnreadableReason::noText: return "document without text";
  }
  return "unreadable document";
}

constexpr UiText unsupportedText{
    "Filtypen understøttes ikke. Brug PDF, Word (.docx), HTML, Markdown, tekst eller mail (.eml, .mbox).",
    "This file type is not supported. Use PDF, Word (.docx), HTML, Markdown, text or mail (.eml, .mbox).",
    "Filtypen støttes ikke. Bruk PDF, Word (.docx), HTML, Markdown, tekst eller e-post (.eml, .mbox).",
    "Filtypen stöds inte. Använd PDF, Word (.docx), HTML, Markdown, text eller e-post (.eml, .mbox).",
    "Dieser Dateityp wird nicht unterstützt. Verwenden Sie PDF, Word (.docx), HTML, Markdown, Text oder E-Mail (.eml, .mbox)."};
constexpr UiText encryptedText{
    "Filen er krypteret eller beskyttet med adgangskode. Fjern beskyttelsen, og upload den igen.",
    "The file is encrypted or password-protected. Remove the protection and upload it again.",
    "Filen er kryptert eller passordbeskyttet. Fjern beskyttelsen og last den opp igjen.",
    "Filen är krypterad eller lösenordsskyddad. Ta bort skyddet och ladda upp den igen.",
    "Die Datei ist verschlüsselt oder kennwortgeschützt. Entfernen Sie den Schutz und laden Sie sie erneut hoch."};
constexpr UiText corruptText{
    "Filen er beskadiget og kan ikke læses.",
    "The file is damaged and cannot be read.",
    "Filen er skadet og kan ikke leses.",
    "Filen är skadad och kan inte läsas.",
    "Die Datei ist beschädigt und kann nicht gelesen werden."};
constexpr UiText emptyText{
    "Filen er tom.",
    "The file is empty.",
    "Filen er tom.",
    "Filen är tom.",
    "Die Datei ist leer."};
constexpr UiText noTextText{
    "Filen indeholder ingen tekst, der kan læses (måske en scannet side). Upload en udgave med tekst.",
    "The file contains no readable text (perhaps a scanned page). Upload a version with text.",
    "Filen inneholder ingen lesbar tekst (kanskje en skannet side). Last opp en versjon med tekst.",
    "Filen innehåller ingen läsbar text (kanske en skannad sida). Ladda upp en version med text.",
    "Die Datei enthält keinen lesbaren Text (vielleicht eine gescannte Seite). Laden Sie eine Version mit Text hoch."};

[[noreturn]] void fail(UnreadableReason reason) { throw UnreadableDocument(reason); }

bool isUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
    if (extra == 4 || (extra > 0 && i + extra >= text.size())) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

std::string latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (const char letter : text) {
    const auto c = static_cast<unsigned char>(letter);
    if (c < 0x80) {
      out.push_back(letter);
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string plainText(std::string_view content) {
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  if (content.find('\0') != std::string_view::npos) fail(UnreadableReason::corrupt);
  std::string text = isUtf8(content) ? std::string(content) : latin1ToUtf8(content);
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Headings keep their level as Markdown marks before the HTML becomes text.
std::string htmlText(std::string_view content) {
  static const std::regex heading(R"(<h([1-6])[\s>])", std::regex::icase);
  const std::string html = plainText(content);
  std::string marked;
  auto last = html.cbegin();
  for (std::sregex_iterator it(html.begin(), html.end(), heading), end; it != end; ++it) {
    marked.append(last, html.cbegin() + it->position());
    marked += "\n\n" + std::string(static_cast<std::size_t>(it->str(1)[0] - '0'), '#') + " ";
    marked.append(html.cbegin() + it->position(), html.cbegin() + it->position() + it->length());
    last = html.cbegin() + it->position() + it->length();
  }
  marked.append(last, html.cend());
  auto text = assistant::htmlToText(marked);
  // "# \nTitle" → "# Title": the heading tag itself became a line break.
  static const std::regex brokenHeading(R"((^|\n)(#{1,6}) *\n+ *)");
  return std::regex_replace(text, brokenHeading, "$1$2 ");
}

bool endsSentence(std::string_view line) {
  return !line.empty() && std::string_view(".,;:!?)\"”»").find(line.back()) != std::string_view::npos;
}

// PDF text carries no structure: a short line that ends no sentence, starts with a capital (or a
// digit) and comes first or after a finished sentence, with text under it, is taken for a heading.
std::string markPlainHeadings(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(assistant::trim(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto& line = lines[i];
    const bool afterBreak = i == 0 || lines[i - 1].empty() || endsSentence(lines[i - 1]);
    const bool textFollows = i + 1 < lines.size() && !lines[i + 1].empty();
    const auto first = line.empty() ? 0 : static_cast<unsigned char>(line[0]);
    const bool capital = (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9') || first == 0xC3;
    const auto words = std::count(line.begin(), line.end(), ' ') + 1;
    if (!line.empty() && line.size() <= 80 && words <= 8 && capital && afterBreak && textFollows &&
        !endsSentence(line) && line[0] != '#') {
      out += "\n# " + line + "\n";
    } else {
      out += line + '\n';
    }
  }
  return out;
}

void silencePoppler() {
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

std::string pdfText(std::string_view content) {
  if (content.substr(0, 5) != "%PDF-") fail(UnreadableReason::corrupt);
  silencePoppler();
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(content.data(), static_cast<int>(content.size())));
  if (!document) {
    // A file poppler cannot open because of its password looks broken to it; the trailer says.
    fail(content.find("/Encrypt") != std::string_view::npos ? UnreadableReason::encrypted : UnreadableReason::corrupt);
  }
  if (document->is_locked()) fail(UnreadableReason::encrypted);
  std::string text;
  for (int index = 0; index < document->pages(); ++index) {
    std::unique_ptr<poppler::page> page(document->create_page(index));
    if (!page) continue;
    const auto bytes = page->text().to_utf8();
    if (!text.empty()) text += "\n\n";
    text.append(bytes.begin(), bytes.end());
  }
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::replace(text.begin(), text.end(), '\f', '\n');
  return markPlainHeadings(text);
}

int headingLevel(const pugi::xml_node& paragraph) {
  const auto properties = paragraph.child("w:pPr");
  if (const auto outline = properties.child("w:outlineLvl")) {
    return std::clamp(outline.attribute("w:val").as_int() + 1, 1, 6);
  }
  std::string style = assistant::toLower(properties.child("w:pStyle").attribute("w:val").as_string());
  style.erase(std::remove(style.begin(), style.end(), ' '), style.end());
  if (style == "title") return 1;
  for (const std::string_view prefix : {"heading", "overskrift", "berschrift", "rubrik"}) {
    const auto at = style.find(prefix);
    if (at == std::string::npos) continue;
    const auto rest = style.substr(at + prefix.size());
    return rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0])) ? 1 : std::clamp(rest[0] - '0', 1, 6);
  }
  return 0;
}

void paragraphText(const pugi::xml_node& node, std::string& out) {
  for (const auto& child : node.children()) {
    const std::string_view name = child.name();
    if (name == "w:t") {
      out += child.text().as_string();
    } else if (name == "w:tab") {
      out += '\t';
    } else if (name == "w:br" || name == "w:cr") {
      out += '\n';
    } else if (name != "w:pPr" && name != "w:rPr" && name != "w:instrText" && name != "w:delText") {
      paragraphText(child, out);
    }
  }
}

void collectParagraphs(const pugi::xml_node& node, std::string& out) {
  for (const auto& child : node.children()) {
    if (std::string_view(child.name()) == "w:p") {
      std::string line;
      paragraphText(child, line);
      line = assistant::trim(line);
      if (line.empty()) continue;
      if (const auto level = headingLevel(child); level > 0) {
        out += "\n" + std::string(static_cast<std::size_t>(level), '#') + " " + line + "\n\n";
      } else {
        out += line + "\n\n";
      }
    } else {
      collectParagraphs(child, out);
    }
  }
}

std::string docxText(std::string_view content) {
  // Office files saved with a password are OLE containers holding an "EncryptedPackage" stream
  // (its name in UTF-16); any other OLE container is an old binary .doc.
  if (content.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
    static const std::string encryptedStream = [] {
      std::string name;
      for (const char letter : std::string_view("EncryptedPackage")) name += {letter, '\0'};
      return name;
    }();
    fail(content.find(encryptedStream) != std::string_view::npos ? UnreadableReason::encrypted
                                                                  : UnreadableReason::unsupported);
  }
  zip_error_t error;
  zip_error_init(&error);
  auto* source = zip_source_buffer_create(content.data(), content.size(), 0, &error);
  if (source == nullptr) fail(UnreadableReason::corrupt);
  auto* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    zip_source_free(source);
    fail(UnreadableReason::corrupt);
  }
  const std::unique_ptr<zip_t, int (*)(zip_t*)> owned(archive, zip_close);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(archive, "word/document.xml", 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
      stat.size > 50u * 1024 * 1024) {
    fail(UnreadableReason::corrupt);
  }
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> entry(zip_fopen(archive, "word/document.xml", 0), zip_fclose);
  if (!entry) fail(UnreadableReason::corrupt);
  std::string xml(stat.size, '\0');
  zip_uint64_t read = 0;
  while (read < stat.size) {
    const auto got = zip_fread(entry.get(), xml.data() + read, stat.size - read);
    if (got <= 0) fail(UnreadableReason::corrupt);
    read += static_cast<zip_uint64_t>(got);
  }
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) fail(UnreadableReason::corrupt);
  const auto body = document.child("w:document").child("w:body");
  if (!body) fail(UnreadableReason::corrupt);
  std::string text;
  collectParagraphs(body, text);
  return text;
}

// Mail saved as .eml or .mbox: one section per message, headed by its subject.
std::string mailText(const std::filesystem::path& file) {
  std::string text;
  try {
    mail::readMailFiles(file, std::chrono::system_clock::now(), [&](mail::MailMessage&& message, const mail::MailFilePosition&) {
      const auto subject = assistant::trim(message.subject);
      const auto body = assistant::trim(message.body_text.empty() ? assistant::htmlToText(message.body_html)
                                                                  : message.body_text);
      if (body.empty()) return;
      text += "\n# " + (subject.empty() ? std::string("(no subject)") : subject) + "\n\n";
      const auto& from = message.from;
      if (!from.email.empty()) text += (from.name.empty() ? from.email : from.name + " <" + from.email + ">") + ":\n";
      text += plainText(body) + "\n";
    });
  } catch (const std::runtime_error&) {
    fail(UnreadableReason::corrupt);
  }
  return text;
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fail(UnreadableReason::corrupt);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool hasWords(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte) != 0;
  });
}

}  // namespace

UnreadableDocument::UnreadableDocument(UnreadableReason reason) : std::runtime_error(reasonName(reason)), reason_(reason) {}

std::string unreadableMessage(UnreadableReason reason, std::string_view language) {
  switch (reason) {
    case UnreadableReason::unsupported: return textIn(unsupportedText, language);
    case UnreadableReason::encrypted: return textIn(encryptedText, language);
    case UnreadableReason::corrupt: return textIn(corruptText, language);
    case UnreadableReason::empty: return textIn(emptyText, language);
    case UnreadableReason::noText: return textIn(noTextText, language);
  }
  return textIn(corruptText, language);
}

std::string fileTypeOf(std::string_view fileName) {
  const auto dot = fileName.find_last_of('.');
  if (dot == std::string_view::npos || dot + 1 >= fileName.size()) return "";
  auto type = assistant::toLower(fileName.substr(dot + 1));
  if (type == "htm" || type == "xhtml") return "html";
  if (type == "markdown") return "md";
  if (type == "text") return "txt";
  if (type.size() > 10 || !std::all_of(type.begin(), type.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); })) {
    return "";
  }
  return type;
}

bool isSupportedFileType(std::string_view fileType) {
  static constexpr std::array<std::string_view, 8> supported{"pdf", "docx", "html", "md",
                                                             "txt", "csv",  "eml",  "mbox"};
  return std::find(supported.begin(), supported.end(), fileType) != supported.end();
}

std::string extractDocumentText(std::string_view content, std::string_view fileType) {
  // Mail is read from its file, message by message.
  if (!isSupportedFileType(fileType) || fileType == "eml" || fileType == "mbox") fail(UnreadableReason::unsupported);
  if (content.empty()) fail(UnreadableReason::empty);
  std::string text;
  if (fileType == "pdf") {
    text = pdfText(content);
  } else if (fileType == "docx") {
    text = docxText(content);
  } else if (fileType == "html") {
    text = htmlText(content);
  } else {
    text = plainText(content);
  }
  if (!hasWords(text)) fail(fileType == "pdf" || fileType == "docx" ? UnreadableReason::noText : UnreadableReason::empty);
  return text;
}

std::string extractDocumentText(const std::filesystem::path& file, std::string_view fileType) {
  if (fileType == "eml" || fileType == "mbox") {
    std::error_code error;
    if (std::filesystem::file_size(file, error) == 0 || error) fail(UnreadableReason::empty);
    auto text = mailText(file);
    if (!hasWords(text)) fail(UnreadableReason::empty);
    return text;
  }
  const auto content = readFile(file);
  return extractDocumentText(std::string_view(content), fileType);
}

}  // namespace norva::knowledge
