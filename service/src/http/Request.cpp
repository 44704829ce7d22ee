/*
 * Gives handlers checked reads of one request. Method, query, headers and client address come from
 * the RawRequest, which is held by reference and must outlive this object; path parameters,
 * identity and form fields are handed over by the router. Bad client input raises an error meant
 * for the client, while asking for something the route does not provide is a programming mistake
 * and raises logic_error.
 */
#include "http/Request.h"

#include <charconv>
#include <stdexcept>

#include "http/HttpError.h"

namespace norva {

const std::string& Request::method() const { return raw_.method; }

const std::string& Request::parameter(std::string_view name) const {
  const auto found = parameters_.find(name);
  if (found == parameters_.end()) {
    throw std::logic_error("route has no parameter " + std::string(name));
  }
  return found->second;
}

std::optional<std::string> Request::query(std::string_view name) const {
  const auto found = raw_.query.find(std::string(name));
  if (found == raw_.query.end()) return std::nullopt;
  return found->second;
}

long long Request::queryInteger(std::string_view name, long long fallback, long long minimum,
                                long long maximum) const {
  const auto text = query(name);
  if (!text || text->empty()) return fallback;
  long long value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars stops at the first character that is no digit, so "12x" fails the end test. "+5"
  // and " 5" set error at once, and so does a number too large for long long.
  if (error != std::errc() || end != text->data() + text->size() || value < minimum ||
      value > maximum) {
    throw invalidField("Query parameter '" + std::string(name) + "' must be a whole number from " +
                       std::to_string(minimum) + " to " + std::to_string(maximum));
  }
  return value;
}

std::optional<std::string> Request::header(std::string_view name) const {
  const auto* value = findHeader(raw_.headers, name);
  if (value == nullptr) return std::nullopt;
  return *value;
}

const std::string& Request::clientAddress() const { return raw_.clientAddress; }

std::string Request::language() const {
  // The match is exact, so "EN" and "en-GB" both end as "da". An absent header is an empty
  // optional, which equals no string.
  const auto value = header("X-Language");
  for (const char* known : {"da", "en", "no", "sv", "de"}) {
    if (value == known) return *value;
  }
  return "da";
}

std::string Request::formField(std::string_view name) const {
  const auto found = formFields_.find(std::string(name));
  return found == formFields_.end() ? std::string() : found->second;
}

const Identity& Request::identity() const {
  if (!identity_) throw std::logic_error("identity read on a route without authentication");
  return *identity_;
}

}  // namespace norva
