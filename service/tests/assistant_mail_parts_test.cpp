#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assistant/addresses.h"
#include "assistant/html_text.h"
#include "assistant/phishing.h"
#include "assistant/reply_parts.h"

namespace norva::assistant {
namespace {

TEST(AssistantMailParts, KeepsOnlyWhatTheSenderWroteThisTime) {
  struct Case {
    const char* name;
    const char* body;
    const char* own;
  };
  const std::vector<Case> cases{
      {"Danish reply header", "Tak!\n\nDen 3. mar. 2025 kl. 10.14 skrev Anna Jensen <anna@x.dk>:\n> Virker det nu?", "Tak!"},
      {"English header wrapped over two lines",
       "Works now.\n\nOn Mon, 3 Mar 2025 at 10:14, Anna Jensen\n<anna@x.dk> wrote:\n> Does it work?", "Works now."},
      {"Danish Outlook block", "Se nedenfor.\n\nFra: Lene Holm\nSendt: 3. marts 2025 10:14\nTil: Anna\nEmne: Menu\n\nHej",
       "Se nedenfor."},
      {"English Outlook rule and block",
       "See below.\n________________________________\nFrom: Lene Holm\nSent: 03 March 2025 10:14\n\nHi", "See below."},
      {"original message marker", "Ok\n-----Original Message-----\nFrom: x", "Ok"},
      {"a sentence that merely starts with Den stays",
       "Den 3. marts skrev jeg til banken.\nDe har ikke svaret.", "Den 3. marts skrev jeg til banken.\nDe har ikke svaret."},
      {"a forward with nothing on top keeps the forwarded text",
       "---------- Forwarded message ---------\nFrom: x\n\nHello", "---------- Forwarded message ---------\nFrom: x\n\nHello"},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(stripQuotedText(testCase.body), testCase.own) << testCase.name;
  }
}

TEST(AssistantMailParts, ReadsLinksAndHostsTheWayABrowserWould) {
  const auto links = extractLinks(
      "<p><A HREF='https://a.example/x?y=1&amp;z=2'>Se <b>mere</b></A> <abbr>x</abbr>"
      "<a class=\"b\" href=\"https://login.microsoftonline.com@198.51.100.7/reset\">login.microsoftonline.com</a></p>");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].text, "Se mere");
  EXPECT_EQ(links[0].target, "https://a.example/x?y=1&z=2");
  // The part before "@" is only a user name: the browser goes to the address after it.
  EXPECT_EQ(hostOfUrl(links[1].target), "198.51.100.7");
  EXPECT_EQ(hostOfUrl(links[1].text), "login.microsoftonline.com");
  EXPECT_EQ(hostOfUrl("Læs mere"), "");
  EXPECT_EQ(hostOfUrl("www.Danskebank.dk/log-ind"), "www.danskebank.dk");
  EXPECT_EQ(registrableDomain("mail.kunde.co.uk"), "kunde.co.uk");
  EXPECT_EQ(registrableDomain("accountprotection.microsoft.com"), "microsoft.com");
  EXPECT_EQ(addressOf("\"Lene Holm\" <Lene@Bageriet-Surdej.dk>"), "lene@bageriet-surdej.dk");
  EXPECT_EQ(htmlToText("<p>Hej&nbsp;Anna</p><p>K&oslash;b &#248;l &amp; br&#xF8;d</p><script>x()</script>"),
            "Hej Anna\n\nKøb øl & brød");
}

TEST(AssistantMailParts, SpotsDomainsThatImitateABrand) {
  struct Case {
    const char* host;
    const char* brand;
  };
  const std::vector<Case> cases{
      {"rnicrosoft-365.com", "Microsoft"},          // "rn" reads as "m"
      {"micros0ft.com", "Microsoft"},                // zero for o
      {"micosoft-support.net", "Microsoft"},        // one letter missing
      {"danskebank-sikkerhed.com", "Danske Bank"},  // the brand inside a foreign name
      {"danske-bank.info", "Danske Bank"},
      {"postnord.dk.track-parcel.info", "PostNord"},  // the brand as a subdomain
      {"skat-dk.info", "Skattestyrelsen"},
      {"microsoft.com", ""},
      {"login.microsoftonline.com", ""},
      {"netbank.danskebank.dk", ""},
      {"skatteraadgivning.dk", ""},  // a tax adviser is not the tax authority
      {"nordlys-studio.dk", ""},
      {"officemakers.dk", ""},
  };
  for (const auto& testCase : cases) {
    EXPECT_EQ(lookalikeBrand(testCase.host), testCase.brand) << testCase.host;
  }
}

}  // namespace
}  // namespace norva::assistant
