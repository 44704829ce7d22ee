// The pieces of the website crawler that need no network: addresses, the address check,
// robots.txt and the reading of a page into passages.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "website/AddressCheck.h"
#include "website/PageText.h"
#include "website/Robots.h"
#include "website/WebAddress.h"

namespace norva::website {
namespace {

TEST(WebsiteAddress, ParsesWhatUsersTypeAndRefusesWhatCannotBeCrawled) {
  struct Case {
    const char* typed;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {"norva.dk", "https://norva.dk/"},
      {"  HTTP://Www.Norva.DK/Priser#top ", "http://www.norva.dk/Priser"},
      {"https://norva.dk:443/a/./b/../c?x=1", "https://norva.dk/a/c?x=1"},
      {"http://localhost:8080/om os", "http://localhost:8080/om%20os"},
      {"localhost:8080", "https://localhost:8080/"},
      {"http://[::1]:9000/", "http://[::1]:9000/"},
      {"https://blomster-ø.dk/", "https://xn--blomster--t8a.dk/"},
      {"ftp://norva.dk/", nullptr},
      {"file:///etc/passwd", nullptr},
      {"mailto:info@norva.dk", nullptr},
      {"javascript:alert(1)", nullptr},
      {"http://user:secret@norva.dk/", nullptr},
      {"http://norva.dk:99999/", nullptr},
      {"http://[::1/", nullptr},
      {"http://no%2ehost/", nullptr},
      {"   ", nullptr},
  };
  for (const auto& c : cases) {
    const auto parsed = parseAddress(c.typed);
    if (c.expected == nullptr) {
      EXPECT_FALSE(parsed.address) << c.typed << " gave " << parsed.address->text();
      EXPECT_FALSE(parsed.problem.empty()) << c.typed;
    } else {
      ASSERT_TRUE(parsed.address) << c.typed << ": " << parsed.problem;
      EXPECT_EQ(parsed.address->text(), c.expected) << c.typed;
    }
  }
}

TEST(WebsiteAddress, ResolvesLinksAgainstThePageAndDropsWhatIsNoPage) {
  const auto base = *parseAddress("https://norva.dk/shop/sko/index.html?side=2").address;
  const std::map<std::string, std::string> cases{
      {"sandaler.html", "https://norva.dk/shop/sko/sandaler.html"},
      {"../om-os", "https://norva.dk/shop/om-os"},
      {"/kontakt#kort", "https://norva.dk/kontakt"},
      {"?side=3", "https://norva.dk/shop/sko/index.html?side=3"},
      {"//www.norva.dk/priser", "https://www.norva.dk/priser"},
      {"http://andet.dk/x", "http://andet.dk/x"},
      {" /med\nlinjeskift ", "https://norva.dk/medlinjeskift"},
      {"#top", ""},
      {"", ""},
      {"mailto:info@norva.dk", ""},
      {"tel:+4512345678", ""},
      {"javascript:void(0)", ""},
      {"data:text/html,hej", ""},
  };
  for (const auto& [link, expected] : cases) {
    const auto resolved = resolveLink(base, link);
    EXPECT_EQ(resolved ? resolved->text() : "", expected) << link;
  }
}

TEST(WebsiteAddress, OneSiteIsOneHostWithOrWithoutWwwOnOnePort) {
  const auto site = *parseAddress("http://norva.dk/").address;
  const std::map<std::string, bool> cases{
      {"http://www.norva.dk/a", true},    {"https://norva.dk/a", true},       {"http://norva.dk:8080/", false},
      {"http://shop.norva.dk/", false},   {"http://norva.dk.evil.com/", false}, {"http://evilnorva.dk/", false},
  };
  for (const auto& [other, same] : cases) EXPECT_EQ(sameSite(site, *parseAddress(other).address), same) << other;
}

TEST(WebsiteAddressCheck, OnlyPublicAddressesPass) {
  const std::map<std::string, bool> cases{
      {"8.8.8.8", true},
      {"93.184.216.34", true},
      {"172.32.0.1", true},
      {"2a00:1450:4001:82b::200e", true},
      {"::ffff:8.8.8.8", true},
      {"127.0.0.1", false},
      {"127.255.255.254", false},
      {"10.1.2.3", false},
      {"172.16.5.4", false},
      {"172.31.255.255", false},
      {"192.168.1.1", false},
      {"169.254.169.254", false},  // cloud metadata
      {"100.64.0.1", false},
      {"0.0.0.0", false},
      {"224.0.0.1", false},
      {"255.255.255.255", false},
      {"198.18.0.1", false},
      {"::1", false},
      {"::", false},
      {"fe80::1", false},
      {"fc00::1", false},
      {"fd12:3456::1", false},
      {"ff02::1", false},
      {"::ffff:127.0.0.1", false},
      {"::ffff:10.0.0.1", false},
      {"64:ff9b::7f00:1", false},
      {"2002:7f00:1::1", false},  // 6to4 around 127.0.0.1
      {"2001:db8::1", false},
      {"localhost", false},
      {"", false},
  };
  for (const auto& [address, isPublic] : cases) EXPECT_EQ(isPublicAddress(address), isPublic) << address;
}

TEST(WebsiteAddressCheck, EveryResolvedAddressCountsAndTheFlagLetsPrivateOnesThrough) {
  const std::map<std::string, std::vector<std::string>> names{
      {"localhost", {"127.0.0.1", "::1"}},
      {"public.test", {"93.184.216.34"}},
      {"mixed.test", {"93.184.216.34", "10.0.0.7"}},  // one private answer is enough to refuse
      {"decimal.test", {"127.0.0.1"}},
  };
  const Resolver resolve = [&](const std::string& host) {
    const auto found = names.find(host);
    return found == names.end() ? std::vector<std::string>{} : found->second;
  };
  struct Case {
    const char* host;
    bool allowPrivate;
    const char* connectTo;  // empty: refused
  };
  const Case cases[] = {
      {"public.test", false, "93.184.216.34"}, {"localhost", false, ""},       {"mixed.test", false, ""},
      {"decimal.test", false, ""},             {"unknown.test", false, ""},    {"localhost", true, "127.0.0.1"},
      {"mixed.test", true, "93.184.216.34"},   {"unknown.test", true, ""},
  };
  for (const auto& c : cases) {
    const auto check = checkHost(c.host, c.allowPrivate, resolve);
    EXPECT_EQ(check.connectTo, c.connectTo) << c.host << " allowPrivate=" << c.allowPrivate;
    EXPECT_EQ(check.problem.empty(), std::string(c.connectTo).empty() == false) << c.host;
  }
  // The system's own resolver: numeric spellings of loopback are loopback too.
  for (const char* host : {"127.0.0.1", "::1", "2130706433", "0x7f.1", "localhost"}) {
    EXPECT_TRUE(checkHost(host, false, systemResolver()).connectTo.empty()) << host;
  }
}

TEST(WebsiteRobots, TheLongestRuleOfTheRightGroupDecides) {
  const auto robots = R"(
# comment
User-agent: *
Disallow: /private
Allow: /private/open
Disallow: /*.php$
Disallow: /tmp/*/cache

User-agent: OtherBot
Disallow: /
)";
  struct Case {
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"/", true},
      {"/private", false},
      {"/private/x", false},
      {"/privateer", false},  // rules are prefixes
      {"/private/open", true},
      {"/private/open/more", true},
      {"/index.php", false},
      {"/index.php?x=1", true},  // "$" anchors the end
      {"/tmp/a/b/cache/x", false},
      {"/tmp/cache", true},
  };
  const auto rules = RobotsRules::parse(robots, "NorvaBot");
  for (const auto& c : cases) EXPECT_EQ(rules.allows(c.target), c.allowed) << c.target;

