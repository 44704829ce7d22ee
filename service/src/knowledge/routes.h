#pragma once

namespace norva {

class Router;
struct ServiceContext;

// POST /faq-templates/match, /knowledge/match and /website/match: the stored answers and passages
// that fit a mail, best first.
void registerKnowledgeRoutes(Router& router, ServiceContext& context);

}  // namespace norva
