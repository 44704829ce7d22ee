// The draft and writing-style calls over HTTP: generation with variations, streamed paragraph
// edits, stored drafts sent into the conversation, styles learned from Sent mail by a job, and
// one account never reaching another's.
#include <gtest/gtest.h>

#include <thread>

#include "db/Database.h"
#include "mail_fixture.h"

namespace norva::testing {
namespace {

// Drives the draft and writing-style endpoints as the UI would, and checks status codes, returned
// texts and what is stored afterwards. Tests import mail, translate its provider id into a stored
// id, and then send requests through helpers that add the session and language headers. Database
// access is kept for ids, organisation rows and feedback that the API calls here do not show. The
// signature below links two places: it is written into the seeded sent mail and must come back in
// the style learned from it.
const std::string kSignature = "Anna Jensen\nNordlys Studio ApS";

// The helpers build on each other: call sends a request, expect adds a status check and parses the
// answer, and streamed decodes an event stream. Their checks do not abort, so a test goes on after
// a wrong status.
class Drafts : public MailTest {
 protected:
  // Turns the id a test chose into the one used in URLs. The user is part of the lookup, so one
  // account's id is never picked up for another.
  std::string idOf(const Session& session, const std::string& providerId) {
    return service_.app().database().read([&](Connection& connection) {
      auto row = connection.query("SELECT id FROM emails WHERE user_id = ? AND provider_message_id = ?");
      EXPECT_TRUE(row.bind(session.userId).bind(providerId).step()) << providerId;
      return row.text(0);
    });
  }

  // Takes paths without the "/api" prefix. The body is ignored for GET and DELETE, and a method
  // not listed here is sent as POST. The language header defaults to Danish, which decides the
  // standard style a new account starts with.
  httplib::Result call(const std::string& method, const std::string& path, const nlohmann::json& body,
                       const Session& session, const std::string& language = "da") {
    auto headers = session.headers();
    headers.emplace("X-Language", language);
    if (method == "GET") return service_.get("/api" + path, headers);
    if (method == "DELETE") return service_.remove("/api" + path, headers);
    if (method == "PATCH") return service_.patch("/api" + path, body, headers);
    if (method == "PUT") return service_.client().Put("/api" + path, headers, body.dump(), "application/json");
    return service_.post("/api" + path, body, headers);
  }

  // Returns the parsed body even when the status is wrong. An empty body, as with 204, gives a
  // null value, and text that is not JSON gives a discarded value instead of an exception.
  nlohmann::json expect(int status, const std::string& method, const std::string& path, const nlohmann::json& body,
                        const Session& session) {
    const auto result = call(method, path, body, session);
    EXPECT_TRUE(result && result->status == status)
        << method << " " << path << ": " << (result ? std::to_string(result->status) + " " + result->body : "no answer");
    return result && !result->body.empty() ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
  }

  // The tokens of an event stream, joined; fails when the framing is not the UI's.
  std::string streamed(const std::string& path, const nlohmann::json& body, const Session& session) {
    // A refused request is reported with its body; only a request without any answer ends the
    // helper early.
    const auto result = call("POST", path, body, session);
    EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
    if (!result) return "";
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/event-stream");
    std::string text;
    std::size_t at = 0;
    bool done = false;
    // Events end at a blank line. For an event of 21 characters starting at 0, end is 21 and the
    // next one starts at 23. A last event without a blank line runs to the end of the body, which
    // also ends the loop.
    while (at < result->body.size()) {
      const auto end = result->body.find("\n\n", at);
      const auto event = result->body.substr(at, end - at);
      at = end == std::string::npos ? result->body.size() : end + 2;
      EXPECT_EQ(event.rfind("data: ", 0), 0u) << event;
      const auto payload = event.substr(6);
      // The end marker is plain text and not JSON, so it has to be recognised before the parsing
      // below.
      if (payload == "[DONE]") {
        done = true;
        continue;
      }
      const auto token = nlohmann::json::parse(payload);
      EXPECT_TRUE(token.contains("token")) << payload;
      text += token.value("token", "");
    }
    // Without the marker a stream cut off halfway would look like a complete, shorter text.
    EXPECT_TRUE(done) << result->body;
    return text;
  }