  // Our own group replaces "*" entirely; a tie goes to Allow; an empty Disallow allows all.
  const auto own = RobotsRules::parse("User-agent: *\nDisallow: /\n\nUser-agent: norvabot\nDisallow: /a\nAllow: /a\n", "NorvaBot");
  EXPECT_TRUE(own.allows("/"));
  EXPECT_TRUE(own.allows("/a"));
  EXPECT_TRUE(RobotsRules::parse("User-agent: *\nDisallow:\n", "NorvaBot").allows("/x"));
  // Two agents sharing one group.
  const auto shared = RobotsRules::parse("User-agent: Foo\nUser-agent: NorvaBot\nDisallow: /hemmelig\n", "NorvaBot");
  EXPECT_FALSE(shared.allows("/hemmelig/side"));
  EXPECT_TRUE(shared.allows("/"));
  EXPECT_FALSE(RobotsRules::disallowAll().allows("/"));
}

const char* const danishPage = R"(<!doctype html>
<html lang="da"><head>
<meta charset="utf-8"><title> Levering og   retur | Blomsterhuset </title>
<style>.menu { color: red }</style>
<script>var tracking = "SCRIPT-TEKST";</script>
</head><body>
<header><a href="/">Blomsterhuset</a><nav><a href="/priser">Priser</a> <a href="/kontakt">Kontakt</a></nav></header>
<div id="cookie-banner">Vi bruger cookies COOKIE-TEKST</div>
<main>
  <h1>Levering</h1>
  <p>Vi leverer buketter i hele København samme dag, hvis du bestiller før kl. 12.</p>
  <p>Levering koster 49 kr. og er gratis ved køb over 500 kr.</p>
  <h2>Returnering</h2>
  <p>Friske blomster kan ikke returneres, men vi erstatter en buket, der ikke holder i fem dage.</p>
  <aside>Læs også ASIDE-TEKST</aside>
  <form><label>Nyhedsbrev FORM-TEKST</label><button>Tilmeld</button></form>
  <p><a href="/betingelser">Handelsbetingelser</a></p>
</main>
<footer>CVR 12345678 · FOOTER-TEKST <a href="/privatliv">Privatliv</a></footer>
</body></html>)";

