#include "assistant/phishing.h"

#include <algorithm>
#include <array>

namespace norva::assistant {
namespace {

struct Brand {
  std::string_view name;
  std::vector<std::string_view> mentions;  // how a display name names it, lower case
  std::vector<std::string_view> labels;    // distinctive domain labels
  std::vector<std::string_view> domains;   // domains it really sends from
};

const std::vector<Brand>& brands() {
  static const std::vector<Brand> kBrands{
      {"Microsoft",
       {"microsoft", "office 365", "outlook", "onedrive", "sharepoint"},
       {"microsoft", "microsoftonline", "office365", "onedrive"},
       {"microsoft.com", "office.com", "microsoftonline.com", "outlook.com", "live.com",
        "office365.com", "sharepoint.com", "onmicrosoft.com"}},
      {"Danske Bank", {"danske bank"}, {"danskebank"}, {"danskebank.dk", "danskebank.com"}},
      {"Nordea", {"nordea"}, {"nordea"}, {"nordea.dk", "nordea.com"}},
      {"Jyske Bank", {"jyske bank"}, {"jyskebank"}, {"jyskebank.dk"}},
      {"MitID", {"mitid", "nemid"}, {"mitid", "nemid"}, {"mitid.dk", "nemid.nu"}},
      {"PostNord", {"postnord"}, {"postnord"}, {"postnord.dk", "postnord.com"}},
      {"GLS", {"gls pakke", "gls denmark"}, {"gls"}, {"gls.dk", "gls-group.eu", "gls-group.com"}},
      {"DHL", {"dhl"}, {"dhl"}, {"dhl.com", "dhl.dk", "dhl.de"}},
      {"Skattestyrelsen",
       {"skattestyrelsen", "skat.dk"},
       {"skat", "skattestyrelsen"},
       {"skat.dk", "sktst.dk"}},
      {"e-Boks", {"e-boks"}, {"eboks"}, {"e-boks.dk", "e-boks.com"}},
      {"Apple", {"apple id", "icloud"}, {"apple", "icloud"}, {"apple.com", "icloud.com"}},
      {"PayPal", {"paypal"}, {"paypal"}, {"paypal.com"}},
      {"Netflix", {"netflix"}, {"netflix"}, {"netflix.com"}},
      {"MobilePay", {"mobilepay"}, {"mobilepay"}, {"mobilepay.dk"}},
  };
  return kBrands;
}

const std::vector<std::string_view> kCardTerms{"kortoplysninger", "kortnummer", "card details",
                                               "card number", "betalingskort"};
const std::vector<std::string_view> kPasswordTerms{"adgangskode", "password", "kodeord", "log ind",
                                                   "login",       "sign in",  "log on",  "mitid"};
const std::vector<std::string_view> kPaymentTerms{
    "betal ", "betale", "gebyr", "toldgebyr", "fortoldning", "fee", "pay ", "payment",
    "kortoplysninger", "card details", "refusion", "tilgode", "refund"};
const std::vector<std::string_view> kAccountTerms{
    "bekræft", "verify", "verificer", "confirm your", "kontooplysninger", "account details",
    "opdater dine oplysninger", "update your details", "validate"};
const std::vector<std::string_view> kThreatTerms{
    "spærret", "suspended", "locked", "låst", "inden for 24 timer", "within 24 hours",
    "inden for 48 timer", "within 48 hours", "udløber i dag", "expires today", "udløber", "expire",
    "slettes", "will be deleted", "lukkes", "will be closed", "usædvanlig aktivitet",
    "unusual activity", "unusual sign-in", "straks", "immediately", "sidste advarsel",
    "final warning", "returneres til afsender", "returned to sender"};

// Letters and digits that look alike in a domain: "rn" reads as "m", "0" as "o" ...
std::string foldHomoglyphs(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "rn") == 0) {
      out += 'm';
      ++i;
    } else if (text.compare(i, 2, "vv") == 0) {
      out += 'w';
      ++i;
    } else {
      switch (text[i]) {
        case '0':
          out += 'o';
          break;
        case '1':
          out += 'l';
          break;
        case '3':
          out += 'e';
          break;
        case '5':
          out += 's';
          break;
        case '4':
          out += 'a';
          break;
        default:
          out += text[i];
      }
    }
  }
  return out;
}

std::size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const auto above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool belongsTo(const Brand& brand, const std::string& registrable) {
  return std::find(brand.domains.begin(), brand.domains.end(), registrable) != brand.domains.end();
}

bool imitates(std::string_view token, std::string_view label) {
  if (token.empty()) return false;
  if (token == label) return true;
  const auto folded = foldHomoglyphs(std::string(token));
  if (folded == label) return true;
  return label.size() >= 6 && editDistance(folded, label) == 1;
}