  // Fills the account with three sent mails that share greeting form, closing and signature but
  // have different recipients. This is the pattern the learning tests expect to get back.
  void seedSentFolder(const Session& session) {
    std::vector<MailMessage> sent;
    const std::vector<std::pair<std::string, std::string>> people{
        {"Lene Holm", "lene@bageriet.dk"}, {"Per Hansen", "per@hansen-vvs.dk"}, {"Sara Berg", "sara@berg.dk"}};
    int index = 0;
    for (const auto& [name, address] : people) {
      // The greeting uses the part of the name before the space, so "Lene Holm" becomes "Hej
      // Lene,". Braced values are evaluated left to right, so the id uses the index before it is
      // raised: sent-0 goes with 5, sent-1 with 6 and sent-2 with 7.
      MailMessage message{"sent-" + std::to_string(index), "Re: Aftale",
                          "Hej " + name.substr(0, name.find(' ')) + ",\n\nTak for snakken. Jeg sender papirerne i morgen.\n\nMvh\n" +
                              kSignature,
                          kMailOwner.name, kMailOwner.email, 5 + index++, "sent", true};
      sent.push_back(message);
    }
    importMessages(session, sent);
  }
};

TEST_F(Drafts, GenerateWritesTheReplyWithVariationsAndRefusesWhatItCannotUse) {
  importMessages(user_, {{"q1", "Åbningstider", "Hej Anna,\n\nHar I åbent på lørdag?\n\nVh Lene"}});
  const auto id = idOf(user_, "q1");
  // With the language left on auto, the reply must follow the Danish mail, as the greeting and
  // closing below show.
  const auto answer = expect(200, "POST", "/emails/" + id + "/generate-draft",
                             {{"action", "reply"}, {"context", {{"reply_language", "auto"}, {"user_name", "Anna Jensen"}}}},
                             user_);
  const std::string text = answer["draft_text"];
  EXPECT_EQ(text.rfind("Hej Lene,", 0), 0u) << text;
  // The question from the mail has to reappear in the reply, which ties the text to this message
  // and not to a general template.
  EXPECT_NE(text.find("Har I åbent på lørdag?"), std::string::npos) << text;
  EXPECT_NE(text.find("Med venlig hilsen\nAnna Jensen"), std::string::npos) << text;
  EXPECT_EQ(answer["faq_tool_used"], false);
  // The other standard styles write Danish the same way, so only distinct texts come back.
  for (const auto& variation : answer["variations"]) EXPECT_NE(variation["reply_text"], text);

  // Here the explicit language wins over that of the mail: a Danish question is answered with "Hi
  // Lene,". The supplied answer must appear word for word.
  const auto faq = expect(200, "POST", "/emails/" + id + "/generate-draft",
                          {{"action", "faq_response"},
                           {"context",
                            {{"reply_language", "en"},
                             {"quick_action", "faq_response"},
                             {"faq_answer_template", "We are open on Saturdays from 10 to 14."},
                             {"faq_question", "Opening hours"}}}},
                          user_);
  EXPECT_EQ(faq["faq_tool_used"], true);
  EXPECT_EQ(std::string(faq["draft_text"]).rfind("Hi Lene,", 0), 0u) << faq["draft_text"];
  EXPECT_NE(std::string(faq["draft_text"]).find("We are open on Saturdays from 10 to 14."), std::string::npos);

  // The composer shows variation min(1, count - 1) of a notes reply: it must be the chosen style's.
  const auto notes = expect(200, "POST", "/emails/" + id + "/generate-draft",
                            {{"action", "reply_from_notes"},
                             {"tone", "standard-da"},
                             {"context", {{"reply_language", "da"}, {"notes", "ja, 10-14"}, {"additional_info", "ja, 10-14"}}}},
                            user_);
  // With one variation the index is 0, with two or more it is 1. Whichever is shown must match
  // draft_text, or the user would see another text than the one returned as the draft.
  const auto& shown = notes["variations"][std::min<std::size_t>(1, notes["variations"].size() - 1)];
  EXPECT_EQ(shown["style"], "standard-da");
  EXPECT_EQ(shown["reply_text"], notes["draft_text"]);
  // The notes are turned into a sentence: "ja, 10-14" comes out with a capital letter and a full
  // stop.
  EXPECT_NE(std::string(notes["draft_text"]).find("Ja, 10-14."), std::string::npos) << notes["draft_text"];

  // A request that must be refused, with the path spelled out because the cases cover several
  // endpoints.
  struct Case {
    const char* name;
    std::string path;
    nlohmann::json body;
    int status;
  };
  // The statuses follow a pattern: 404 for a message or style that is not found, 413 for text that
  // is too long, and 422 for a missing, blank or wrongly typed field. A section of two spaces
  // counts as blank.
  const std::vector<Case> cases{
      {"unknown email", "/emails/nope/generate-draft", {{"action", "reply"}}, 404},
      {"unknown style", "/emails/" + id + "/generate-draft", {{"action", "reply"}, {"tone", "nope"}}, 404},
      {"notes too long", "/emails/" + id + "/generate-draft",
       {{"action", "reply_from_notes"}, {"context", {{"notes", std::string(30000, 'x')}}}}, 413},
      {"context not an object", "/emails/" + id + "/generate-draft", {{"action", "reply"}, {"context", "x"}}, 422},
      {"instruction missing", "/emails/" + id + "/refine-section-stream", {{"old_section", "Hej."}}, 422},
      {"instruction too long", "/emails/" + id + "/refine-section-stream",
       {{"old_section", "Hej."}, {"instruction", std::string(3000, 'x')}}, 413},
      {"empty section", "/emails/" + id + "/regenerate-section-stream", {{"old_section", "  "}}, 422},
      {"stream for unknown email", "/emails/nope/regenerate-section-stream", {{"old_section", "Hej."}}, 404},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.name);
    const auto result = call("POST", entry.path, entry.body, user_);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, entry.status) << result->body;
    // This holds for the streaming endpoints too: a refusal comes as an ordinary JSON answer with
    // a detail field, not as an event inside a stream.
    EXPECT_TRUE(nlohmann::json::parse(result->body).contains("detail"));
  }
}

