// Reading contact files as spreadsheets write them: delimiters, quoting, encodings, header
// names in five languages, and the rows that cannot become contacts.
#include <gtest/gtest.h>

#include "customers/ContactImport.h"
#include "customers/CsvTable.h"
#include "customers/PhoneNumber.h"

namespace norva::customers {
namespace {

using Table = std::vector<std::vector<std::string>>;

TEST(CsvTable, ReadsRowsAsSpreadsheetsWriteThem) {
  struct Case {
    const char* name;
    std::string text;
    // Rows keep the width they have in the file: a short row is not padded to the header, so
    // whoever reads the table must check the length before taking a cell.
    Table expected;
  };
  const std::vector<Case> cases = {
      {"comma", "email,name\na@x.dk,Ann\n", {{"email", "name"}, {"a@x.dk", "Ann"}}},
      {"semicolon", "email;navn\r\na@x.dk;Ann\r\n", {{"email", "navn"}, {"a@x.dk", "Ann"}}},
      {"tab", "email\tname\na@x.dk\tAnn", {{"email", "name"}, {"a@x.dk", "Ann"}}},
      {"quoted delimiter, doubled quote and line break",
       "email,notes\na@x.dk,\"Sagde \"\"ja\"\", men\r\nvil ringe, senere\"\n",
       {{"email", "notes"}, {"a@x.dk", "Sagde \"ja\", men\r\nvil ringe, senere"}}},
      {"blank lines skipped, empty cells kept", "email,name\n\na@x.dk,\n\n", {{"email", "name"}, {"a@x.dk", ""}}},
      {"short row", "email,name,phone\na@x.dk\n", {{"email", "name", "phone"}, {"a@x.dk"}}},
  };
  for (const auto& test : cases) {
    // The delimiter is detected from the same text, so each row tests detection and parsing
    // together. Rows may end in LF, CRLF or the end of the text, but a line break inside quotes
    // stays in the cell byte for byte.
    EXPECT_EQ(parseCsv(test.text, detectDelimiter(test.text)), test.expected) << test.name;
  }
}

TEST(CsvTable, DelimiterIsTheOneOfTheHeaderNotOfQuotedText) {
  // Counted over the whole text, commas would win by five to two. Outside quotes the header holds
  // two semicolons and no comma, which is why the semicolon is chosen.
  EXPECT_EQ(detectDelimiter("\"Navn, fuldt\";email;firma\nx,y,z,w,v"), ';');
  EXPECT_EQ(detectDelimiter("email\tname\tphone"), '\t');
  // With no delimiter in the header, the comma is the fallback.
  EXPECT_EQ(detectDelimiter("email"), ',');
}

TEST(CsvTable, DecodesUtf8WithOrWithoutBomAndWindows1252) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    TextEncoding encoding;
  };
  // The byte order mark stands in a literal of its own because a hex escape takes in as many hex
  // digits as follow, and the "e" of "email" would be one. The mark must be gone from the decoded
  // text, or it would stick to the first header name.
  const std::vector<Case> cases = {
      {"utf-8", "Søren Ærø", "Søren Ærø", TextEncoding::utf8},
      {"utf-8 with bom", "\xEF\xBB\xBF" "email;navn\nå@x.dk;Åse", "email;navn\nå@x.dk;Åse", TextEncoding::utf8WithBom},
      {"windows-1252 æøå", "S\xF8ren \xC6r\xF8 \xE5", "Søren Ærø å", TextEncoding::windows1252},
      {"windows-1252 euro and quotes", "\x80 \x93ja\x94", "€ “ja”", TextEncoding::windows1252},
      // A lone continuation byte or a cut-off sequence is not UTF-8.
      {"truncated utf-8 read as windows-1252", "K\xC3", "KÃ", TextEncoding::windows1252},
  };
  for (const auto& test : cases) {
    const auto decoded = decodeText(test.bytes);
    EXPECT_EQ(decoded.text, test.text) << test.name;
    EXPECT_EQ(decoded.encoding, test.encoding) << test.name;
  }
}

