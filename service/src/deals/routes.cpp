/*
 * Serves the HTTP interface for deals, their activities and analysis, and the suggestions and
 * notifications drawn from mail. A handler checks the request's fields first, then opens a read or
 * a transaction and hands the work to DealStore, DealSuggestions or analyzeDeal, passing the
 * caller's identity along. The small field functions at the top throw on bad input, so no database
 * work starts for a malformed body. Several listing handlers call catchUpWithMail before their
 * read, so the order is catch up, then query. registerDealRoutes at the end ties paths to
 * handlers, and there the order of registration matters.
 */
#include "deals/routes.h"

#include <chrono>

#include "auth/EmailAddress.h"
#include "core/ServiceContext.h"
#include "customers/CustomerStore.h"
#include "db/Connection.h"
#include "db/Database.h"
#include "deals/DealStages.h"
#include "deals/DealStore.h"
#include "deals/DealSuggestions.h"
#include "deals/MailScan.h"
#include "deals/WinScore.h"
#include "http/HttpError.h"
#include "http/JsonFields.h"
#include "http/Router.h"
#include "mail/Timestamps.h"

namespace norva {

namespace {

using deals::DealStore;
using deals::DealSuggestions;
using deals::Outcome;

const char* const dealNotFound = "Deal not found";

// Returns its argument so it can be used inside an assignment. The message spells the stages out
// by hand and has to follow isStage when a stage is added.
std::string stageField(const std::string& stage) {
  if (!deals::isStage(stage)) {
    throw invalidField("Unknown stage '" + stage + "': use kontakt, forhandling, aftale, betaling, afsluttet or tabt");
  }
  return stage;
}

std::string priorityField(const std::string& priority) {
  if (!deals::isPriority(priority)) throw invalidField("Field 'priority' must be high, medium or low");
  return priority;
}

// An absent field and a null both give an empty result; handleUpdate tells them apart itself. 0 is
// accepted, while -1 and the text "100" are refused.
std::optional<double> valueField(const nlohmann::json& body) {
  const auto found = body.find("value");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_number() || found->get<double>() < 0) throw invalidField("Field 'value' must be a number of 0 or more");
  return found->get<double>();
}

// The range is tested before rounding, so the cast stays within 0 to 100. Fractions are accepted
// and halves round up: 62.5 becomes 63.
std::optional<int> probabilityField(const nlohmann::json& body) {
  const auto found = body.find("probability");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_number() || found->get<double>() < 0 || found->get<double>() > 100) {
    throw invalidField("Field 'probability' must be a number from 0 to 100");
  }
  return static_cast<int>(std::lround(found->get<double>()));
}

// The length test forces two-digit months and days, so "2025-3-1" with its eight characters fails.
// It also keeps out text that already carries a time, before midnight is appended for the parser.
bool isCalendarDate(const std::string& text) {
  return text.size() == 10 && mail::parseIsoTime(text + "T00:00:00Z").has_value();
}

std::optional<std::string> dateField(const nlohmann::json& body, const char* field) {
  const auto value = optionalString(body, field);
  // An empty text is not a date either, so it is refused rather than read as "no date".
  if (value && !isCalendarDate(*value)) throw invalidField(std::string("Field '") + field + "' must be a date like 2025-03-01");
  return value;
}

// The title is stored trimmed, and one made of spaces only is refused.
std::string requiredTitle(const nlohmann::json& body) {
  auto title = trimmed(requiredString(body, "title"));
  if (title.empty()) throw invalidField("Field 'title' must not be empty");
  return title;
}

// The customer of a new deal: one of the user's own by id, or the one with that address.
std::optional<std::string> customerOf(Connection& connection, const Identity& identity, const nlohmann::json& body,
                                      TimePoint now) {
  // An id takes precedence: when one is given, customer_email is not looked at.
  if (const auto id = optionalString(body, "customer_id"); id && !id->empty()) {
    // Checked here so that a deal can't be tied to a customer the caller does not own.
    if (!CustomerStore::owns(connection, identity, *id)) throw notFound("Customer not found");
    return id;
  }
  const auto email = optionalString(body, "customer_email");
  // Neither an id nor an address is allowed too; the deal then has no customer.
  if (!email || trimmed(*email).empty()) return std::nullopt;
  const auto address = normalizeEmail(trimmed(*email));
  if (!isValidEmail(address)) throw invalidField("Field 'customer_email' must be an e-mail address");
  // This can add a customer, so it needs the connection of a transaction and not that of a read.
  return CustomerStore::findOrCreate(connection, identity, address, trimmed(optionalString(body, "customer_name").value_or("")),
                                     "", now);
}