TEST_F(Drafts, ParagraphEditsStreamTokensInTheUiFraming) {
  importMessages(user_, {{"q1", "Levering", "Hvornår kan I levere?"}});
  const auto id = idOf(user_, "q1");
  const std::string old = "Tak for din mail. Jeg vender tilbage med et præcist svar hurtigst muligt.";
  const auto regenerated = streamed("/emails/" + id + "/regenerate-section-stream",
                                    {{"before", "Hej Lene,"}, {"after", ""}, {"old_section", old},
                                     {"context", {{"reply_language", "da"}}}},
                                    user_);
  EXPECT_FALSE(regenerated.empty());
  // Regenerating must offer something new; returning the old paragraph would make the action
  // appear to do nothing.
  EXPECT_NE(regenerated, old);
  const auto refined = streamed("/emails/" + id + "/refine-section-stream",
                                {{"before", ""}, {"after", ""}, {"old_section", old}, {"instruction", "in English"},
                                 {"context", {{"reply_language", "auto"}}}},
                                user_);
  // The instruction decides the language here, although the setting is auto and both the mail and
  // the paragraph are Danish.
  EXPECT_EQ(refined, "Thank you for your email. I will get back to you with a precise answer as soon as possible.");

  // The whole draft streamed is the same reply the one-answer call gives.
  const nlohmann::json generation{{"action", "reply"}, {"context", {{"reply_language", "auto"}}}};
  // Compares two separate generations, so the same request has to produce the same text every
  // time.
  EXPECT_EQ(streamed("/emails/" + id + "/generate-draft-stream", generation, user_),
            expect(200, "POST", "/emails/" + id + "/generate-draft", generation, user_)["draft_text"]);
}

