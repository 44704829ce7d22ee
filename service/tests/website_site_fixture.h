#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small company website served on loopback for the crawler tests: robots.txt, linked pages,
// and the awkward ones (a redirect loop, an off-site redirect, a slow page, a 404, a PDF, JSON,
// a deep chain of pages). Pages can be changed between crawls.
namespace norva::testing {

class LoopbackSite {
 public:
  LoopbackSite() {
    setPage("/robots.txt", "User-agent: *\nDisallow: /privat\nAllow: /privat/aaben\n", "text/plain");
    setPage("/", page("Blomsterhuset", "Velkommen",
                      "Vi binder buketter til alle anledninger i København.",
                      {"/levering", "/privat/hemmelig", "/privat/aaben", "/loop-a", "/langsom", "/mangler", "/brochure.pdf",
                       "/data", "http://andet-sted.test/side", "/videre-ud", "/dyb/1", "mailto:info@blomsterhuset.test"}));
    setPage("/levering", page("Levering | Blomsterhuset", "Levering",
                              "Vi leverer samme dag i hele København, hvis du bestiller før klokken 12. Levering koster 49 kr.",
                              {"/", "/levering#top"}));
    setPage("/privat/hemmelig", page("Hemmelig", "Hemmelig", "Denne side må ikke crawles.", {}));
    setPage("/privat/aaben", page("Åben", "Åben side", "Denne side under privat må gerne crawles.", {}));
    setPage("/data", "{\"json\": true}", "application/json");
    setPage("/brochure.pdf", "%PDF-1.4", "application/pdf");
    for (int level = 1; level <= 5; ++level) {
      setPage("/dyb/" + std::to_string(level),
              page("Dybde " + std::to_string(level), "Niveau " + std::to_string(level),
                   "Tekst på niveau " + std::to_string(level) + " af kæden.", {"/dyb/" + std::to_string(level + 1)}));
    }
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackSite() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    release_.notify_all();
    server_.stop();
    thread_.join();
  }
  LoopbackSite(const LoopbackSite&) = delete;
  LoopbackSite& operator=(const LoopbackSite&) = delete;

  int port() const { return port_; }
  std::string address(const std::string& host = "127.0.0.1") const {
    return "http://" + host + ":" + std::to_string(port_) + "/";
  }

  static std::string page(const std::string& title, const std::string& heading, const std::string& text,
                          const std::vector<std::string>& links) {
    std::string html = "<!doctype html><html><head><title>" + title + "</title></head><body><nav>";
    for (const auto& link : links) html += "<a href=\"" + link + "\">link</a> ";
    return html + "</nav><main><h1>" + heading + "</h1><p>" + text + "</p></main><footer>Blomsterhuset ApS</footer></body></html>";
  }

  void setPage(const std::string& path, const std::string& body, const std::string& type = "text/html; charset=utf-8") {
    std::lock_guard lock(mutex_);
    pages_[path] = {200, body, type};
  }
  void setStatus(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    pages_[path].status = status;
  }

  std::vector<std::string> requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  bool requested(const std::string& path) {
    const auto all = requests();
    return std::find(all.begin(), all.end(), path) != all.end();
  }
  std::string userAgent() {
    std::lock_guard lock(mutex_);
    return userAgent_;
  }

 private:
  struct Page {
    int status = 200;
    std::string body;
    std::string type;
  };

  void serve(const httplib::Request& request, httplib::Response& response) {
    std::unique_lock lock(mutex_);
    requests_.push_back(request.path);
    userAgent_ = request.get_header_value("User-Agent");
    if (request.path == "/loop-a" || request.path == "/loop-b") {
      response.status = 302;
      response.set_header("Location", request.path == "/loop-a" ? "/loop-b" : "/loop-a");
      return;
    }
    if (request.path == "/videre-ud") {
      response.status = 301;
      response.set_header("Location", "http://andet-sted.test/landing");
      return;
    }
    if (request.path == "/langsom") {
      // Far longer than the crawler's page time; released when the site closes.
      release_.wait_for(lock, std::chrono::seconds(20), [this] { return released_; });
      response.set_content(page("Langsom", "Langsom", "Kom for sent.", {}), "text/html");
      return;
    }
    const auto found = pages_.find(request.path);
    if (found == pages_.end()) {
      response.status = 404;
      response.set_content("<html><body><h1>Ikke fundet</h1><p>Siden findes ikke.</p></body></html>", "text/html");
      return;
    }
    response.status = found->second.status;
    response.set_content(found->second.body, found->second.type.c_str());
  }

  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::map<std::string, Page> pages_;
  std::vector<std::string> requests_;
  std::string userAgent_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace norva::testing
