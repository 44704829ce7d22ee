#pragma once

#include <string>

#include "core/Clock.h"
#include "http/Identity.h"

namespace norva {
class Connection;
class Database;
}  // namespace norva

namespace norva::deals {

// How long a customer may stay silent before the deal gets a "no response" signal.
inline constexpr int silenceDays = 10;

// The assistant reading the user's mail for the pipeline: each message it has not read yet is
// tied to the deal of its customer (by address, else by company domain) and searched for
// signals, which may propose a stage; a sales enquiry with no deal yet proposes a new deal.
// Once a day it also looks for customers gone silent. Cheap when there is nothing new.
void catchUpWithMail(Database& database, const Identity& identity, TimePoint now);
// A new deal reads its customer's mail that was read before the deal existed.
void readCustomerMail(Connection& connection, const Identity& identity, const std::string& dealId, TimePoint now);
// The same inside an open transaction.
void scanNewMail(Connection& connection, const Identity& identity, TimePoint now);

}  // namespace norva::deals
