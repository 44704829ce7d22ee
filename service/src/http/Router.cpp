#include "http/Router.h"

#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Limits.h"
#include "core/Crypto.h"

namespace norva {

namespace {

constexpr std::string_view apiPrefix = "/api";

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

bool isParameter(const std::string& segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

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

void writeError(httplib::Response& response, int status, const std::string& detail) {
  response.status = status;
  response.set_content(nlohmann::json{{"detail", detail}}.dump(), "application/json");
}

HttpError tooLarge() { return {413, "The request body is too large"}; }

std::size_t declaredLength(const httplib::Request& raw) {
  if (!raw.has_header("Content-Length")) return 0;
  try {
    return std::stoull(raw.get_header_value("Content-Length"));
  } catch (const std::exception&) {
    return 0;
  }
}

// Reads and drops a body the handler never saw, so the connection can carry the next request.
// A body larger than `limit` is not read: the connection is closed instead.
bool drainBody(const httplib::Request& raw, const httplib::ContentReader& reader,
               std::size_t limit) {
  if (declaredLength(raw) > limit) return false;
  std::size_t total = 0;
  const auto drop = [&](const char*, std::size_t length) {
    total += length;
    return total <= limit;
  };
  // The library reads a multipart body only through its part-by-part form.
  if (raw.is_multipart_form_data()) {
    return reader([](const httplib::MultipartFormData&) { return true; }, drop);
  }
  return reader(drop);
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
  for (const auto& existing : routes_) {
    if (existing.method == method && existing.segments == segments) {
      throw std::logic_error("route registered twice: " + method + " " + std::string(pattern));
    }
  }
  routes_.push_back({std::move(method), std::move(segments), std::move(handler), options});
}

void Router::install(httplib::Server& server) {
  const auto plain = [this](const httplib::Request& raw, httplib::Response& response) {
    dispatch(raw, response, nullptr);
  };
  const auto withBody = [this](const httplib::Request& raw, httplib::Response& response,
                               const httplib::ContentReader& reader) {
    dispatch(raw, response, &reader);
  };
  server.Get(".*", plain);
  server.Options(".*", plain);
  server.Post(".*", plain);
  server.Post(".*", withBody);
  server.Put(".*", plain);
  server.Put(".*", withBody);
  server.Patch(".*", plain);
  server.Patch(".*", withBody);
  server.Delete(".*", plain);
  server.Delete(".*", withBody);
}

void Router::dispatch(const httplib::Request& raw, httplib::Response& response,
                      const httplib::ContentReader* reader) const {
  bool bodyConsumed = reader == nullptr;
  try {
    route(raw, response, reader, bodyConsumed);
  } catch (const HttpError& error) {
    writeError(response, error.status(), error.what());
    for (const auto& [name, value] : error.headers()) response.set_header(name, value);
  } catch (const std::exception& error) {
    if (errorLog_) errorLog_(std::string("error: ") + raw.method + " " + raw.path + ": " + error.what());
    writeError(response, 500, "Internal server error");
  } catch (...) {
    if (errorLog_) errorLog_(std::string("error: ") + raw.method + " " + raw.path + ": unknown");
    writeError(response, 500, "Internal server error");
  }
  if (!bodyConsumed && !drainBody(raw, *reader, maxDrainedBodyBytes)) {
    response.set_header("Connection", "close");
  }
}

void Router::route(const httplib::Request& raw, httplib::Response& response,
                   const httplib::ContentReader* reader, bool& bodyConsumed) const {
  const std::string origin = raw.get_header_value("Origin");
  if (!origin.empty()) {
    // A page of any other origin gets nothing, not even an answer it cannot read.
    if (!cors_.allows(origin)) throw forbidden("This origin is not allowed");
    if (raw.method == "OPTIONS") {
      cors_.addPreflightHeaders(response, origin);
      response.status = 204;
      return;
    }
    cors_.addHeaders(response, origin);
  }
  if (raw.method == "OPTIONS") {
    response.status = 204;
    response.set_header("Allow", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    return;
  }

  std::string_view path = raw.path;
  if (path.substr(0, apiPrefix.size()) != apiPrefix ||
      (path.size() > apiPrefix.size() && path[apiPrefix.size()] != '/')) {
    throw notFound("Not found");
  }
  path.remove_prefix(apiPrefix.size());
  const auto segments = splitPath(path);
  const std::string method = raw.method == "HEAD" ? "GET" : raw.method;

  const Route* found = nullptr;
  std::set<std::string> allowed;
  for (const auto& candidate : routes_) {
    if (!matches(candidate.segments, segments, nullptr)) continue;
    allowed.insert(candidate.method);
    if (candidate.method == method) found = &candidate;
  }
  if (found == nullptr) {
    if (allowed.empty()) throw notFound("Not found");
    std::string allow;
    for (const auto& name : allowed) allow += (allow.empty() ? "" : ", ") + name;
    throw HttpError(405, "Method not allowed").withHeader("Allow", allow);
  }

  std::map<std::string, std::string, std::less<>> parameters;
  matches(found->segments, segments, &parameters);
  Request request(raw, std::move(parameters));
  if (found->options.access == Access::signedIn) request.setIdentity(authenticate(raw));
  if (reader != nullptr && method != "GET") {
    bodyConsumed = true;
    readBody(*found, raw, *reader, request);
  }
  found->handler(request).writeTo(response);
}

Identity Router::authenticate(const httplib::Request& raw) const {
  const std::string authorization = raw.get_header_value("Authorization");
  constexpr std::string_view scheme = "Bearer ";
  if (authorization.size() <= scheme.size() || authorization.compare(0, scheme.size(), scheme) != 0) {
    throw unauthorized("Not authenticated");
  }
  const std::string token = trimmed(std::string_view(authorization).substr(scheme.size()));
  const auto identity = authenticator_ ? authenticator_(token) : std::nullopt;
  if (!identity) throw unauthorized("Invalid or expired token");
  // The session names the tenant and the user; headers may only repeat them.
  const std::string tenantHeader = raw.get_header_value("X-Tenant-ID");
  const std::string userHeader = raw.get_header_value("X-User-ID");
  if ((!tenantHeader.empty() && tenantHeader != identity->tenantId) ||
      (!userHeader.empty() && userHeader != identity->userId)) {
    throw forbidden("The tenant or user does not match the signed-in account");
  }
  return *identity;
}

namespace {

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
void Router::readUploadToDisk(const httplib::ContentReader& reader,
                              std::size_t limit, Request& request) const {
  if (uploadDirectory_.empty()) throw HttpError(500, "Uploads are not configured");
  std::filesystem::create_directories(uploadDirectory_);
  std::filesystem::permissions(uploadDirectory_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  std::vector<UploadedFile> files;
  std::FILE* open = nullptr;
  std::size_t total = 0;
  bool oversized = false;
  bool failed = false;
  const auto closeOpen = [&] {
    if (open != nullptr && std::fclose(open) != 0) failed = true;
    open = nullptr;
  };
  const bool complete = reader(
      [&](const httplib::MultipartFormData& part) {
        closeOpen();
        if (oversized || failed) return true;
        UploadedFile file{part.name, part.filename, part.content_type, {}, {}, 0};
        if (!part.filename.empty()) {
          auto path = uploadDirectory_ / (randomToken(16) + ".upload");
          file.savedFile = removedWhenDropped(path);
          open = std::fopen(path.c_str(), "wbx");
          failed = open == nullptr;
        }
        files.push_back(std::move(file));
        return true;
      },
      [&](const char* data, std::size_t length) {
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
  closeOpen();
  if (oversized) throw HttpError(tooLarge()).withHeader("Connection", "close");
  if (failed) throw HttpError(507, "The upload could not be stored");
  if (!complete) throw HttpError(badRequest("The request body could not be read")).withHeader("Connection", "close");
  request.setFiles(std::move(files));
}

void Router::readBody(const Route& route, const httplib::Request& raw,
                      const httplib::ContentReader& reader, Request& request) const {
  const bool upload = route.options.body == BodyKind::upload;
  const std::size_t limit = route.options.maxBodyBytes != 0 ? route.options.maxBodyBytes
                            : upload                        ? maxUploadBytes_
                                                            : maxJsonBodyBytes;
  // Refused before reading: drop the body when that is cheap, else close the connection.
  const auto refuseUnread = [&](HttpError error) {
    if (!drainBody(raw, reader, maxDrainedBodyBytes)) {
      error.withHeader("Connection", "close");
    }
    return error;
  };
  if (declaredLength(raw) > limit) throw refuseUnread(tooLarge());
  if (route.options.body != BodyKind::uploadToDisk && upload != raw.is_multipart_form_data()) {
    throw refuseUnread(upload ? HttpError(415, "Expected a multipart form upload")
                              : HttpError(415, "Content-Type must be application/json"));
  }

  // Counts what arrives; past the limit the rest is dropped (up to the drain bound).
  std::size_t total = 0;
  bool oversized = false;
  const auto accept = [&](std::size_t length) {
    total += length;
    oversized = oversized || total > limit;
    return !oversized;
  };
  const auto finish = [&](bool complete) {
    if (oversized) {
      HttpError error = tooLarge();
      if (!complete) error.withHeader("Connection", "close");
      throw error;
    }
    if (!complete) {
      throw HttpError(badRequest("The request body could not be read"))
          .withHeader("Connection", "close");
    }
  };

  if (route.options.body == BodyKind::uploadToDisk) {
    if (!raw.is_multipart_form_data()) throw refuseUnread(HttpError(415, "Expected a multipart form upload"));
    readUploadToDisk(reader, limit, request);
    return;
  }
  if (upload) {
    std::vector<UploadedFile> files;
    const bool complete = reader(
        [&](const httplib::MultipartFormData& part) {
          if (!oversized) files.push_back({part.name, part.filename, part.content_type, {}, {}, 0});
          return true;
        },
        [&](const char* data, std::size_t length) {
          if (accept(length) && !files.empty()) files.back().content.append(data, length);
          return total <= maxDrainedBodyBytes;
        });
    finish(complete);
    request.setFiles(std::move(files));
    return;
  }

  std::string text;
  const bool complete = reader([&](const char* data, std::size_t length) {
    if (accept(length)) text.append(data, length);
    return total <= maxDrainedBodyBytes;
  });
  finish(complete);
  if (route.options.body == BodyKind::form) {
    if (!trimmed(text).empty() &&
        raw.get_header_value("Content-Type").find("application/x-www-form-urlencoded") == std::string::npos) {
      throw HttpError(415, "Content-Type must be application/x-www-form-urlencoded");
    }
    httplib::Params fields;
    httplib::detail::parse_query_text(text, fields);
    request.setFormFields(std::move(fields));
    return;
  }
  if (trimmed(text).empty()) return;  // no body: handlers see an empty object
  if (raw.get_header_value("Content-Type").find("application/json") == std::string::npos) {
    throw HttpError(415, "Content-Type must be application/json");
  }
  auto body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded()) throw badRequest("The request body is not valid JSON");
  if (!body.is_object()) throw invalidField("The request body must be a JSON object");
  request.setBody(std::move(body));
}

}  // namespace norva
