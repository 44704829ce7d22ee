#pragma once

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

}  // namespace norva
