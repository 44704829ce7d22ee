// The streaming multipart reader: parts come out the same however the body is cut into pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http/Multipart.h"

namespace norva {
namespace {

struct Collected {
  std::vector<MultipartPart> parts;
  std::vector<std::string> contents;
  bool fed = true;
  bool finished = false;
};

Collected readInPieces(const std::string& body, std::size_t pieceSize) {
  Collected result;
  MultipartReader reader(
      "XyZ",
      [&](const MultipartPart& part) {
        result.parts.push_back(part);
        result.contents.emplace_back();
        return true;
      },
      [&](const char* data, std::size_t size) {
        result.contents.back().append(data, size);
        return true;
      });
  for (std::size_t offset = 0; offset < body.size() && result.fed; offset += pieceSize) {
    result.fed = reader.feed(body.data() + offset, std::min(pieceSize, body.size() - offset));
  }
  result.finished = reader.finished();
  return result;
}

// The file's content holds near-misses of the delimiter, and a line break right before it.
const std::string twoParts =
    "preamble to ignore\r\n"
    "--XyZ\r\n"
    "Content-Disposition: form-data; name=\"note\"\r\n"
    "\r\n"
    "hello\r\n"
    "--XyZ  \r\n"
    "content-disposition: form-data; name=\"file\"; filename=\"a \\\"b\\\".eml\"\r\n"
    "Content-Type: message/rfc822\r\n"
    "\r\n"
    "line one\r\n--XyY\r\n-XyZ\r\n--Xy\r\n\r\n"
    "--XyZ--\r\n"
    "epilogue";

TEST(MultipartReader, GivesTheSamePartsForAnyPieceSize) {
  for (std::size_t pieceSize : {std::size_t{1}, std::size_t{2}, std::size_t{7}, twoParts.size()}) {
    SCOPED_TRACE(pieceSize);
    const auto result = readInPieces(twoParts, pieceSize);
    EXPECT_TRUE(result.fed);
    EXPECT_TRUE(result.finished);
    ASSERT_EQ(result.parts.size(), 2u);
    EXPECT_EQ(result.parts[0].name, "note");
    EXPECT_EQ(result.parts[0].fileName, "");
    EXPECT_EQ(result.contents[0], "hello");
    EXPECT_EQ(result.parts[1].name, "file");
    EXPECT_EQ(result.parts[1].fileName, "a \"b\".eml");
    EXPECT_EQ(result.parts[1].contentType, "message/rfc822");
    EXPECT_EQ(result.contents[1], "line one\r\n--XyY\r\n-XyZ\r\n--Xy\r\n");
  }
}

TEST(MultipartReader, ACutShortOrMalformedBodyIsNotTakenAsComplete) {
  struct Case {
    const char* name;
    std::string body;
    bool fed;
  };
  const Case cases[] = {
      {"no closing delimiter", "--XyZ\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nabc", true},
      {"header line without colon", "--XyZ\r\nnot a header\r\n\r\nabc\r\n--XyZ--", false},
      {"not form-data", "--XyZ\r\nContent-Disposition: attachment; name=\"a\"\r\n\r\nabc\r\n--XyZ--", false},
      {"text after the delimiter", "--XyZjunk\r\n\r\nabc\r\n--XyZ--", false},
      {"endless part header", "--XyZ\r\nX: " + std::string(20000, 'h'), false},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.name);
    const auto result = readInPieces(each.body, 5);
    EXPECT_EQ(result.fed, each.fed);
    EXPECT_FALSE(result.finished);
  }
}

}  // namespace
}  // namespace norva
