#include "oauth/ConsentPage.h"

#include "core/Crypto.h"

namespace norva::oauth {

namespace {

constexpr std::string_view style = R"css(
:root { color-scheme: light dark; --ink: #1d1d1f; --muted: #5f5f66; --surface: #ffffff;
  --page: #f5f5f7; --line: #e3e3e8; --accent: #4f46e5; --danger: #b42318; }
@media (prefers-color-scheme: dark) { :root { --ink: #e8e8e8; --muted: #a8a8b0; --surface: #252526;
  --page: #1e1e1e; --line: #3a3a3d; --accent: #818cf8; --danger: #f97066; } }
* { box-sizing: border-box; }
body { margin: 0; min-height: 100vh; display: grid; place-items: center; padding: 24px;
  background: var(--page); color: var(--ink); font: 15px/1.5 Inter, system-ui, sans-serif; }
main { width: 100%; max-width: 440px; background: var(--surface); border: 1px solid var(--line);
  border-radius: 16px; padding: 32px; }
.provider { margin: 0 0 4px; color: var(--muted); font-size: 13px; font-weight: 600;
  letter-spacing: .04em; text-transform: uppercase; }
h1 { margin: 0 0 12px; font-size: 22px; line-height: 1.3; }
h2 { margin: 20px 0 8px; font-size: 15px; }
p { margin: 0 0 12px; }
.note, .hint { color: var(--muted); font-size: 13px; }
.error { padding: 10px 12px; border: 1px solid var(--danger); border-radius: 8px; color: var(--danger); }
ul { margin: 0 0 20px; padding-left: 20px; }
label { display: block; margin-top: 14px; font-weight: 600; font-size: 14px; }
input { display: block; width: 100%; margin-top: 4px; padding: 9px 11px; font: inherit; color: inherit;
  background: var(--page); border: 1px solid var(--line); border-radius: 8px; }
.hint { margin: 4px 0 0; }
.actions { display: flex; flex-direction: row-reverse; gap: 12px; margin-top: 24px; }
button, .button { flex: 1; padding: 10px 16px; font: inherit; font-weight: 600; text-align: center;
  text-decoration: none; border-radius: 8px; border: 1px solid var(--line); background: transparent;
  color: inherit; cursor: pointer; }
.primary { background: var(--accent); border-color: var(--accent); color: #fff; }
input:focus-visible, button:focus-visible, .button:focus-visible { outline: 2px solid var(--accent);
  outline-offset: 2px; }
)css";

std::string document(const ConsentTexts& texts, std::string_view title, const std::string& body,
                     const std::string& nonce) {
  return "<!doctype html>\n<html lang=\"" + std::string(texts.language) +
         "\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" + escapeHtml(title) + " – Norva AI</title>\n<style nonce=\"" + nonce + "\">" +
         std::string(style) + "</style>\n</head>\n<body>\n<main>\n" + body + "</main>\n</body>\n</html>\n";
}

std::string paragraph(std::string_view text, std::string_view cssClass = {}) {
  const std::string attribute = cssClass.empty() ? "" : " class=\"" + std::string(cssClass) + "\"";
  return "<p" + attribute + ">" + escapeHtml(text) + "</p>\n";
}

std::string permissions(const ConsentTexts& texts, std::initializer_list<std::string_view> items) {
  std::string html = "<h2>" + escapeHtml(texts.permissionsHeading) + "</h2>\n<ul>\n";
  for (const auto item : items) html += "<li>" + escapeHtml(item) + "</li>\n";
  return html + "</ul>\n";
}

std::string formStart(const std::string& state) {
  // Relative: the page itself is served at .../oauth/{provider}/consent.
  return "<form method=\"post\" action=\"consent\">\n"
         "<input type=\"hidden\" name=\"state\" value=\"" + escapeHtml(state) + "\">\n";
}

std::string decisionButtons(const ConsentTexts& texts) {
  return "<div class=\"actions\">\n"
         "<button type=\"submit\" name=\"decision\" value=\"allow\" class=\"primary\">" +
         escapeHtml(texts.allow) +
         "</button>\n"
         "<button type=\"submit\" name=\"decision\" value=\"deny\" formnovalidate>" +
         escapeHtml(texts.deny) + "</button>\n</div>\n</form>\n";
}

std::string field(std::string_view label, std::string_view attributes, std::string_view value,
                  std::string_view hint) {
  std::string html = "<label>" + escapeHtml(label) + "\n<input " + std::string(attributes);
  if (!value.empty()) html += " value=\"" + escapeHtml(value) + "\"";
  html += "></label>\n";
  if (!hint.empty()) html += paragraph(hint, "hint");
  return html;
}

}  // namespace

std::string escapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

Page signOnPage(const Provider& provider, const ConsentTexts& texts, const std::string& state,
                const SignOnForm& form) {
  const std::string title = withProvider(texts.signOnTitle, provider.name);
  std::string body = paragraph(provider.name, "provider") + "<h1>" + escapeHtml(title) + "</h1>\n" +
                     paragraph(withProvider(texts.signOnLead, provider.name)) +
                     paragraph(withProvider(texts.standIn, provider.name), "note");
  if (!form.error.empty()) body += "<p class=\"error\" role=\"alert\">" + escapeHtml(form.error) + "</p>\n";
  body += permissions(texts, {texts.permissionProfile, texts.permissionSignIn});
  body += formStart(state);
  body += field(texts.emailLabel, "type=\"email\" name=\"email\" required autocomplete=\"username\"", form.email, {});
  body += field(texts.nameLabel, "type=\"text\" name=\"name\" maxlength=\"200\" autocomplete=\"name\"", form.name,
                texts.nameHint);
  body += field(texts.passwordLabel,
                "type=\"password\" name=\"password\" maxlength=\"1024\" autocomplete=\"current-password\"", {},
                texts.passwordHint);
  body += paragraph(texts.newAccountTerms, "hint");
  body += decisionButtons(texts);
  Page page{{}, randomToken(16)};
  page.html = document(texts, title, body, page.styleNonce);
  return page;
}

Page mailboxPage(const Provider& provider, const ConsentTexts& texts, const std::string& state,
                 const AccountName& account) {
  const std::string title = withProvider(texts.mailboxTitle, provider.name);
  std::string body = paragraph(provider.name, "provider") + "<h1>" + escapeHtml(title) + "</h1>\n";
  body += "<p>" + escapeHtml(texts.mailboxSignedInAs) + " <strong>" + escapeHtml(account.name) + "</strong> (" +
          escapeHtml(account.email) + ").</p>\n";
  body += paragraph(withProvider(texts.standIn, provider.name), "note");
  body += permissions(texts, {texts.permissionProfile, texts.permissionReadMail, texts.permissionCalendar,
                              texts.permissionBackgroundSync});
  body += formStart(state) + decisionButtons(texts);
  Page page{{}, randomToken(16)};
  page.html = document(texts, title, body, page.styleNonce);
  return page;
}

Page expiredPage(const ConsentTexts& texts) {
  Page page{{}, randomToken(16)};
  page.html = document(texts, texts.expiredTitle,
                       "<h1>" + escapeHtml(texts.expiredTitle) + "</h1>\n" + paragraph(texts.expiredMessage),
                       page.styleNonce);
  return page;
}

Page returnPage(const ConsentTexts& texts, const std::string& callbackAddress) {
  Page page{{}, randomToken(16)};
  page.html = document(texts, texts.doneTitle,
                       "<h1>" + escapeHtml(texts.doneTitle) + "</h1>\n" + paragraph(texts.doneMessage) +
                           "<p><a class=\"button primary\" href=\"" + escapeHtml(callbackAddress) + "\">" +
                           escapeHtml(texts.returnLink) + "</a></p>\n",
                       page.styleNonce);
  return page;
}

}  // namespace norva::oauth
