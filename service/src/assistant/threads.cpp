#include "assistant/threads.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "assistant/addresses.h"
#include "assistant/reply_parts.h"
#include "assistant/text_tools.h"

namespace norva::assistant {
namespace {

class Groups {
 public:
  explicit Groups(std::size_t size) : parent_(size) {
    std::iota(parent_.begin(), parent_.end(), std::size_t{0});
  }
  std::size_t root(std::size_t item) {
    while (parent_[item] != item) {
      parent_[item] = parent_[parent_[item]];
      item = parent_[item];
    }
    return item;
  }
  void join(std::size_t a, std::size_t b) { parent_[root(a)] = root(b); }

 private:
  std::vector<std::size_t> parent_;
};

std::vector<std::string> participants(const ThreadMessage& message, const std::string& user) {
  std::vector<std::string> people;
  auto add = [&](const std::string& raw) {
    auto address = addressOf(raw);
    if (!address.empty() && address != user) people.push_back(std::move(address));
  };
  add(message.from_email);
  for (const auto& recipient : message.recipients) add(recipient);
  std::sort(people.begin(), people.end());
  people.erase(std::unique(people.begin(), people.end()), people.end());
  return people;
}

bool shareSomeone(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  return std::any_of(a.begin(), a.end(), [&](const std::string& person) {
    return std::binary_search(b.begin(), b.end(), person);
  });
}

}  // namespace

std::string normaliseSubject(std::string_view subject) {
  return collapseWhitespace(toLower(stripSubjectPrefixes(subject)));
}

std::vector<ThreadAssignment> assignThreads(const std::vector<ThreadMessage>& messages,
                                            std::string_view userEmail) {
  const auto user = addressOf(userEmail);
  std::vector<std::size_t> order(messages.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return messages[a].received_at < messages[b].received_at;
  });

  std::unordered_map<std::string, std::size_t> byMessageId;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (!messages[i].message_id.empty()) byMessageId.emplace(messages[i].message_id, i);
  }
  std::vector<std::vector<std::string>> people;
  std::vector<std::string> subjects;
  for (const auto& message : messages) {
    people.push_back(participants(message, user));
    subjects.push_back(normaliseSubject(message.subject));
  }

  Groups groups(messages.size());
  for (std::size_t position = 0; position < order.size(); ++position) {
    const auto current = order[position];
    const auto& message = messages[current];
    if (const auto parent = byMessageId.find(message.in_reply_to);
        !message.in_reply_to.empty() && parent != byMessageId.end()) {
      groups.join(current, parent->second);
      continue;
    }
    if (!hasReplyPrefix(message.subject) || subjects[current].empty()) continue;
    for (auto earlier = position; earlier-- > 0;) {
      const auto candidate = order[earlier];
      if (subjects[candidate] == subjects[current] &&
          shareSomeone(people[candidate], people[current])) {
        groups.join(current, candidate);
        break;
      }
    }
  }

  // The first message (in time) of each group names the thread; the newest gives the direction.
  std::unordered_map<std::size_t, std::size_t> first;
  std::unordered_map<std::size_t, std::size_t> last;
  std::unordered_map<std::size_t, int> counts;
  for (const auto index : order) {
    const auto root = groups.root(index);
    first.try_emplace(root, index);
    last[root] = index;
    ++counts[root];
  }
  std::vector<ThreadAssignment> result;
  result.reserve(messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const auto root = groups.root(i);
    ThreadAssignment assignment;
    assignment.thread_id = "thr_" + hex64(fnv1a(messages[first[root]].id));
    assignment.thread_count = counts[root];
    assignment.last_message_direction =
        messages[last[root]].direction == "outgoing" ? "outgoing" : "incoming";
    result.push_back(std::move(assignment));
  }
  return result;
}

}  // namespace norva::assistant
