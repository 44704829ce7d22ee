#pragma once

#include <string>
#include <vector>

#include "core/Settings.h"

namespace norva {

struct CommandLine {
  ServiceSettings settings;
  bool showHelp = false;
};

// Parses the program's arguments (without the program name); throws std::invalid_argument with
// a sentence for the user on a bad or missing option.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();

// "http://HOST:PORT" (IPv6 hosts in brackets): where a browser reaches a service on that address.
std::string defaultPublicUrl(const std::string& host, int port);

}  // namespace norva
