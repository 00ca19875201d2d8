// The application's password prompt for a database server: a masked input
// box, a second question that says the password was refused, nothing kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/lib/server_password.h"
#include "native/kit/kit_test_support.h"

namespace tqkit {
namespace {

class MaskedRecorder : public test::Recorder {
 public:
  bool Input(const std::string& title, const std::string& prompt, std::string& text,
             bool password) override {
    masked.push_back(password);
    titles.push_back(title);
    return test::Recorder::Input(title, prompt, text, password);
  }
  std::vector<bool> masked;
  std::vector<std::string> titles;
};

TEST(KitServerPassword, AsksInAMaskedBoxAndSaysWhenThePasswordWasRefused) {
  MaskedRecorder user;
  SetAppCaption("Shop");
  user.inputs = {"first", "second", std::string(40, 'x')};
  char buffer[32];
  std::memset(buffer, '#', sizeof buffer);
  ASSERT_EQ(AskServerPassword("DSN=shop;UID=ann", 0, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "first");
  ASSERT_EQ(AskServerPassword("DSN=shop;UID=ann", 1, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "second");
  // A password longer than the driver takes is no password: cut, it would
  // be a wrong one.
  EXPECT_EQ(AskServerPassword("DSN=shop;UID=ann", 1, buffer, sizeof buffer), 0);
  // Cancel.
  EXPECT_EQ(AskServerPassword("DSN=shop;UID=ann", 0, buffer, sizeof buffer), 0);
  ASSERT_EQ(user.prompts.size(), 4u);
  EXPECT_EQ(user.prompts[0], "Password:");
  EXPECT_EQ(user.prompts[1], "The Password Was Refused. Password:");
  EXPECT_EQ(user.masked, (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(user.titles[0], "Shop - Database Server");
  EXPECT_TRUE(user.shown.empty()) << "nothing shown beside the box";
  SetAppCaption("Application");
}

}  // namespace
}  // namespace tqkit
