/*
 * Turns rows of the emails table into the JSON records that clients read. The two column lists and
 * readEmail form a pair: the lists fix the order and readEmail picks values by number, so a change
 * to one needs the same change in the other. The detail list repeats the shorter one and adds its
 * columns at the end, which lets both shapes share the same indexes.
 */
#include "mail/EmailRecords.h"

#include "db/Statement.h"

namespace norva::mail {

// Indexes run from 0 (id) to 23 (summaries), which is why emailColumnCount is 24. A column put in
// the middle would shift each number after it in readEmail and summaryIn.
const char* const emailColumns =
    "e.id, e.thread_id, e.thread_count, e.subject, e.from_email, e.from_name, e.to_json, "
    "e.snippet, e.summary, e.received_at, e.is_read, e.has_draft, e.is_replied, e.priority_level, "
    "e.priority_score, e.labels, e.organization_id, e.provider, e.last_message_direction, "
    "e.direction, e.folder, e.has_attachments, e.language, e.summaries";

// Adds cc_json, body_text and body_html as 24, 25 and 26.
const char* const emailDetailColumns =
    "e.id, e.thread_id, e.thread_count, e.subject, e.from_email, e.from_name, e.to_json, "
    "e.snippet, e.summary, e.received_at, e.is_read, e.has_draft, e.is_replied, e.priority_level, "
    "e.priority_score, e.labels, e.organization_id, e.provider, e.last_message_direction, "
    "e.direction, e.folder, e.has_attachments, e.language, e.summaries, e.cc_json, e.body_text, "
    "e.body_html";

namespace {

std::string formatted(const nlohmann::json& address) {
  // A named address reads "Name <address>"; without a name the bare address stands alone.
  const std::string name = address.value("name", "");
  const std::string email = address.value("email", "");
  return name.empty() ? email : name + " <" + email + ">";
}

nlohmann::json formattedList(const nlohmann::json& addresses) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& address : addresses) list.push_back(formatted(address));
  return list;
}

std::string summaryIn(const Query& row, const std::string& language) {
  // Parsing with exceptions off yields a discarded value for bad or empty text. That is no object,
  // so the plain summary column answers instead, as it does when the language is absent or its
  // text is empty.
  const auto summaries = nlohmann::json::parse(row.text(23), nullptr, false);
  if (summaries.is_object()) {
    const auto found = summaries.find(language);
    if (found != summaries.end() && found->is_string() && !found->get<std::string>().empty()) {
      return found->get<std::string>();
    }
  }
  return row.text(8);
}

}  // namespace

nlohmann::json readEmail(const Query& row, EmailShape shape, const std::string& language,
                         bool withSnippet) {
  // Unlike the summaries, this column must hold valid JSON, since a parse error here throws. An
  // empty list is fine and gives an empty to_email.
  const auto to = nlohmann::json::parse(row.text(6));
  nlohmann::json email{
      {"id", row.text(0)},
      {"thread_id", row.optionalText(1) ? nlohmann::json(*row.optionalText(1)) : nlohmann::json(nullptr)},
      {"thread_count", row.integer(2)},
      {"subject", row.text(3)},
      {"from_email", row.text(4)},
      {"from_name", row.text(5)},
      {"to_email", to.empty() ? std::string() : to[0].value("email", "")},
      {"summary", summaryIn(row, language)},
      {"received_at", row.text(9)},
      {"is_read", row.boolean(10)},
      {"has_draft", row.boolean(11)},
      {"is_replied", row.boolean(12)},
      {"priority_level", row.text(13)},
      {"priority_score", row.integer(14)},
      {"labels", nlohmann::json::parse(row.text(15))},
      {"provider", row.text(17)},
      {"last_message_direction", row.text(18)},
      {"direction", row.text(19)},
      {"folder", row.text(20)},
      {"has_attachments", row.boolean(21)},
      {"language", row.text(22)},
  };
  // The key is left out when the column is null, whereas thread_id stays present as null.
  if (const auto organization = row.optionalText(16)) email["organization_id"] = *organization;
  if (withSnippet || shape == EmailShape::detail) email["snippet"] = row.text(7);
  // Indexes 24 to 26 exist only in rows selected with emailDetailColumns, so the list shape must
  // not reach them.
  if (shape == EmailShape::detail) {
    email["to"] = formattedList(to);
    email["cc"] = formattedList(nlohmann::json::parse(row.text(24)));
    email["body_text"] = row.text(25);
    email["body_html"] = row.text(26);
  }
  return email;
}

// Counts lead bytes and cuts just before the first letter too many. With "blåbær" and a limit of
// 3, the second "b" at byte 4 is the fourth letter, so the result is "blå", four bytes long. A
// text within the limit comes back whole.
std::string firstLetters(const std::string& text, std::size_t maxLetters) {
  std::size_t letters = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    // A letter starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80 && letters++ == maxLetters) {
      return text.substr(0, index);
    }
  }
  return text;
}

}  // namespace norva::mail
