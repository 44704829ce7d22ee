// Importing the user's own mail files: MIME decoding, mbox and Maildir reading, threads, sent
// mail, repeated imports and broken input.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "TestService.h"
#include "db/Database.h"
#include "mail/FileImport.h"
#include "mail/MailImportJobs.h"
#include "mail/MailFiles.h"
#include "mail/MimeMessage.h"

namespace norva::testing {
namespace {

namespace fs = std::filesystem;

// Tests the import of mail files at three levels: parsing alone, parsing into the database, and
// upload over HTTP. The parsing tests go through readAll, which collects what mail::readMailFiles
// hands to its callback, and compare fields of the messages. The MailFileImport fixture calls
// mail::importMailFiles on a running service's database and checks the stored rows with SQL. The
// MailFileUpload fixture posts a file, gets an id back and polls that id until the import ends,
// because the work goes on after the response. Input is either a sample under kFiles or text
// written into a TemporaryDirectory.
const fs::path kFiles = NORVA_MAIL_FILES;
// A fixed clock keeps results independent of the day the tests run. The value is 8 March 2026,
// 20:00 UTC, six days after the 2 March dates in the messages written below.
const auto kNow = std::chrono::system_clock::from_time_t(1773000000);
const std::string kOwner = "anna@nordlys-studio.dk";

// Messages keep the order in which the reader delivers them, which the mbox test relies on when it
// indexes the result. The position argument is ignored, and a caller that passes no counts simply
// loses them. An exception from the reader passes through to the test.
std::vector<mail::MailMessage> readAll(const fs::path& path, mail::MailFileCounts* counts = nullptr) {
  std::vector<mail::MailMessage> messages;
  const auto read = mail::readMailFiles(path, kNow, [&](mail::MailMessage&& message, const mail::MailFilePosition&) {
    messages.push_back(std::move(message));
  });
  if (counts != nullptr) *counts = read;
  return messages;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. That means execution
// goes on after a failure, so an empty result yields a default message instead of calling front()
// on an empty vector.
mail::MailMessage readOne(const std::string& name) {
  mail::MailFileCounts counts;
  auto messages = readAll(kFiles / name, &counts);
  EXPECT_EQ(messages.size(), 1u) << name;
  EXPECT_EQ(counts.unreadable, 0u) << name;
  return messages.empty() ? mail::MailMessage{} : messages.front();
}

// Binary mode keeps "\n" as one byte on every platform. The stream is a temporary, so it is
// flushed and closed at the end of the statement, before a test reads the file.
void write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(MailFiles, DecodesNestedPartsEncodedHeadersAndAttachments) {
  const auto message = readOne("offer-alternative-related.eml");
  EXPECT_EQ(message.subject, "Tilbud på ny hjemmeside – ønsker");
  EXPECT_EQ(message.from.name, "Søren Møller");
  EXPECT_EQ(message.from.email, "soren@byggeriet.dk");
  ASSERT_EQ(message.to.size(), 1u);
  ASSERT_EQ(message.cc.size(), 1u);
  EXPECT_EQ(message.cc[0].email, "team@byggeriet.dk");
  // The angle brackets are part of the stored id; the SQL lookups further down match on the same
  // bracketed form.
  EXPECT_EQ(message.internet_message_id, "<offer-1@byggeriet.dk>");
  // Quoted-printable with a soft line break, and the HTML alternative inside multipart/related.
  EXPECT_NE(message.body_text.find("Vi ønsker en løsning med booking."), std::string::npos) << message.body_text;
  EXPECT_NE(message.body_html.find("tilbud på en ny hjemmeside"), std::string::npos);
  EXPECT_NE(message.body_html.find("cid:logo@byggeriet"), std::string::npos);
  // rfind with start position 0 can only match at the very beginning, so this is a starts-with
  // check. The line breaks of the body have become spaces in the snippet.
  EXPECT_EQ(message.snippet.rfind("Hej Anna, Kan I sende", 0), 0u) << message.snippet;

  // ASSERT stops the test here if the count differs, since the lines below index both attachments.
  ASSERT_EQ(message.attachments.size(), 2u);
  EXPECT_EQ(message.attachments[0].content_type, "image/png");
  EXPECT_EQ(message.attachments[0].bytes.substr(0, 4), "\x89PNG");  // base64 decoded
  EXPECT_EQ(message.attachments[1].filename, "kravspecifikation øst.pdf");  // RFC 2231 name
  EXPECT_EQ(message.attachments[1].content_type, "application/pdf");
  EXPECT_EQ(message.attachments[1].bytes.rfind("%PDF-1.4", 0), 0u);
  // The size is that of the decoded bytes, not of the longer base64 text in the file.
  EXPECT_EQ(message.attachments[1].size, message.attachments[1].bytes.size());
}

// Each row names a sample, its subject and a piece of its body, all as UTF-8. The rows differ in
// how € can be encoded: ISO-8859-15 has it at 0xA4, Windows-1252 at 0x80, and ISO-8859-1 not at
// all. The mislabelled sample expects € and curly quotes, so decoding it strictly as ISO-8859-1
// could not give this text.
TEST(MailFiles, ConvertsEveryCharsetToUtf8) {
  const struct {
    const char* file;
    const char* subject;
    const char* body;
  } cases[] = {
      {"latin1.eml", "Blåbær", "Kære Søren, æbler og blåbær."},
      {"latin9.eml", "Pris", "Prisen er 100 €."},
      {"windows1252.eml", "Citat", "“Tilbud” koster 50 € – ok?"},
      {"mislabelled-latin1.eml", "Beløb", "Beløb: 75 € – “godkendt”"},
      {"unlabelled.eml", "Grüße aus Köln", "Schöne Grüße"},
  };
  for (const auto& expected : cases) {
    const auto message = readOne(expected.file);
    EXPECT_EQ(message.subject, expected.subject) << expected.file;
    // Converting text that is already UTF-8 must change nothing, so equality here shows that the
    // body was fully converted the first time.
    EXPECT_EQ(mail::textAsUtf8(message.body_text, "utf-8"), message.body_text) << "valid UTF-8: " << expected.file;
    EXPECT_NE(message.body_text.find(expected.body), std::string::npos) << expected.file << ": " << message.body_text;
  }
  EXPECT_EQ(readOne("unlabelled.eml").from.name, "Jürgen Weiß");
}

// Damage costs only the damaged part. The truncated file goes through readOne, so it must also
// count as one message with none unreadable, while a file that is no mail at all gives no message
// and raises the unreadable count.
TEST(MailFiles, KeepsWhatIsReadableOfBrokenInput) {
  // A multipart cut off inside its attachment: the text and the headers are still there.
  const auto truncated = readOne("truncated-multipart.eml");
  EXPECT_EQ(truncated.subject, "Billeder fra workshoppen");
  EXPECT_NE(truncated.body_text.find("Her er billederne"), std::string::npos);

  mail::MailFileCounts counts;
  EXPECT_TRUE(readAll(kFiles / "not-mail.bin", &counts).empty());
  EXPECT_EQ(counts.unreadable, 1u);
}

// A line starting with "From " separates messages, so body lines that begin that way are stored
// with a leading ">". Reading removes exactly one: ">From the start" becomes "From the start", and
// ">>From here" becomes ">From here".
TEST(MailFiles, MboxUnquotesFromLinesAndSurvivesATruncatedEnd) {
  TemporaryDirectory directory;
  const auto path = directory.path() / "archive.mbox";
  // The third message stops in the middle of its Subject header, with no blank line and no body.
  write(path,
        "From kunde@example.dk Mon Mar  2 09:00:00 2026\n"
        "From: Kunde <kunde@example.dk>\nTo: anna@nordlys-studio.dk\nSubject: Første\n"
        "Date: Mon, 02 Mar 2026 09:00:00 +0100\nMessage-ID: <m1@example.dk>\nStatus: RO\n\n"
        "Linje et\n>From the start we agreed.\n>>From here it is quoted.\n\n"
        "From kunde@example.dk Mon Mar  2 10:00:00 2026\n"
        "From: Kunde <kunde@example.dk>\nSubject: Anden\nDate: Mon, 02 Mar 2026 10:00:00 +0100\n"
        "Message-ID: <m2@example.dk>\n\nAnden besked\n\n"
        "From kunde@example.dk Mon Mar  2 11:00:00 2026\n"
        "From: Kunde <kunde@example.dk>\nSubject: Tredje afbr");
  EXPECT_EQ(mail::mailFileKind(path), mail::MailFileKind::mbox);
  mail::MailFileCounts counts;
  const auto messages = readAll(path, &counts);
  // Two or three messages are both acceptable, because the cut-off one may be read or counted as
  // unreadable. The next check ties the two numbers together: 2 + 1 or 3 + 0.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(counts.read + counts.unreadable, 3u) << "the cut-off third message is read or counted, never lost";
  // The body ends with one line break although the file has two, so the blank line before the next
  // separator is not part of the message.
  EXPECT_EQ(messages[0].body_text, "Linje et\nFrom the start we agreed.\n>From here it is quoted.\n");
  EXPECT_TRUE(messages[0].is_read) << "Status: RO";
  EXPECT_EQ(messages[1].subject, "Anden");
  EXPECT_FALSE(messages[1].is_read);
}

// In a Maildir the flags follow ":2," in the file name, and S means seen. Files in new carry no
// flags and count as unread. Subfolders start with a dot: .Sent becomes the folder "sent", while
// .Kunder keeps its own name.
TEST(MailFiles, MaildirReadsCurAndNewWithFlagsAndSubfolders) {
  TemporaryDirectory directory;
  const auto root = directory.path() / "Maildir";
  const auto mail = [](const std::string& id, const std::string& subject) {
    return "From: Kunde <kunde@example.dk>\nSubject: " + subject + "\nDate: Mon, 02 Mar 2026 09:00:00 +0100\n" +
           "Message-ID: <" + id + "@example.dk>\n\nTekst\n";
  };
  write(root / "cur" / "1700000000.1.host:2,S", mail("seen", "Læst"));
  write(root / "cur" / "1700000001.2.host:2,", mail("unseen", "Ulæst"));
  write(root / "new" / "1700000002.3.host", mail("new", "Ny"));
  write(root / ".Sent" / "cur" / "1700000003.4.host:2,S", mail("sent", "Sendt"));
  write(root / ".Kunder" / "new" / "1700000004.5.host", mail("customer", "Kunde"));
  write(root / "tmp" / "1700000005.6.host", mail("delivering", "Halv"));  // still being delivered

  EXPECT_EQ(mail::mailFileKind(root), mail::MailFileKind::maildir);
  // Keying by subject makes the check independent of the order in which the directory is listed.
  // Comparing whole maps also catches extras: the message in tmp would show up as the key "Halv".
  std::map<std::string, std::pair<std::string, bool>> seen;  // subject -> folder, read
  for (const auto& message : readAll(root)) seen[message.subject] = {message.folder, message.is_read};
  const std::map<std::string, std::pair<std::string, bool>> expected{
      {"Læst", {"inbox", true}}, {"Ulæst", {"inbox", false}}, {"Ny", {"inbox", false}},
      {"Sendt", {"sent", true}}, {"Kunde", {"Kunder", false}}};
  EXPECT_EQ(seen, expected);

  EXPECT_THROW(mail::mailFileKind(directory.path() / "missing.mbox"), std::runtime_error);
  // An existing directory without the Maildir layout is refused just like a missing path.
  fs::create_directories(directory.path() / "plain-folder");
  EXPECT_THROW(mail::mailFileKind(directory.path() / "plain-folder"), std::runtime_error);
}

class MailFileImport : public ::testing::Test {
 protected:
  mail::FileImportResult import(const std::vector<fs::path>& paths) {
    return mail::importMailFiles(service_.app().database(), kNow, mailbox_, paths);
  }

  // The SQL must have exactly one placeholder, which takes the user id. Only the first column of
  // the first row is read, so queries should be aggregates or match a single message.
  std::int64_t count(const std::string& sql) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query(sql);
      row.bind(user_.userId).step();
      return row.integer(0);
    });
  }