TEST_F(Drafts, ASentDraftLandsInSentAndItsThreadWithItsAttachment) {
  importMessages(user_, {{"q1", "Tilbud på kager", "Kan I sende et tilbud på 40 kager?"}});
  const auto id = idOf(user_, "q1");
  // The message starts without a draft. This call stores one, and the checks after it follow the
  // draft through the message, the list and its own page.
  const auto created = expect(201, "POST", "/emails/" + id + "/create-draft",
                              {{"reply_text", "Hej Lene,\n\nTilbuddet er vedhæftet.\n\nMvh Anna"},
                               {"confidence_score", 0.85},
                               {"faq_tool_used", true}},
                              user_);
  const std::string draftId = created["id"];
  EXPECT_EQ(get("/emails/" + id, user_)["has_draft"], true);
  const auto listed = get("/drafts", user_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["incoming_email_id"], id);
  EXPECT_EQ(listed[0]["reply_text"], "Hej Lene,\n\nTilbuddet er vedhæftet.\n\nMvh Anna");
  // The same text has two names: content when a single draft is fetched, reply_text in the list.
  EXPECT_EQ(get("/drafts/" + draftId, user_)["content"], listed[0]["reply_text"]);

  auto headers = user_.headers();
  const httplib::MultipartFormDataItems form{{"file", "%PDF tilbud", "tilbud.pdf", "application/pdf"}};
  // The file is uploaded on its own first. The send call later refers to it by the id returned
  // here.
  const auto upload = service_.client().Post("/api/emails/attachments/upload", headers, form);
  ASSERT_TRUE(upload && upload->status == 201) << (upload ? upload->body : "");
  const std::string attachmentId = json(upload)["attachment_id"];

  // Someone else's draft or attachment is never theirs to send.
  const auto stranger = service_.signUp("Stranger");
  // Both refused sends must leave the draft untouched, because the real send further down still
  // has to succeed with it. A foreign draft gives 404, while an unknown attachment on one's own
  // draft gives 422.
  expect(404, "POST", "/drafts/" + draftId + "/send", nlohmann::json::object(), stranger);
  expect(422, "POST", "/drafts/" + draftId + "/send", {{"attachment_ids", {"nope"}}}, user_);

  const auto sent = expect(200, "POST", "/drafts/" + draftId + "/send", {{"attachment_ids", {attachmentId}}}, user_);
  const std::string sentId = sent["sent_email_id"];
  const auto thread = get("/emails/" + id + "/thread", user_);
  // The question comes first and the sent reply second. The size is asserted first because the
  // checks below index the second message.
  ASSERT_EQ(thread["messages"].size(), 2u) << thread.dump();
  EXPECT_EQ(thread["messages"][1]["id"], sentId);
  // The draft was created without a subject, so sending must derive it from the message: "Tilbud
  // på kager" becomes "Re: Tilbud på kager".
  EXPECT_EQ(thread["messages"][1]["subject"], "Re: Tilbud på kager");
  const auto attachments = get("/emails/" + sentId + "/attachments", user_)["attachments"];
  ASSERT_EQ(attachments.size(), 1u);
  EXPECT_EQ(attachments[0]["filename"], "tilbud.pdf");
  const auto email = get("/emails/" + id, user_);
  // Sending changes the message in two ways at once: the draft stops waiting and the message
  // counts as answered.
  EXPECT_EQ(email["has_draft"], false);
  EXPECT_EQ(email["is_replied"], true);
  bool inSent = false;
  for (const auto& message : get("/emails?folder=sent", user_)) inSent = inSent || message["id"] == sentId;
  EXPECT_TRUE(inSent);
  EXPECT_TRUE(get("/drafts", user_).empty());
  // The owner gets 409 for a second send, since the draft is known but already used. That differs
  // from the 404 a stranger gets.
  expect(409, "POST", "/drafts/" + draftId + "/send", nlohmann::json::object(), user_);
  // The upload went with the mail.
  expect(404, "DELETE", "/emails/attachments/" + attachmentId, nullptr, user_);

  // Feedback is still accepted after the draft has been sent, so the sent draft has to remain
  // stored.
  expect(201, "POST", "/drafts/" + draftId + "/feedback", {{"thumbs_down", true}, {"feedback_text", "For formel"}}, user_);
  expect(404, "POST", "/drafts/" + draftId + "/feedback", {{"thumbs_down", false}, {"feedback_text", ""}}, stranger);
  // Read from the table after the stranger's attempt. That attempt carried the opposite thumb and
  // an empty text, so the values also show that it did not overwrite the owner's feedback.
  const auto stored = service_.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT thumbs_down, feedback_text FROM draft_feedback WHERE draft_id = ?");
    EXPECT_TRUE(row.bind(draftId).step());
    return std::pair(row.boolean(0), row.text(1));
  });
  EXPECT_EQ(stored, std::pair(true, std::string("For formel")));
}