std::string actionOf(std::string_view lowerText) {
  if (countTerms(lowerText, kCardTerms) > 0) return "card";
  if (countTerms(lowerText, kPaymentTerms) > 0) return "payment";
  if (countTerms(lowerText, kPasswordTerms) > 0) return "password";
  if (countTerms(lowerText, kAccountTerms) > 0) return "account";
  return "link";
}

}  // namespace

std::string lookalikeBrand(const std::string& host) {
  if (host.empty()) return {};
  const auto registrable = registrableDomain(host);
  for (const auto& brand : brands()) {
    if (belongsTo(brand, registrable)) return {};
  }
  // Every label but the top-level one, split at hyphens, and each label with the hyphens removed
  // ("danske-bank" -> "danskebank").
  std::vector<std::string> tokens;
  std::size_t start = 0;
  const auto lastDot = host.rfind('.');
  const auto body = host.substr(0, lastDot);
  while (start <= body.size()) {
    const auto dot = body.find('.', start);
    const auto label =
        body.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    std::string joined;
    std::size_t pieceStart = 0;
    while (pieceStart <= label.size()) {
      const auto hyphen = label.find('-', pieceStart);
      const auto piece = label.substr(
          pieceStart, hyphen == std::string::npos ? std::string::npos : hyphen - pieceStart);
      tokens.push_back(piece);
      joined += piece;
      if (hyphen == std::string::npos) break;
      pieceStart = hyphen + 1;
    }
    tokens.push_back(joined);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  for (const auto& brand : brands()) {
    for (const auto label : brand.labels) {
      for (const auto& token : tokens) {
        if (imitates(token, label)) return std::string(brand.name);
      }
    }
  }
  return {};
}

PhishingVerdict analysePhishing(const EmailText& email, const MailFacts& facts) {
  PhishingVerdict verdict;
  bool strong = false;
  auto add = [&](int weight, std::string reason, bool isStrong) {
    verdict.score += weight;
    verdict.reasons.push_back(std::move(reason));
    strong = strong || isStrong;
  };

  const auto senderHost = domainOfAddress(facts.sender);
  if (auto brand = lookalikeBrand(senderHost); !brand.empty()) {
    verdict.brand = brand;
    verdict.bad_domain = facts.sender_domain;
    add(3, "lookalike-sender:" + facts.sender_domain, true);
  }

  const auto lowerName = toLower(email.from_name);
  for (const auto& brand : brands()) {
    if (countTerms(lowerName, brand.mentions) == 0 || belongsTo(brand, facts.sender_domain))
      continue;
    if (verdict.brand.empty()) verdict.brand = std::string(brand.name);
    add(2, "display-name-claims:" + std::string(brand.name), true);
    break;
  }

  bool lookalikeLink = false;
  bool mismatch = false;
  bool numericHost = false;
  auto checkTarget = [&](const std::string& targetHost) {
    if (targetHost.empty()) return;
    if (!lookalikeLink) {
      if (auto brand = lookalikeBrand(targetHost); !brand.empty()) {
        lookalikeLink = true;
        if (verdict.brand.empty()) verdict.brand = brand;
        verdict.bad_domain = registrableDomain(targetHost);
        add(3, "lookalike-link:" + verdict.bad_domain, true);
      }
    }
    if (!numericHost && targetHost.find_first_not_of("0123456789.") == std::string::npos) {
      numericHost = true;
      if (verdict.bad_domain.empty()) verdict.bad_domain = targetHost;
      add(2, "numeric-link-host", true);
    }
  };
  for (const auto& link : facts.links) {
    const auto targetHost = hostOfUrl(link.target);
    checkTarget(targetHost);
    const auto shownHost = hostOfUrl(link.text);
    if (!mismatch && !shownHost.empty() && !targetHost.empty() &&
        registrableDomain(shownHost) != registrableDomain(targetHost)) {
      mismatch = true;
      if (verdict.bad_domain.empty()) verdict.bad_domain = registrableDomain(targetHost);
      add(3,
          "link-text-mismatch:" + registrableDomain(shownHost) + "->" +
              registrableDomain(targetHost),
          true);
    }
  }
  for (const auto& url : facts.urls) checkTarget(hostOfUrl(url));

  const auto replyTo = headerValue(email, "Reply-To");
  if (!replyTo.empty() && registrableDomain(domainOfAddress(replyTo)) != facts.sender_domain) {
    add(1, "reply-to-elsewhere", false);
  }
  const auto& text = facts.lower_own;
  if (countTerms(text, kPasswordTerms) + countTerms(text, kPaymentTerms) +
          countTerms(text, kAccountTerms) >
      0) {
    add(1, "asks-for-credentials-or-payment", false);
  }
  if (countTerms(text, kThreatTerms) > 0) add(1, "pressure", false);

  const bool leadsSomewhere = !facts.links.empty() || !facts.urls.empty();
  verdict.phishing = strong && verdict.score >= 4 && leadsSomewhere && !facts.outgoing;
  verdict.action = actionOf(text);
  return verdict;
}

}  // namespace norva::assistant
