// One message: detail, thread, folders and labels, read/archive/delete, attachments and uploads,
// and another user's ids answering 404.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/Database.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

class MailMessages : public MailTest {
 protected:
  void SetUp() override { importDemo(user_); }

  // The first stored row matching a WHERE clause on `emails`.
  std::string idWhere(const std::string& where) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND " + where +
                                  " ORDER BY received_at DESC LIMIT 1");
      EXPECT_TRUE(row.bind(user_.userId).step()) << where;
      return row.text(0);
    });
  }

  nlohmann::json folder(const std::string& type) {
    const auto answer = get("/emails/folders", user_);
    for (const auto& entry : answer["folders"]) {
      if (entry["type"] == type) return entry;
    }
    ADD_FAILURE() << "no folder " << type;
    return {};
  }
};

TEST_F(MailMessages, DetailCarriesBodiesAndRecipients) {
  const auto id = idWhere("direction = 'incoming' AND has_attachments = 1");
  const auto email = get("/emails/" + id, user_);
  EXPECT_EQ(email["id"], id);
  EXPECT_FALSE(email["body_text"].get<std::string>().empty() && email["body_html"].get<std::string>().empty());
  ASSERT_FALSE(email["to"].empty());
  EXPECT_NE(email["to"][0].get<std::string>().find(kMailOwner.email), std::string::npos);
  EXPECT_EQ(email["has_attachments"], true);
}

TEST_F(MailMessages, AThreadListsItsMessagesOldestFirstWithTheirDirection) {
  const auto id = idWhere("thread_count >= 3 AND direction = 'incoming' AND is_replied = 1");
  const auto thread = get("/emails/" + id + "/thread", user_);
  const auto& messages = thread["messages"];
  ASSERT_GE(messages.size(), 3u);
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const auto& message) { return message["id"] == id; }));
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const auto& message) { return message["direction"] == "outgoing"; }));
  for (std::size_t index = 1; index < messages.size(); ++index) {
    EXPECT_LE(messages[index - 1]["received_at"], messages[index]["received_at"]);
    EXPECT_EQ(messages[index]["thread_id"], messages[0]["thread_id"]);
  }
  EXPECT_EQ(messages[0]["thread_count"], static_cast<int>(messages.size()));
  const std::string summary = thread["thread_summary"];
  EXPECT_NE(summary.find(std::to_string(messages.size())), std::string::npos) << summary;
}

TEST_F(MailMessages, FoldersCountUnreadMailAndFollowReadArchiveAndDelete) {
  const auto folders = get("/emails/folders", user_)["folders"];
  std::vector<std::string> types;
  for (const auto& entry : folders) {
    EXPECT_EQ(entry["provider"], "outlook");
    types.push_back(entry["type"]);
  }
  for (const char* type : {"inbox", "sent", "drafts", "archive", "junk", "trash", "custom"}) {
    EXPECT_NE(std::find(types.begin(), types.end(), type), types.end()) << type;
  }

  const auto id = idWhere("folder = 'inbox' AND is_read = 0");
  const auto unread = folder("inbox")["unreadCount"].get<int>();
  ASSERT_EQ(status("POST", "/emails/" + id + "/read", user_), 200);
  EXPECT_EQ(folder("inbox")["unreadCount"], unread - 1);
  EXPECT_EQ(get("/emails/" + id, user_)["is_read"], true);

  const auto archived = idWhere("folder = 'inbox' AND is_read = 0");
  ASSERT_EQ(status("POST", "/emails/" + archived + "/archive", user_), 200);
  EXPECT_EQ(folder("inbox")["unreadCount"], unread - 2);
  const auto inArchive = get("/emails?page=1&limit=200&folder=archive", user_);
  EXPECT_TRUE(std::any_of(inArchive.begin(), inArchive.end(), [&](const auto& row) { return row["id"] == archived; }));
  const auto inbox = get("/emails?page=1&limit=200&folder=inbox", user_);
  EXPECT_FALSE(std::any_of(inbox.begin(), inbox.end(), [&](const auto& row) { return row["id"] == archived; }));
}

