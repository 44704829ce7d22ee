#include "demo/mailbox_bulk.h"

#include "demo/mailbox_text.h"

namespace norva::demo::mailbox {

DemoMessage& sendBulk(ThreadBuilder& thread, const MailboxBuilder& mailbox, const BulkMail& mail) {
  std::string text = mail.title + "\n\n";
  std::string html =
      "<!DOCTYPE html><html><body "
      "style=\"margin:0;background:#f4f4f4;font-family:Arial,sans-serif\">"
      "<table role=\"presentation\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><td "
      "align=\"center\">"
      "<table role=\"presentation\" width=\"600\" style=\"background:#ffffff\">"
      "<tr><td style=\"background:" +
      mail.colour + ";color:#ffffff;padding:24px;font-size:22px;font-weight:bold\">" +
      escapeHtml(mail.title) + "</td></tr>";
  for (const auto& block : mail.blocks) {
    text += block.heading + "\n" + block.text + "\n";
    html += "<tr><td style=\"padding:20px 24px\"><h2 style=\"font-size:18px;margin:0 0 8px\">" +
            escapeHtml(block.heading) + "</h2><p style=\"margin:0 0 8px;line-height:1.5\">" +
            escapeHtml(block.text) + "</p>";
    if (!block.link_text.empty()) {
      text += block.link_text + ": " + block.url + "\n";
      html += "<p><a href=\"" + escapeHtml(block.url) + "\" style=\"color:" + mail.colour + "\">" +
              escapeHtml(block.link_text) + "</a></p>";
    }
    text += "\n";
    html += "</td></tr>";
  }
  text += mail.footer;
  html +=
      "<tr><td style=\"padding:16px 24px;color:#888888;font-size:12px\">" + escapeHtml(mail.footer);
  if (!mail.unsubscribe_url.empty()) {
    text += "\n" + mail.unsubscribe_text + ": " + mail.unsubscribe_url;
    html += "<br><a href=\"" + escapeHtml(mail.unsubscribe_url) + "\" style=\"color:#888888\">" +
            escapeHtml(mail.unsubscribe_text) + "</a>";
  }
  html +=
      "</td></tr></table></td></tr></table>"
      "<img src=\"https://" +
      mail.from.email.substr(mail.from.email.find('@') + 1) +
      "/o.gif\" width=\"1\" height=\"1\" alt=\"\"></body></html>";
  auto& message =
      thread.openAtStart(mail.from, {mailbox.cast().owner.address()}, mail.subject, text, html);
  if (!mail.unsubscribe_url.empty()) {
    message.headers.emplace_back("List-Unsubscribe", "<" + mail.unsubscribe_url + ">");
    message.headers.emplace_back("List-Unsubscribe-Post", "List-Unsubscribe=One-Click");
  }
  return message;
}

}  // namespace norva::demo::mailbox
