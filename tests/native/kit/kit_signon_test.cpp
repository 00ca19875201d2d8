// The sign-on of an application with security: the level of the password
// given, against the salted hashes of the INI file, and what becomes of
// values that are no such hash.
#include "kit/lib/signon.h"

#include <gtest/gtest.h>

#include "common/password_hash.h"
#include "native/kit/kit_test_support.h"

namespace tqkit {
namespace {

using test::Recorder;

std::string Hash(const std::string& password, std::uint8_t seed) {
  const std::vector<std::uint8_t> salt(16, seed);
  return tq::password::MakeStored(password, salt, tq::password::kMinIterations);
}

SecurityValues Levels(std::initializer_list<std::pair<int, std::string>> set) {
  SecurityValues values;
  for (const auto& [level, value] : set) values[static_cast<std::size_t>(level - 1)] = value;
  return values;
}

constexpr char kNotKnown[] = "The Password Is Not Known: You Work At Security Level 0";

TEST(SignOn, TheHighestLevelWhosePasswordIsGiven) {
  Recorder recorder;
  EXPECT_EQ(SignOnLevel(SecurityValues{}, "App"), 9) << "no passwords: no security to keep";
  EXPECT_TRUE(recorder.prompts.empty());

  const SecurityValues values =
      Levels({{3, Hash("clerk", 1)}, {5, Hash("both", 2)}, {7, Hash("boss", 3)},
              {8, Hash("both", 4)}});
  const struct {
    const char* password;
    int level;
  } cases[] = {{"boss", 7}, {"clerk", 3}, {"both", 8}, {"Boss", 0}, {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    recorder.shown.clear();
    recorder.inputs = {c.password};
    EXPECT_EQ(SignOnLevel(values, "App"), c.level);
    EXPECT_EQ(recorder.prompts.back(), "Password:");
    EXPECT_EQ(recorder.shown, c.level ? std::vector<std::string>{}
                                      : std::vector<std::string>{kNotKnown});
  }
  recorder.shown.clear();
  recorder.inputs.clear();
  EXPECT_EQ(SignOnLevel(values, "App"), 0) << "cancelled";
  EXPECT_TRUE(recorder.shown.empty());
}

TEST(SignOn, APasswordNotStoredAsAHashIsNeverMatched) {
  Recorder recorder;
  // Level 4 in plain text, level 6 damaged: both are named, neither is
  // matched, and the levels that are hashes still work.
  std::string damaged = Hash("chief", 5);
  damaged.pop_back();
  const SecurityValues values = Levels({{2, Hash("clerk", 1)}, {4, "boss"}, {6, damaged}});
  const struct {
    const char* password;
    int level;
  } cases[] = {{"boss", 0}, {"chief", 0}, {"clerk", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password);
    recorder.shown.clear();
    recorder.prompts.clear();
    recorder.inputs = {c.password};
    EXPECT_EQ(SignOnLevel(values, "App"), c.level);
    ASSERT_FALSE(recorder.shown.empty());
    EXPECT_EQ(recorder.shown[0],
              "The Passwords Of Levels 4, 6 Are Not Stored Protected And Cannot Be Used\r\n"
              "Set The Passwords Again With: tqdata password INIFILE LEVEL");
    EXPECT_EQ(recorder.prompts.size(), 1u);
  }

  // With no hash left there is nothing to ask: level 0, and no level 9 as
  // if no password were set.
  recorder.shown.clear();
  recorder.prompts.clear();
  recorder.inputs = {"boss"};
  EXPECT_EQ(SignOnLevel(Levels({{9, "boss"}}), "App"), 0);
  EXPECT_TRUE(recorder.prompts.empty());
  ASSERT_EQ(recorder.shown.size(), 1u);
  EXPECT_EQ(recorder.shown[0],
            "The Password Of Level 9 Is Not Stored Protected And Cannot Be Used\r\n"
            "Set The Passwords Again With: tqdata password INIFILE LEVEL");
}

}  // namespace
}  // namespace tqkit
