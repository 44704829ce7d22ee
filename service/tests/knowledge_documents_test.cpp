// Reading uploaded documents: the text of each format, the reasons a file gives none, and how the
// text is cut into passages and question/answer pairs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "knowledge/Chunking.h"
#include "knowledge/DocumentText.h"

namespace norva::knowledge {
namespace {

// Tests the two steps between an uploaded file and the knowledge base, with no server or database.
// First extractDocumentText turns a format into text with Markdown headings, or throws
// UnreadableDocument with a reason. Then splitIntoChunks and findQuestionAnswers work on such text
// and use its headings as borders. The helpers in the middle judge the passages by their own byte
// and word counts, so an error in the splitter cannot hide itself.
const std::filesystem::path kFixtures = std::filesystem::path(NORVA_SERVICE_TEST_DATA) / "knowledge";

TEST(DocumentText, ReadsEachFormatWithHeadingsMarked) {
  struct Case {
    const char* file;
    std::vector<std::string> contains;
    // Markup, script or style that must not leak into the text; w:t is the element that holds a
    // text run in Word's XML.
    std::vector<std::string> absent;
  };
  const std::vector<Case> cases{
      {"delivery-terms.pdf",
       {"# Leveringsbetingelser", "Levering koster 49 kr. og er gratis ved køb over 500 kr.", "# Returnering"},
       {}},
      // Runs split inside a paragraph join up; heading styles become Markdown levels.
      {"faq.docx",
       {"# Ofte stillede spørgsmål", "## Hvad koster hosting?", "Klik på ”Glemt adgangskode” på login-siden"},
       {"w:t"}},
      {"opening-hours.html", {"# Åbningstider", "## Lørdag", "mandag til fredag 10–18"}, {"alert", "color:red"}},
      {"guide.md", {"## Backup", "We take a backup every night at 02:00."}, {}},
  };
  for (const auto& test : cases) {
    const auto path = kFixtures / test.file;
    SCOPED_TRACE(test.file);
    // The type is taken from the name, so a wrong mapping in fileTypeOf fails here too.
    const auto text = extractDocumentText(path, fileTypeOf(test.file));
    for (const auto& piece : test.contains) EXPECT_NE(text.find(piece), std::string::npos) << test.file << ": " << piece << "\n" << text;
    for (const auto& piece : test.absent) EXPECT_EQ(text.find(piece), std::string::npos) << test.file << ": " << piece;
  }
}

TEST(DocumentText, SavedMailBecomesOneSectionPerMessage) {
  const auto mailFile = std::filesystem::path(NORVA_MAIL_FILES) / "latin1.eml";
  const auto text = extractDocumentText(mailFile, "eml");
  // The heading matters for later steps: it is what lets splitIntoChunks open a new passage for a
  // message.
  EXPECT_NE(text.find("# Blåbær"), std::string::npos) << text;
  EXPECT_NE(text.find("Kunde <kunde@example.dk>:"), std::string::npos) << text;
  EXPECT_NE(text.find("Kære Søren, æbler og blåbær."), std::string::npos) << text;
  // The overload that takes bytes instead of a path refuses this mail, although it has a sender
  // and a body.
  EXPECT_THROW(extractDocumentText(std::string_view("From: a@b.dk\n\nHej"), "eml"), UnreadableDocument);
}

TEST(DocumentText, UnreadableFilesSayWhyInTheUsersLanguage) {
  struct Case {
    const char* file;
    // Handed over as the type whatever the file's name says, so content and type can disagree. The
    // same faq.docx is corrupt as pdf but unsupported as doc, and an empty file is reported as
    // empty even when read as mail.
    const char* type;
    UnreadableReason reason;
  };
  const std::vector<Case> cases{
      {"scanned.pdf", "pdf", UnreadableReason::noText},
      {"encrypted.pdf", "pdf", UnreadableReason::encrypted},
      {"corrupt.docx", "docx", UnreadableReason::corrupt},
      {"empty.txt", "txt", UnreadableReason::empty},
      {"empty.txt", "eml", UnreadableReason::empty},
      // A Word file that is no zip, and a PDF that is not one at all.
      {"guide.md", "docx", UnreadableReason::corrupt},
      {"faq.docx", "pdf", UnreadableReason::corrupt},
      {"faq.docx", "doc", UnreadableReason::unsupported},
  };
  for (const auto& test : cases) {
    try {
      extractDocumentText(kFixtures / test.file, test.type);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << test.file << " as " << test.type << " gave text";
    } catch (const UnreadableDocument& unreadable) {
      EXPECT_EQ(unreadable.reason(), test.reason) << test.file << " as " << test.type;
    }
  }
  EXPECT_EQ(unreadableMessage(UnreadableReason::encrypted, "en"),
            "The file is encrypted or password-protected. Remove the protection and upload it again.");
  // An unknown language falls back to Danish. The next check shows that German has its own text,
  // so this equality does not come from one text serving all languages.
  EXPECT_EQ(unreadableMessage(UnreadableReason::encrypted, "xx"), unreadableMessage(UnreadableReason::encrypted, "da"));
  EXPECT_NE(unreadableMessage(UnreadableReason::noText, "de"), unreadableMessage(UnreadableReason::noText, "da"));
}

TEST(DocumentText, PlainTextThatIsNotUtf8IsReadAsLatin1) {
  // The literals are split because d is a hex digit and would otherwise be read as part of the
  // \xF8 escape. The byte F8 cannot occur in UTF-8, so the text is taken as Latin-1, where it is
  // ø.
  EXPECT_EQ(extractDocumentText(std::string_view("R\xF8" "dgr\xF8" "d med fl\xF8" "de"), "txt"), "Rødgrød med fløde");
  // The UTF-8 byte order mark is dropped and CRLF becomes LF, so neither can hide a heading or a
  // paragraph break.
  EXPECT_EQ(extractDocumentText(std::string_view("\xEF\xBB\xBFHej\r\nverden"), "md"), "Hej\nverden");
}

TEST(DocumentText, FileTypesComeFromTheNameOnly) {
  // Only a dot in the last path part counts, and only the last one: a.b.docx is docx, while the
  // dot in x.d/o/c belongs to a directory. Case is ignored, and htm and markdown map to the type
  // used elsewhere.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Prisliste.PDF", "pdf"}, {"side.htm", "html"}, {"notes.markdown", "md"}, {"a.b.docx", "docx"},
      {"README", ""},          {"trailing.", ""},    {"../../etc/passwd", ""}, {"x.d/o/c", ""}};
  for (const auto& [name, type] : cases) EXPECT_EQ(fileTypeOf(name), type) << name;
}

// The space after each passage keeps its last word from running into the first word of the next,
// which would lower the word count.
std::string joined(const std::vector<Chunk>& chunks) {
  std::string all;
  for (const auto& chunk : chunks) all += chunk.content + " ";
  return all;
}

// Counts the steps from space to non-space, so runs of blanks and line breaks add nothing and a
// letter of several bytes stays inside its word.
std::size_t wordCount(const std::string& text) {
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\t';
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

// Takes the length from the lead byte and then checks the continuation bytes. For æ, the bytes C3
// A6, a passage cut after C3 fails because two bytes are needed, and one that starts at A6 fails
// because that is no lead byte.
bool isValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

TEST(Chunking, HeadingsStartPassagesAndParagraphsPackUpToTheCap) {
  const std::string text =
      "Intro before any heading.\n\n"
      "# Levering\n\nVi sender med GLS.\n\nLevering koster 49 kr.\n\n"
      "## Retur\n\nVarer kan returneres i 30 dage.\n\n"
      "#NotAHeading because no space\n\n"
      "####### seven marks is text\n";
  // The cap of 200 bytes is never reached here, so the headings alone make the borders: the two
  // Levering paragraphs take 18 + 2 + 22 = 42 bytes and share a passage, while Retur starts a new
  // one. Text before the first heading gets the file name as title. A heading needs one to six
  // marks and a space, so the last two lines stay text.
  const auto chunks = splitIntoChunks(text, "Vilkår.pdf", 200);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].title, "Vilkår.pdf");
  EXPECT_EQ(chunks[0].content, "Intro before any heading.");
  EXPECT_EQ(chunks[1].title, "Levering");
  EXPECT_EQ(chunks[1].content, "Vi sender med GLS.\n\nLevering koster 49 kr.");
  EXPECT_EQ(chunks[2].title, "Retur");
  EXPECT_EQ(chunks[2].content,
            "Varer kan returneres i 30 dage.\n\n#NotAHeading because no space\n\n####### seven marks is text");
}

