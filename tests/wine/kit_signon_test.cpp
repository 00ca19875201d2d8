// The sign-on of a generated application under Windows: passwords that
// tqdata.exe sets in the INI file, read back through the Windows profile
// functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "kit/lib/win32/kitwin.h"
#include "native/dataaccess/tqdata_input.h"
#include "native/kit/kit_test_support.h"

namespace {

using tqkit::test::Recorder;

TEST(KitSignOn, PasswordsSetWithTqdataSignTheUserOn) {
  tq::test::TempDir dir;
  Recorder recorder;
  const std::string ini = dir.file("APP.INI");
  EXPECT_EQ(tqkit::win::SignOn(ini, "App"), 9) << "no passwords: no security to keep";
  ASSERT_EQ(tq::test::RunTqdataWithInput("password APP.INI 3 --iterations 1000", "clerk\r\n"), 0)
      << tq::test::ReadAll("OUT.TXT");
  ASSERT_EQ(tq::test::RunTqdataWithInput("password APP.INI 7 --iterations 1000", "boss\r\n"), 0);
  const struct {
    const char* password;
    int level;
  } cases[] = {{"boss", 7}, {"clerk", 3}, {"Boss", 0}};
  for (const auto& c : cases) {
    recorder.inputs = {c.password};
    EXPECT_EQ(tqkit::win::SignOn(ini, "App"), c.level) << c.password;
  }
  EXPECT_TRUE(recorder.Saw("The Password Is Not Known: You Work At Security Level 0"));

  // A password kept as plain text beside them is refused, and said to be.
  ASSERT_TRUE(WritePrivateProfileStringA("Security", "Level5", "chief", ini.c_str()));
  recorder.shown.clear();
  recorder.inputs = {"chief"};
  EXPECT_EQ(tqkit::win::SignOn(ini, "App"), 0);
  EXPECT_TRUE(recorder.Saw("The Password Of Level 5 Is Not Stored Protected"));
  recorder.inputs = {"boss"};
  EXPECT_EQ(tqkit::win::SignOn(ini, "App"), 7);
}

}  // namespace
