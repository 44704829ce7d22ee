#include "customers/CustomerStore.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "auth/EmailAddress.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"
#include "customers/TextFold.h"
#include "http/JsonFields.h"

namespace norva {

namespace {

std::string nameKey(std::string_view name) { return customers::foldCase(trimmed(name)); }

bool holds(const nlohmann::json& value, const std::string& folded) {
  return value.is_string() && customers::foldCase(value.get<std::string>()).find(folded) != std::string::npos;
}

// Addresses at these say nothing about the company.
bool isMailService(std::string_view domain) {
  static constexpr std::array<std::string_view, 14> services = {
      "gmail.com", "googlemail.com", "hotmail.com", "hotmail.dk", "outlook.com", "outlook.dk", "live.dk",
      "live.com",  "yahoo.com",      "yahoo.dk",    "icloud.com", "me.com",     "mail.dk",    "jubii.dk"};
  return std::find(services.begin(), services.end(), domain) != services.end();
}

std::string domainOf(std::string_view email) {
  const auto at = email.rfind('@');
  return at == std::string_view::npos ? std::string() : std::string(email.substr(at + 1));
}

nlohmann::json orNull(const std::optional<std::string>& text) { return text ? nlohmann::json(*text) : nlohmann::json(); }

std::optional<std::string> nonEmpty(std::optional<std::string> text) {
  if (text && text->empty()) return std::nullopt;
  return text;
}

const char* const customerColumns =
    "c.id, c.email, c.name, c.company, c.phone, c.notes, c.tags, c.organization_id, c.created_at, "
    "coalesce(m.mails, 0), m.last_mail, coalesce(d.deals, 0) ";

// Mail from each address and deals per customer, counted once for the whole list.
const char* const customerJoins =
    "FROM customers c "
    "LEFT JOIN (SELECT lower(from_email) AS address, count(*) AS mails, max(received_at) AS last_mail FROM emails "
    "           WHERE user_id = ?1 AND tenant_id = ?2 GROUP BY lower(from_email)) m ON m.address = c.email "
    "LEFT JOIN (SELECT customer_id, count(*) AS deals FROM deals WHERE user_id = ?1 AND tenant_id = ?2 "
    "           GROUP BY customer_id) d ON d.customer_id = c.id "
    "WHERE c.user_id = ?1 AND c.tenant_id = ?2 ";

nlohmann::json customerFrom(const Query& row) {
  auto tags = nlohmann::json::parse(row.text(6), nullptr, false);
  nlohmann::json customer{{"id", row.text(0)},
                          {"email", row.text(1)},
                          {"name", nonEmpty(row.text(2)) ? nlohmann::json(row.text(2)) : nlohmann::json()},
                          {"company", nonEmpty(row.text(3)) ? nlohmann::json(row.text(3)) : nlohmann::json()},
                          {"phone", row.isNull(4) ? nlohmann::json() : nlohmann::json(row.text(4))},
                          {"notes", row.isNull(5) ? nlohmann::json() : nlohmann::json(row.text(5))},
                          {"tags", tags.is_array() ? tags : nlohmann::json::array()},
                          {"organization_id", row.isNull(7) ? nlohmann::json() : nlohmann::json(row.text(7))},
                          {"created_at", row.text(8)},
                          {"email_count", row.integer(9)},
                          {"deal_count", row.integer(11)}};
  if (!row.isNull(10)) customer["last_contact"] = row.text(10);
  return customer;
}

}  // namespace

std::string CustomerStore::findOrCreate(Connection& connection, const Identity& identity, const std::string& email,
                                        const std::string& name, const std::string& company, TimePoint now) {
  const auto address = normalizeEmail(email);
  std::optional<std::string> known;
  bool unnamed = false;
  {
    auto row = connection.query("SELECT id, name FROM customers WHERE user_id = ? AND tenant_id = ? AND email = ?");
    if (row.bind(identity.userId).bind(identity.tenantId).bind(address).step()) {
      known = row.text(0);
      unnamed = row.text(1).empty();
    }
  }
  if (known) {
    if (unnamed && !name.empty()) {
      connection.query("UPDATE customers SET name = ? WHERE id = ?").bind(name).bind(*known).run();
    }
    return *known;
  }
  CustomerFields fields;
  fields.name = name;
  fields.company = company;
  return *create(connection, identity, address, fields, "", now);
}

std::optional<std::string> CustomerStore::nameOf(Connection& connection, const Identity& identity,
                                                 const std::string& id) {
  auto row = connection.query("SELECT name, email FROM customers WHERE id = ? AND user_id = ? AND tenant_id = ?");
  if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
  return row.text(0).empty() ? row.text(1) : row.text(0);
}

bool CustomerStore::owns(Connection& connection, const Identity& identity, const std::string& id) {
  return connection.query("SELECT 1 FROM customers WHERE id = ? AND user_id = ? AND tenant_id = ?")
      .bind(id)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .step();
}

nlohmann::json CustomerStore::search(Connection& connection, const Identity& identity, const std::string& text,
                                     int limit) {
  nlohmann::json customers = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT id, name, email, company FROM customers WHERE user_id = ? AND tenant_id = ? AND "
      "(instr(lower(name), lower(?)) > 0 OR instr(email, lower(?)) > 0 OR instr(lower(company), lower(?)) > 0) "
      "ORDER BY name, email LIMIT ?");
  rows.bind(identity.userId).bind(identity.tenantId).bind(text).bind(text).bind(text).bind(limit);
  while (rows.step()) {
    customers.push_back({{"id", rows.text(0)}, {"name", rows.text(1)}, {"email", rows.text(2)}, {"company", rows.text(3)}});
  }
  return customers;
}

