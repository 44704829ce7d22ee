#include "assistant/summary.h"

#include <regex>
#include <vector>

#include "assistant/mail_facts.h"
#include "assistant/phishing.h"

namespace norva::assistant {
namespace {

// Ends a sentence with a full stop unless it already ends with a mark of its own.
std::string endSentence(std::string sentence) {
  static const std::vector<std::string_view> kEnds{".", "?", "!", "…"};
  for (const auto end : kEnds) {
    if (sentence.size() >= end.size() &&
        sentence.compare(sentence.size() - end.size(), end.size(), end) == 0) {
      return sentence;
    }
  }
  return sentence + ".";
}

struct Words {
  bool danish;
  std::string quote(const std::string& text) const {
    return danish ? "»" + text + "«" : "“" + text + "”";
  }
};

std::string recipientName(const EmailText& email) {
  if (email.to.empty()) return {};
  const auto& first = email.to.front();
  const auto open = first.find('<');
  auto name = open == std::string::npos ? std::string() : trim(first.substr(0, open));
  std::erase(name, '"');
  return name.empty() ? addressOf(first) : name;
}

std::string phishingSentence(const EmailText& email, const MailFacts& facts, const Words& words) {
  const auto verdict = analysePhishing(email, facts);
  const auto pretender =
      verdict.brand.empty()
          ? (words.danish ? "mailen fra " : "the mail from ") + facts.sender_name
          : (words.danish ? "mailen udgiver sig for at være " : "the mail pretends to be ") +
                verdict.brand;
  std::string action;
  if (verdict.action == "card") {
    action = words.danish ? "oplyse dine kortoplysninger" : "enter your card details";
  } else if (verdict.action == "payment") {
    action = words.danish ? "betale et beløb" : "make a payment";
  } else if (verdict.action == "password") {
    action = words.danish ? "logge ind med din adgangskode" : "sign in with your password";
  } else if (verdict.action == "account") {
    action = words.danish ? "bekræfte dine oplysninger" : "confirm your details";
  } else {
    action = words.danish ? "klikke på et link" : "click a link";
  }
  std::string sentence = (words.danish ? "Mistænkt phishing: " : "Suspected phishing: ") +
                         pretender + (words.danish ? " og beder dig " : " and asks you to ") +
                         action;
  if (!verdict.bad_domain.empty()) {
    sentence += (words.danish ? " via et link til " : " through a link to ") + verdict.bad_domain;
  }
  return endSentence(sentence);
}

std::string percentOff(const std::string& discount, const Words& words) {
  static const std::regex kPercent(R"((\d{1,2}) ?%)");
  std::smatch match;
  if (!std::regex_search(discount, match, kPercent)) return {};
  return words.danish ? match[1].str() + " % rabat" : match[1].str() + "% off";
}

std::string invoiceSentence(const MailFacts& facts, const Words& words) {
  const auto number = findInvoiceNumber(facts.lower_own);
  const auto question = firstQuestion(facts.own_text);
  if (!question.empty()) {
    return facts.sender_name + (words.danish ? " spørger om faktura" : " asks about invoice") +
           (number.empty() ? "" : " " + number) + ": " + shorten(question, 160);
  }
  const auto amount = findAmount(facts.own_text);
  const auto due = findDueDate(facts.own_text);
  std::string sentence =
      facts.sender_name + (words.danish ? " har sendt faktura" : " sent invoice");
  if (!number.empty()) sentence += " " + number;
  if (!amount.empty()) sentence += (words.danish ? " på " : " for ") + amount;
  if (!due.empty()) sentence += (words.danish ? " med betaling senest " : ", due ") + due;
  return endSentence(sentence);
}

std::string meetingSentence(const MailFacts& facts, const std::string& topic, const Words& words) {
  auto time = findMeetingTime(facts.own_text);
  // Calendar programs put "Invitation:" in front of the meeting's own title.
  static const std::regex kInvitation(R"(^(?:updated |opdateret )?invitation ?: ?)");
  std::smatch match;
  const auto lowerTopic = toLower(topic);
  const auto title = std::regex_search(lowerTopic, match, kInvitation)
                         ? topic.substr(static_cast<std::size_t>(match.length(0)))
                         : topic;
  const auto about =
      title.empty() ? std::string() : (words.danish ? " om " : " about ") + words.quote(title);
  if (time.empty()) {
    return endSentence(
        facts.sender_name +
        (words.danish ? " vil gerne aftale et møde" : " would like to set up a meeting") + about);
  }
  const auto lowerTime = toLower(time);
  const bool relative = lowerTime.rfind("tomorrow", 0) == 0 || lowerTime.rfind("next", 0) == 0 ||
                        lowerTime.rfind("this", 0) == 0;
  return endSentence(facts.sender_name +
                     (words.danish ? " foreslår et møde " : " proposes a meeting ") +
                     (words.danish || relative ? "" : "on ") + time + about);
}

// "UX Digest #142: Forms" from the sender "UX Digest" reads "Forms": the sender is named anyway,
// and the issue number says nothing.
std::string withoutSenderName(const std::string& topic, const std::string& sender) {
  if (sender.empty() || toLower(topic).rfind(toLower(sender), 0) != 0) return topic;
  static const std::regex kIssue(
      R"(^(?:\s|[-|:]|–)*(?:(?:#|nr\.? ?|no\.? ?|issue ?|udgave ?)\d+(?:\s|[-|:]|–)*)?)");
  const auto rest = toLower(topic).substr(sender.size());
  std::smatch match;
  const auto skip =
      std::regex_search(rest, match, kIssue) ? static_cast<std::size_t>(match.length(0)) : 0;
  auto cleaned = trim(std::string_view(topic).substr(sender.size() + skip));
  return cleaned.empty() ? topic : cleaned;
}

std::string lowerFirstLetter(std::string text) {
  if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z')) {
    text[0] = static_cast<char>(text[0] + 32);
  }
  return text;
}

}  // namespace

