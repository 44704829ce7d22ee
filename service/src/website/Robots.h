#pragma once

#include <string>
#include <string_view>
#include <vector>

// A site's robots.txt (RFC 9309) as it applies to one crawler: the group naming the crawler's
// agent, else the "*" group; the longest matching rule decides, Allow winning a tie.
namespace norva::website {

class RobotsRules {
 public:
  static RobotsRules allowAll() { return {}; }
  static RobotsRules disallowAll();
  static RobotsRules parse(std::string_view text, std::string_view agent);

  // `target` is a path with its query ("/shop?page=2").
  bool allows(std::string_view target) const;

 private:
  struct Rule {
    bool allow = false;
    std::string pattern;
  };
  std::vector<Rule> rules_;
};

// Whether a robots.txt path pattern ("*" any run, "$" at the end anchors) matches the target.
bool robotsPatternMatches(std::string_view pattern, std::string_view target);

}  // namespace norva::website