nlohmann::json CustomerStore::list(Connection& connection, const Identity& identity, const std::string& search,
                                   const std::optional<std::string>& company, int limit) {
  // The search folds Danish capitals too, which SQL's lower() cannot; the user's own rows are few
  // enough to read once.
  const auto folded = customers::foldCase(search);
  nlohmann::json customers = nlohmann::json::array();
  auto rows = connection.query(std::string("SELECT ") + customerColumns + customerJoins +
                               "AND (?3 IS NULL OR c.company = ?3) ORDER BY coalesce(m.last_mail, c.created_at) DESC, c.email");
  rows.bind(identity.userId).bind(identity.tenantId).bind(company);
  while (rows.step() && static_cast<int>(customers.size()) < limit) {
    auto customer = customerFrom(rows);
    if (!folded.empty() && !holds(customer["email"], folded) && !holds(customer["name"], folded) && !holds(customer["company"], folded)) {
      continue;
    }
    customers.push_back(std::move(customer));
  }
  return customers;
}

std::optional<nlohmann::json> CustomerStore::find(Connection& connection, const Identity& identity, const std::string& id) {
  auto row = connection.query(std::string("SELECT ") + customerColumns + customerJoins + "AND c.id = ?3");
  if (!row.bind(identity.userId).bind(identity.tenantId).bind(id).step()) return std::nullopt;
  return customerFrom(row);
}

std::optional<std::string> CustomerStore::idOfEmail(Connection& connection, const Identity& identity,
                                                    const std::string& email) {
  auto row = connection.query("SELECT id FROM customers WHERE user_id = ? AND tenant_id = ? AND email = ?");
  if (!row.bind(identity.userId).bind(identity.tenantId).bind(email).step()) return std::nullopt;
  return row.text(0);
}

std::optional<std::string> CustomerStore::create(Connection& connection, const Identity& identity,
                                                 const std::string& email, const CustomerFields& fields,
                                                 const std::string& tag, TimePoint now) {
  if (idOfEmail(connection, identity, email)) return std::nullopt;
  return insert(connection, identity, email, fields, tag, companyFor(connection, identity, fields.company.value_or(""), email, now), now);
}

