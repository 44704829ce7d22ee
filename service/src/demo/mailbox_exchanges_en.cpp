#include "demo/mailbox_customer_exchanges.h"

namespace norva::demo::mailbox {

const std::vector<Exchange>& englishExchanges(Topic topic) {
  static const std::vector<Exchange> kAccess{
      {"Admin login",
       "I can't log in to the admin of {project} any more. It says my password is wrong, but I "
       "haven't changed it. Could you reset it?",
       "A link to set a new password is on its way. It works for 24 hours.",
       "That worked, thanks!"},
      {"New user for Nina",
       "A new colleague needs to edit {project}. Could you create a user for her? Her name is Nina "
       "and her email is nina@{site}.",
       "Nina is set up as an editor. She'll get an email with a link to choose her own password.",
       ""},
      {"Login code never arrives",
       "When I log in, I'm asked for a code by text message, but it never arrives. I changed my "
       "phone number recently – could that be why?",
       "Yes, that's almost certainly it. I've switched off two-step login for your user so you can "
       "sign in and add the new number under \"My profile\".",
       "Working again – thank you!"}};
  static const std::vector<Exchange> kDeadline{
      {"Launch on {day}",
       "We've planned the launch of the new version of {project} for {day}. Are we on track, or "
       "should we move it? We still owe you a few texts.",
       "We're on track for {day} if we have the last texts three days before. I'll set up a "
       "preview so you can see everything beforehand.",
       "Great, the texts will be with you tomorrow."},
      {"Spring campaign",
       "Our spring campaign starts on {day}. Can the home page and the newsletter be ready by "
       "then? We've already sent the photos.",
       "We can make that. I'll send a draft of the home page at the end of the week so you have "
       "time for changes.",
       ""},
      {"New office opening",
       "We're opening our new office in Manchester on {day}. Could the site show it – address, "
       "opening hours, photos – by then?",
       "Yes, that's fine. Send us the address, hours and a few photos and we'll have it ready to "
       "go live on the morning of {day}.",
       "Thanks, I'll send it over today."}};
  static const std::vector<Exchange> kRenewal{
      {"Domain expiring?",
       "We received an email saying that {site} expires next month. Do we need to do anything, or "
       "do you take care of it?",
       "We take care of it – the domain renews automatically with the hosting and shows up on "
       "your next invoice. Nothing to do on your side.",
       ""},
      {"Certificate warning",
       "My browser said this morning that the connection to {site} isn't secure. Is something "
       "wrong?",
       "The certificate hadn't renewed automatically. I've renewed it by hand and the site is "
       "secure again; the automatic renewal is fixed too.",
       "Thanks – the padlock is back."},
      {"Hosting costs",
       "Our accountant asks what we pay per year for hosting and the domain. Could you send me an "
       "overview?",
       "You pay EUR 160 a year for hosting and EUR 15 for the domain, both excluding VAT. It's "
       "also on the January invoice.",
       ""}};
  static const std::vector<Exchange> kStatistics{
      {"Visitor numbers",
       "How many visitors did {site} have last month? We need the number for a meeting with our "
       "bank.",
       "You had {visitors} visitors last month, 18% more than the month before. The weekly "
       "numbers are attached.",
       "Thanks! Do you also know how many came from Google?"},
      {"Which pages do people read?",
       "We're planning next year's marketing. Can you see which pages on {site} get the most "
       "visits?",
       "The home page leads clearly, followed by the pricing and contact pages. {visitors} "
       "visitors in total last month – the weekly overview is attached.",
       "Interesting. Could we talk about getting more people to the pricing page?"},
      {"Phone or computer?",
       "Our board asks how many people use {site} on their phones. Do you have a number?",
       "About 70% of your {visitors} visitors last month were on a phone. The weekly numbers are "
       "attached.",
       ""}};
  static const std::vector<Exchange> kPraise{
      {"Thank you!",
       "Just a quick thank-you for your work on {project}. We've had noticeably more enquiries "
       "since the new version went live.",
       "That's lovely to hear – thank you, {first}! I'll pass it on to the team.", ""},
      {"Kind words from our customers",
       "I wanted to tell you that our customers keep praising the new site. Several mentioned how "
       "easy it is to find things.",
       "Thanks for letting me know, {first} – the team will be glad to hear it.", ""},
      {"Thanks for yesterday",
       "Thanks for a good meeting yesterday. It was good to settle the plan, and I've already "
       "shared it with the others.",
       "Likewise – it was a good meeting. I'll send the notes later today.", ""}};
  static const std::vector<Exchange> kInvoiceQuestion{
      {"Question about invoice {number}",
       "Quick question about your invoice {number}: it lists {hours} hours of support last month. "
       "What did that cover? I only remember the form fix.",
       "Fair question. Besides the form it covers the plugin updates and the mobile menu fix. The "
       "timesheet is attached.",
       "Thanks, that makes sense. We'll pay it today."},
      {"Invoice {number} – domain listed twice?",
       "Your invoice {number} lists the domain {site} twice. Is that a mistake?",
       "It is – sorry about that. We'll send a credit note for one of the lines today. The "
       "month's timesheet is attached for reference.",
       "Thanks for sorting it out so quickly."},
      {"PO number on invoice {number}",
       "Our finance team needs our purchase order number on your invoice {number}, otherwise they "
       "can't pay it. Could you reissue it?",
       "Of course. We'll send a new invoice with the PO number today and cancel the old one. The "
       "timesheet is attached again.",
       ""}};
  switch (topic) {
    case Topic::access:
      return kAccess;
    case Topic::deadline:
      return kDeadline;
    case Topic::renewal:
      return kRenewal;
    case Topic::statistics:
      return kStatistics;
    case Topic::praise:
      return kPraise;
    case Topic::invoiceQuestion:
      break;
  }
  return kInvoiceQuestion;
}

}  // namespace norva::demo::mailbox