// Collects the fields that can be checked without the database. The customer is left to
// createdDeal, which looks it up inside its transaction. A stage or priority that isn't sent keeps
// the default of NewDeal.
deals::NewDeal newDealFrom(const nlohmann::json& body) {
  deals::NewDeal deal;
  deal.title = requiredTitle(body);
  // A blank description is dropped, but any other is kept as sent, outer spaces included.
  if (const auto description = optionalString(body, "description"); description && !trimmed(*description).empty()) {
    deal.description = *description;
  }
  deal.value = valueField(body);
  if (const auto stage = optionalString(body, "stage")) deal.stage = stageField(*stage);
  if (const auto priority = optionalString(body, "priority")) deal.priority = priorityField(*priority);
  deal.probability = probabilityField(body);
  deal.expectedCloseDate = dateField(body, "expected_close_date");
  return deal;
}

// Shared by both ways of creating a deal. The order is fixed: the customer must be known before
// the deal is stored, and the deal needs its id before its customer's mail can be read. All of it
// shares one transaction and one `now`.
nlohmann::json createdDeal(ServiceContext& context, const Identity& identity, const deals::NewDeal& given,
                           const nlohmann::json& body) {
  const auto now = context.clock();
  return context.database.transaction([&](Connection& connection) {
    // A copy, because the customer is filled in here and `given` is const.
    auto deal = given;
    deal.customerId = customerOf(connection, identity, body, now);
    const auto id = DealStore::create(connection, identity, deal, now);
    deals::readCustomerMail(connection, identity, id, now);
    // Loaded last, so the reply shows the deal as it stands after the mail was read. The
    // dereference counts on the row created just above in this transaction.
    return *DealStore::find(connection, identity, id);
  });
}

// Call it with the same connection as the query it protects, so that check and query see the same
// state.
void requireDeal(Connection& connection, const Identity& identity, const std::string& id) {
  if (!DealStore::exists(connection, identity, id)) throw notFound(dealNotFound);
}

Reply handleList(ServiceContext& context, Request& request) {
  deals::DealFilter filter;
  filter.customerId = request.query("customer_id");
  // An empty parameter, as in "?stage=", means no filter, but an unknown stage is an error and not
  // an empty list.
  if (const auto stage = request.query("stage"); stage && !stage->empty()) filter.stage = stageField(*stage);
  if (const auto priority = request.query("priority"); priority && !priority->empty()) filter.priority = priorityField(*priority);
  if (const auto search = request.query("search")) filter.search = trimmed(*search);
  const auto& identity = request.identity();
  // Takes the database rather than a connection, so it runs before the read is opened and not
  // inside it.
  deals::catchUpWithMail(context.database, identity, context.clock());
  return Reply::json(context.database.read([&](Connection& connection) { return DealStore::list(connection, identity, filter); }));
}

Reply handleGet(ServiceContext& context, Request& request) {
  auto deal = context.database.read(
      [&](Connection& connection) { return DealStore::find(connection, request.identity(), request.parameter("id")); });
  if (!deal) throw notFound(dealNotFound);
  return Reply::json(std::move(*deal));
}

Reply handleCreate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  // The body goes along twice: newDealFrom takes the deal's own fields, and createdDeal finds the
  // customer in it.
  return Reply::json(createdDeal(context, request.identity(), newDealFrom(body), body), 201);
}