// An edited reply is stored as a draft of its own; sending it answers the message, so the draft
// it was made from stops waiting, while another message's draft stays.
TEST_F(Drafts, SendingADraftRetiresTheOtherDraftsOfItsMessageOnly) {
  importMessages(user_, {{"a", "Levering", "Hvornår kommer varerne?"}, {"b", "Faktura", "Har I sendt fakturaen?"}});
  const auto id = idOf(user_, "a");
  // Two drafts may exist for the same message at once; creating the edited one does not replace
  // the original. The third belongs to another message and serves as the control.
  const std::string original = expect(201, "POST", "/emails/" + id + "/create-draft", {{"reply_text", "Svar"}}, user_)["id"];
  const std::string edited =
      expect(201, "POST", "/emails/" + id + "/create-draft", {{"reply_text", "Rettet svar"}}, user_)["id"];
  const std::string other =
      expect(201, "POST", "/emails/" + idOf(user_, "b") + "/create-draft", {{"reply_text", "Svar"}}, user_)["id"];

  expect(200, "POST", "/drafts/" + edited + "/send", nlohmann::json::object(), user_);
  const auto waiting = get("/drafts", user_);
  ASSERT_EQ(waiting.size(), 1u) << waiting.dump();
  EXPECT_EQ(waiting[0]["id"], other);
  EXPECT_EQ(get("/emails/" + id, user_)["has_draft"], false);
  // The original was never sent, yet it answers 409 like a sent one: it is retired, not erased.
  // Without this the same message could be answered twice.
  expect(409, "POST", "/drafts/" + original + "/send", nlohmann::json::object(), user_);
}

TEST_F(Drafts, DeleteAllRemovesOnlyTheCallersWaitingDrafts) {
  importMessages(user_, {{"a", "A", "Hej"}, {"b", "B", "Hej igen"}});
  const auto other = service_.signUp("Other");
  importMessages(other, {{"c", "C", "Hej"}});
  // Gives the caller two waiting drafts on separate messages, the number the delete call must
  // report.
  for (const auto* message : {"a", "b"}) {
    expect(201, "POST", "/emails/" + idOf(user_, message) + "/create-draft", {{"reply_text", "Svar"}}, user_);
  }
  expect(201, "POST", "/emails/" + idOf(other, "c") + "/create-draft", {{"reply_text", "Svar"}}, other);
  // This and the blank reply after it must be refused without storing anything. A draft left
  // behind by either would show up in the counts below.
  expect(404, "POST", "/emails/" + idOf(other, "c") + "/create-draft", {{"reply_text", "Svar"}}, user_);
  expect(422, "POST", "/emails/" + idOf(user_, "a") + "/create-draft", {{"reply_text", "  "}}, user_);
  const auto otherDraft = get("/drafts", other)[0]["id"].get<std::string>();
  expect(404, "GET", "/drafts/" + otherDraft, nullptr, user_);

  // The count covers the caller's two drafts only. The other account's single draft must still be
  // listed afterwards.
  EXPECT_EQ(expect(200, "DELETE", "/drafts/all", nullptr, user_)["deleted"], 2);
  EXPECT_TRUE(get("/drafts", user_).empty());
  EXPECT_EQ(get("/emails/" + idOf(user_, "a"), user_)["has_draft"], false);
  EXPECT_EQ(get("/drafts", other).size(), 1u);
}

