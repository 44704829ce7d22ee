#include "oauth/PageReply.h"

namespace norva::oauth {

Reply pageReply(const Page& page, int status) {
  Reply reply = Reply::html(page.html, status);
  reply.header("Content-Security-Policy",
               "default-src 'none'; style-src 'nonce-" + page.styleNonce +
                   "'; form-action 'self' norva:; frame-ancestors 'none'; base-uri 'none'")
      .header("X-Frame-Options", "DENY")
      .header("X-Content-Type-Options", "nosniff")
      .header("Referrer-Policy", "same-origin")
      .header("Cache-Control", "no-store");
  return reply;
}

Reply returnToProgram(const ConsentTexts& texts, const std::string& address) {
  Reply reply = pageReply(returnPage(texts, address), 303);
  reply.header("Location", address);
  return reply;
}

}  // namespace norva::oauth
