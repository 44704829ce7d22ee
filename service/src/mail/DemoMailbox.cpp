/*
 * Builds an account's demo mail and stores it. The user row gives the mailbox owner, a hash of the
 * user id gives the seed, and the generated messages are imported under the owner's address. Reply
 * drafts are prepared last, once the import has returned.
 */
#include "mail/DemoMailbox.h"

#include <stdexcept>
#include <string>

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "demo/mailbox_generator.h"
#include "drafts/PreparedDrafts.h"

namespace norva::mail {

namespace {

demo::MailboxOwner ownerOf(Connection& connection, const std::string& tenantId, const std::string& userId) {
  auto row = connection.query(
      "SELECT u.name, u.email, t.name FROM users u JOIN tenants t ON t.id = u.tenant_id "
      "WHERE u.id = ? AND u.tenant_id = ?");
  // The user must belong to the given tenant: an id from another tenant fails just like an unknown
  // one.
  if (!row.bind(userId).bind(tenantId).step()) throw std::invalid_argument("no such account");
  std::string company = row.text(2);
  if (company.empty()) company = row.text(0) + " ApS";
  return {row.text(0), row.text(1), company};
}

}  // namespace

std::uint64_t demoMailboxSeed(const std::string& userId) {
  // Sixteen hex digits make 64 bits, exactly what the return type holds, so the conversion cannot
  // overflow.
  return std::stoull(sha256Hex(userId).substr(0, 16), nullptr, 16);
}

ImportResult syncDemoMailbox(ServiceContext& context, const std::string& tenantId, const std::string& userId,
                             const std::string& provider, const ImportProgressCallback& progress) {
  const auto owner =
      context.database.read([&](Connection& connection) { return ownerOf(connection, tenantId, userId); });
  // One clock reading serves generation, import and drafts, so the three agree on the present.
  const auto now = context.clock();
  const auto messages = demo::generateDemoMailbox(owner, demoMailboxSeed(userId), now);
  auto result = importMailbox(context.database, now, {tenantId, userId, provider, owner.email}, messages, progress);
  drafts::prepareReplyDrafts(context.database, now, {tenantId, userId, {}});
  return result;
}

}  // namespace norva::mail