  std::string text(const std::string& sql) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query(sql);
      row.bind(user_.userId).step();
      return row.text(0);
    });
  }

  TestService service_;
  Session user_ = service_.signUp();
  // Members are built in declaration order, and this one needs the ids from user_, which in turn
  // needs the running service. kOwner is the address by which the owner's own mail is recognised.
  mail::MailboxImport mailbox_{user_.tenantId, user_.userId, "outlook", kOwner};
  TemporaryDirectory directory_;
};

TEST_F(MailFileImport, ThreadsByReferencesRecognisesSentMailAndImportsOnce) {
  const auto path = directory_.path() / "conversation.mbox";
  // The customer's question; the owner's answer naming it only in References; the customer's
  // thanks answering that; an unrelated newsletter with the same subject words.
  write(path,
        "From x Mon Mar  2 09:00:00 2026\n"
        "From: Kunde <kunde@example.dk>\nTo: Anna <anna@nordlys-studio.dk>\nSubject: Spørgsmål om faktura\n"
        "Date: Mon, 02 Mar 2026 09:00:00 +0100\nMessage-ID: <q@example.dk>\n\nHvornår kommer fakturaen?\n\n"
        "From x Mon Mar  2 10:00:00 2026\n"
        "From: Anna Jensen <Anna@Nordlys-Studio.dk>\nTo: kunde@example.dk\nSubject: SV: Spørgsmål om faktura\n"
        "Date: Mon, 02 Mar 2026 10:00:00 +0100\nMessage-ID: <a@nordlys-studio.dk>\nReferences: <q@example.dk>\n\n"
        "Den kommer i morgen.\n\n"
        "From x Mon Mar  2 11:00:00 2026\n"
        "From: Kunde <kunde@example.dk>\nTo: anna@nordlys-studio.dk\nSubject: Re: SV: Spørgsmål om faktura\n"
        "Date: Mon, 02 Mar 2026 11:00:00 +0100\nMessage-ID: <t@example.dk>\nIn-Reply-To: <a@nordlys-studio.dk>\n"
        "References: <q@example.dk> <a@nordlys-studio.dk>\n\nTak!\n");
  // Three messages from the mbox plus one from latin1.eml make four. Only the answer comes from
  // the owner, and its address is written in a different letter case than kOwner, so matching must
  // ignore case.
  const auto first = import({path, kFiles / "latin1.eml"});
  EXPECT_EQ(first.import.created, 4u);
  EXPECT_EQ(first.import.sent, 1u);
  EXPECT_EQ(first.unreadable, 0u);

  EXPECT_EQ(count("SELECT COUNT(DISTINCT thread_id) FROM emails WHERE user_id = ? AND subject LIKE '%faktura'"), 1);
  // The minimum being 3 means every message in the thread has the full count, including the
  // question, which was read before its answers.
  EXPECT_EQ(count("SELECT MIN(thread_count) FROM emails WHERE user_id = ? AND subject LIKE '%faktura'"), 3);
  EXPECT_EQ(text("SELECT folder || '/' || direction FROM emails WHERE user_id = ? AND internet_message_id = '<a@nordlys-studio.dk>'"),
            "sent/outgoing");
  // The question is marked as replied because of the owner's answer, which comes after it in the
  // file.
  EXPECT_EQ(count("SELECT is_replied FROM emails WHERE user_id = ? AND internet_message_id = '<q@example.dk>'"), 1);
  // The same classification and summaries as synced mail.
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ? AND (summary = '' OR category = '')"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM email_search s JOIN emails e ON e.seq = s.rowid WHERE e.user_id = ?"), 4);

  // Again, and the same message from another file: nothing new, nothing changed.
  const auto again = import({path, kFiles / "latin1.eml", kFiles / "latin1.eml"});
  EXPECT_EQ(again.import.created, 0u);
  // Every reading of a known message counts: three from the mbox and latin1.eml twice make five,
  // while the table stays at four rows.
  EXPECT_EQ(again.import.existing, 5u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ?"), 4);
}