std::string CustomerStore::insert(Connection& connection, const Identity& identity, const std::string& email,
                                  const CustomerFields& fields, const std::string& tag,
                                  const std::optional<std::string>& organization, TimePoint now) {
  const auto company = fields.company.value_or("");
  const auto id = newId();
  connection
      .query("INSERT INTO customers (id, tenant_id, user_id, name, email, company, phone, notes, tags, organization_id, "
             "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(fields.name.value_or(""))
      .bind(email)
      .bind(company)
      .bind(nonEmpty(fields.phone))
      .bind(nonEmpty(fields.notes))
      .bind(tag.empty() ? std::string("[]") : nlohmann::json::array({tag}).dump())
      .bind(organization)
      .bind(formatIsoTime(now))
      .run();
  return id;
}

bool CustomerStore::update(Connection& connection, const Identity& identity, const std::string& id,
                           const CustomerFields& fields, TimePoint now) {
  std::string email;
  {
    auto row = connection.query("SELECT email FROM customers WHERE id = ? AND user_id = ? AND tenant_id = ?");
    if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return false;
    email = row.text(0);
  }
  if (fields.name) connection.query("UPDATE customers SET name = ? WHERE id = ?").bind(*fields.name).bind(id).run();
  if (fields.phone) connection.query("UPDATE customers SET phone = ? WHERE id = ?").bind(*fields.phone).bind(id).run();
  if (fields.notes) connection.query("UPDATE customers SET notes = ? WHERE id = ?").bind(*fields.notes).bind(id).run();
  if (fields.company) {
    const auto organization = companyFor(connection, identity, *fields.company, email, now);
    connection.query("UPDATE customers SET company = ?, organization_id = ? WHERE id = ?")
        .bind(*fields.company)
        .bind(organization)
        .bind(id)
        .run();
  }
  return true;
}

std::optional<std::string> CustomerStore::companyFor(Connection& connection, const Identity& identity,
                                                     const std::string& name, const std::string& email, TimePoint now) {
  const auto key = nameKey(name);
  if (key.empty()) return std::nullopt;
  {
    auto row = connection.query("SELECT id FROM customer_organizations WHERE user_id = ? AND tenant_id = ? AND name_key = ?");
    if (row.bind(identity.userId).bind(identity.tenantId).bind(key).step()) return row.text(0);
  }
  const auto domain = domainOf(email);
  return createCompany(connection, identity, trimmed(name),
                       domain.empty() || isMailService(domain) ? std::nullopt : std::optional(domain), now);
}

nlohmann::json CustomerStore::companies(Connection& connection, const Identity& identity, const std::string& search) {
  const auto folded = customers::foldCase(search);
  nlohmann::json list = nlohmann::json::array();
  auto rows = connection.query(
      "SELECT o.id, o.name, o.domain, o.website, o.industry, o.notes, o.created_at, "
      "(SELECT count(*) FROM customers c WHERE c.organization_id = o.id) AS members "
      "FROM customer_organizations o WHERE o.user_id = ?1 AND o.tenant_id = ?2 ORDER BY members DESC, o.name");
  rows.bind(identity.userId).bind(identity.tenantId);
  while (rows.step()) {
    nlohmann::json company{{"id", rows.text(0)},
                           {"name", rows.text(1)},
                           {"domain", orNull(rows.optionalText(2))},
                           {"website", orNull(rows.optionalText(3))},
                           {"industry", orNull(rows.optionalText(4))},
                           {"notes", orNull(rows.optionalText(5))},
                           {"created_at", rows.text(6)},
                           {"customer_count", rows.integer(7)}};
    if (!folded.empty() && !holds(company["name"], folded) && !holds(company["domain"], folded) && !holds(company["industry"], folded)) {
      continue;
    }
    list.push_back(std::move(company));
  }
  return list;
}

std::optional<nlohmann::json> CustomerStore::company(Connection& connection, const Identity& identity,
                                                     const std::string& id) {
  nlohmann::json found;
  {
    auto row = connection.query(
        "SELECT id, name, domain, website, industry, notes, created_at FROM customer_organizations "
        "WHERE id = ? AND user_id = ? AND tenant_id = ?");
    if (!row.bind(id).bind(identity.userId).bind(identity.tenantId).step()) return std::nullopt;
    found = {{"id", row.text(0)},           {"name", row.text(1)},  {"domain", orNull(row.optionalText(2))},
             {"website", orNull(row.optionalText(3))}, {"industry", orNull(row.optionalText(4))}, {"notes", orNull(row.optionalText(5))},
             {"created_at", row.text(6)}};
  }
  nlohmann::json members = nlohmann::json::array();
  auto rows = connection.query(std::string("SELECT ") + customerColumns + customerJoins +
                               "AND c.organization_id = ?3 ORDER BY c.name, c.email");
  rows.bind(identity.userId).bind(identity.tenantId).bind(id);
  while (rows.step()) members.push_back(customerFrom(rows));
  found["customer_count"] = members.size();
  found["customers"] = std::move(members);
  return found;
}

std::optional<std::string> CustomerStore::createCompany(Connection& connection, const Identity& identity,
                                                        const std::string& name, const std::optional<std::string>& domain,
                                                        TimePoint now) {
  const auto key = nameKey(name);
  if (connection.query("SELECT 1 FROM customer_organizations WHERE user_id = ? AND tenant_id = ? AND name_key = ?")
          .bind(identity.userId)
          .bind(identity.tenantId)
          .bind(key)
          .step()) {
    return std::nullopt;
  }
  const auto id = newId();
  connection
      .query("INSERT INTO customer_organizations (id, tenant_id, user_id, name, name_key, domain, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(name)
      .bind(key)
      .bind(domain)
      .bind(formatIsoTime(now))
      .run();
  // Customers who already named this company join it.
  connection
      .query("UPDATE customers SET organization_id = ? WHERE user_id = ? AND tenant_id = ? AND organization_id IS NULL "
             "AND lower(trim(company)) = ?")
      .bind(id)
      .bind(identity.userId)
      .bind(identity.tenantId)
      .bind(key)
      .run();
  return id;
}

CustomerStore::CompanyUpdate CustomerStore::updateCompany(Connection& connection, const Identity& identity,
                                                          const std::string& id, const CompanyFields& fields) {
  if (!connection.query("SELECT 1 FROM customer_organizations WHERE id = ? AND user_id = ? AND tenant_id = ?")
           .bind(id)
           .bind(identity.userId)
           .bind(identity.tenantId)
           .step()) {
    return CompanyUpdate::notFound;
  }
  if (fields.name) {
    const auto key = nameKey(*fields.name);
    if (connection.query("SELECT 1 FROM customer_organizations WHERE user_id = ? AND tenant_id = ? AND name_key = ? AND id <> ?")
            .bind(identity.userId)
            .bind(identity.tenantId)
            .bind(key)
            .bind(id)
            .step()) {
      return CompanyUpdate::nameTaken;
    }
    connection.query("UPDATE customer_organizations SET name = ?, name_key = ? WHERE id = ?").bind(*fields.name).bind(key).bind(id).run();
    connection.query("UPDATE customers SET company = ? WHERE organization_id = ?").bind(*fields.name).bind(id).run();
  }
  const auto set = [&](const char* column, const std::optional<std::string>& value) {
    if (!value) return;
    connection.query(std::string("UPDATE customer_organizations SET ") + column + " = ? WHERE id = ?").bind(*value).bind(id).run();
  };
  set("domain", fields.domain);
  set("website", fields.website);
  set("industry", fields.industry);
  set("notes", fields.notes);
  return CompanyUpdate::done;
}

}  // namespace norva