TEST_F(MailMessages, DeleteMovesToTrashThenDeletesForGoodAndASyncDoesNotBringItBack) {
  const auto id = idWhere("folder = 'inbox'");
  const auto archived = idWhere("folder = 'inbox' AND id != '" + id + "'");
  ASSERT_EQ(status("POST", "/emails/" + archived + "/archive", user_), 200);

  auto first = service_.remove("/api/emails/" + id, user_.headers());
  ASSERT_EQ(first->status, 200);
  EXPECT_EQ(json(first)["status"], "trash");
  EXPECT_EQ(get("/emails/" + id, user_)["folder"], "trash");
  EXPECT_EQ(json(service_.remove("/api/emails/" + id, user_.headers()))["status"], "deleted");
  EXPECT_EQ(status("GET", "/emails/" + id, user_), 404);

  const auto again = importDemo(user_);
  EXPECT_EQ(again.created, 0u);
  EXPECT_EQ(again.skipped, 1u);
  EXPECT_EQ(status("GET", "/emails/" + id, user_), 404);
  EXPECT_EQ(get("/emails/" + archived, user_)["folder"], "archive") << "a sync keeps what the user archived";
}

TEST_F(MailMessages, LabelCountsAgreeWithTheListAndTagsLeaveOutJunk) {
  const auto answer = get("/emails/labels", user_);
  ASSERT_FALSE(answer["labels"].empty());
  for (const auto& entry : answer["labels"]) {
    const std::string label = entry["label"];
    int listed = 0;
    for (const char* folder : {"inbox", "sent", "archive", "junk"}) {
      listed += static_cast<int>(get("/emails?page=1&limit=200&folder=" + std::string(folder) + "&tags=" + label, user_).size());
    }
    // Custom folders hold the rest.
    EXPECT_GE(entry["count"].get<int>(), listed) << label;
  }
  const auto& tags = answer["tags"];
  EXPECT_NE(std::find(tags.begin(), tags.end(), "Customer"), tags.end());
  for (const char* junk : {"Marketing", "Newsletter", "Spam", "Phishing"}) {
    EXPECT_EQ(std::find(tags.begin(), tags.end(), junk), tags.end()) << junk;
  }
}

TEST_F(MailMessages, AFolderHiddenByTheFiltersIsReadLiveWithAllItsMail) {
  const auto junk = folder("junk");
  const auto filtered = get("/emails?page=1&limit=50&folder=junk&exclude_labels=Spam", user_);
  const auto live = get("/emails/folder-emails?folder_id=" + junk["id"].get<std::string>() +
                            "&folder_type=junk&provider=outlook&max_results=50",
                        user_)["results"];
  EXPECT_GT(live.size(), filtered.size());
  for (const auto& row : live) {
    for (const char* field : {"id", "subject", "from", "from_name", "received_at", "is_read", "provider", "snippet"}) {
      EXPECT_TRUE(row.contains(field)) << field;
    }
  }
  // A custom folder is asked for by its id.
  const auto custom = folder("custom");
  const auto filed = get("/emails/folder-emails?folder_id=" + custom["id"].get<std::string>() +
                             "&folder_type=custom&provider=outlook",
                         user_)["results"];
  EXPECT_EQ(filed.size(), get("/emails?page=1&limit=200&folder=" + custom["id"].get<std::string>(), user_).size());
}