TEST_F(Drafts, AFreshAccountHasOneStandardStyleSelectedPerUiLanguage) {
  // Asks with English as the UI language, where the helper's default is Danish, to show that the
  // language header picks the selected style.
  const auto list = json(call("GET", "/tone-profiles", nullptr, user_, "en"));
  ASSERT_EQ(list["global_styles"].size(), 5u);
  EXPECT_TRUE(list["personal_styles"].empty());
  int selected = 0;
  for (const auto& profile : list["global_styles"]) {
    EXPECT_EQ(profile["is_global"], true);
    // Counts the selected styles and does not stop at the first, so two defaults at once would
    // fail as well as none.
    if (profile["is_default"] == true) {
      ++selected;
      EXPECT_EQ(profile["language"], "en");
    }
  }
  EXPECT_EQ(selected, 1);
  // Standard styles are visible to everyone but may not be changed, hence 403. A private style of
  // another account gives 404 instead. Selecting a standard style is allowed.
  expect(403, "DELETE", "/tone-profiles/standard-da", nullptr, user_);
  expect(403, "PATCH", "/tone-profiles/standard-da", {{"name", "Mine"}}, user_);
  expect(200, "POST", "/tone-profiles/standard-sv/set-active", nlohmann::json::object(), user_);
  EXPECT_EQ(get("/tone-profiles/standard-sv", user_)["is_default"], true);
}