TEST(WebsitePageText, KeepsThePagesOwnDanishTextInPassagesAndDropsTheRest) {
  const auto page = readPage(danishPage, "/levering", 1200);
  EXPECT_EQ(page.title, "Levering og retur | Blomsterhuset");
  EXPECT_EQ(page.category, "shipping");
  ASSERT_EQ(page.passages.size(), 2u);
  EXPECT_EQ(page.passages[0],
            "Levering\nVi leverer buketter i hele København samme dag, hvis du bestiller før kl. 12.\n"
            "Levering koster 49 kr. og er gratis ved køb over 500 kr.");
  EXPECT_EQ(page.passages[1],
            "Returnering\nFriske blomster kan ikke returneres, men vi erstatter en buket, der ikke holder i fem dage.\n"
            "Handelsbetingelser");
  std::string all;
  for (const auto& passage : page.passages) all += passage + "\n";
  for (const char* boilerplate : {"SCRIPT", "COOKIE", "ASIDE", "FORM", "FOOTER", "Tilmeld", "color: red", "Priser"}) {
    EXPECT_EQ(all.find(boilerplate), std::string::npos) << boilerplate << " in " << all;
  }
  // Links come from the whole page, navigation included: that is how the site is found.
  const std::vector<std::string> links{"/", "/priser", "/kontakt", "/betingelser", "/privatliv"};
  EXPECT_EQ(page.links, links);
}

TEST(WebsitePageText, WithoutMainTheBodyCountsButTheSiteHeaderDoesNot) {
  const auto page = readPage(
      "<html><body><header><h1>Shop</h1>MENU</header><h1>Om os</h1><p>Vi er fem ansatte i Aarhus.</p>"
      "<article><header><h2>Historie</h2></header><p>Grundlagt 1998.</p></article></body></html>",
      "/om-os", 1200);
  EXPECT_EQ(page.title, "Om os");  // no <title>: the first heading
  EXPECT_EQ(page.category, "about");
  const std::vector<std::string> passages{"Om os\nVi er fem ansatte i Aarhus.", "Historie\nGrundlagt 1998."};
  EXPECT_EQ(page.passages, passages);
}

TEST(WebsitePageText, LongTextIsSplitUnderTheCapAtSentencesAndEveryPieceKeepsItsHeading) {
  std::string body = "<h2>Åbningstider</h2><p>";
  for (int i = 0; i < 60; ++i) body += "Sætning nummer " + std::to_string(i) + " handler om åbningstider i butikken. ";
  body += "</p>";
  const auto page = readPage("<html><body>" + body + "</body></html>", "/", 400);
  ASSERT_GT(page.passages.size(), 5u);
  for (const auto& passage : page.passages) {
    EXPECT_LE(passage.size(), 400u);
    EXPECT_EQ(passage.rfind("Åbningstider\nSætning", 0), 0u) << passage;
    EXPECT_EQ(passage.back(), '.') << passage;  // cut after a sentence, not inside a word
  }
  EXPECT_EQ(page.category, "home");
}

TEST(WebsitePageText, RobotsMetaAndCharsetsAreHonoured) {
  const auto hidden = readPage(
      "<html><head><meta name=\"robots\" content=\"noindex, nofollow\"></head><body><p>Hemmelig tekst</p>"
      "<a href=\"/x\">x</a></body></html>",
      "/skjult", 1200);
  EXPECT_TRUE(hidden.passages.empty());
  EXPECT_TRUE(hidden.noFollow);

  const std::string latin1 = "<html><head><meta charset=\"iso-8859-1\"></head><body><p>Bl\xe5 r\xf8" "d \xe6" "ble</p></body></html>";
  EXPECT_EQ(readPage(htmlToUtf8(latin1, "text/html"), "/", 1200).passages.at(0), "Blå rød æble");
  EXPECT_EQ(htmlToUtf8("K\xf8" "b", "text/html; charset=windows-1252"), "Køb");
  EXPECT_EQ(htmlToUtf8("Køb", "text/html; charset=utf-8"), "Køb");
}

TEST(WebsitePageText, CategoriesComeFromTheAddressFirstThenTheTitle) {
  struct Case {
    const char* path;
    const char* title;
    const char* category;
  };
  const Case cases[] = {
      {"/", "Velkommen", "home"},
      {"/priser", "", "pricing"},
      {"/da/kontakt-os", "", "contact"},
      {"/ofte-stillede-sp%C3%B8rgsm%C3%A5l", "", "faq"},
      {"/vilk%C3%A5r", "", "legal"},
      {"/side/17", "Spørgsmål om levering", "faq"},
      {"/side/18", "Vores priser 2025", "pricing"},
      {"/side/19", "Noget om os", "general"},  // "om" alone in a title says nothing
  };
  for (const auto& c : cases) EXPECT_EQ(guessCategory(c.path, c.title), c.category) << c.path << " " << c.title;
}

}  // namespace
}  // namespace norva::website
