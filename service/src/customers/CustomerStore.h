#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {

class Connection;

struct CustomerFields {
  std::optional<std::string> name;
  std::optional<std::string> company;
  std::optional<std::string> phone;
  std::optional<std::string> notes;
};

// The user's customers, one per e-mail address (stored lower-case), and the companies that
// group them: a customer's `company` text names its company, made when first named.
class CustomerStore {
 public:
  // The customer with that address, made when missing; a known customer without a name takes
  // the one given.
  static std::string findOrCreate(Connection& connection, const Identity& identity, const std::string& email,
                                  const std::string& name, const std::string& company, TimePoint now);
  // The customer's name, else the address; none for someone else's customer.
  static std::optional<std::string> nameOf(Connection& connection, const Identity& identity, const std::string& id);
  static bool owns(Connection& connection, const Identity& identity, const std::string& id);
  // Customers whose name, address or company holds `text`, at most `limit`.
  static nlohmann::json search(Connection& connection, const Identity& identity, const std::string& text,
                               int limit);

  // The customer screen's list: newest contact first, with mail and deal counts.
  static nlohmann::json list(Connection& connection, const Identity& identity, const std::string& search,
                             const std::optional<std::string>& company, int limit);
  static std::optional<nlohmann::json> find(Connection& connection, const Identity& identity, const std::string& id);
  static std::optional<std::string> idOfEmail(Connection& connection, const Identity& identity, const std::string& email);
  // A new customer; none when the address is taken already.
  static std::optional<std::string> create(Connection& connection, const Identity& identity, const std::string& email,
                                           const CustomerFields& fields, const std::string& tag, TimePoint now);
  // A new customer known not to exist yet, in a company already found (the import's fast path).
  static std::string insert(Connection& connection, const Identity& identity, const std::string& email,
                            const CustomerFields& fields, const std::string& tag,
                            const std::optional<std::string>& organizationId, TimePoint now);
  // Writes the given fields; false for someone else's customer.
  static bool update(Connection& connection, const Identity& identity, const std::string& id,
                     const CustomerFields& fields, TimePoint now);

  // Companies, with the number of customers in each.
  static nlohmann::json companies(Connection& connection, const Identity& identity, const std::string& search);
  // One company with its customers.
  static std::optional<nlohmann::json> company(Connection& connection, const Identity& identity, const std::string& id);
  // None when a company of that name exists already.
  static std::optional<std::string> createCompany(Connection& connection, const Identity& identity,
                                                  const std::string& name, const std::optional<std::string>& domain,
                                                  TimePoint now);
  struct CompanyFields {
    std::optional<std::string> name;
    std::optional<std::string> domain;
    std::optional<std::string> website;
    std::optional<std::string> industry;
    std::optional<std::string> notes;
  };
  enum class CompanyUpdate { done, notFound, nameTaken };
  // A new name is carried to the company's customers, whose `company` names it.
  static CompanyUpdate updateCompany(Connection& connection, const Identity& identity, const std::string& id,
                                     const CompanyFields& fields);
  // The company of that name (made when missing, with the address's domain unless it is a
  // mail service's); none for a blank name.
  static std::optional<std::string> companyFor(Connection& connection, const Identity& identity,
                                               const std::string& name, const std::string& email, TimePoint now);
};

}  // namespace norva
