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
      {"PostNord", {"postnord"}, {"postnord"}, {"postnord.dk", "postnord.se", "postnord.com"}},
      {"GLS", {"gls pakke", "gls denmark"}, {"gls"}, {"gls.dk", "gls-group.eu", "gls-group.com"}},
      {"DHL", {"dhl"}, {"dhl"}, {"dhl.com", "dhl.dk", "dhl.de"}},
      {"Skattestyrelsen",
       {"skattestyrelsen", "skat.dk"},
       {"skat", "skattestyrelsen"},
       {"skat.dk", "sktst.dk"}},
      {"e-Boks", {"e-boks"}, {"eboks"}, {"e-boks.dk", "e-boks.com"}},
      {"Apple", {"apple id", "apple support", "icloud"}, {"apple", "appleid", "icloud"},
       {"apple.com", "icloud.com"}},
      {"PayPal", {"paypal"}, {"paypal"}, {"paypal.com"}},
      {"Netflix", {"netflix"}, {"netflix"}, {"netflix.com"}},
      {"MobilePay", {"mobilepay"}, {"mobilepay"}, {"mobilepay.dk"}},
      {"DNB", {"dnb"}, {"dnb"}, {"dnb.no"}},
      {"BankID", {"bankid"}, {"bankid"}, {"bankid.no", "bankid.com"}},
      {"Posten", {"posten"}, {"posten"}, {"posten.no"}},
      {"Skatteetaten", {"skatteetaten"}, {"skatteetaten"}, {"skatteetaten.no"}},
      {"Vipps", {"vipps"}, {"vipps"}, {"vipps.no"}},
      {"Altinn", {"altinn"}, {"altinn"}, {"altinn.no"}},
      {"Swedbank", {"swedbank"}, {"swedbank"}, {"swedbank.se", "swedbank.com"}},
      {"Handelsbanken", {"handelsbanken"}, {"handelsbanken"}, {"handelsbanken.se"}},
      {"Skatteverket", {"skatteverket"}, {"skatteverket"}, {"skatteverket.se"}},
      {"Swish", {"swish"}, {"swish"}, {"swish.nu", "getswish.se"}},
      {"Klarna", {"klarna"}, {"klarna"}, {"klarna.com", "klarna.se"}},
      {"Sparkasse", {"sparkasse"}, {"sparkasse"}, {"sparkasse.de"}},
      {"Commerzbank", {"commerzbank"}, {"commerzbank"}, {"commerzbank.de"}},
      {"Deutsche Bank", {"deutsche bank"}, {"deutschebank", "deutsche-bank"}, {"db.com"}},
      {"Finanzamt", {"finanzamt"}, {"finanzamt"}, {"elster.de"}},
      {"Amazon", {"amazon"}, {"amazon"}, {"amazon.com", "amazon.de", "amazon.co.uk"}},
      {"Barclays", {"barclays"}, {"barclays"}, {"barclays.co.uk", "barclays.com"}},
      {"HMRC", {"hmrc"}, {"hmrc"}, {"hmrc.gov.uk", "gov.uk"}},
      {"Royal Mail", {"royal mail"}, {"royalmail"}, {"royalmail.com", "royalmail.co.uk"}},
      {"DocuSign", {"docusign"}, {"docusign"}, {"docusign.com", "docusign.net"}},
  };
  return kBrands;
}

const std::vector<std::string_view> kCardTerms{
    "kortoplysninger", "kortnummer", "card details", "card number", "betalingskort",
    "kortopplysning", "kortuppgifter", "kartendaten", "kreditkarte"};
const std::vector<std::string_view> kPasswordTerms{
    "adgangskode", "password", "kodeord", "log ind", "login", "sign in", "log on", "mitid",
    "passord", "logg inn", "bankid", "lösenord", "logga in", "passwort", "melden sie sich an",
    "anmelden", "einloggen"};
const std::vector<std::string_view> kPaymentTerms{
    "betal ", "betale", "gebyr", "toldgebyr", "fortoldning", "fee", "pay ", "payment",
    "kortoplysninger", "card details", "refusion", "tilgode", "refund", "betal nå", "tollgebyr",
    "refusjon", "til gode", "betala", "avgift", "tullavgift", "återbetalning", "zahlen",
    "zahlung", "gebühr", "zollgebühr", "erstattung"};
const std::vector<std::string_view> kAccountTerms{
    "bekræft", "verify", "verificer", "confirm your", "kontooplysninger", "account details",
    "opdater dine oplysninger", "update your details", "validate", "bekreft", "verifiser",
    "oppdater", "bekräfta", "verifiera", "uppdatera", "bestätigen", "verifizieren",
    "aktualisieren"};
const std::vector<std::string_view> kThreatTerms{
    "spærret", "suspended", "locked", "låst", "inden for 24 timer", "within 24 hours",
    "inden for 48 timer", "within 48 hours", "udløber i dag", "expires today", "udløber", "expire",
    "slettes", "will be deleted", "lukkes", "will be closed", "usædvanlig aktivitet",
    "unusual activity", "unusual sign-in", "straks", "immediately", "sidste advarsel",
    "final warning", "returneres til afsender", "returned to sender", "sperret", "innen 24 timer",
    "innen 48 timer", "spärrat", "inom 24 timmar", "inom 48 timmar", "gesperrt",
    "innerhalb von 24 stunden", "innerhalb von 48 stunden"};
