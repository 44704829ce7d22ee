#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
}

// Writing styles of one user: the standard ones every account has plus the user's own. Which
// one is selected is stored per user; without a choice the standard style of the UI language is.
namespace norva::styles {

class StyleStore {
 public:
  // {"global_styles": [...], "personal_styles": [...]}, each with `is_default` filled in.
  static nlohmann::json list(Connection& connection, const Identity& identity, const std::string& uiLanguage);
  // A standard style or one of the user's own; none for anything else.
  static std::optional<nlohmann::json> find(Connection& connection, const Identity& identity, const std::string& id,
                                            const std::string& uiLanguage);
  static nlohmann::json selected(Connection& connection, const Identity& identity, const std::string& uiLanguage);

  // Stores a learned profile; returns its id.
  static std::string add(Connection& connection, const Identity& identity, nlohmann::json profile, bool select,
                         TimePoint now);
  // Changes the editable fields given; none when the user has no such style. Throws HttpError 422
  // for a field of the wrong type.
  static std::optional<nlohmann::json> update(Connection& connection, const Identity& identity,
                                              const std::string& id, const nlohmann::json& changes,
                                              const std::string& uiLanguage, TimePoint now);
  static bool remove(Connection& connection, const Identity& identity, const std::string& id);
  static bool select(Connection& connection, const Identity& identity, const std::string& id);
  static bool share(Connection& connection, const Identity& identity, const std::string& id, bool shared,
                    TimePoint now);
  static bool hasOwn(Connection& connection, const Identity& identity);
};

}  // namespace norva::styles
