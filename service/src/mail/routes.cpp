#include "mail/routes.h"

#include "auth/EmailAddress.h"
#include "core/ServiceContext.h"
#include "db/Database.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "mail/EmailList.h"
#include "mail/MailFolders.h"
#include "mail/MailSearch.h"
#include "mail/MailStore.h"
#include "mail/QuickActions.h"
#include "mail/ReplyLanguage.h"
#include "mail/SentMail.h"
#include "mail/UploadedAttachments.h"

namespace norva {

namespace {

using mail::MailStore;

const char* const emailNotFound = "Email not found";

std::vector<std::string> commaList(const std::optional<std::string>& text) {
  std::vector<std::string> values;
  if (!text) return values;
  std::size_t start = 0;
  while (start <= text->size()) {
    const auto comma = std::min(text->find(',', start), text->size());
    if (auto value = trimmed(std::string_view(*text).substr(start, comma - start)); !value.empty()) {
      values.push_back(std::move(value));
    }
    start = comma + 1;
  }
  return values;
}

bool queryFlag(const Request& request, std::string_view name) {
  const auto value = request.query(name);
  if (!value || value->empty() || *value == "false" || *value == "0") return false;
  if (*value == "true" || *value == "1") return true;
  throw invalidField("Query parameter '" + std::string(name) + "' must be true or false");
}

// A system folder's type, or the id of one of the user's custom folders.
std::string storedFolder(Connection& connection, const Identity& identity, const std::string& folder) {
  if (mail::isSystemFolderType(folder) || mail::ownsCustomFolder(connection, identity, folder)) return folder;
  throw notFound("Folder not found");
}

mail::EmailListQuery listQuery(const Request& request) {
  mail::EmailListQuery query;
  query.page = request.queryInteger("page", 1, 1, 100000);
  query.limit = request.queryInteger("limit", 20, 1, 200);
  query.search = trimmed(request.query("q").value_or(""));
  query.excludeLabels = commaList(request.query("exclude_labels"));
  query.tags = commaList(request.query("tags"));
  query.folder = trimmed(request.query("folder").value_or(""));
  if (query.folder.empty()) query.folder = "inbox";
  const auto sortBy = request.query("sort_by").value_or("date");
  if (sortBy == "priority") {
    query.sortBy = mail::SortBy::priority;
  } else if (sortBy == "sender") {
    query.sortBy = mail::SortBy::sender;
  } else if (sortBy != "date" && !sortBy.empty()) {
    throw invalidField("Query parameter 'sort_by' must be date, priority or sender");
  }
  const auto sortOrder = request.query("sort_order").value_or("desc");
  if (sortOrder != "asc" && sortOrder != "desc" && !sortOrder.empty()) {
    throw invalidField("Query parameter 'sort_order' must be asc or desc");
  }
  query.ascending = sortOrder == "asc";
  query.unreadFirst = queryFlag(request, "unread_first");
  query.language = request.language();
  query.includeSnippet = queryFlag(request, "include_snippet");
  return query;
}

Reply handleList(ServiceContext& context, Request& request) {
  auto query = listQuery(request);
  const auto& identity = request.identity();
  return Reply::json(context.database.read([&](Connection& connection) {
    query.folder = storedFolder(connection, identity, query.folder);
    return mail::listEmails(connection, identity, query);
  }));
}

Reply handleEmail(ServiceContext& context, Request& request) {
  auto email = context.database.read([&](Connection& connection) {
    return MailStore::email(connection, request.identity(), request.parameter("id"), request.language());
  });
  if (!email) throw notFound(emailNotFound);
  return Reply::json(std::move(*email));
}

Reply handleThread(ServiceContext& context, Request& request) {
  auto thread = context.database.read([&](Connection& connection) {
    return MailStore::thread(connection, request.identity(), request.parameter("id"), request.language());
  });
  if (!thread) throw notFound(emailNotFound);
  return Reply::json(std::move(*thread));
}

Reply handleLabels(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read(
      [&](Connection& connection) { return MailStore::labels(connection, request.identity()); }));
}

Reply handleFolders(ServiceContext& context, Request& request) {
  return Reply::json({{"folders", context.database.read([&](Connection& connection) {
                         return mail::listFolders(connection, request.identity());
                       })}});
}

Reply handleFolderEmails(ServiceContext& context, Request& request) {
  const auto type = trimmed(request.query("folder_type").value_or(""));
  const auto id = trimmed(request.query("folder_id").value_or(""));
  const auto provider = trimmed(request.query("provider").value_or(""));
  const auto maxResults = request.queryInteger("max_results", 50, 1, 200);
  if (type.empty() && id.empty()) throw invalidField("Query parameter 'folder_id' or 'folder_type' is required");
  const auto& identity = request.identity();
  return Reply::json({{"results", context.database.read([&](Connection& connection) {
                         const auto folder = storedFolder(connection, identity,
                                                          type.empty() || type == "custom" ? id : type);
                         return MailStore::folderEmails(connection, identity, folder, provider, maxResults);
                       })}});
}

Reply handleSmartSearch(ServiceContext& context, Request& request) {
  const auto text = trimmed(request.query("q").value_or(""));
  const auto limit = request.queryInteger("limit", 20, 1, 100);
  return Reply::json({{"results", context.database.read([&](Connection& connection) {
                         return mail::smartSearch(connection, request.identity(), text, limit, request.language());
                       })}});
}

Reply handleSearchMailbox(ServiceContext& context, Request& request) {
  const auto text = trimmed(request.query("q").value_or(""));
  const auto maxResults = request.queryInteger("max_results", 50, 1, 200);
  return Reply::json({{"results", context.database.read([&](Connection& connection) {
                         return mail::searchMailbox(connection, request.identity(), text, maxResults, request.language());
                       })}});
}

Reply handleMarkRead(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  const bool found = context.database.transaction(
      [&](Connection& connection) { return MailStore::markRead(connection, request.identity(), id, now); });
  if (!found) throw notFound(emailNotFound);
  return Reply::json({{"id", id}, {"is_read", true}});
}

Reply handleArchive(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  const bool found = context.database.transaction(
      [&](Connection& connection) { return MailStore::archive(connection, request.identity(), id, now); });
  if (!found) throw notFound(emailNotFound);
  return Reply::json({{"id", id}, {"folder", "archive"}});
}

Reply handleDelete(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  const auto outcome = context.database.transaction(
      [&](Connection& connection) { return MailStore::remove(connection, request.identity(), id, now); });
  if (!outcome) throw notFound(emailNotFound);
  return Reply::json({{"id", id}, {"status", *outcome}});
}

Reply handleAttachments(ServiceContext& context, Request& request) {
  auto list = context.database.read([&](Connection& connection) {
    return MailStore::attachments(connection, request.identity(), request.parameter("id"));
  });
  if (!list) throw notFound(emailNotFound);
  return Reply::json({{"attachments", std::move(*list)}});
}

Reply handleDownload(ServiceContext& context, Request& request) {
  auto file = context.database.read([&](Connection& connection) {
    return MailStore::attachmentFile(connection, request.identity(), request.parameter("id"),
                                     request.parameter("attachmentId"));
  });
  if (!file) throw notFound("Attachment not found");
  // A sender chooses the content type; the browser must never render the file as a page.
  return Reply::file(std::move(file->content), file->contentType, file->filename)
      .header("X-Content-Type-Options", "nosniff");
}

Reply handleUpload(ServiceContext& context, Request& request) {
  const auto& files = request.files();
  const auto file = std::find_if(files.begin(), files.end(), [](const UploadedFile& part) { return part.field == "file"; });
  if (file == files.end()) throw invalidField("Choose a file to upload");
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
                       return mail::UploadedAttachments::add(connection, request.identity(), file->fileName,
                                                             file->contentType, file->content, now);
                     }),
                     201);
}

