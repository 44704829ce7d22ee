#include "agents/AgentStore.h"

#include "core/Crypto.h"
#include "core/Time.h"
#include "db/Connection.h"

namespace norva::agents {

namespace {

nlohmann::json defaultConfig() {
  const nlohmann::json on{{"enabled", true}};
  return {{"faq_matching", on}, {"crm_sync", on}, {"knowledge_base", on}, {"tasks", on}, {"calendar_booking", on}};
}

nlohmann::json readAgent(Query& row) {
  auto config = nlohmann::json::parse(row.text(3), nullptr, false);
  auto llm = nlohmann::json::parse(row.text(4), nullptr, false);
  return {{"id", row.text(0)},
          {"name", row.text(1)},
          {"agent_type", row.text(2)},
          {"config", config.is_object() ? config : nlohmann::json::object()},
          {"llm_config", llm.is_object() ? llm : nlohmann::json::object()},
          {"created_at", row.text(5)}};
}

}  // namespace

nlohmann::json mailAssistant(Connection& connection, const Identity& identity, TimePoint now) {
  connection
      .query("INSERT INTO agents (id, tenant_id, user_id, name, agent_type, config, created_at) "
             "VALUES (?, ?, ?, 'Mail Assistant', 'dadaveveri', ?, ?) ON CONFLICT DO NOTHING")
      .bind(newId())
      .bind(identity.tenantId)
      .bind(identity.userId)
      .bind(defaultConfig().dump())
      .bind(formatIsoTime(now))
      .run();
  auto row = connection.query(
      "SELECT id, name, agent_type, config, llm_config, created_at FROM agents WHERE tenant_id = ? AND user_id = ? AND "
      "agent_type = 'dadaveveri'");
  row.bind(identity.tenantId).bind(identity.userId).step();
  return readAgent(row);
}

bool bookingEnabled(const nlohmann::json& agent) {
  const auto config = agent.find("config");
  if (config == agent.end() || !config->is_object()) return false;
  const auto booking = config->find("calendar_booking");
  if (booking == config->end() || !booking->is_object()) return false;
  const auto enabled = booking->find("enabled");
  return enabled != booking->end() && enabled->is_boolean() && enabled->get<bool>();
}

}  // namespace norva::agents