TEST_F(MailFileImport, StoresAttachmentsAndCountsWhatItCouldNotRead) {
  const auto result = import({kFiles / "offer-alternative-related.eml", kFiles / "not-mail.bin",
                              kFiles / "truncated-multipart.eml"});
  EXPECT_EQ(result.import.created, 2u);
  EXPECT_EQ(result.unreadable, 1u);
  // Two attachments belong to the offer, and the third is the one cut off in the truncated
  // message, which is still stored.
  EXPECT_EQ(count("SELECT COUNT(*) FROM email_attachments WHERE user_id = ?"), 3);
  EXPECT_EQ(count("SELECT has_attachments FROM emails WHERE user_id = ? AND internet_message_id = '<offer-1@byggeriet.dk>'"), 1);
}

// The readable file comes first in the list, so this shows that a later failure leaves none of the
// earlier messages behind.
TEST_F(MailFileImport, APathThatCannotBeReadStoresNothing) {
  EXPECT_THROW(import({kFiles / "latin1.eml", directory_.path() / "missing.mbox"}), std::runtime_error);
  EXPECT_EQ(count("SELECT COUNT(*) FROM emails WHERE user_id = ?"), 0);
}

// Returns the bytes unchanged, or an empty string if the file cannot be opened.
std::string fileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class MailFileUpload : public ::testing::Test {
 protected:
  // Polls up to 200 times with 50 ms between, so it waits about ten seconds before failing the
  // test and returning a null JSON value. The session decides which account asks, since an import
  // is visible only to its owner.
  nlohmann::json waitForEnd(const std::string& id, const Session& session) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      auto answer = json(service_.get("/api/emails/import/" + id, session.headers()));
      if (answer["status"] == "completed" || answer["status"] == "failed") return answer;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "the import did not end";
    return {};
  }

  // The form field must be called "file". The same content type is sent whatever the content, so
  // tests can post an mbox or a non-mail file through here too.
  httplib::Result upload(const std::string& content, const std::string& name) {
    const httplib::MultipartFormDataItems form{{"file", content, name, "message/rfc822"}};
    return service_.client().Post("/api/emails/import", user_.headers(), form);
  }

  // The limit is lowered to 64 KiB, 65,536 bytes, so that a small body can exceed it.
  TestService service_{[](ServiceSettings& settings) { settings.maxMailImportBytes = 64 * 1024; }};
  Session user_ = service_.signUp();
};

