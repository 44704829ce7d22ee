#pragma once

#include <string>
#include <vector>

#include "demo/mailbox_builder.h"

// Short customer conversations that differ in wording and reason: the customer asks, the owner
// answers, sometimes the customer answers back. Placeholders: {first} (customer), {project},
// {site}, {day}, {number}, {hours}, {visitors}.
namespace norva::demo::mailbox {

enum class Topic { access, deadline, renewal, statistics, praise, invoiceQuestion };

struct Exchange {
  std::string subject;
  std::string ask;
  std::string answer;
  std::string follow_up;  // empty when the customer does not write back
};

const std::vector<Exchange>& danishExchanges(Topic topic);
const std::vector<Exchange>& englishExchanges(Topic topic);

void writeExchange(MailboxBuilder& mailbox, const Persona& customer, Topic topic, int daysAgo);

}  // namespace norva::demo::mailbox
