// How MAKE.EXE and the first run find mingw-w64's make and compiler on
// Windows, over a made-up file system.
#include "platform/tool_search.h"

#include "tools/make-launcher/launch_plan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tq::platform::tools {
namespace {

// Stands in for a computer: the setting, the PATH text, the program's own folder, and a test for
// whether a file exists. The lambda holds its own copy of the set, so the temporary sets passed in
// below may die before the search asks. The lookup compares names exactly, so a case's files must
// be spelled as the search builds them.
ToolSearch Machine(const std::set<std::string>& files, const std::string& path,
                   const std::string& setting = "") {
  return {setting, path, "C:\\Tarquil\\BIN\\", [files](const std::string& f) { return files.count(f) > 0; }};
}

TEST(ToolSearch, PathFoldersAreSplitAndCleaned) {
  EXPECT_EQ(PathFolders(R"( C:\a ;;"C:\Program Files\b";C:\c\)"),
            (std::vector<std::string>{"C:\\a", "C:\\Program Files\\b", "C:\\c\\"}));
  EXPECT_TRUE(PathFolders("").empty());
  EXPECT_TRUE(PathFolders(" ; ;").empty());
}

TEST(ToolSearch, TheMakeProgramFollowsSettingThenMingwMakeThenAnotherMake) {
  // This is the program folder that Machine sets, plus make.exe. Finding it would make MAKE.EXE
  // start itself again.
  const std::string kOwnMake = "C:\\Tarquil\\BIN\\make.exe";   // MAKE.EXE itself
  struct Case {
    const char* what;
    std::set<std::string> files;
    std::string path, setting, make;
  };
  // In the first case the msys folder comes first and holds a make.exe, yet the answer is in the
  // second folder: all of PATH is searched for mingw32-make.exe before a plain make.exe counts. A
  // setting that is not empty replaces that search altogether, so a wrong one gives an empty
  // result.
  const Case cases[] = {
      {"mingw32-make in a later folder beats make in an earlier one",
       {"C:\\msys\\usr\\bin\\make.exe", "C:\\mingw32\\bin\\mingw32-make.exe"},
       "C:\\msys\\usr\\bin;C:\\mingw32\\bin", "", "C:\\mingw32\\bin\\mingw32-make.exe"},
      {"the first folder that holds mingw32-make",
       {"C:\\one\\mingw32-make.exe", "C:\\two\\mingw32-make.exe"}, "C:\\none;C:\\one;C:\\two", "",
       "C:\\one\\mingw32-make.exe"},
      {"a plain make when there is no mingw32-make", {"D:\\tools\\make.exe"}, "D:\\tools\\", "",
       "D:\\tools\\make.exe"},
      {"MAKE.EXE beside the program is never its own make, whatever the spelling",
       {kOwnMake, "C:\\Tarquil\\BIN\\make.exe"}, "c:/tarquil/bin/", "", ""},
      {"nothing on PATH", {kOwnMake}, "", "", ""},
      {"the setting as a full path, extension added", {"E:\\gnu\\gmake.exe", "C:\\m\\mingw32-make.exe"},
       "C:\\m", "E:\\gnu\\gmake", "E:\\gnu\\gmake.exe"},
      {"a setting that names no file finds nothing, even with a make on PATH",
       {"C:\\m\\mingw32-make.exe"}, "C:\\m", "E:\\gnu\\gmake.exe", ""},
      {"the setting as a name, looked up on PATH", {"C:\\m\\gmake.exe", "C:\\m\\mingw32-make.exe"}, "C:\\m",
       "gmake", "C:\\m\\gmake.exe"},
      {"the setting \"make\" does not find MAKE.EXE itself", {kOwnMake}, "C:\\Tarquil\\BIN", "make", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindMake(Machine(c.files, c.path, c.setting)), c.make);
  }
}

TEST(ToolSearch, TheMessageNamesWhatIsMissingAndWhatToInstall) {
  const std::set<std::string> both = {"C:\\mingw32\\bin\\mingw32-make.exe", "C:\\mingw32\\bin\\g++.exe"};
  // An empty message means that both make and the compiler were found. C:\Windows holds neither
  // here, so the search has to go on to the next folder.
  EXPECT_EQ(MissingToolMessage(Machine(both, "C:\\Windows;C:\\mingw32\\bin")), "");

  const std::string no_make = MissingToolMessage(Machine({"C:\\mingw32\\bin\\g++.exe"}, "C:\\mingw32\\bin"));
  EXPECT_NE(no_make.find("mingw32-make.exe"), std::string::npos) << no_make;
  EXPECT_NE(no_make.find("install mingw-w64 for 32-bit Windows (i686)"), std::string::npos) << no_make;
  EXPECT_NE(no_make.find("bin folder on PATH"), std::string::npos) << no_make;
  EXPECT_NE(no_make.find("TARQUIL_MAKE"), std::string::npos) << no_make;

  const std::string no_compiler =
      MissingToolMessage(Machine({"C:\\mingw32\\bin\\mingw32-make.exe"}, "C:\\mingw32\\bin"));
  EXPECT_NE(no_compiler.find("g++.exe"), std::string::npos) << no_compiler;
  EXPECT_NE(no_compiler.find("install mingw-w64"), std::string::npos) << no_compiler;

  // Both tools are on PATH, so the setting alone causes this message, which quotes it as given.
  const std::string wrong_setting = MissingToolMessage(Machine(both, "C:\\mingw32\\bin", "X:\\make.exe"));
  EXPECT_NE(wrong_setting.find("TARQUIL_MAKE names (X:\\make.exe) not found"), std::string::npos)
      << wrong_setting;
}

TEST(ToolSearch, MakeExeRunsTheFoundMakeWithItsArgumentsOrSaysWhatIsMissing) {
  using make_launcher::ParseCommandTail;
  using make_launcher::WindowsCommand;
  // The redirection is part of the command tail but not an argument: APP.msg does not appear in
  // the command expected below, while the quoted name with its blank stays one argument.
  const auto plan = ParseCommandTail("-f \"My App.mak\">APP.msg");
  // Filled beforehand so that the check after the call proves a successful search clears it.
  std::string missing = "left over";
  EXPECT_EQ(WindowsCommand(plan,
                           Machine({"C:\\mingw32\\bin\\mingw32-make.exe", "C:\\mingw32\\bin\\g++.exe"},
                                   "C:\\mingw32\\bin"),
                           missing),
            "\"C:\\mingw32\\bin\\mingw32-make.exe\" \"-f\" \"My App.mak\"");
  EXPECT_EQ(missing, "");

  // The only make on PATH is the program's own, so the command is empty and the reason comes back
  // in missing.
  EXPECT_EQ(WindowsCommand(plan, Machine({"C:\\Tarquil\\BIN\\make.exe"}, "C:\\Tarquil\\BIN"), missing), "")
      << "MAKE.EXE never runs itself";
  EXPECT_NE(missing.find("mingw32-make.exe) not found"), std::string::npos) << missing;
}

}  // namespace
}  // namespace tq::platform::tools
