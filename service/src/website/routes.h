#pragma once

namespace norva {

class Router;
struct ServiceContext;

// The user's website sources: add (which starts a crawl), list, enable, recrawl, delete, the
// crawl's progress, the crawled pages, and the counters of the dashboard's website card.
void registerWebsiteRoutes(Router& router, ServiceContext& context);

}  // namespace norva
