#pragma once

#include <cstdint>
#include <string>

namespace norva {

struct ServiceContext;

struct DemoAccount {
  std::string tenantId;
  std::string userId;
  bool created = false;
};

// Makes sure the demo tenant and user exist and that the demo password of the settings signs in
// (a changed setting, or a password changed in the program, is reset at every start).
DemoAccount ensureDemoAccount(ServiceContext& context);

struct DemoMailbox {
  bool connectedNow = false;  // this start connected it and ran its first full sync
  std::int64_t emails = 0;    // stored in the mailbox now
};

// The demo account starts with its demo mailbox connected, so the first screen after sign-in
// shows mail: without a connection, connects it and runs the same full sync a user starts
// (integration row, sync history, the same counts); with one, brings in the mail written since
// the last start without a history entry.
DemoMailbox ensureDemoMailbox(ServiceContext& context, const DemoAccount& account);

}  // namespace norva
