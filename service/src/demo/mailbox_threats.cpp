#include <vector>

#include "demo/mailbox_bulk.h"
#include "demo/mailbox_scenarios.h"
#include "demo/mailbox_text.h"

// Junk and fraud: the spam every small company gets, and phishing that imitates Microsoft, the
// bank, the parcel service and the tax authority with lookalike domains and disguised links.
namespace norva::demo::mailbox {
namespace {

struct Junk {
  MailAddress from;
  std::string language;
  std::string subject;
  std::string text;
};

const std::vector<Junk>& junk() {
  static const std::vector<Junk> kJunk{
      {{"Ravi | SEO Expert", "rank.first.seo@gmail.com"},
       "en",
       "Your website is not ranking on Google!!",
       "Dear website owner,\n\nI was checking your website and noticed it is not on the first page "
       "of Google for important keywords. "
       "We offer SEO services with guaranteed top ranking and 500 backlinks for only $199 per "
       "month.\n\nReply to this email for a free report.\n\nRavi\nSenior SEO Consultant"},
      {{"International Lottery Board", "claims@intl-lottery-board.org"},
       "en",
       "CONGRATULATIONS: YOU HAVE WON EUR 850,000",
       "Dear Friend,\n\nYour email address was selected in our annual online lottery and you have "
       "won EUR 850,000.00. "
       "To claim your prize, send your full name, address and phone number to our claims agent "
       "within 7 days.\n\nMr. Henry Collins\nClaims Department"},
      {{"Krypto Investering", "info@kryptogevinst.biz"},
       "da",
       "Fordobl din opsparing på 30 dage!!!",
       "Kære ven\n\nVores nye krypto-robot giver garanteret afkast på 40 % om måneden. Tusindvis "
       "af danskere har allerede fordoblet deres penge med bitcoin. "
       "Start med kun 2.000 kr. – risikofri!\n\nKlik her og kom i gang i dag."},
      {{"Barrister James Okoro", "j.okoro.chambers@outlook.com"},
       "en",
       "Regarding your late relative's inheritance",
       "Good day,\n\nI am contacting you regarding an unclaimed inheritance of USD 4.2 million "
       "left by a deceased client who shares your surname. "
       "As next of kin you are the beneficiary. Please reply with your details so we can proceed "
       "confidentially.\n\nBarrister James Okoro"},
      {{"Solbrille Outlet", "udsalg@solbrille-outlet.shop"},
       "da",
       "Billige Ray-Ban solbriller -80% KUN I DAG",
       "Hej\n\nDesigner solbriller til -80%! Replica kvalitet som originalen. Gratis fragt til "
       "hele Danmark. Bestil nu før lageret er tomt!"},
      {{"B2B Data Solutions", "sales@b2b-leads-europe.net"},
       "en",
       "50,000 verified Danish B2B leads",
       "Hi,\n\nWould you be interested in our email list of 50,000 verified decision makers in "
       "Denmark? "
       "Updated monthly, GDPR compliant, only $299. Reply YES for a free sample of 100 B2B "
       "leads.\n\nBest,\nMark"},
  };
  return kJunk;
}

// A phishing mail: what it shows and where it really sends you.
struct Lure {
  MailAddress from;
  std::string language;
  std::string subject;
  std::string title;
  std::string colour;
  std::string text;
  std::string shown;   // link text, often a real address
  std::string target;  // where the link goes
  std::string reply_to;
};

const std::vector<Lure>& lures() {
  static const std::vector<Lure> kLures{
      {{"Microsoft 365", "security@rnicrosoft-365.com"},
       "en",
       "Your password expires today",
       "Microsoft 365",
       "#0078d4",
       "Your Microsoft 365 password for {user} expires today. To keep your password and avoid "
       "losing access to your mailbox, confirm it within 24 hours.",
       "https://login.microsoftonline.com/keep-password",
       "https://rnicrosoft-365.com/login/keep.php?u={user}",
       ""},
      {{"Danske Bank", "kundeservice@danskebank-sikkerhed.com"},
       "da",
       "Din konto er midlertidigt spærret",
       "Danske Bank",
       "#003755",
       "Vi har registreret usædvanlig aktivitet på din konto, og den er derfor midlertidigt "
       "spærret. Bekræft dine oplysninger med MitID inden for 24 timer, ellers lukkes adgangen.",
       "www.danskebank.dk/log-ind",
       "http://danskebank-sikkerhed.com/mitid/verify",
       "support@db-kundecenter.ru"},
      {{"PostNord", "info@postnord-levering.net"},
       "da",
       "Din pakke afventer: betal fragtgebyr",
       "PostNord",
       "#00a0d6",
       "Din pakke kan ikke leveres, før et fragtgebyr på 19,00 kr. er betalt. Betal gebyret inden "
       "for 48 timer, ellers returneres pakken til afsender.",
       "Betal gebyret",
       "https://postnord-levering.net/betal?id=DK7730419",
       ""},
      {{"Skattestyrelsen", "refusion@skat-dk.info"},
       "da",
       "Du har 4.320 kr. til gode",
       "Skattestyrelsen",
       "#14143c",
       "Vi har genberegnet din årsopgørelse, og du har 4.320,00 kr. til gode. For at modtage "
       "beløbet skal du bekræfte dine kortoplysninger inden for 24 timer.",
       "https://www.skat.dk/refusion",
       "https://skat-dk.info/refusion/kort.php",
       ""},
  };
  return kLures;
}

}  // namespace

void writeSpam(MailboxBuilder& mailbox, int variant, int daysAgo) {
  const auto& mail = junk()[static_cast<std::size_t>(variant % kSpamMails)];
  auto thread = mailbox.threadAt(DemoKind::spam, mail.language, daysAgo,
                                 (variant * 197 + daysAgo * 271 + 130) % (24 * 60));
  // Spam goes out in bulk with the victims hidden in Bcc.
  thread.openAtStart(mail.from, {}, mail.subject, mail.text, htmlFromText(mail.text));
}

void writePhishing(MailboxBuilder& mailbox, int variant, int daysAgo) {
  const auto& lure = lures()[static_cast<std::size_t>(variant % kPhishingMails)];
  auto thread = mailbox.threadAt(DemoKind::phishing, lure.language, daysAgo,
                                 (variant * 263 + 380) % (24 * 60));
  const auto& user = mailbox.owner().email;
  const auto text = fill(lure.text, {{"user", user}});
  const auto target = fill(lure.target, {{"user", user}});
  const bool danish = lure.language == "da";
  const auto html =
      "<html><body style=\"font-family:Segoe UI,Arial,sans-serif\"><div style=\"background:" +
      lure.colour + ";color:#fff;padding:16px;font-size:20px\">" + escapeHtml(lure.title) +
      "</div><div style=\"padding:16px\"><p>" + (danish ? "Kære kunde" : "Dear user") + "</p><p>" +
      escapeHtml(text) + "</p><p><a href=\"" + escapeHtml(target) +
      "\" style=\"background:" + lure.colour +
      ";color:#fff;padding:10px 18px;text-decoration:none\">" + escapeHtml(lure.shown) +
      "</a></p><p style=\"color:#777;font-size:12px\">" +
      (danish ? "Dette er en automatisk besked. " : "This is an automated message. ") + "© " +
      escapeHtml(lure.title) + "</p></div></body></html>";
  const auto plain = std::string(danish ? "Kære kunde\n\n" : "Dear user,\n\n") + text + "\n\n" +
                     lure.shown + "\n\n© " + lure.title;
  auto& message =
      thread.openAtStart(lure.from, {mailbox.cast().owner.address()}, lure.subject, plain, html);
  if (!lure.reply_to.empty()) message.headers.emplace_back("Reply-To", lure.reply_to);
}

}  // namespace norva::demo::mailbox
