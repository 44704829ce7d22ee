#pragma once

#include <string_view>

namespace norva {

// Whether `id` is one of the industries the UI's catalogue offers.
bool isKnownIndustry(std::string_view id);

}  // namespace norva
