/*
 * Turns one raw request into a response: handle wraps route, which checks host and origin, finds
 * the route, authenticates, reads the body and runs the handler. A step refuses a request by
 * throwing HttpError, and handle turns exceptions into error responses. readBody treats the body
 * according to the route's BodyKind and stores the result in the Request before the handler sees
 * it. Routes, hosts and settings are read here without a lock, and route keeps a pointer into
 * routes_ while it works, so registration must be complete before serving starts.
 */
#include "http/Router.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Limits.h"
#include "http/MediaType.h"
#include "http/Multipart.h"
#include "http/UrlEncoding.h"
#include "core/Crypto.h"

namespace norva {

namespace {

constexpr std::string_view apiPrefix = "/api";

// Routes whose pattern starts with one of these are pages for any browser, served at the root
// ("/book/<owner>/<slug>") rather than under /api.
bool isPublicPageSegment(std::string_view segment) { return segment == "book"; }

// Empty segments are dropped, so "/a//b/" and "a/b" both give {"a", "b"}. Patterns and request
// paths both pass through here, which makes them comparable.
std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> segments;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const auto segment = path.substr(0, slash);
    if (!segment.empty()) segments.emplace_back(segment);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

// "{}" has no name between the braces and is matched as literal text.
bool isParameter(const std::string& segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// A parameter stands for exactly one segment, so the lengths must agree. Values are written while
// walking, which can leave the map partly filled when the result is false; route therefore
// searches with a null map and fills one only for the chosen route.
bool matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path,
             std::map<std::string, std::string, std::less<>>* parameters) {
  if (pattern.size() != path.size()) return false;
  for (std::size_t index = 0; index < pattern.size(); ++index) {
    if (isParameter(pattern[index])) {
      if (parameters != nullptr) {
        (*parameters)[pattern[index].substr(1, pattern[index].size() - 2)] = path[index];
      }
    } else if (pattern[index] != path[index]) {
      return false;
    }
  }
  return true;
}

// Wipes a body or stream set before the failure, so the error does not mix with a half-built
// reply. Headers stay, among them the CORS ones added by route, without which the calling page
// could not read the error.
void writeError(Response& response, int status, const std::string& detail) {
  response.status = status;
  response.body.clear();
  response.stream = nullptr;
  response.setContent(nlohmann::json{{"detail", detail}}.dump(), "application/json");
}


HttpError tooLarge() { return {413, "The request body is too large"}; }

std::string lowered(std::string text) {
  // tolower is undefined for negative values other than EOF, so a char above 127 has to become
  // unsigned first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "name:port", "[v6]:port" or a bare name → the name in lower case.
std::string hostName(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    // "[::1]:8080" has its bracket at 4 and gives "::1". An unclosed bracket gives an empty name,
    // which allowHost does not store and which therefore matches no named host.
    const auto close = host.find(']');
    return close == std::string_view::npos ? std::string() : lowered(std::string(host.substr(1, close - 1)));
  }
  return lowered(std::string(host.substr(0, host.find(':'))));
}

std::optional<MediaType> contentType(const RawRequest& raw) { return parseMediaType(raw.header("Content-Type")); }

// The boundary of a multipart/form-data body; empty for any other body.
std::string multipartBoundary(const RawRequest& raw) {
  const auto type = contentType(raw);
  if (!type || !type->is("multipart/form-data")) return {};
  const auto boundary = type->parameter("boundary");
  // The multipart standard allows at most 70 characters. A longer boundary is treated like a
  // missing one, so upload routes answer 415.
  return boundary.size() <= 70 ? boundary : std::string();
}

// Feeds a multipart body through `reader`. True when the body and its closing delimiter both
// arrived; `dataWanted` is false once the caller stopped taking bytes (it stops the read).
bool readMultipart(BodySource& body, MultipartReader& reader) {
  bool malformed = false;
  const bool complete = body.read([&](const char* data, std::size_t size) {
    if (!reader.feed(data, size)) {
      // Also set when a callback asked to stop, so callers must look at their own flags before
      // they take a false result for a broken body.
      malformed = true;
      return false;
    }
    return true;
  });
  return complete && !malformed && reader.finished();
}

}  // namespace

Router::Router(CorsPolicy cors, std::size_t maxUploadBytes)
    : cors_(std::move(cors)), maxUploadBytes_(maxUploadBytes) {}

void Router::get(std::string_view pattern, Handler handler, RouteOptions options) {
  add("GET", pattern, std::move(handler), options);
}
void Router::post(std::string_view pattern, Handler handler, RouteOptions options) {
  add("POST", pattern, std::move(handler), options);
}
void Router::put(std::string_view pattern, Handler handler, RouteOptions options) {
  add("PUT", pattern, std::move(handler), options);
}
void Router::patch(std::string_view pattern, Handler handler, RouteOptions options) {
  add("PATCH", pattern, std::move(handler), options);
}
void Router::httpDelete(std::string_view pattern, Handler handler, RouteOptions options) {
  add("DELETE", pattern, std::move(handler), options);
}

void Router::add(std::string method, std::string_view pattern, Handler handler,
                 RouteOptions options) {
  auto segments = splitPath(pattern);
  // Segments are compared as text, so "/a/{id}" and "/a/{name}" count as different and may both be
  // registered; route then uses the later one.
  for (const auto& existing : routes_) {
    if (existing.method == method && existing.segments == segments) {
      throw std::logic_error("route registered twice: " + method + " " + std::string(pattern));
    }
  }
  routes_.push_back({std::move(method), std::move(segments), std::move(handler), options});
}

void Router::allowHost(const std::string& host) {
  // A bare IPv6 address ("::1", as the listen setting holds it) has colons but no port.
  const bool bareIpv6 = std::count(host.begin(), host.end(), ':') > 1 && host.front() != '[';
  // "::1" and "[::1]:8080" are both stored as "::1", the form that hostAllowed looks up.
  const auto name = bareIpv6 ? lowered(host) : hostName(host);
  if (!name.empty()) hosts_.insert(name);
}

bool Router::hostAllowed(const std::string& hostHeader) const {
  return hosts_.empty() || hosts_.count(hostName(hostHeader)) > 0;
}

void Router::handle(const RawRequest& raw, BodySource& body, Response& response) const {
  try {
    route(raw, body, response);
  } catch (const HttpError& error) {
    writeError(response, error.status(), error.what());
    // Set after writeError, so a 405 keeps its Allow and a cut-off body its Connection header.
    for (const auto& [name, value] : error.headers()) response.setHeader(name, value);
  } catch (const std::exception& error) {
    // The exception's text goes to the log only; the client gets a fixed sentence.
    if (errorLog_) errorLog_(std::string("error: ") + raw.method + " " + raw.path + ": " + error.what());
    writeError(response, 500, "Internal server error");
  } catch (...) {
    if (errorLog_) errorLog_(std::string("error: ") + raw.method + " " + raw.path + ": unknown");
    writeError(response, 500, "Internal server error");
  }
}

void Router::route(const RawRequest& raw, BodySource& body, Response& response) const {
  if (!hostAllowed(raw.header("Host"))) throw HttpError(421, "This host name is not served here");
  const std::string origin = raw.header("Origin");
  if (!origin.empty()) {
    // A page of any other origin gets nothing, not even an answer it cannot read.
    if (!cors_.allows(origin)) throw forbidden("This origin is not allowed");
    // Browsers send a preflight without credentials, so it is answered ahead of authentication. It
    // is also ahead of route matching, so an unknown path gets 204 as well.
    if (raw.method == "OPTIONS") {
      cors_.addPreflightHeaders(response, origin);
      response.status = 204;
      return;
    }
    cors_.addHeaders(response, origin);
  }
  if (raw.method == "OPTIONS") {
    response.status = 204;
    response.setHeader("Allow", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    return;
  }

  std::string_view path = raw.path;
  // The prefix must be followed by "/" or by nothing; otherwise "/apix" would be taken for an API
  // path.
  const bool inApi = path.substr(0, apiPrefix.size()) == apiPrefix &&
                     (path.size() == apiPrefix.size() || path[apiPrefix.size()] == '/');
  if (inApi) path.remove_prefix(apiPrefix.size());
  const auto segments = splitPath(path);
  // Public pages live at the root, everything else under /api, never both.
  const bool publicPage = !segments.empty() && isPublicPageSegment(segments.front());
  // "/api/book/x" is true on both sides and "/other" is false on both, so each gets 404.
  if (inApi == publicPage) throw notFound("Not found");
  const std::string method = raw.method == "HEAD" ? "GET" : raw.method;

  const Route* found = nullptr;
  std::set<std::string> allowed;
  // Runs to the end instead of stopping at a match: it gathers the methods a 405 has to name, and
  // among several matching patterns the last one registered wins.
  for (const auto& candidate : routes_) {
    if (!matches(candidate.segments, segments, nullptr)) continue;
    allowed.insert(candidate.method);
    if (candidate.method == method) found = &candidate;
  }
  if (found == nullptr) {
    // An empty set means that no pattern fits the path. Otherwise the path exists under other
    // methods, listed in the set's sorted order, such as "GET, POST".
    if (allowed.empty()) throw notFound("Not found");
    std::string allow;
    for (const auto& name : allowed) allow += (allow.empty() ? "" : ", ") + name;
    throw HttpError(405, "Method not allowed").withHeader("Allow", allow);
  }

  std::map<std::string, std::string, std::less<>> parameters;
  matches(found->segments, segments, &parameters);
  Request request(raw, std::move(parameters));
  // Runs ahead of readBody, so a caller without a valid token cannot make the service take in a
  // body.
  if (found->options.access == Access::signedIn) request.setIdentity(authenticate(raw));
  // Every method and transfer coding meets the same rules: a body is read under the route's cap.
  if (body.present()) readBody(*found, raw, body, request);
  // The request dies when this function returns, while writeTo merely stores a stream's producer
  // for later. A producer must therefore not hold a reference to the request.
  std::move(found->handler(request)).writeTo(response);
}

Identity Router::authenticate(const RawRequest& raw) const {
  const std::string authorization = raw.header("Authorization");
  constexpr std::string_view scheme = "Bearer ";
  // The scheme is compared with its case and its trailing space. A header of just "Bearer " has
  // exactly the scheme's 7 characters and is refused as having no token.
  if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0) {
    throw unauthorized("Not authenticated");
  }
  const std::string token = trimmed(std::string_view(authorization).substr(scheme.size()));
  // Until an authenticator is set, every token is refused.
  const auto identity = authenticator_ ? authenticator_(token) : std::nullopt;
  if (!identity) throw unauthorized("Invalid or expired token");
  // The session names the tenant and the user; headers may only repeat them.
  const std::string tenantHeader = raw.header("X-Tenant-ID");
  const std::string userHeader = raw.header("X-User-ID");
  if ((!tenantHeader.empty() && tenantHeader != identity->tenantId) ||
      (!userHeader.empty() && userHeader != identity->userId)) {
    throw forbidden("The tenant or user does not match the signed-in account");
  }
  return *identity;
}

namespace {

// The deleter removes the file first, since it needs the path, and then frees the path. The
// error_code overload keeps a failed removal from throwing out of the deleter.
std::shared_ptr<const std::filesystem::path> removedWhenDropped(std::filesystem::path path) {
  return std::shared_ptr<const std::filesystem::path>(new std::filesystem::path(std::move(path)),
                                                      [](const std::filesystem::path* file) {
                                                        std::error_code ignored;
                                                        std::filesystem::remove(*file, ignored);
                                                        delete file;
                                                      });
}

}  // namespace

// Each file part goes to a file of its own under a random name; a body over the limit or cut
// short leaves nothing behind.
void Router::readUploadToDisk(BodySource& body, const std::string& boundary, std::size_t limit,
                              Request& request) const {
  if (uploadDirectory_.empty()) throw HttpError(500, "Uploads are not configured");
  std::filesystem::create_directories(uploadDirectory_);
  // Repeated for each upload, so a directory that already existed with wider permissions is
  // narrowed to its owner.
  std::filesystem::permissions(uploadDirectory_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::vector<UploadedFile> files;
  std::FILE* open = nullptr;
  std::size_t total = 0;
  bool oversized = false;
  bool failed = false;
  const auto closeOpen = [&] {
    // fclose writes out what is still buffered, so a full disk may show up only here.
    if (open != nullptr && std::fclose(open) != 0) failed = true;
    open = nullptr;
  };
  MultipartReader reader(
      boundary,
      [&](const MultipartPart& part) {
        closeOpen();
        // Returning true keeps the parser going; the flags decide the answer once reading has
        // ended.
        if (oversized || failed) return true;
        UploadedFile file{part.name, part.fileName, part.contentType, {}, {}, 0};
        if (!part.fileName.empty()) {
          auto path = uploadDirectory_ / (randomToken(16) + ".upload");
          // The holder is made before the file, so leaving early from here on still removes it.
          file.savedFile = removedWhenDropped(path);
          // The "x" makes fopen fail on a name that already exists instead of overwriting that
          // file.
          open = std::fopen(path.c_str(), "wbx");
          failed = open == nullptr;
        }
        files.push_back(std::move(file));
        return true;
      },
      [&](const char* data, std::size_t length) {
        // Counts the content of the parts, not their headers or delimiters. With a limit of 10,
        // pieces of 6 and 5 bytes make 11: the second is not stored and reading stops.
        total += length;
        oversized = oversized || total > limit;
        if (oversized || failed || files.empty()) return !oversized;
        auto& file = files.back();
        if (open != nullptr) {
          failed = std::fwrite(data, 1, length, open) != length;
        } else {
          // Plain fields are small; only their first megabyte is kept.
          if (file.content.size() + length <= maxJsonBodyBytes) file.content.append(data, length);
        }
        file.size += length;
        return !failed;
      });
  const bool complete = readMultipart(body, reader);
  // Must come before the tests below, because closing the last file can still set failed.
  closeOpen();
  // oversized and failed are tested ahead of complete, since stopping for either leaves complete
  // false too. A throw here drops the files vector and with it the saved files.
  if (oversized) throw HttpError(tooLarge()).withHeader("Connection", "close");
  if (failed) throw HttpError(507, "The upload could not be stored");
  if (!complete) throw HttpError(badRequest("The request body could not be read")).withHeader("Connection", "close");
  request.setFiles(std::move(files));
}

void Router::readBody(const Route& route, const RawRequest& raw, BodySource& body, Request& request) const {
  const bool upload = route.options.body == BodyKind::upload;
  const std::size_t limit = route.options.maxBodyBytes != 0 ? route.options.maxBodyBytes
                            : upload                        ? maxUploadBytes_
                                                            : maxJsonBodyBytes;
  // A refused body is left unread: the server drops it when that is cheap, else closes.
  if (body.declaredLength().value_or(0) > limit) throw tooLarge();
  const std::string boundary = multipartBoundary(raw);
  if (route.options.body == BodyKind::uploadToDisk) {
    if (boundary.empty()) throw HttpError(415, "Expected a multipart form upload");
    readUploadToDisk(body, boundary, limit, request);
    return;
  }
  // Refuses both mismatches before reading anything: an upload route without a usable boundary,
  // and a JSON or form route that was sent multipart.
  if (upload != !boundary.empty()) {
    throw upload ? HttpError(415, "Expected a multipart form upload")
                 : HttpError(415, "Content-Type must be application/json");
  }

  // Counts what arrives; past the limit the rest is dropped (up to the drain bound).
  std::size_t total = 0;
  bool oversized = false;
  // Also catches a body without a declared length, which passes the earlier check as 0. Counting
  // comes before storing, so the bytes kept never exceed the limit.
  const auto accept = [&](std::size_t length) {
    total += length;
    oversized = oversized || total > limit;
    return !oversized;
  };
  const auto finish = [&](bool complete) {
    // Tested first, because stopping at the limit makes the read incomplete as well and would
    // otherwise be reported as a 400.
    if (oversized) throw tooLarge();
    if (!complete) {
      throw HttpError(badRequest("The request body could not be read"))
          .withHeader("Connection", "close");
    }
  };

  if (upload) {
    std::vector<UploadedFile> files;
    MultipartReader reader(
        boundary,
        [&](const MultipartPart& part) {
          if (!oversized) files.push_back({part.name, part.fileName, part.contentType, {}, {}, 0});
          return true;
        },
        [&](const char* data, std::size_t length) {
          if (accept(length) && !files.empty()) files.back().content.append(data, length);
          return !oversized;
        });
    finish(readMultipart(body, reader));
    request.setFiles(std::move(files));
    return;
  }

  std::string text;
  const bool complete = body.read([&](const char* data, std::size_t length) {
    if (accept(length)) text.append(data, length);
    return !oversized;
  });
  finish(complete);
  const auto type = contentType(raw);
  if (route.options.body == BodyKind::form) {
    // A blank body needs no Content-Type; the type matters only when there is something to parse.
    if (!trimmed(text).empty() && !(type && type->is("application/x-www-form-urlencoded"))) {
      throw HttpError(415, "Content-Type must be application/x-www-form-urlencoded");
    }
    request.setFormFields(parseQueryText(text));
    return;
  }
  if (trimmed(text).empty()) return;  // no body: handlers see an empty object
  if (!type || !type->is("application/json")) throw HttpError(415, "Content-Type must be application/json");
  // The false switches exceptions off: bad JSON comes back as a discarded value and is answered as
  // the client's error, not as the 500 that handle gives an unexpected exception.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) throw badRequest("The request body is not valid JSON");
  // Valid JSON such as [1] or "x" is refused too, so body() stays an object for the handlers.
  if (!json.is_object()) throw invalidField("The request body must be a JSON object");
  request.setBody(std::move(json));
}

}  // namespace norva
