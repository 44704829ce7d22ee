#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assistant/classifier.h"

// The assistant's judgement measured on a labelled mailbox in the five UI languages: the mail
// it hides by default must be junk, and the junk it lets through must stay rare.
namespace norva::assistant {
namespace {

const std::set<std::string> kHiddenLabels{kLabelMarketing, kLabelNewsletter, kLabelSpam,
                                          kLabelPhishing};

bool hidesByDefault(const Classification& result) {
  for (const auto& label : result.labels) {
    if (kHiddenLabels.count(label) != 0) return true;
  }
  return false;
}

struct Sample {
  std::string id;
  std::string language;
  std::string hardCase;
  std::string expectedCategory;
  bool expectedHidden = false;
  EmailText email;
};

std::vector<std::string> strings(const nlohmann::json& list) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.get<std::string>());
  return out;
}

std::vector<Sample> loadSamples() {
  const std::filesystem::path folder = std::filesystem::path(NORVA_SERVICE_TEST_DATA) / "mail-judgement";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<Sample> samples;
  for (const auto& file : files) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      const auto record = nlohmann::json::parse(line);
      Sample sample;
      sample.id = record.at("id");
      sample.language = record.at("language");
      sample.hardCase = record.value("hard_case", "");
      sample.expectedCategory = record.at("expected_category");
      sample.expectedHidden = record.at("expected_hidden");
      auto& email = sample.email;
      email.subject = record.at("subject");
      email.from_name = record.value("from_name", "");
      email.from_email = record.at("from_email");
      email.to = strings(record.value("to", nlohmann::json::array()));
      email.cc = strings(record.value("cc", nlohmann::json::array()));
      email.body_text = record.value("body_text", "");
      email.body_html = record.value("body_html", "");
      for (const auto& header : record.value("headers", nlohmann::json::array())) {
        email.headers.emplace_back(header.at(0), header.at(1));
      }
      email.attachment_names = strings(record.value("attachments", nlohmann::json::array()));
      email.user_email = record.at("user_email");
      samples.push_back(std::move(sample));
    }
  }
  return samples;
}

struct Counts {
  int truePositive = 0;
  int falsePositive = 0;
  int falseNegative = 0;
  double precision() const {
    return truePositive + falsePositive == 0 ? 1.0 : double(truePositive) / (truePositive + falsePositive);
  }
  double recall() const {
    return truePositive + falseNegative == 0 ? 1.0 : double(truePositive) / (truePositive + falseNegative);
  }
};

TEST(AssistantJudgement, HidesJunkAndNeverRealMailAcrossFiveLanguages) {
  const auto samples = loadSamples();
  ASSERT_GE(samples.size(), 400u);

  std::map<std::string, Counts> categories;
  std::map<std::string, std::pair<int, int>> languages;  // detected right, total
  int legitimate = 0;
  int legitimateHidden = 0;
  int junk = 0;
  int junkShown = 0;
  std::vector<std::string> mistakes;
  for (const auto& sample : samples) {
    const auto result = classifyEmail(sample.email);
    const bool hidden = hidesByDefault(result);
    auto& expected = categories[sample.expectedCategory];
    auto& actual = categories[result.category];
    if (result.category == sample.expectedCategory) {
      ++expected.truePositive;
    } else {
      ++expected.falseNegative;
      ++actual.falsePositive;
    }
    auto& language = languages[sample.language];
    ++language.second;
    if (result.language == sample.language) ++language.first;
    if (sample.expectedHidden) {
      ++junk;
      if (!hidden) ++junkShown;
    } else {
      ++legitimate;
      if (hidden) ++legitimateHidden;
    }
    if (result.language != sample.language) {
      mistakes.push_back(sample.id + ": read as " + result.language + " " + sample.email.subject);
    }
    if (result.category != sample.expectedCategory || hidden != sample.expectedHidden) {
      std::string reasons;
      for (const auto& reason : result.reasons) reasons += (reasons.empty() ? "" : ",") + reason;
      mistakes.push_back(sample.id + (sample.hardCase.empty() ? "" : " [" + sample.hardCase + "]") +
                         ": expected " + sample.expectedCategory +
                         (sample.expectedHidden ? " (hidden)" : " (shown)") + ", got " +
                         result.category + (hidden ? " (hidden)" : " (shown)") + " {" + reasons +
                         "} " + sample.email.subject);
    }
  }

  std::ostringstream report;
  report << "\nMail judgement on " << samples.size() << " messages\n"
         << std::left << std::setw(14) << "category" << std::right << std::setw(8) << "count"
         << std::setw(11) << "precision" << std::setw(9) << "recall\n";
  for (const auto& [name, counts] : categories) {
    report << std::left << std::setw(14) << name << std::right << std::setw(8)
           << counts.truePositive + counts.falseNegative << std::fixed << std::setprecision(3)
           << std::setw(11) << counts.precision() << std::setw(9) << counts.recall() << "\n";
  }
  report << "legitimate hidden: " << legitimateHidden << " of " << legitimate << "\n"
         << "junk shown: " << junkShown << " of " << junk << "\n"
         << "language detected:";
  for (const auto& [name, counts] : languages) {
    report << " " << name << " " << counts.first << "/" << counts.second;
  }
  report << "\n";
  for (const auto& mistake : mistakes) report << "  " << mistake << "\n";
  std::cout << report.str();

  EXPECT_LE(legitimateHidden * 1000, legitimate * 5) << "real mail hidden beyond 0.5%";
  EXPECT_GE(categories["spam"].recall(), 0.9);
  EXPECT_GE(categories["phishing"].recall(), 0.9);
  // Telling the junk apart from each other matters less than hiding it, but a phishing mail
  // filed as spam loses its warning.
  EXPECT_GE(categories["phishing"].precision(), 0.9);
  for (const auto& [name, counts] : languages) {
    EXPECT_GE(counts.first * 10, counts.second * 9) << "language detection for " << name;
  }
}

}  // namespace
}  // namespace norva::assistant

