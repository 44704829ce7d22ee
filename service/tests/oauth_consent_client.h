#pragma once

#include <map>
#include <string>

#include "TestService.h"

// What a browser does with the local consent pages, for the tests: ask for the address, submit
// the form, read where the service sends the browser next.
namespace norva::testing {

// The state inside a consent address.
std::string stateOf(const std::string& authUrl);
// The path (and query) of a consent address on the test service.
std::string pathOf(TestService& service, const std::string& authUrl);

// Submits a consent form the way the page's form does (URL-encoded), with its fields.
httplib::Result submitConsent(TestService& service, const std::string& provider,
                              const std::map<std::string, std::string>& fields,
                              const httplib::Headers& headers = {});

// The query of a norva://oauth-callback/<provider>?… address, decoded; "provider" holds the path's
// provider.
std::map<std::string, std::string> callbackParameters(const std::string& address);

// Starts the mailbox connection as the signed-in user and allows it on the consent page.
void connectMailbox(TestService& service, const Session& session, const std::string& type = "outlook");

// POST /integrations/{type}/full-sync as the UI sends it: no body.
httplib::Result startFullSync(TestService& service, const Session& session, const std::string& type);

}  // namespace norva::testing
