#pragma once

#include <string>
#include <vector>

#include "demo/mailbox_cast.h"

// What goes wrong and what customers want changed, per kind of project and language.
namespace norva::demo::mailbox {

struct Issue {
  std::string subject;
  std::string ask;   // what the customer writes
  std::string done;  // what the owner found and did
};

std::vector<Issue> faults(Project project, const std::string& language);
std::vector<Issue> changes(Project project, const std::string& language);

}  // namespace norva::demo::mailbox
