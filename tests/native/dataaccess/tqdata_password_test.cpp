// tqdata password: the sign-on passwords of a generated application set in
// its INI file as salted hashes, the password read from standard input.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/password_hash.h"
#include "native/dataaccess/tqdata_input.h"
#include "platform/profile.h"
#include "support/test_support.h"

namespace tq {
namespace {

class TqdataPassword : public ::testing::Test {
 protected:
  int Tqdata(const std::string& args, const std::string& input) {
    return test::RunTqdataWithInput(args, input);
  }
  std::string Level(int n) {
    return platform::ProfileString("Security", ("Level" + std::to_string(n)).c_str(), "", ini_);
  }

  test::TempDir dir_;
  std::string ini_ = "APP.INI";
};

TEST_F(TqdataPassword, SetsTheHashNeverThePassword) {
  test::WriteAll(ini_, "[Startup]\r\nWindow=1\r\n[Security]\r\nLevel7=old plain text\r\n");
  ASSERT_EQ(Tqdata("password " + ini_ + " 3", "clerk\n"), 0);
  const std::optional<password::StoredHash> made = password::ParseStored(Level(3));
  ASSERT_TRUE(made) << Level(3);
  EXPECT_EQ(made->iterations, password::kDefaultIterations);
  EXPECT_EQ(made->salt.size(), password::kSaltSize);

  // Fewer rounds from here on, for the checks' sake.
  ASSERT_EQ(Tqdata("password " + ini_ + " 3 --iterations 1000", "clerk\n"), 0);
  const std::string first = Level(3);
  EXPECT_TRUE(password::Verify("clerk", first));
  EXPECT_FALSE(password::Verify("clerk\n", first));
  EXPECT_EQ(test::ReadAll(ini_).find("clerk"), std::string::npos);
  EXPECT_EQ(test::ReadAll("OUT.TXT").find("clerk"), std::string::npos) << test::ReadAll("OUT.TXT");
  EXPECT_EQ(platform::ProfileString("Startup", "Window", "", ini_), "1") << "the rest stays";

  // The same password again gets a new salt; a line ended by CR LF loses
  // both; the plain text of level 7 is replaced.
  ASSERT_EQ(Tqdata("password " + ini_ + " 3 --iterations 1000", "clerk\r\n"), 0);
  EXPECT_NE(Level(3), first);
  EXPECT_TRUE(password::Verify("clerk", Level(3)));
  ASSERT_EQ(Tqdata("password " + ini_ + " 7 --iterations 1000", "the boss\nsecond line\n"), 0);
  EXPECT_TRUE(password::Verify("the boss", Level(7)));

  // An empty line takes the level's password away.
  ASSERT_EQ(Tqdata("password " + ini_ + " 7", "\n"), 0);
  EXPECT_EQ(Level(7), "");
  EXPECT_TRUE(password::Verify("clerk", Level(3)));
}

TEST_F(TqdataPassword, RefusesWhatWouldNotBeAPasswordOfALevel) {
  test::WriteAll(ini_, "[Security]\r\nLevel2=x\r\n");
  const std::string before = test::ReadAll(ini_);
  const struct {
    const char* args;
    const char* input;
    int code;
  } cases[] = {
      {"password APP.INI 3", "", 1},   // no line at all: nothing is removed
      {"password APP.INI 0", "a\n", 2},
      {"password APP.INI 10", "a\n", 2},
      {"password APP.INI x", "a\n", 2},
      {"password APP.INI", "a\n", 2},
      {"password APP.INI 3 secret", "a\n", 2},   // never from the command line
      {"password APP.INI 3 --iterations 999", "a\n", 2},
      {"password APP.INI 3 --iterations 5000001", "a\n", 2},
      {"password APP.INI 3 --iterations", "a\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(Tqdata(c.args, c.input), c.code);
    EXPECT_EQ(test::ReadAll(ini_), before);
  }
}

}  // namespace
}  // namespace tq