Reply handleCreateFromContact(ServiceContext& context, Request& request) {
  // A copy, since the customer address is removed and a title may be filled in below.
  auto body = request.body();
  if (trimmed(requiredString(body, "customer_id")).empty()) throw invalidField("Field 'customer_id' is required");
  // Leaves customer_id as the sole source for the customer.
  body.erase("customer_email");
  // A deal from a contact needs no title of its own: the contact names it.
  if (!body.contains("title") || body["title"].is_null()) {
    // Runs in its own read, before the transaction. customerOf checks the ownership again there,
    // so nothing depends on the customer staying unchanged in between. A blank name is still
    // refused by requiredTitle.
    const auto name = context.database.read([&](Connection& connection) {
      return CustomerStore::nameOf(connection, request.identity(), body["customer_id"].get<std::string>());
    });
    if (!name) throw notFound("Customer not found");
    body["title"] = *name;
  }
  return Reply::json(createdDeal(context, request.identity(), newDealFrom(body), body), 201);
}

// Builds a set of changes in which a field that was not sent stays unset. All fields are checked
// before the transaction starts, so a bad one leaves the deal as it was.
Reply handleUpdate(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  deals::DealChanges changes;
  if (hasField(body, "title")) changes.title = requiredTitle(body);
  // contains is true for a null as well. Sending null therefore passes on an empty value, while
  // leaving the field out passes on no change. The same holds for the other fields tested this
  // way.
  if (body.contains("description")) changes.description = optionalString(body, "description");
  if (body.contains("value")) changes.value = valueField(body);
  if (const auto stage = optionalString(body, "stage")) changes.stage = stageField(*stage);
  if (const auto priority = optionalString(body, "priority")) changes.priority = priorityField(*priority);
  if (body.contains("probability")) changes.probability = probabilityField(body);
  changes.probabilityManuallySet = optionalBool(body, "probability_manually_set");
  if (body.contains("organization_id")) changes.organizationId = optionalString(body, "organization_id");
  if (body.contains("expected_close_date")) changes.expectedCloseDate = dateField(body, "expected_close_date");
  const auto& identity = request.identity();
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    // The outer optional says the field was sent, the inner one whether it holds an id. Taking a
    // deal out of an organization with null needs no membership, but putting it into one does.
    if (changes.organizationId && *changes.organizationId) {
      const bool member = connection
                              .query("SELECT 1 FROM organization_members WHERE organization_id = ? AND tenant_id = ? AND user_id = ?")
                              .bind(**changes.organizationId)
                              .bind(identity.tenantId)
                              .bind(identity.userId)
                              .step();
      // This comes before the deal is looked up, so a foreign organization gives 403 even when the
      // deal id is unknown.
      if (!member) throw forbidden("You are not a member of that organization");
    }
    if (!DealStore::update(connection, identity, id, changes, now)) throw notFound(dealNotFound);
    // The update just succeeded on this row in the same transaction, so the find has a deal to
    // return.
    return *DealStore::find(connection, identity, id);
  }));
}

Reply handleStage(ServiceContext& context, Request& request) {
  const auto stage = stageField(requiredString(request.body(), "stage"));
  const auto& identity = request.identity();
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  return Reply::json(context.database.transaction([&](Connection& connection) {
    // StageSource::user marks the change as made by hand; accepted suggestions go through
    // DealSuggestions instead.
    if (!DealStore::changeStage(connection, identity, id, stage, deals::StageSource::user, now)) throw notFound(dealNotFound);
    return *DealStore::find(connection, identity, id);
  }));
}

// Success has no body, and a false from the store becomes 404 after the transaction has ended.
// handleDelete works the same way.
Reply handleArchive(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  const auto now = context.clock();
  const bool found = context.database.transaction(
      [&](Connection& connection) { return DealStore::archive(connection, request.identity(), id, now); });
  if (!found) throw notFound(dealNotFound);
  return Reply::noContent();
}

Reply handleDelete(ServiceContext& context, Request& request) {
  const auto& id = request.parameter("id");
  const bool found =
      context.database.transaction([&](Connection& connection) { return DealStore::remove(connection, request.identity(), id); });
  if (!found) throw notFound(dealNotFound);
  return Reply::noContent();
}

