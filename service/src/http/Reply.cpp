/*
 * Builds a handler's answer as a value and, in one last step, carries it over into the server's
 * Response. The factory fixes the kind, and writeTo branches on that kind to fill the body or
 * install a stream. writeTo moves the content and the producer out, so it is called once, on a
 * reply nobody reads again.
 */
#include "http/Reply.h"

#include <exception>
#include <memory>

namespace norva {

Reply Reply::json(nlohmann::json body, int status) {
  Reply reply;
  reply.kind_ = Kind::json;
  reply.status_ = status;
  reply.json_ = std::move(body);
  return reply;
}

// The member defaults already mean an empty kind with status 204.
Reply Reply::noContent() { return Reply(); }

Reply Reply::eventStream(EventStreamProducer producer) {
  Reply reply;
  reply.kind_ = Kind::stream;
  reply.status_ = 200;
  reply.producer_ = std::move(producer);
  return reply;
}

Reply Reply::file(std::string content, std::string contentType, std::string fileName) {
  Reply reply;
  reply.kind_ = Kind::file;
  reply.status_ = 200;
  reply.content_ = std::move(content);
  reply.contentType_ = std::move(contentType);
  // The name is quoted and stripped of quotes and line breaks so it cannot split the header.
  std::string safeName;
  for (char c : fileName) {
    if (c != '"' && c != '\\' && c != '\r' && c != '\n') safeName.push_back(c);
  }
  reply.headers_.emplace_back("Content-Disposition", "attachment; filename=\"" + safeName + "\"");
  return reply;
}

Reply Reply::html(std::string page, int status) {
  Reply reply;
  // Shares the file kind but adds no Content-Disposition, the header that would make a browser
  // download the page.
  reply.kind_ = Kind::file;
  reply.status_ = status;
  reply.content_ = std::move(page);
  reply.contentType_ = "text/html; charset=utf-8";
  return reply;
}

void Reply::writeTo(Response& response) && {
  response.status = status_;
  for (auto& [name, value] : headers_) response.setHeader(name, value);
  switch (kind_) {
    case Kind::json:
      // The replace handler turns invalid UTF-8 into U+FFFD, where the default handler would
      // throw.
      response.setContent(json_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                          "application/json");
      break;
    case Kind::empty:
      break;
    case Kind::file:
      response.setContent(std::move(content_), contentType_);
      break;
    case Kind::stream: {
      response.setHeader("Cache-Control", "no-cache");
      response.setHeader("Content-Type", "text/event-stream");
      // Only stored here. The producer runs when the stream is called, with the status already
      // set, so a failure can be told only inside the stream; done follows success and failure
      // alike.
      response.stream = [producer = std::move(producer_)](EventStreamWriter& writer) {
        try {
          producer(writer);
        } catch (const std::exception&) {
          writer.error("The answer could not be completed. Please try again.");
        } catch (...) {
          writer.error("The answer could not be completed. Please try again.");
        }
        writer.done();
      };
      break;
    }
  }
}

}  // namespace norva