TEST_F(MailMessages, AttachmentsDownloadAsStoredAndNeverRenderAsAPage) {
  const auto id = idWhere("has_attachments = 1");
  const auto list = get("/emails/" + id + "/attachments", user_)["attachments"];
  ASSERT_FALSE(list.empty());
  const auto& attachment = list[0];
  const auto stored = service_.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT content FROM email_attachments WHERE id = ?");
    row.bind(attachment["id"].get<std::string>()).step();
    return row.text(0);
  });
  const auto download = service_.get(
      "/api/emails/" + id + "/attachments/" + attachment["id"].get<std::string>() + "/download", user_.headers());
  ASSERT_EQ(download->status, 200);
  EXPECT_EQ(download->body, stored);
  EXPECT_EQ(static_cast<std::int64_t>(download->body.size()), attachment["size"].get<std::int64_t>());
  EXPECT_EQ(download->get_header_value("X-Content-Type-Options"), "nosniff");
  EXPECT_NE(download->get_header_value("Content-Disposition").find(attachment["filename"].get<std::string>()),
            std::string::npos);
  // The attachment of one message is not reachable through another.
  const auto other = idWhere("has_attachments = 0");
  EXPECT_EQ(status("GET", "/emails/" + other + "/attachments/" + attachment["id"].get<std::string>() + "/download", user_),
            404);
}

TEST_F(MailMessages, UploadsAreStoredUnderASafeNameAndRemovedOnce) {
  const std::string bytes("%PDF-1.4\0binary\xff", 16);
  httplib::MultipartFormDataItems form{{"file", bytes, "../../etc/tilbud.pdf", "application/pdf"}};
  const auto upload = service_.client().Post("/api/emails/attachments/upload", user_.headers(), form);
  ASSERT_EQ(upload->status, 201) << upload->body;
  const auto answer = json(upload);
  EXPECT_EQ(answer["filename"], "tilbud.pdf");
  EXPECT_EQ(answer["size"], 16);
  const std::string id = answer["attachment_id"];

  auto other = service_.signUp();
  EXPECT_EQ(status("DELETE", "/emails/attachments/" + id, other), 404);
  EXPECT_EQ(status("DELETE", "/emails/attachments/" + id, user_), 204);
  EXPECT_EQ(status("DELETE", "/emails/attachments/" + id, user_), 404);

  httplib::MultipartFormDataItems wrongField{{"document", bytes, "a.pdf", "application/pdf"}};
  EXPECT_EQ(service_.client().Post("/api/emails/attachments/upload", user_.headers(), wrongField)->status, 422);
}

TEST_F(MailMessages, AnotherUsersIdsAnswerNotFoundAndChangeNothing) {
  auto stranger = service_.signUp();
  importDemo(stranger, 9);
  const auto id = idWhere("folder = 'inbox' AND is_read = 0");
  const auto withFile = idWhere("has_attachments = 1");
  const auto attachment = get("/emails/" + withFile + "/attachments", user_)["attachments"][0]["id"].get<std::string>();
  const auto before = get("/emails/" + id, user_);
  const std::vector<std::pair<std::string, std::string>> calls{
      {"GET", "/emails/" + id},
      {"GET", "/emails/" + id + "/thread"},
      {"GET", "/emails/" + withFile + "/attachments"},
      {"GET", "/emails/" + withFile + "/attachments/" + attachment + "/download"},
      {"POST", "/emails/" + id + "/read"},
      {"POST", "/emails/" + id + "/archive"},
      {"DELETE", "/emails/" + id},
  };
  for (const auto& [method, path] : calls) EXPECT_EQ(status(method, path, stranger), 404) << method << " " << path;
  EXPECT_EQ(get("/emails/" + id, user_), before);

  // Nor do the owner's rows, folders or labels show up in the stranger's answers.
  const auto customId = folder("custom")["id"].get<std::string>();
  EXPECT_EQ(status("GET", "/emails?folder=" + customId, stranger), 404);
  EXPECT_EQ(status("GET", "/emails/folder-emails?folder_id=" + customId + "&folder_type=custom", stranger), 404);
  const auto strangersInbox = get("/emails?page=1&limit=200&folder=inbox", stranger);
  ASSERT_FALSE(strangersInbox.empty());
  for (const auto& row : strangersInbox) {
    EXPECT_EQ(status("GET", "/emails/" + row["id"].get<std::string>(), user_), 404);
  }
}

}  // namespace
}  // namespace norva::testing