Reply handleByEmail(ServiceContext& context, Request& request) {
  // Normalized as customerOf does it when a deal is created, so differently written forms of an
  // address can meet. A malformed address isn't refused; it gets the same 404 as one without a
  // deal.
  const auto email = normalizeEmail(trimmed(request.parameter("email")));
  auto deal = context.database.read(
      [&](Connection& connection) { return DealStore::byCustomerEmail(connection, request.identity(), email); });
  if (!deal) throw notFound("No deal for that customer");
  return Reply::json(std::move(*deal));
}

Reply handleCandidates(ServiceContext& context, Request& request) {
  const auto text = trimmed(request.query("q").value_or(""));
  const auto& identity = request.identity();
  return Reply::json(context.database.read([&](Connection& connection) {
    nlohmann::json emails = nlohmann::json::array();
    // Needed because instr finds an empty text in each string, which would return the ten latest
    // mails for a blank search. The reply keeps both keys so clients need no special case.
    if (text.empty()) return nlohmann::json{{"customers", nlohmann::json::array()}, {"emails", emails}};
    // instr compares literally, so a % or _ in the search text is no wildcard as it would be with
    // LIKE.
    auto rows = connection.query(
        "SELECT id, from_name, from_email, subject, snippet, received_at, is_read FROM emails "
        "WHERE user_id = ? AND tenant_id = ? AND direction = 'incoming' AND (instr(lower(from_name), lower(?)) > 0 "
        "OR instr(lower(from_email), lower(?)) > 0 OR instr(lower(subject), lower(?)) > 0) ORDER BY received_at DESC LIMIT 10");
    // The text is bound three times, once each for sender name, sender address and subject, after
    // the user and tenant.
    rows.bind(identity.userId).bind(identity.tenantId).bind(text).bind(text).bind(text);
    while (rows.step()) {
      emails.push_back({{"id", rows.text(0)},     {"from_name", rows.text(1)},   {"from_email", rows.text(2)},
                        {"subject", rows.text(3)}, {"snippet", rows.text(4)},     {"received_at", rows.text(5)},
                        {"is_read", rows.boolean(6)}});
    }
    return nlohmann::json{{"customers", CustomerStore::search(connection, identity, text, 20)}, {"emails", emails}};
  }));
}

Reply handleHistory(ServiceContext& context, Request& request) {
  return Reply::json(context.database.read([&](Connection& connection) {
    // The history call below takes no identity, so this check is what limits it to the caller's
    // own deals.
    requireDeal(connection, request.identity(), request.parameter("id"));
    return DealStore::history(connection, request.parameter("id"));
  }));
}

Reply handleEmails(ServiceContext& context, Request& request) {
  // Runs first, so that mail it links to the deal is in the list read below.
  deals::catchUpWithMail(context.database, request.identity(), context.clock());
  return Reply::json(context.database.read([&](Connection& connection) {
    requireDeal(connection, request.identity(), request.parameter("id"));
    return nlohmann::json{{"emails", DealStore::emails(connection, request.identity(), request.parameter("id"))}};
  }));
}

// Returns the analysis stored by the last analyzeDeal and computes nothing, so its numbers and
// ages are those of last_analysis_at.
Reply handleAnalysis(ServiceContext& context, Request& request) {
  auto analysis = context.database.read([&](Connection& connection) -> std::optional<nlohmann::json> {
    requireDeal(connection, request.identity(), request.parameter("id"));
    auto row = connection.query("SELECT analysis FROM deals WHERE id = ? AND user_id = ?");
    if (!row.bind(request.parameter("id")).bind(request.identity().userId).step() || row.isNull(0)) return std::nullopt;
    // With exceptions turned off, unreadable JSON gives a discarded value. That is no object, so
    // it ends in the same 404 as a deal that was never analysed.
    return nlohmann::json::parse(row.text(0), nullptr, false);
  });
  if (!analysis || !analysis->is_object()) throw notFound("This deal has not been analysed yet");
  return Reply::json(std::move(*analysis));
}

