#include "profile/Industries.h"

#include <algorithm>
#include <array>

namespace norva {

bool isKnownIndustry(std::string_view id) {
  static constexpr std::array<std::string_view, 22> industries{
      "construction", "carpentry",  "plumbing",    "electrician",   "painting",
      "it_consulting", "accounting", "legal",      "marketing",     "design",
      "photography",  "cleaning",   "gardening",   "transport",     "automotive",
      "healthcare",   "retail",     "food_service", "real_estate",  "education",
      "finance",      "manufacturing"};
  return std::find(industries.begin(), industries.end(), id) != industries.end();
}

}  // namespace norva