Reply handleRemoveUpload(ServiceContext& context, Request& request) {
  const bool removed = context.database.transaction([&](Connection& connection) {
    return mail::UploadedAttachments::remove(connection, request.identity(), request.parameter("attachmentId"));
  });
  if (!removed) throw notFound("Attachment not found");
  return Reply::noContent();
}

Reply handleQuickActions(ServiceContext& context, Request& request) {
  auto actions = context.database.read([&](Connection& connection) {
    return mail::quickActionsFor(connection, request.identity(), request.parameter("id"), request.language());
  });
  if (!actions) throw notFound(emailNotFound);
  return Reply::json({{"actions", std::move(*actions)}});
}

Reply handleGetReplyLanguage(ServiceContext& context, Request& request) {
  return Reply::json({{"reply_language", context.database.read([&](Connection& connection) {
                         return mail::replyLanguage(connection, request.identity());
                       })}});
}

Reply handleSetReplyLanguage(ServiceContext& context, Request& request) {
  const auto language = requiredString(request.body(), "reply_language");
  if (!mail::isReplyLanguage(language)) {
    throw invalidField("Field 'reply_language' must be one of auto, da, en, no, sv, de");
  }
  const auto now = context.clock();
  context.database.transaction(
      [&](Connection& connection) { mail::setReplyLanguage(connection, request.identity(), language, now); });
  return Reply::json({{"reply_language", language}});
}