Reply handleAnalyze(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  auto analysis = context.database.transaction([&](Connection& connection) {
    // The request's language picks the texts that are stored with the deal, so handleAnalysis
    // later returns them in that language whoever asks. The call writes scores and perhaps an
    // alert, hence a transaction.
    return deals::analyzeDeal(connection, request.identity(), request.parameter("id"), request.language(), now);
  });
  if (!analysis) throw notFound(dealNotFound);
  return Reply::json({{"status", "completed"}, {"analysis", *analysis}});
}

Reply handleSignals(ServiceContext& context, Request& request) {
  const auto limit = static_cast<int>(request.queryInteger("limit", 20, 1, 200));
  deals::catchUpWithMail(context.database, request.identity(), context.clock());
  return Reply::json(context.database.read([&](Connection& connection) {
    // Checked after the catch-up, so an unknown deal gives 404 instead of an empty list.
    requireDeal(connection, request.identity(), request.parameter("id"));
    return DealStore::signals(connection, request.identity(), request.parameter("id"), limit);
  }));
}

Reply handleActivities(ServiceContext& context, Request& request) {
  const auto status = request.query("status");
  // Leaving the parameter out passes an empty optional on to the store. An empty "?status=" is
  // refused, unlike the empty filters of handleList.
  if (status && *status != "pending" && *status != "completed") throw invalidField("Query parameter 'status' must be pending or completed");
  return Reply::json(context.database.read([&](Connection& connection) {
    requireDeal(connection, request.identity(), request.parameter("id"));
    return DealStore::activities(connection, request.identity(), request.parameter("id"), status);
  }));
}

// Checks the fields into a JSON object, which serves both as input for the store and as the body
// of the reply. Optional texts that were not sent are absent from that reply.
Reply handleAddActivity(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto type = requiredString(body, "activity_type");
  if (!deals::isActivityType(type)) throw invalidField("Field 'activity_type' must be call, meeting, task, deadline or followup");
  nlohmann::json activity{{"activity_type", type}, {"title", requiredTitle(body)}};
  const auto due = dateField(body, "due_date");
  if (!due) throw invalidField("Field 'due_date' is required");
  activity["due_date"] = *due;
  if (const auto description = optionalString(body, "description")) activity["description"] = *description;
  if (const auto time = optionalString(body, "due_time"); time && !time->empty()) activity["due_time"] = *time;
  activity["reminder_email"] = optionalBool(body, "reminder_email").value_or(false);
  const auto now = context.clock();
  const auto id = context.database.transaction([&](Connection& connection) {
    // Has to precede the insert, and in the same transaction, so that no activity lands on a deal
    // the caller doesn't have.
    requireDeal(connection, request.identity(), request.parameter("id"));
    return DealStore::addActivity(connection, request.identity(), request.parameter("id"), activity, now);
  });
  activity["id"] = id;
  // The row isn't read back, so this must agree with the default of the status column.
  activity["status"] = "pending";
  return Reply::json(activity, 201);
}

// The task list's completion of an activity (any deal's), and changes of its title and date.
Reply handleFeed(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  // Without `since`, the feed covers the last 24 hours, counted from the same `now` that the
  // catch-up uses.
  auto since = now - std::chrono::hours(24);
  if (const auto given = request.query("since"); given && !given->empty()) {
    const auto parsed = mail::parseIsoTime(*given);
    // A timestamp that can't be read is an error, so the client doesn't get the default period by
    // mistake.
    if (!parsed) throw invalidField("Query parameter 'since' must be a timestamp");
    since = *parsed;
  }
  const auto limit = static_cast<int>(request.queryInteger("limit", 20, 1, 100));
  deals::catchUpWithMail(context.database, request.identity(), now);
  return Reply::json(context.database.read(
      [&](Connection& connection) { return DealSuggestions::activityFeed(connection, request.identity(), since, limit); }));
}

Reply handlePending(ServiceContext& context, Request& request) {
  const auto limit = static_cast<int>(request.queryInteger("limit", 50, 1, 200));
  deals::catchUpWithMail(context.database, request.identity(), context.clock());
  return Reply::json(context.database.read(
      [&](Connection& connection) { return DealSuggestions::pendingStageSuggestions(connection, request.identity(), limit); }));
}