TEST_F(MailFileUpload, ImportsAnUploadedFileInTheBackgroundAndKeepsNothingOnDisk) {
  // The client's file name contains directories; only the last component may survive, as the check
  // on file_name shows.
  const auto started = upload(fileText(kFiles / "offer-alternative-related.eml"), "../../etc/tilbud.eml");
  ASSERT_EQ(started->status, 202) << started->body;
  const auto accepted = json(started);
  EXPECT_EQ(accepted["file_name"], "tilbud.eml");
  const std::string id = accepted["id"];

  // The answer is 404, the same as for an id that does not exist, so the other account cannot tell
  // that the import is there.
  EXPECT_EQ(service_.get("/api/emails/import/" + id, service_.signUp().headers())->status, 404)
      << "another account never sees the import";

  const auto done = waitForEnd(id, user_);
  EXPECT_EQ(done["status"], "completed");
  EXPECT_EQ(done["emails_created"], 1);
  EXPECT_EQ(done["emails_unreadable"], 0);
  EXPECT_EQ(done["progress_percent"], 100);
  const auto inbox = json(service_.get("/api/emails?page=1&limit=20&folder=inbox", user_.headers()));
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(inbox[0]["subject"], "Tilbud på ny hjemmeside – ønsker");

  // The same file again adds nothing; the uploads are gone from disk once imported.
  const auto again = waitForEnd(json(upload(fileText(kFiles / "offer-alternative-related.eml"), "igen.eml"))["id"], user_);
  EXPECT_EQ(again["emails_created"], 0);
  EXPECT_EQ(again["emails_existing"], 1);
  const auto uploads = mail::uploadDirectoryFor(service_.app().settings().databasePath);
  // The existence check must come first, because is_empty throws on a missing path. It runs as
  // soon as the import reports its end, so the uploaded file has to be removed before that status
  // becomes visible.
  EXPECT_TRUE(!fs::exists(uploads) || fs::is_empty(uploads));
}

