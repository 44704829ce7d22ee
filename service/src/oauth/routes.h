#pragma once

namespace norva {
class Router;
struct ServiceContext;
}  // namespace norva

namespace norva::oauth {

// GET /oauth/{microsoft,apple}/authorize (sign-on, no session), GET /oauth/{gmail,outlook}/authorize
// (mailbox, signed in), and the consent pages they point at: GET and POST /oauth/{provider}/consent.
void registerOAuthRoutes(Router& router, ServiceContext& context);

}  // namespace norva::oauth