// 404 for someone else's or an unknown proposal; 409 when it was answered already, or when
// its deal was closed since (reopening a deal is the user's own stage change).
Reply answer(Outcome outcome, const char* missing) {
  // Each outcome but `done` throws, so the line after the switch is reached on success only. The
  // outcome arrives as a value, and the error is raised once the transaction has returned.
  switch (outcome) {
    case Outcome::notFound: throw notFound(missing);
    case Outcome::notPending: throw conflict("This suggestion has already been answered");
    case Outcome::dealClosed: throw conflict("The deal is closed; change its stage to reopen it");
    case Outcome::done: break;
  }
  return Reply::json({{"status", "ok"}});
}

Reply handleAcceptSuggestion(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  // The transaction is the argument, so it has finished before answer turns its outcome into a
  // reply or an error.
  return answer(context.database.transaction([&](Connection& connection) {
                  return DealSuggestions::acceptStageSuggestion(connection, request.identity(), request.parameter("id"), now);
                }),
                "Suggestion not found");
}

Reply handleRejectSuggestion(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  return answer(context.database.transaction([&](Connection& connection) {
                  return DealSuggestions::rejectStageSuggestion(connection, request.identity(), request.parameter("id"), now);
                }),
                "Suggestion not found");
}

Reply handleSuggestedDeals(ServiceContext& context, Request& request) {
  deals::catchUpWithMail(context.database, request.identity(), context.clock());
  auto found = context.database.read([&](Connection& connection) {
    return DealSuggestions::suggestedDealsFor(connection, request.identity(), request.parameter("emailId"));
  });
  // An empty result means the mail itself was not found, which differs from a mail without
  // proposals.
  if (!found) throw notFound("Email not found");
  return Reply::json(std::move(*found));
}

Reply handleAcceptSuggestedDeal(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  // Filled through the reference given to acceptSuggestedDeal; it is used only when the outcome is
  // `done`.
  std::string dealId;
  const auto outcome = context.database.transaction([&](Connection& connection) {
    const auto outcome =
        DealSuggestions::acceptSuggestedDeal(connection, request.identity(), request.parameter("id"), now, dealId);
    // Done in the same transaction as the acceptance, as createdDeal does for a deal made by hand.
    if (outcome == Outcome::done) deals::readCustomerMail(connection, request.identity(), dealId, now);
    return outcome;
  });
  // Called for its exceptions alone. Its plain reply is dropped, because the one below adds the
  // new deal's id.
  answer(outcome, "Suggested deal not found");
  return Reply::json({{"status", "ok"}, {"deal_id", dealId}});
}

Reply handleRejectSuggestedDeal(ServiceContext& context, Request& request) {
  // No time is passed here, and suggested_deals has no column for when a proposal was resolved;
  // deal_stage_suggestions does.
  return answer(context.database.transaction([&](Connection& connection) {
                  return DealSuggestions::rejectSuggestedDeal(connection, request.identity(), request.parameter("id"));
                }),
                "Suggested deal not found");
}

// Splits at commas, trims the parts and drops empty ones. "a,, b" gives "a" and "b", and an empty
// text gives an empty list.
std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> values;
  std::size_t start = 0;
  // `start` may equal the size, which is a valid position for substr and covers a trailing comma.
  // In "a,, b", with its five characters, it goes 0, 2, 3 and then 6, which ends the loop.
  while (start <= text.size()) {
    // When no comma is left, find returns npos, and the minimum turns that into the end of the
    // text.
    const auto comma = std::min(text.find(',', start), text.size());
    if (auto value = trimmed(std::string_view(text).substr(start, comma - start)); !value.empty()) values.push_back(value);
    start = comma + 1;
  }
  return values;
}

Reply handleNotifications(ServiceContext& context, Request& request) {
  const auto limit = static_cast<int>(request.queryInteger("limit", 50, 1, 200));
  const auto types = commaList(request.query("types").value_or(""));
  deals::catchUpWithMail(context.database, request.identity(), context.clock());
  return Reply::json(context.database.read(
      [&](Connection& connection) { return DealSuggestions::notifications(connection, request.identity(), limit, types); }));
}