// One recipient address, trimmed; header injection and lists are refused.
std::string recipient(const nlohmann::json& body, std::string_view field, bool required) {
  const auto given = required ? std::optional(requiredString(body, field)) : optionalString(body, field);
  const auto address = normalizeEmail(given.value_or(""));
  if (address.empty() && !required) return address;
  if (!isValidEmail(address)) throw invalidField("Field '" + std::string(field) + "' must be one e-mail address");
  return address;
}

Reply handleSend(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  mail::OutgoingMail outgoing;
  outgoing.to = recipient(body, "to", true);
  outgoing.cc = recipient(body, "cc", false);
  outgoing.subject = optionalString(body, "subject").value_or("");
  if (outgoing.subject.find_first_of("\r\n") != std::string::npos) {
    throw invalidField("Field 'subject' must be one line");
  }
  outgoing.body = requiredString(body, "body");
  const auto id = mail::sendMail(context.database, context.clock(), request.identity(), outgoing);
  return Reply::json({{"id", id}, {"status", "sent"}}, 201);
}

}  // namespace

void registerMailRoutes(Router& router, ServiceContext& context) {
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  router.get("/emails", bind(handleList));
  // The router takes the last matching pattern, so the fixed names below win over "{id}".
  router.get("/emails/{id}", bind(handleEmail));
  router.get("/emails/labels", bind(handleLabels));
  router.get("/emails/folders", bind(handleFolders));
  router.get("/emails/folder-emails", bind(handleFolderEmails));
  router.get("/emails/smart-search", bind(handleSmartSearch));
  router.get("/emails/search-mailbox", bind(handleSearchMailbox));
  router.get("/emails/{id}/thread", bind(handleThread));
  router.post("/emails/{id}/read", bind(handleMarkRead));
  router.post("/emails/{id}/archive", bind(handleArchive));
  router.httpDelete("/emails/{id}", bind(handleDelete));
  router.get("/emails/{id}/attachments", bind(handleAttachments));
  router.get("/emails/{id}/attachments/{attachmentId}/download", bind(handleDownload));
  router.post("/emails/attachments/upload", bind(handleUpload), {.body = BodyKind::upload});
  router.httpDelete("/emails/attachments/{attachmentId}", bind(handleRemoveUpload));
  router.get("/emails/{id}/quick-actions", bind(handleQuickActions));
  router.post("/emails/send", bind(handleSend));
  router.get("/user/reply-language", bind(handleGetReplyLanguage));
  router.patch("/user/reply-language", bind(handleSetReplyLanguage));
}

}  // namespace norva