TEST(ContactImport, DetectsTheMappingFromHeadersInFiveLanguages) {
  using Mapping = std::map<std::string, std::string>;
  struct Case {
    std::vector<std::string> header;
    // Keys are the headers exactly as written, with their spaces and case, although matching
    // ignores both. That keeps the mapping usable for finding the column in the file again.
    Mapping expected;
  };
  const std::vector<Case> cases = {
      {{"email", "name", "company", "phone"}, {{"email", "email"}, {"name", "name"}, {"company", "company"}, {"phone", "phone"}}},
      {{"E-mail", "Navn", "Virksomhed", "Telefon"},
       {{"E-mail", "email"}, {"Navn", "name"}, {"Virksomhed", "company"}, {"Telefon", "phone"}}},
      {{"Mail", "Namn", "FÖRETAG", "Mobil"}, {{"Mail", "email"}, {"Namn", "name"}, {"FÖRETAG", "company"}, {"Mobil", "phone"}}},
      {{"E-post", "Navn", "Bedrift", "Notater"},
       {{"E-post", "email"}, {"Navn", "name"}, {"Bedrift", "company"}, {"Notater", "notes"}}},
      {{"E-Mail", "Name", "Firma", "Notizen"}, {{"E-Mail", "email"}, {"Name", "name"}, {"Firma", "company"}, {"Notizen", "notes"}}},
      // Unknown columns are left out; a second column for a field does not take it over.
      {{"Kundenummer", " email ", "Mail", "Bemærkninger"}, {{" email ", "email"}, {"Bemærkninger", "notes"}}},
  };
  for (const auto& test : cases) EXPECT_EQ(detectMapping(test.header), test.expected) << test.header.front();
}

TEST(ContactImport, MarksRowsWithoutAValidAddressAndRepeatsInTheFile) {
  const Table table = {{"Navn", "Email", "Firma"},
                       {"Åse", " Aase@Firma.DK ", "Blå A/S"},
                       {"Uden mail"},
                       {"Forkert", "ikke-en-mail", ""},
                       {"Igen", "aase@firma.dk", ""},
                       {"=HYPERLINK(\"x\")", "b@x.dk", "+45 formula"}};
  // Rows that cannot become contacts are returned with a problem text and are not dropped, so the
  // five data rows give five results.
  const auto rows = readContacts(table, detectMapping(table.front()));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].email, "aase@firma.dk");
  EXPECT_EQ(rows[0].company, "Blå A/S");
  EXPECT_TRUE(rows[0].problem.empty());
  EXPECT_EQ(rows[1].problem, "No e-mail address");
  EXPECT_EQ(rows[1].line, 3u);
  EXPECT_EQ(rows[2].problem, "Not an e-mail address");
  EXPECT_TRUE(rows[3].repeated);
  // Formula-looking cells are kept exactly as text.
  EXPECT_EQ(rows[4].name, "=HYPERLINK(\"x\")");
  EXPECT_TRUE(rows[4].problem.empty());
}

// The apostrophe goes in front first and CSV quoting is applied afterwards, so it ends up inside
// the quotes: =HYPERLINK("x") would become "'=HYPERLINK(""x"")". Phone numbers with a plus and
// negative numbers get the apostrophe too.
TEST(CsvTable, ExportedCellsNeverStartAFormula) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Ann", "Ann"},
      {"=1+1", "'=1+1"},
      {"+45 12 34 56 78", "'+45 12 34 56 78"},
      {"-3", "'-3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"Blå, A/S", "\"Blå, A/S\""},
      {"a\nb", "\"a\nb\""},
  };
  for (const auto& [cell, expected] : cases) EXPECT_EQ(csvCell(cell), expected) << cell;
}

// Spaces, brackets, hyphens and slashes may separate the digits, and one leading plus is allowed.
// Eight digits pass, while five are too few and sixteen too many.
TEST(PhoneNumber, AcceptsWrittenNumbersOnly) {
  for (const auto* good : {"+45 12 34 56 78", "12345678", "+46 (8) 123-456", "040/123456"}) EXPECT_TRUE(isPhoneNumber(good)) << good;
  for (const auto* bad : {"12345", "ring mig", "+45 12 34 56 78 ext", "++4512345678", "1234567890123456"}) {
    EXPECT_FALSE(isPhoneNumber(bad)) << bad;
  }
}

}  // namespace
}  // namespace norva::customers