Reply handleDismiss(ServiceContext& context, Request& request) {
  const auto now = context.clock();
  const bool found = context.database.transaction([&](Connection& connection) {
    return DealSuggestions::dismissNotification(connection, request.identity(), request.parameter("id"), now);
  });
  if (!found) throw notFound("Notification not found");
  return Reply::json({{"status", "ok"}});
}

Reply handleBatch(ServiceContext& context, Request& request) {
  const auto& body = request.body();
  const auto action = requiredString(body, "action");
  if (action != "accept_all" && action != "dismiss_all") throw invalidField("Field 'action' must be accept_all or dismiss_all");
  // A missing list, a null and [] all leave this empty, so batch can't tell them apart.
  std::vector<std::string> ids;
  if (const auto list = body.find("notification_ids"); list != body.end() && !list->is_null()) {
    if (!list->is_array()) throw invalidField("Field 'notification_ids' must be a list");
    for (const auto& id : *list) {
      // One entry that isn't text rejects the whole request before anything is handled.
      if (!id.is_string()) throw invalidField("Field 'notification_ids' must be a list of ids");
      ids.push_back(id.get<std::string>());
    }
  }
  const auto type = optionalString(body, "notification_type");
  const auto now = context.clock();
  // The whole batch shares one transaction and one time, and `processed` reports the count it
  // returns.
  const auto handled = context.database.transaction(
      [&](Connection& connection) { return DealSuggestions::batch(connection, request.identity(), action, ids, type, now); });
  return Reply::json({{"status", "ok"}, {"processed", handled}});
}

}  // namespace

void registerDealRoutes(Router& router, ServiceContext& context) {
  // Handlers take a context and a request; this supplies the context to each of them through
  // withContext.
  const auto bind = [&context](auto handler) { return withContext(context, handler); };
  // Patterns with a parameter first: a later literal route ("/deals/search") wins over them.
  router.get("/deals/{id}", bind(handleGet));
  router.patch("/deals/{id}", bind(handleUpdate));
  router.httpDelete("/deals/{id}", bind(handleDelete));
  router.patch("/deals/{id}/stage", bind(handleStage));
  router.post("/deals/{id}/archive", bind(handleArchive));
  router.get("/deals/{id}/history", bind(handleHistory));
  router.get("/deals/{id}/emails", bind(handleEmails));
  router.get("/deals/{id}/analysis", bind(handleAnalysis));
  router.post("/deals/{id}/analyze", bind(handleAnalyze));
  router.get("/deals/{id}/signals", bind(handleSignals));
  router.get("/deals/{id}/activities", bind(handleActivities));
  router.post("/deals/{id}/activities", bind(handleAddActivity));
  router.get("/deals", bind(handleList));
  router.post("/deals", bind(handleCreate));
  router.post("/deals/from-contact", bind(handleCreateFromContact));
  router.get("/deals/search", bind(handleCandidates));
  router.get("/deals/by-email/{email}", bind(handleByEmail));
  // Has the same shape as "/deals/{id}", as do "/deals/search" and "/deals/notifications".
  // Registered before that pattern, it would reach handleGet with "activity-feed" as the id.
  router.get("/deals/activity-feed", bind(handleFeed));
  router.get("/deals/suggestions/pending", bind(handlePending));
  // Paths under "suggestions" answer a proposed stage for an existing deal, while those under
  // "suggested" answer a proposed new deal. Their ids come from different tables.
  router.post("/deals/suggestions/{id}/accept", bind(handleAcceptSuggestion));
  router.post("/deals/suggestions/{id}/reject", bind(handleRejectSuggestion));
  router.post("/deals/suggested/{id}/accept", bind(handleAcceptSuggestedDeal));
  router.post("/deals/suggested/{id}/reject", bind(handleRejectSuggestedDeal));
  router.get("/deals/notifications", bind(handleNotifications));
  router.post("/deals/notifications/batch-action", bind(handleBatch));
  router.post("/deals/notifications/{id}/dismiss", bind(handleDismiss));
  // The parameter name has to stay emailId, since handleSuggestedDeals asks for it by that name.
  router.get("/emails/{emailId}/suggested-deals", bind(handleSuggestedDeals));
}

}  // namespace norva