TEST_F(MailFileUpload, RefusesMissingEmptyAndOversizedFiles) {
  const httplib::MultipartFormDataItems wrongField{{"document", "x", "a.eml", "message/rfc822"}};
  EXPECT_EQ(service_.client().Post("/api/emails/import", user_.headers(), wrongField)->status, 422);
  EXPECT_EQ(upload("", "empty.eml")->status, 422);
  // 65 KiB is 66,560 bytes, 1,024 over the limit set in the fixture.
  EXPECT_EQ(upload(std::string(65 * 1024, 'x'), "big.mbox")->status, 413);
  EXPECT_EQ(service_.get("/api/emails/import/unknown", user_.headers())->status, 404);
  const auto uploads = mail::uploadDirectoryFor(service_.app().settings().databasePath);
  EXPECT_TRUE(!fs::exists(uploads) || fs::is_empty(uploads)) << "refused uploads leave nothing behind";

  // A file that is no mail ends as an import of nothing, with the rest counted.
  const auto done = waitForEnd(json(upload(fileText(kFiles / "not-mail.bin"), "picture.png"))["id"], user_);
  // Unreadable content is a result, not an error: the upload is accepted and the status is
  // "completed" rather than "failed".
  EXPECT_EQ(done["status"], "completed");
  EXPECT_EQ(done["emails_created"], 0);
  EXPECT_EQ(done["emails_unreadable"], 1);
}

}  // namespace
}  // namespace norva::testing
