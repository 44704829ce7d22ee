// Feedback from the dashboard: kept for the product team with who sent it, refused when it says
// too little or names a contact that is no address.
#include <gtest/gtest.h>

#include "TestService.h"
#include "db/Database.h"

namespace norva::testing {
namespace {

// Sends feedback as a signed-up user and then reads the row straight from the database, so both
// the HTTP answer and the stored values are checked. The same session is used for the inputs that
// follow, and a last post without its headers must get 401.
TEST(Feedback, KeepsTheMessageWithItsSenderAndRefusesWhatCannotBeUsed) {
  TestService service;
  const auto session = service.signUp();
  const auto sent = service.post("/api/feedback",
                                 {{"message", "  Kalenderen burde vise uger  "}, {"contact", " Anna@Example.com "},
                                  {"contextPath", "desktop-app"}},
                                 session.headers());
  // Stops here on failure, since there would be no row worth comparing.
  ASSERT_EQ(sent->status, 201) << sent->body;
  const auto stored = service.app().database().read([&](Connection& connection) {
    auto row = connection.query("SELECT user_id, message, contact, context_path FROM feedback_messages");
    EXPECT_TRUE(row.step());
    return std::vector<std::string>{row.text(0), row.text(1), row.text(2), row.text(3)};
  });
  // The stored text has lost its outer spaces, and the contact is in lower case as well.
  EXPECT_EQ(stored, (std::vector<std::string>{session.userId, "Kalenderen burde vise uger", "anna@example.com",
                                              "desktop-app"}));

  struct Case {
    const char* name;
    nlohmann::json body;
    int status;
  };
  // "  123456789 " is twelve characters long but nine once trimmed, so the minimum length applies
  // after trimming. An explicit null contact is accepted.
  for (const auto& test : {Case{"nine characters", {{"message", "  123456789 "}}, 422},
                           Case{"no message", {{"contact", "anna@example.com"}}, 422},
                           Case{"contact that is no address", {{"message", "En god idé til jer"}, {"contact", "anna"}}, 422},
                           Case{"no contact", {{"message", "En god idé til jer"}, {"contact", nullptr}}, 201}}) {
    EXPECT_EQ(service.post("/api/feedback", test.body, session.headers())->status, test.status) << test.name;
  }
  EXPECT_EQ(service.post("/api/feedback", {{"message", "En god idé til jer"}})->status, 401);
}

}  // namespace
}  // namespace norva::testing