// Display names a message uses to pass for the user's own mail service or IT department.
const std::vector<std::string_view> kMailServiceNames{
    "mail administrator", "e-mail-administrator", "e-postadministrator", "e-postadministratör",
    "webmail", "it support", "it-support", "helpdesk", "postmaster", "mailbox"};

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

// A brand's own domains, and the brand's name under any country domain ("paypal.de").
bool belongsTo(const Brand& brand, const std::string& registrable) {
  if (std::find(brand.domains.begin(), brand.domains.end(), registrable) != brand.domains.end())
    return true;
  const auto dot = registrable.find('.');
  const auto name = registrable.substr(0, dot);
  return std::find(brand.labels.begin(), brand.labels.end(), name) != brand.labels.end();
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
  bool deceptive = false;
  auto deceive = [&](std::string reason) {
    deceptive = true;
    ++verdict.score;
    verdict.reasons.push_back(std::move(reason));
  };

  const auto senderHost = domainOfAddress(facts.sender);
  if (auto brand = lookalikeBrand(senderHost); !brand.empty()) {
    verdict.brand = brand;
    verdict.bad_domain = facts.sender_domain;
    deceive("lookalike-sender:" + facts.sender_domain);
  }

  const auto lowerName = toLower(email.from_name);
  const Brand* claimed = nullptr;
  for (const auto& brand : brands()) {
    if (countTerms(lowerName, brand.mentions) == 0 || belongsTo(brand, facts.sender_domain))
      continue;
    claimed = &brand;
    if (verdict.brand.empty()) verdict.brand = std::string(brand.name);
    deceive("display-name-claims:" + std::string(brand.name));
    break;
  }
  const auto userDomain = registrableDomain(domainOfAddress(addressOf(email.user_email)));
  if (claimed == nullptr && countTerms(lowerName, kMailServiceNames) > 0 &&
      facts.sender_domain != userDomain) {
    deceive("poses-as-mail-service");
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
        deceive("lookalike-link:" + verdict.bad_domain);
      }
    }
    if (!numericHost && targetHost.find_first_not_of("0123456789.") == std::string::npos) {
      numericHost = true;
      if (verdict.bad_domain.empty()) verdict.bad_domain = targetHost;
      deceive("numeric-link-host");
    }
  };
  // A link text showing a bank's or the user's own address that leads elsewhere is a disguise;
  // showing the sender's own site while passing through a tracker is how campaigns count clicks.
  auto shownAsTrusted = [&](const std::string& shownDomain) {
    if (!userDomain.empty() && shownDomain == userDomain) return true;
    return std::any_of(brands().begin(), brands().end(),
                       [&](const Brand& brand) { return belongsTo(brand, shownDomain); });
  };
  for (const auto& link : facts.links) {
    const auto targetHost = hostOfUrl(link.target);
    checkTarget(targetHost);
    const auto shownHost = hostOfUrl(link.text);
    if (mismatch || shownHost.empty() || targetHost.empty()) continue;
    const auto shown = registrableDomain(shownHost);
    const auto target = registrableDomain(targetHost);
    if (shown != target && shownAsTrusted(shown)) {
      mismatch = true;
      if (verdict.bad_domain.empty()) verdict.bad_domain = target;
      deceive("link-text-mismatch:" + shown + "->" + target);
    }
  }
  for (const auto& url : facts.urls) checkTarget(hostOfUrl(url));
  // A brand's name in the display name with a link to anywhere but that brand.
  if (claimed != nullptr) {
    for (const auto& link : facts.links) {
      const auto target = registrableDomain(hostOfUrl(link.target));
      if (!target.empty() && !belongsTo(*claimed, target) && verdict.bad_domain.empty())
        verdict.bad_domain = target;
    }
    for (const auto& url : facts.urls) {
      const auto target = registrableDomain(hostOfUrl(url));
      if (!target.empty() && !belongsTo(*claimed, target) && verdict.bad_domain.empty())
        verdict.bad_domain = target;
    }
  }

  const auto replyTo = headerValue(email, "Reply-To");
  if (!replyTo.empty() && registrableDomain(domainOfAddress(replyTo)) != facts.sender_domain) {
    ++verdict.score;
    verdict.reasons.push_back("reply-to-elsewhere");
  }
  const auto& text = facts.lower_own;
  const bool lure = countTerms(text, kPasswordTerms) + countTerms(text, kPaymentTerms) +
                        countTerms(text, kCardTerms) + countTerms(text, kAccountTerms) >
                    0;
  if (lure) {
    ++verdict.score;
    verdict.reasons.push_back("asks-for-credentials-or-payment");
  }
  if (countTerms(text, kThreatTerms) > 0) {
    ++verdict.score;
    verdict.reasons.push_back("pressure");
  }

  const bool leadsSomewhere = !facts.links.empty() || !facts.urls.empty();
  verdict.phishing = lure && deceptive && leadsSomewhere && !facts.outgoing;
  verdict.action = actionOf(text);
  return verdict;
}

}  // namespace norva::assistant
