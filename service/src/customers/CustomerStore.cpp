#include "customers/CustomerStore.h"

#include "auth/EmailAddress.h"
#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva {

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
  const auto id = newId();
  connection
      .query("INSERT INTO customers (id, tenant_id, user_id, name, email, company, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind(id)
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(name)
      .bind(address)
      .bind(company)
      .bind(formatIsoTime(now))
      .run();
  return id;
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

}  // namespace norva