namespace norva::assistant {
namespace {

constexpr const char* kOwner = "anna@nordlys-studio.dk";

EmailText letter(std::string from, std::string subject, std::string body) {
  EmailText email;
  const auto open = from.find('<');
  email.from_name = open == std::string::npos ? "" : from.substr(0, open - 1);
  email.from_email = from;
  email.subject = std::move(subject);
  email.body_text = std::move(body);
  email.to = {kOwner};
  email.user_email = kOwner;
  return email;
}

EmailText withHeader(EmailText email, std::string name, std::string value) {
  email.headers.emplace_back(std::move(name), std::move(value));
  return email;
}

EmailText withHtml(EmailText email, std::string html) {
  email.body_html = std::move(html);
  return email;
}

// Mail that looks like junk to a word list, and the junk it must not be confused with.
TEST(AssistantJudgement, HardCasesStayInViewAndTheirLookalikeJunkDoesNot) {
  struct Case {
    const char* name;
    EmailText email;
    bool hidden;
    const char* category;
  };
  const std::vector<Case> cases{
      {"a customer cancels a workshop seat",
       letter("Kirsten Holm <kirsten@holmtandklinik.dk>", "Afmelding af workshop",
              "Hej Anna\n\nVi må desværre afmelde os workshoppen på fredag. Kan vi komme med "
              "næste gang?\n\nKirsten"),
       false, "meeting"},
      {"a customer reports a broken unsubscribe link",
       letter("Hannah Clarke <hannah@clarkeflorist.co.uk>", "Unsubscribe link broken",
              "Hi Anna,\n\nThe unsubscribe link at the bottom of our newsletter gives an error. "
              "Could you look at it?\n\nHannah"),
       false, "customer"},
      {"free mail with two exclamation marks",
       letter("Bente Skov <bente.skov64@hotmail.com>", "Ordren er ikke kommet!!",
              "Hej\n\nJeg bestilte en gave i jeres webshop (ordre 10233) og har intet fået. Kan "
              "I hjælpe?\n\nBente"),
       false, "customer"},
      {"an invoice whose links pass through a click tracker",
       withHtml(letter("Grafikhuset <faktura@grafikhuset.dk>", "Faktura 2025-331",
                       "Faktura 2025-331 på 4.500,00 kr. Betales senest 20. maj 2025."),
                "<p>Faktura 2025-331 på 4.500,00 kr. Betales senest 20. maj 2025.</p>"
                "<a href=\"https://click.mailtrack-eu.com/ls/click?upn=1\">"
                "https://grafikhuset.dk/faktura/2025-331</a>"
                "<a href=\"https://click.mailtrack-eu.com/ls/click?upn=2\">Betal her</a>"),
       false, "invoice"},
      {"a newsletter with a list header",
       withHeader(letter("Webdesign Digest <digest@webdesigndigest.dk>", "Månedens artikler",
                         "Månedens artikler om formularer. Læs mere på webdesigndigest.dk."),
                  "List-Unsubscribe", "<https://webdesigndigest.dk/afmeld>"),
       true, "newsletter"},
      {"a campaign from a mass-mail address without list headers",
       letter("Papirmøllen <nyhedsbrev@papirmollen.dk>", "Forårsudsalg",
              "Spar 40 % på notesbøger. Køb nu.\n\nAfmeld nyhedsbrev"),
       true, "marketing"},
      {"a phishing mail whose link shows the bank and leads elsewhere",
       withHtml(letter("Danske Bank <sikkerhed@kunde-service.com>", "Din konto er spærret",
                       "Bekræft dine oplysninger inden for 24 timer."),
                "<p>Bekræft dine oplysninger inden for 24 timer.</p>"
                "<a href=\"http://kunde-service.com/login\">https://danskebank.dk/log-ind</a>"),
       true, "phishing"},
      {"spam sent to a hidden list from a throwaway domain",
       [] {
         auto email = letter("Prize Team <winner@promo-prizes.top>", "YOU HAVE WON",
                             "Dear friend, you have won our lottery. Claim your prize now!");
         email.to = {"undisclosed-recipients:;"};
         return email;
       }(),
       true, "spam"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    const auto result = classifyEmail(testCase.email);
    EXPECT_EQ(hidesByDefault(result), testCase.hidden);
    EXPECT_EQ(result.category, testCase.category);
  }
}

}  // namespace
}  // namespace norva::assistant