TEST(Chunking, NothingIsLostAndNoPassageExceedsTheCap) {
  const std::string sentence = "Denne sætning om levering fylder lidt over tres bytes i alt, med æøå. ";
  std::string longParagraph;
  for (int i = 0; i < 12; ++i) longParagraph += sentence;
  const std::string oneWord(500, 'x');
  const std::string letters = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "æ";  // 600 bytes, no space: cut between letters
    return s;
  }();
  struct Case {
    const char* name;
    std::string text;
    std::size_t cap;
    // A lower bound, which leaves the exact packing free. 500 x's at a cap of 120 need at least
    // five passages. At 101 only 50 letters of two bytes fit, so 300 need six. Two paragraphs of
    // 40 take 82 bytes of 90, and the third must move on.
    std::size_t minimumChunks;
  };
  const std::vector<Case> cases{
      {"a paragraph over the cap splits between sentences", longParagraph, 200, 4},
      {"a word over the cap splits inside it", "Start. " + oneWord + " end.", 120, 5},
      {"multi-byte letters are never cut", letters, 101, 6},
      {"many short paragraphs fill passages", std::string(40, 'p') + "\n\n" + std::string(40, 'q') + "\n\n" +
                                                  std::string(40, 'r'),
       90, 2},
  };
  for (const auto& test : cases) {
    const auto chunks = splitIntoChunks(test.text, "doc", test.cap);
    EXPECT_GE(chunks.size(), test.minimumChunks) << test.name;
    for (const auto& chunk : chunks) {
      EXPECT_LE(chunk.content.size(), test.cap) << test.name;
      EXPECT_FALSE(chunk.content.empty()) << test.name;
      EXPECT_TRUE(isValidUtf8(chunk.content)) << test.name;
    }
    // Left out where a single word has to be cut, since its pieces would count as several words.
    if (test.text != letters && test.text.find(oneWord) == std::string::npos) {
      EXPECT_EQ(wordCount(joined(chunks)), wordCount(test.text)) << test.name;
    }
    // Compares all bytes but spaces and newlines, in order. This also holds for cut words, and it
    // catches text that is lost, repeated or moved.
    std::string glued;
    for (const auto& chunk : chunks) glued += chunk.content;
    std::string expected;
    for (const char c : test.text) {
      if (c != ' ' && c != '\n') expected += c;
    }
    std::string gluedLetters;
    for (const char c : glued) {
      if (c != ' ' && c != '\n') gluedLetters += c;
    }
    EXPECT_EQ(gluedLetters, expected) << test.name;
  }
}

