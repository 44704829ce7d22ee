#include "oauth_consent_client.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace norva::testing {

std::string stateOf(const std::string& authUrl) {
  const auto start = authUrl.find("state=");
  if (start == std::string::npos) throw std::runtime_error("no state in " + authUrl);
  return httplib::detail::decode_url(authUrl.substr(start + 6), true);
}

std::string pathOf(TestService& service, const std::string& authUrl) {
  const std::string origin = "http://127.0.0.1:" + std::to_string(service.port());
  if (authUrl.rfind(origin, 0) != 0) throw std::runtime_error(authUrl + " is not on " + origin);
  return authUrl.substr(origin.size());
}

httplib::Result submitConsent(TestService& service, const std::string& provider,
                              const std::map<std::string, std::string>& fields, const httplib::Headers& headers) {
  const httplib::Params form(fields.begin(), fields.end());
  return service.client().Post("/api/oauth/" + provider + "/consent", headers, form);
}

std::map<std::string, std::string> callbackParameters(const std::string& address) {
  const std::string prefix = "norva://oauth-callback/";
  if (address.rfind(prefix, 0) != 0) throw std::runtime_error("not a callback: " + address);
  const auto query = address.find('?');
  std::map<std::string, std::string> parameters{{"provider", address.substr(prefix.size(), query - prefix.size())}};
  if (query == std::string::npos) return parameters;
  httplib::Params params;
  httplib::detail::parse_query_text(address.substr(query + 1), params);
  for (const auto& [name, value] : params) parameters[name] = value;
  return parameters;
}

void connectMailbox(TestService& service, const Session& session, const std::string& type) {
  const auto answer = service.get("/api/oauth/" + type + "/authorize?tenant_id=" + session.tenantId +
                                      "&user_id=" + session.userId + "&platform=desktop",
                                  session.headers());
  ASSERT_EQ(answer->status, 200) << answer->body;
  const auto allowed = submitConsent(service, type, {{"state", stateOf(json(answer)["auth_url"])}, {"decision", "allow"}});
  ASSERT_EQ(allowed->status, 303) << allowed->body;
  ASSERT_EQ(callbackParameters(allowed->get_header_value("Location"))["status"], "success");
}

httplib::Result startFullSync(TestService& service, const Session& session, const std::string& type) {
  return service.client().Post("/api/integrations/" + type + "/full-sync", session.headers(), "", "application/json");
}

}  // namespace norva::testing