std::string summarise(const EmailText& email, std::string_view category,
                      std::string_view language) {
  const Words words{language != "en"};
  auto facts = readMail(email);
  if (facts.sender_name.empty()) facts.sender_name = words.danish ? "Afsenderen" : "The sender";
  const auto topic = shorten(stripSubjectPrefixes(email.subject), 90);
  const auto quotedTopic = topic.empty() ? std::string() : words.quote(topic);
  const auto& sender = facts.sender_name;

  if (category == "phishing") return phishingSentence(email, facts, words);
  if (category == "spam") {
    return endSentence((words.danish ? "Uønsket mail fra " : "Unsolicited mail from ") + sender +
                       (topic.empty() ? "" : (words.danish ? " om " : " about ") + quotedTopic));
  }
  const auto ownTopic = withoutSenderName(topic, sender);
  if (category == "newsletter") {
    return endSentence((words.danish ? "Nyhedsbrev fra " : "Newsletter from ") + sender +
                       (ownTopic.empty() ? "" : ": " + ownTopic));
  }
  if (category == "marketing") {
    const auto offer = percentOff(findDiscount(email.subject + "\n" + facts.own_text), words);
    if (!offer.empty() && !percentOff(ownTopic, words).empty()) {
      return endSentence(sender + (words.danish ? " tilbyder " : " offers ") +
                         lowerFirstLetter(ownTopic));
    }
    if (!offer.empty()) {
      return endSentence(sender + (words.danish ? " tilbyder " : " offers ") + offer +
                         (ownTopic.empty() ? "" : ": " + ownTopic));
    }
    return endSentence((words.danish ? "Reklame fra " : "Promotion from ") + sender +
                       (ownTopic.empty() ? "" : ": " + ownTopic));
  }
  if (category == "notification") {
    return endSentence((words.danish ? "Automatisk besked fra " : "Automated message from ") +
                       sender + (ownTopic.empty() ? "" : ": " + ownTopic));
  }
  if (category == "invoice") return invoiceSentence(facts, words);
  if (category == "meeting") return meetingSentence(facts, topic, words);

  const auto statement = shorten(firstStatement(facts.own_text), 160);
  const auto about =
      topic.empty() ? std::string() : (words.danish ? " om " : " about ") + quotedTopic;
  if (category == "sent") {
    return endSentence((words.danish ? "Du skrev til " : "You wrote to ") + recipientName(email) +
                       about + (statement.empty() ? "" : ": " + statement));
  }
  const auto question = firstQuestion(facts.own_text);
  if (!question.empty()) {
    return sender + (words.danish ? " spørger" : " asks") + about + ": " + shorten(question, 160);
  }
  return endSentence(sender + (words.danish ? " skriver" : " writes") + about +
                     (statement.empty() ? "" : ": " + statement));
}

}  // namespace norva::assistant