TEST(Chunking, QuestionsWithTheirAnswersAreFoundInHeadingsLinesAndMarks) {
  const std::string text =
      "# Ofte stillede spørgsmål\n\nIntro uden spørgsmål.\n\n"
      "## Hvad koster hosting?\n\nHosting koster 149 kr.\n\nPrisen er ekskl. moms.\n\n"
      "Hvornår har I åbent?\nHverdage 8-16.\n\n"
      "Q: Can I pay by card?\nA: Yes, with Visa and Mastercard.\n\n"
      "Spørgsmål: Et spørgsmål uden svar\n\n"
      "# Om os\n\nVi er et lille bureau.\n";
  // Three forms give a pair: a heading that is a question, a question line with its answer right
  // below, and Q:/A: marks, which are stripped. The marked question without an answer is dropped
  // and does not take the next section as its answer.
  const auto pairs = findQuestionAnswers(text);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].question, "Hvad koster hosting?");
  // An answer under a heading may span several paragraphs; it ends where the next question begins.
  EXPECT_EQ(pairs[0].answer, "Hosting koster 149 kr.\n\nPrisen er ekskl. moms.");
  EXPECT_EQ(pairs[1].question, "Hvornår har I åbent?");
  EXPECT_EQ(pairs[1].answer, "Hverdage 8-16.");
  EXPECT_EQ(pairs[2].question, "Can I pay by card?");
  EXPECT_EQ(pairs[2].answer, "Yes, with Visa and Mastercard.");
  EXPECT_TRUE(findQuestionAnswers("Bare tekst. Ingen spørgsmål her.").empty());
}

}  // namespace
}  // namespace norva::knowledge
