#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "http/Cors.h"
#include "http/Identity.h"
#include "http/Reply.h"
#include "http/Request.h"

namespace norva {

enum class Access { signedIn, open };
// form: an HTML form posted as application/x-www-form-urlencoded (the service's own pages).
// uploadToDisk: a multipart upload whose files are streamed into the upload directory, for
// files too large to hold in memory; the handler gets their paths.
enum class BodyKind { json, upload, form, uploadToDisk };

struct RouteOptions {
  Access access = Access::signedIn;
  BodyKind body = BodyKind::json;
  // 0: the default of the body kind (1 MiB for JSON, the upload setting for uploads).
  std::size_t maxBodyBytes = 0;
};

// The service's one route table. Patterns are relative to "/api" and may hold "{name}"
// segments. Per request, in this order: the Host check, CORS, route match (404/405), authentication (before any
// body is read), the capped body, the handler; every failure becomes {"detail": "..."}.
class Router {
 public:
  using Handler = std::function<Reply(Request&)>;
  // Access token → identity; none for an unknown or expired token.
  using Authenticator = std::function<std::optional<Identity>(const std::string& accessToken)>;
  using ErrorLog = std::function<void(const std::string& message)>;

  Router(CorsPolicy cors, std::size_t maxUploadBytes);

  void setAuthenticator(Authenticator authenticator) { authenticator_ = std::move(authenticator); }
  void setErrorLog(ErrorLog errorLog) { errorLog_ = std::move(errorLog); }
  // Where uploadToDisk routes write their files; call before serving.
  void setUploadDirectory(std::filesystem::path directory) { uploadDirectory_ = std::move(directory); }
  // One more allowed page origin (the service's own); call before serving.
  void allowOrigin(const std::string& origin) { cors_.allow(origin); }
  // One more host name requests may be addressed to (Host header, port aside); others get 421,
  // so a page whose name was made to resolve to this machine cannot talk to the service. None
  // named: every host is served. Call before serving.
  void allowHost(const std::string& host);

  void get(std::string_view pattern, Handler handler, RouteOptions options = {});
  void post(std::string_view pattern, Handler handler, RouteOptions options = {});
  void put(std::string_view pattern, Handler handler, RouteOptions options = {});
  void patch(std::string_view pattern, Handler handler, RouteOptions options = {});
  void httpDelete(std::string_view pattern, Handler handler, RouteOptions options = {});

  // Serves one request; never throws. A body the route did not read is left in `body`.
  void handle(const RawRequest& raw, BodySource& body, Response& response) const;

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Handler handler;
    RouteOptions options;
  };

  void add(std::string method, std::string_view pattern, Handler handler, RouteOptions options);
  void route(const RawRequest& raw, BodySource& body, Response& response) const;
  bool hostAllowed(const std::string& hostHeader) const;
  Identity authenticate(const RawRequest& raw) const;
  void readUploadToDisk(BodySource& body, const std::string& boundary, std::size_t limit,
                        Request& request) const;
  void readBody(const Route& route, const RawRequest& raw, BodySource& body, Request& request) const;

  CorsPolicy cors_;
  std::size_t maxUploadBytes_;
  std::filesystem::path uploadDirectory_;
  Authenticator authenticator_;
  ErrorLog errorLog_;
  std::vector<Route> routes_;
  std::set<std::string> hosts_;
};

// Adapts a plain handler function that also takes a context (usually the ServiceContext).
template <typename Context>
Router::Handler withContext(Context& context, Reply (*handler)(Context&, Request&)) {
  return [&context, handler](Request& request) { return handler(context, request); };
}

}  // namespace norva