TEST_F(Drafts, AStyleLearnedFromSentMailByAJobWritesLikeTheUser) {
  // The sent mail must be in place before the job starts, since the style is learned from it.
  seedSentFolder(user_);
  importMessages(user_, {{"q1", "Levering", "Hej Anna,\n\nHvornår kan I levere?\n\nVh Lene"}});
  // The answer is 202 with a job id only; the finished style's id is known once the job reports
  // completion.
  const auto job = expect(202, "POST", "/tone-profiles/generate-async",
                          {{"profile_name", "Min stil"}, {"num_emails", 150}, {"provider", "outlook"}, {"is_default", true}},
                          user_);
  const std::string jobId = job["job_id"];
  const auto stranger = service_.signUp("Stranger");
  expect(404, "GET", "/tone-profiles/generation-status/" + jobId, nullptr, stranger);
  nlohmann::json status;
  // Waits for the background job by polling: up to 200 rounds with pauses of 20 ms, about 4
  // seconds plus the time of the calls. A failed job ends the wait too, so the assertion below can
  // show its reason at once.
  for (int attempt = 0; attempt < 200; ++attempt) {
    status = get("/tone-profiles/generation-status/" + jobId, user_);
    if (status["status"] == "completed" || status["status"] == "failed") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(status["status"], "completed") << status.dump();
  EXPECT_EQ(status["progress_percent"], 100);
  const std::string profileId = status["profile_id"];

  const auto profile = get("/tone-profiles/" + profileId, user_);
  EXPECT_EQ(profile["name"], "Min stil");
  EXPECT_EQ(profile["is_default"], true);
  // The three seeded greetings differ only in the name, "Hej Lene,", "Hej Per," and "Hej Sara,".
  // The learned opening must therefore hold a placeholder and not one of the names.
  EXPECT_EQ(profile["preferred_opening"], "Hej {name},");
  EXPECT_EQ(profile["preferred_closing"], "Mvh");
  EXPECT_EQ(profile["email_signature"], kSignature);
  // Three is the number of mails seeded. The 150 in the request is thus an upper limit, and having
  // fewer is no failure.
  EXPECT_EQ(profile["emails_analyzed"], 3);
  EXPECT_EQ(profile["email_address"], kMailOwner.email);
  expect(404, "GET", "/tone-profiles/" + profileId, nullptr, stranger);
  expect(404, "DELETE", "/tone-profiles/" + profileId, nullptr, stranger);

  // The selected style writes the automatic reply; the standard ones come back as variations.
  const auto id = idOf(user_, "q1");
  const auto answer = expect(200, "POST", "/emails/" + id + "/generate-draft",
                             {{"action", "reply"}, {"tone", profileId}, {"context", {{"reply_language", "auto"}}}}, user_);
  const std::string text = answer["draft_text"];
  // The placeholder is filled with the sender's name again when the learned style writes.
  EXPECT_EQ(text.rfind("Hej Lene,", 0), 0u) << text;
  // Cuts the text after its last blank line; adding 2 skips both line breaks. The signature has
  // only a single break inside it, so closing and signature come out as one block.
  EXPECT_EQ(text.substr(text.rfind("\n\n") + 2), "Mvh\n" + kSignature) << text;
  ASSERT_FALSE(answer["variations"].empty());
  // The chosen style writes the draft itself, and the first variation comes from the Danish
  // standard style, recognisable by its own closing.
  EXPECT_EQ(answer["variations"][0]["style"], "standard-da");
  EXPECT_NE(std::string(answer["variations"][0]["reply_text"]).find("Med venlig hilsen"), std::string::npos);

  const auto changed = expect(200, "PATCH", "/tone-profiles/" + profileId,
                              {{"preferred_closing", "Kh"}, {"style_descriptors", {"uformel"}}}, user_);
  EXPECT_EQ(changed["preferred_closing"], "Kh");
  // The descriptors must be a list. The same word as a plain string is refused and not wrapped
  // into one.
  expect(422, "PATCH", "/tone-profiles/" + profileId, {{"style_descriptors", "uformel"}}, user_);
  expect(200, "PUT", "/tone-profiles/" + profileId + "/sharing?shared_with_organization=true", nlohmann::json::object(), user_);
  EXPECT_EQ(get("/tone-profiles/" + profileId, user_)["shared_with_organization"], true);
  // The flag comes from the query string, and a value that is neither true nor false is refused,
  // not read as false.
  expect(422, "PUT", "/tone-profiles/" + profileId + "/sharing?shared_with_organization=maybe", nlohmann::json::object(), user_);

  // Deletes the style while it is still the selected one. Naming it afterwards gives 404, with no
  // silent fallback, but the account itself must end up with a selected style again.
  expect(204, "DELETE", "/tone-profiles/" + profileId, nullptr, user_);
  expect(404, "POST", "/emails/" + id + "/generate-draft", {{"action", "reply"}, {"tone", profileId}}, user_);
  // The standard style of the UI language is selected again.
  EXPECT_EQ(get("/tone-profiles/standard-da", user_)["is_default"], true);
}

// The account has no mail at all. The request is still accepted with 202, because the lack of
// material is found by the job and reported through its status.
TEST_F(Drafts, LearningWithoutSentMailFailsWithAReason) {
  const auto job = expect(202, "POST", "/tone-profiles/generate-async", {{"profile_name", "Tom"}, {"num_emails", 50}}, user_);
  nlohmann::json status;
  for (int attempt = 0; attempt < 200; ++attempt) {
    status = get("/tone-profiles/generation-status/" + job["job_id"].get<std::string>(), user_);
    if (status["status"] == "failed" || status["status"] == "completed") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(status["status"], "failed");
  // The reason is meant for the user and is in Danish, like the language header sent with the
  // request that started the job.
  EXPECT_EQ(status["error"], "Der blev ikke fundet nogen sendte e-mails at lære af");
  // A blank name and an unknown provider can be judged from the request alone, so they are refused
  // at once and not left to a job.
  expect(422, "POST", "/tone-profiles/generate-async", {{"profile_name", " "}}, user_);
  expect(422, "POST", "/tone-profiles/generate-async", {{"profile_name", "X"}, {"provider", "yahoo"}}, user_);
}

TEST_F(Drafts, AStyleSharedWithTheOrganisationReachesItsMembersOnly) {
  seedSentFolder(user_);
  // The direct variant of learning: it answers 201 with the finished style's id, so no polling is
  // needed.
  const auto created = expect(201, "POST", "/tone-profiles/generate", {{"profile_name", "Annas stil"}, {"num_emails", 50}}, user_);
  const std::string profileId = created["profile_id"];
  const auto colleague = service_.signUp("Colleague");
  const auto outsider = service_.signUp("Outsider");
  // Written as an insert that updates on conflict, so the same function creates the organisation
  // on its first call and switches the setting on later ones. The stored settings take the form
  // {"sharing":{"tone_profiles":{"enabled":true}}}.
  const auto setSharing = [&](bool enabled) {
    service_.app().database().transaction([&](Connection& connection) {
      connection.query("INSERT INTO organizations (id, name, settings, created_at, updated_at) VALUES ('org', 'Nordlys', ?, "
                       "'2026-01-01', '2026-01-01') ON CONFLICT (id) DO UPDATE SET settings = excluded.settings")
          .bind(nlohmann::json{{"sharing", {{"tone_profiles", {{"enabled", enabled}}}}}}.dump()).run();
    });
  };
  setSharing(true);
  service_.app().database().transaction([&](Connection& connection) {
    // Only the owner and the colleague become members. The outsider stays without a membership and
    // is the control for every check below.
    for (const Session* member : std::initializer_list<const Session*>{&user_, &colleague}) {
      connection.query("INSERT INTO organization_members (organization_id, tenant_id, user_id, joined_at) "
                       "VALUES ('org', ?, ?, '2026-01-01')")
          .bind(member->tenantId).bind(member->userId).run();
    }
  });
  // Collects the styles that others in the organisation have shared with this session, by the flag
  // on each entry in the personal list. The caller's own styles are listed without that flag.
  const auto sharedStyles = [&](const Session& session) {
    std::vector<std::string> ids;
    const auto list = get("/tone-profiles", session);
    for (const auto& profile : list["personal_styles"]) {
      if (profile["is_organization_shared"] == true) ids.push_back(profile["id"]);
    }
    return ids;
  };
  EXPECT_TRUE(sharedStyles(colleague).empty());  // not shared yet
  // Two switches must both be on: the organisation's setting, enabled above, and the style's own.
  // The empty list just before shows that the first is not enough.
  expect(200, "PUT", "/tone-profiles/" + profileId + "/sharing?shared_with_organization=true", nlohmann::json::object(), user_);
  EXPECT_EQ(sharedStyles(colleague), std::vector<std::string>{profileId});
  EXPECT_TRUE(sharedStyles(user_).empty());  // the owner's own card is not "shared by someone else"
  EXPECT_TRUE(sharedStyles(outsider).empty());
  expect(404, "GET", "/tone-profiles/" + profileId, nullptr, outsider);

  // Members may write in it and select it, never change or delete it.
  expect(200, "POST", "/tone-profiles/" + profileId + "/set-active", nlohmann::json::object(), colleague);
  // The selection is the colleague's own, made on a style owned by someone else.
  EXPECT_EQ(get("/tone-profiles/" + profileId, colleague)["is_default"], true);
  // The colleague can read the style, yet changing or deleting it gives 404 and not the 403 used
  // for standard styles.
  expect(404, "PATCH", "/tone-profiles/" + profileId, {{"name", "Mine nu"}}, colleague);
  expect(404, "DELETE", "/tone-profiles/" + profileId, nullptr, colleague);
  expect(404, "POST", "/tone-profiles/" + profileId + "/set-active", nlohmann::json::object(), outsider);

  // Turning off the organisation's setting must withdraw access at once, although the style's own
  // switch is still on and the colleague has the style selected.
  setSharing(false);
  EXPECT_TRUE(sharedStyles(colleague).empty());
  expect(404, "GET", "/tone-profiles/" + profileId, nullptr, colleague);
}

}  // namespace
}  // namespace norva::testing
