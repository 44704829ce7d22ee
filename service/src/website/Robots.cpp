/*
 * Decides whether one crawler may fetch a target under a site's robots.txt. The parser walks the
 * text once and collects the rules of groups naming the agent and of "*" groups side by side,
 * settling only at the end which list counts. A query then runs each kept pattern through the
 * wildcard matcher and lets the longest match decide.
 */
#include "website/Robots.h"

#include <algorithm>
#include <cctype>

#include "assistant/text_tools.h"

namespace norva::website {

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

bool matchesFrom(std::string_view pattern, std::string_view target) {
  // Greedy backtracking over "*": patterns are short, targets bounded by the address length.
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (true) {
    if (p < pattern.size() && pattern[p] == '$' && p + 1 == pattern.size()) {
      if (t == target.size()) return true;
    } else if (p == pattern.size()) {
      return true;  // a prefix match
    } else if (pattern[p] == '*') {
      star = ++p;
      resume = t;
      continue;
    } else if (t < target.size() && pattern[p] == target[t]) {
      ++p;
      ++t;
      continue;
    }
    if (star == std::string_view::npos || resume >= target.size()) return false;
    p = star;
    t = ++resume;
  }
}

}  // namespace

bool robotsPatternMatches(std::string_view pattern, std::string_view target) { return matchesFrom(pattern, target); }

RobotsRules RobotsRules::disallowAll() {
  RobotsRules rules;
  rules.rules_.push_back({false, "/"});
  return rules;
}

RobotsRules RobotsRules::parse(std::string_view text, std::string_view agent) {
  const auto ownAgent = assistant::toLower(agent);
  std::vector<Rule> own;
  std::vector<Rule> anyone;
  std::vector<std::string> sitemaps;
  bool ownFound = false;
  bool anyoneFound = false;
  // The group being read: which agents it names, and whether its rules have started (an agent
  // line after a rule starts a new group).
  bool groupIsOwn = false;
  bool groupIsAnyone = false;
  bool inRules = false;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    auto line = text.substr(start, end - start);
    // For "\r\n" this stops between the two bytes; the empty line that follows has no colon and is
    // skipped.
    start = end + 1;
    line = line.substr(0, line.find('#'));
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const auto key = assistant::toLower(trim(line.substr(0, colon)));
    const auto value = trim(line.substr(colon + 1));
    if (key == "sitemap") {
      if (!value.empty()) sitemaps.emplace_back(value);
      continue;
    }
    if (key == "user-agent") {
      if (inRules) {
        groupIsOwn = groupIsAnyone = false;
        inRules = false;
      }
      const auto name = assistant::toLower(value);
      if (name == "*") {
        groupIsAnyone = anyoneFound = true;
      } else if (name == ownAgent) {
        groupIsOwn = ownFound = true;
      }
    } else if (key == "allow" || key == "disallow") {
      inRules = true;
      // An empty Disallow allows everything, which is what no rule says too.
      if (value.empty()) continue;
      const Rule rule{key == "allow", std::string(value)};
      if (groupIsOwn) own.push_back(rule);
      if (groupIsAnyone) anyone.push_back(rule);
    }
  }
  RobotsRules rules;
  // A group naming the agent replaces the "*" rules even when it holds no rule itself, so an agent
  // with only an empty Disallow may fetch everything. Several groups naming the agent add up in
  // `own`.
  rules.rules_ = ownFound ? std::move(own) : (anyoneFound ? std::move(anyone) : std::vector<Rule>{});
  rules.sitemaps_ = std::move(sitemaps);
  return rules;
}

bool RobotsRules::allows(std::string_view target) const {
  const Rule* best = nullptr;
  for (const auto& rule : rules_) {
    if (!robotsPatternMatches(rule.pattern, target)) continue;
    // Length is the pattern's own, wildcards included: for "/shop/open/1", Allow "/shop/open" (10)
    // beats Disallow "/shop" (5).
    if (best == nullptr || rule.pattern.size() > best->pattern.size() ||
        (rule.pattern.size() == best->pattern.size() && rule.allow && !best->allow)) {
      best = &rule;
    }
  }
  return best == nullptr || best->allow;
}

}  // namespace norva::website
