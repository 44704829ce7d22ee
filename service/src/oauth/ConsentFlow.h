#pragma once

#include <string>

#include "auth/LoginThrottle.h"
#include "auth/SessionStore.h"
#include "http/Reply.h"
#include "oauth/ConsentTexts.h"
#include "oauth/Providers.h"
#include "oauth/StateStore.h"

namespace norva {
class Request;
struct ServiceContext;
}  // namespace norva

namespace norva::oauth {

// What the consent pages need beyond the request: the service, sessions to hand out, and the
// brake on password guessing through the sign-on page.
struct ConsentServices {
  explicit ConsentServices(ServiceContext& serviceContext);

  ServiceContext& context;
  SessionStore sessions;
};

// A consent page whose state is live; `grant` is what that state stands for.
struct ConsentRequest {
  const Provider& provider;
  const std::string& state;
  const ConsentGrant& grant;
  const ConsentTexts& texts;
};

Reply showSignOnPage(ConsentServices& services, const ConsentRequest& consent);
Reply decideSignOn(ConsentServices& services, const ConsentRequest& consent, const Request& request);

Reply showMailboxPage(ConsentServices& services, const ConsentRequest& consent);
Reply decideMailbox(ConsentServices& services, const ConsentRequest& consent, const Request& request);

// The page for a state that is unknown, expired, used or meant for another provider.
Reply expiredReply(const ConsentTexts& texts);

}  // namespace norva::oauth
