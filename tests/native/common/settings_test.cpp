/*
 * Runs the settings functions against a real settings file and looks at both sides: what the
 * readers return and what the file then holds. The file is found through the environment, so each
 * test first points TARQUIL_INI, or the variables used in its absence, to a place of its own.
 * Readers supply defaults for absent keys. The list of file access drivers is kept as numbered
 * entries that are walked and rewritten with a caller's index.
 */
#include "common/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/fs.h"
#include "platform/profile.h"
#include "support/test_support.h"

namespace tq::settings {
namespace {

namespace fs = std::filesystem;

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  // The 1 makes the call replace a value that is already set.
  setenv(name, value.c_str(), 1);
#endif
}

void UnsetEnv(const char* name) {
#ifdef _WIN32
  // On Windows, setting an empty value removes the variable.
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

// Sets an environment variable for the life of the object, restoring the old
// state afterwards.
class ScopedEnv {
 public:
  // No value means the variable is unset for the life of the object. The old value is copied,
  // because the pointer from getenv may not outlast the change made next. The name is kept as a
  // pointer and must outlive the object, which string literals do.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      SetEnv(name, *value);
    else
      UnsetEnv(name);
  }
  // A variable that was absent before is removed again and not left empty. Two objects for one
  // variable undo themselves in reverse order, so the oldest state comes back last.
  ~ScopedEnv() {
    if (old_)
      SetEnv(name_, *old_);
    else
      UnsetEnv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Each test has its own settings file in a fresh folder.
class SettingsTest : public ::testing::Test {
 protected:
  // The order of these three members matters. The path is built from the folder and the variable
  // is set from the path, so each needs the one before it. On destruction the variable is restored
  // first.
  test::TempDir dir_;
  std::string ini_ = dir_.file("Tarquil.Ini");
  ScopedEnv env_{"TARQUIL_INI", ini_};

  void WriteIni(const std::string& body) { test::WriteAll(ini_, body); }
  // Reads the file directly, past the settings readers and their defaults. The marker tells an
  // absent key from one that is stored empty.
  std::string Stored(const char* key, const char* section = kSection) {
    return platform::ProfileString(section, key, "<absent>", ini_);
  }
};

TEST_F(SettingsTest, MissingFileGivesDefaultsAndReadsCreateNothing) {
  EXPECT_EQ(Compiler(), kTurbo);
  EXPECT_EQ(Toolbar(), kToolbarHorizontal);
  EXPECT_EQ(GridWidth(), 10);
  EXPECT_EQ(GridHeight(), 10);
  EXPECT_FALSE(GridOn());
  EXPECT_FALSE(IsConfigured());
  EXPECT_STREQ(CompilerInclude(), "C:\\TCWIN\\INCLUDE;");
  EXPECT_STREQ(CompilerLibrary(), "C:\\TCWIN\\LIB;");
  EXPECT_STREQ(TarquilSource(), "C:\\TQ4W\\SOURCE");
  EXPECT_STREQ(WorkingDir(), "");
  EXPECT_STREQ(LastDesktop(), "");
  EXPECT_STREQ(UserName(), "");
  EXPECT_STREQ(CompanyName(), "");
  EXPECT_STREQ(CustomEditor(), "Default");
  EXPECT_STREQ(IconEditor(), "Workshop");
  EXPECT_STREQ(DefaultDLLExt(), ".DBF");
  // After all these reads the file must still not exist: defaults are returned but not written.
  EXPECT_FALSE(fs::exists(ini_));
}

TEST_F(SettingsTest, TextKeysRoundTripUnderTheirOwnNames) {
  struct Case {
    const char* key;
    void (*set)(const char*);
    const char* (*get)();
  };
  const Case cases[] = {
      {"CompilerInclude", SetCompilerInclude, CompilerInclude},
      {"CompilerLibrary", SetCompilerLibrary, CompilerLibrary},
      {"TarquilSource", SetTarquilSource, TarquilSource},
      {"WorkingDir", SetWorkingDir, WorkingDir},
      {"LastDesktop", SetLastDesktop, LastDesktop},
      {"UserName", SetUserName, UserName},
      {"CompanyName", SetCompanyName, CompanyName},
      {"CustomEditor", SetCustomEditor, CustomEditor},
      {"IconEditor", SetIconEditor, IconEditor},
      {"DefaultDLLExt", SetDefaultDLLExt, DefaultDLLExt},
  };
  // Each value holds the name of its key, so a setter and getter that agree on a wrong key are
  // caught by the direct look into the file. The loop after this one shows that no later write
  // changed an earlier key.
  for (const Case& c : cases) {
    std::string value = std::string("value of ") + c.key;
    c.set(value.c_str());
    EXPECT_EQ(Stored(c.key), value) << c.key;
    EXPECT_EQ(c.get(), value) << c.key;
  }
  // Every key kept its own value.
  for (const Case& c : cases) EXPECT_EQ(c.get(), std::string("value of ") + c.key) << c.key;
}

TEST_F(SettingsTest, TextReadersShareOneBufferCutAt129Characters) {
  SetUserName("Ann");
  SetCompanyName("Acme");
  const char* first = UserName();
  const char* second = CompanyName();
  // Both calls return the same address, so the second overwrites the first one's text. A caller
  // that needs two settings at once must copy the first before it reads the next.
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "Acme");

  // Of the 200 characters stored, the reader gives back 129.
  SetTarquilSource(std::string(200, 'S').c_str());
  EXPECT_EQ(std::string(TarquilSource()), std::string(129, 'S'));
}

// A stored text matches when it begins with a compiler's full word, in any letter case. "bOrLaNdC
// whatever" matches, while "Borland" and "MS" are too short. An empty value gives the code for
// other compilers, unlike an absent key, which gives Turbo.
TEST_F(SettingsTest, CompilerWordsFollowThePrefixRule) {
  const struct {
    const char* stored;
    int code;
  } cases[] = {
      {"bOrLaNdC whatever", kBorland}, {"Borland", kOtherCompiler}, {"turboc", kTurbo},
      {"MSCxyz", kMicrosoft},          {"MS", kOtherCompiler},      {"visualc++", kVisual},
      {"WATCOM 10", kWatcom},          {"zortech", kZortech},       {"Other", kOtherCompiler},
      {"", kOtherCompiler},            {"gcc", kOtherCompiler},
  };
  for (const auto& c : cases) {
    WriteIni(std::string("[Tarquil]\r\nCompiler=") + c.stored + "\r\n");
    EXPECT_EQ(Compiler(), c.code) << '"' << c.stored << '"';
  }
}

TEST_F(SettingsTest, SetCompilerWritesTheWordAndIgnoresUnknownCodes) {
  // The loop relies on the compiler codes being consecutive numbers from the first to the last.
  for (int code = kBorland; code <= kOtherCompiler; ++code) {
    SetCompiler(code);
    EXPECT_EQ(Stored("Compiler"), CompilerWord(code));
    EXPECT_EQ(Compiler(), code);
  }
  SetCompiler(kVisual);
  // Neither code changes the file, so the word written just before must still be there.
  SetCompiler(1604);
  SetCompiler(1612);
  EXPECT_EQ(Stored("Compiler"), "VisualC");
}

TEST_F(SettingsTest, PathDefaultsFollowTheCompilerOnlyWhileTheKeysAreAbsent) {
  const struct {
    int code;
    const char* include;
    const char* library;
  } table[] = {
      {kBorland, "C:\\BORLANDC\\INCLUDE;", "C:\\BORLANDC\\LIB;"},
      {kTurbo, "C:\\TCWIN\\INCLUDE;", "C:\\TCWIN\\LIB;"},
      {kMicrosoft, "C:\\MSC\\INCLUDE;", "C:\\MSC\\LIB;"},
      {kVisual, "C:\\MSVC\\INCLUDE;", "C:\\MSVC\\LIB;"},
      {kWatcom, "C:\\WATCOM\\INCLUDE;", "C:\\WATCOM\\LIBRARY;"},
      {kZortech, "C:\\ZORTECH\\INCLUDE;", "C:\\ZORTECH\\LIBRARY;"},
      {kOtherCompiler, "C:\\OTHER\\INCLUDE;", "C:\\OTHER\\LIBRARY;"},
  };
  for (const auto& row : table) {
    SetCompiler(row.code);
    EXPECT_STREQ(CompilerInclude(), row.include) << row.code;
    EXPECT_STREQ(CompilerLibrary(), row.library) << row.code;
    EXPECT_STREQ(CompilerIncludeDefault(), row.include) << row.code;
    EXPECT_STREQ(CompilerLibraryDefault(), row.library) << row.code;
  }

  // The include path is now stored and keeps its value when the compiler changes. The library path
  // is still absent and follows the new compiler. The default functions look past the stored path
  // and answer for the current compiler.
  SetCompiler(kBorland);
  SetCompilerInclude("D:\\MINE;");
  SetCompiler(kWatcom);
  EXPECT_STREQ(CompilerInclude(), "D:\\MINE;");
  EXPECT_STREQ(CompilerIncludeDefault(), "C:\\WATCOM\\INCLUDE;");
  EXPECT_STREQ(CompilerLibrary(), "C:\\WATCOM\\LIBRARY;");
}

// An absent key gives the horizontal toolbar, but a present key with an unknown or empty word
// gives none. The program counts as configured when the key is there and does not begin with
// "BadData", where letter case matters: "baddata" counts as configured.
TEST_F(SettingsTest, ToolbarWordsAndTheConfiguredTest) {
  const struct {
    const char* body;
    int code;
    bool configured;
  } cases[] = {
      {"", kToolbarHorizontal, false},
      {"[Tarquil]\r\nToolbar=\r\n", kToolbarNone, true},
      {"[Tarquil]\r\nToolbar=vertical\r\n", kToolbarVertical, true},
      {"[Tarquil]\r\nToolbar=POPUP menu\r\n", kToolbarPopup, true},
      {"[Tarquil]\r\nToolbar=Horiz\r\n", kToolbarNone, true},
      {"[Tarquil]\r\nToolbar=None\r\n", kToolbarNone, true},
      {"[Tarquil]\r\nToolbar=BadData\r\n", kToolbarNone, false},
      {"[Tarquil]\r\nToolbar=BadDataAgain\r\n", kToolbarNone, false},
      {"[Tarquil]\r\nToolbar=baddata\r\n", kToolbarNone, true},
  };
  for (const auto& c : cases) {
    WriteIni(c.body);
    EXPECT_EQ(Toolbar(), c.code) << c.body;
    EXPECT_EQ(IsConfigured(), c.configured) << c.body;
  }

  const struct {
    int code;
    const char* word;
  } writes[] = {{kToolbarHorizontal, "Horizontal"}, {kToolbarVertical, "Vertical"},
                {kToolbarPopup, "Popup"},           {kToolbarNone, "None"},
                {kBorland, "None"}};
  // Unlike SetCompiler, a code that is no toolbar is not ignored: kBorland is stored as "None".
  for (const auto& w : writes) {
    SetToolbar(w.code);
    EXPECT_EQ(Stored("Toolbar"), w.word) << w.code;
  }
}

// A present key means on unless its text begins with "false" in any letter case, so even an empty
// value is on. An absent key means off, as the defaults test shows.
TEST_F(SettingsTest, GridValues) {
  const struct {
    const char* stored;
    bool on;
  } cases[] = {{"maybe", true}, {"TRUE", true}, {"", true},
               {"FALSE", false}, {"false", false}, {"Falsehood", false}};
  for (const auto& c : cases) {
    WriteIni(std::string("[Tarquil]\r\nGridOn=") + c.stored + "\r\n");
    EXPECT_EQ(GridOn(), c.on) << '"' << c.stored << '"';
  }
  SetGridOn(true);
  EXPECT_EQ(Stored("GridOn"), "TRUE");
  SetGridOn(false);
  EXPECT_EQ(Stored("GridOn"), "FALSE");

  SetGridWidth(-3);
  SetGridHeight(24);
  EXPECT_EQ(Stored("GridWidth"), "-3");
  EXPECT_EQ(GridWidth(), -3);
  EXPECT_EQ(GridHeight(), 24);
  // A value beyond 16 bits keeps its low 16 bits.
  WriteIni("[Tarquil]\r\nGridWidth=70000\r\n");
  // The expected width is 4464.
  EXPECT_EQ(GridWidth(), 70000 - 65536);
}

TEST_F(SettingsTest, SetWorkingDirStoresTheCurrentDirectory) {
  SetWorkingDir();
  EXPECT_EQ(Stored("WorkingDir"), platform::CurrentDirectory());
}

// Walks the whole driver list and joins it into one text, "type|extension|library;" for each
// entry. The index starts at -7 to show that the first call sets it to 0 itself. The next call
// moves it on and answers false at the end of the list.
std::string Enumerate() {
  std::string all;
  int i = -7;
  FirstRegistryEntry(i);
  EXPECT_EQ(i, 0);
  std::string t, e, d;
  while (NextRegistryEntry(i, t, e, d)) all += t + "|" + e + "|" + d + ";";
  return all;
}

// Starting a walk can write to the file: when DLL1 is absent or empty, the default entry is stored
// there before anything is read. Later entries stay, so a DLL2 in the file follows the default. An
// existing DLL1 is left as it is.
TEST_F(SettingsTest, FirstEnumerationWritesTheDefaultDriverWhenDll1IsMissing) {
  const struct {
    const char* body;
    const char* entries;
  } cases[] = {
      {"", "XBASE|.DBF|QXB.DLL;"},
      {"[FileAccessDLLs]\r\n", "XBASE|.DBF|QXB.DLL;"},
      {"[FileAccessDLLs]\r\nDLL1=\r\nDLL2=A .A A.DLL\r\n", "XBASE|.DBF|QXB.DLL;A|.A|A.DLL;"},
  };
  for (const auto& c : cases) {
    WriteIni(c.body);
    EXPECT_EQ(Enumerate(), c.entries) << c.body;
    EXPECT_EQ(Stored("DLL1", kRegistrySection), "XBASE .DBF QXB.DLL") << c.body;
  }
  WriteIni("[FileAccessDLLs]\r\nDLL1=NATIVE .TQB TQC3.DLL\r\n");
  EXPECT_EQ(Enumerate(), "NATIVE|.TQB|TQC3.DLL;");
}

TEST_F(SettingsTest, RegistryIsRewrittenFromIndexOneAndStopsAtAGap) {
  WriteIni("[FileAccessDLLs]\r\nDLL1=A .A A.DLL\r\nDLL2=B .B B.DLL\r\nDLL3=C .C C.DLL\r\n");
  int i = 5;
  // Clearing sets the index to 0, and each entry added is stored under the next number. After two
  // entries the index is 2, and the old DLL3 must be gone, or the walk would bring it back.
  ClearRegistry(i);
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(AddRegistryEntry(i, "NATIVE", ".TQB", "TQC3.DLL"));
  EXPECT_TRUE(AddRegistryEntry(i, "XBASE", ".DBF", "QXB.DLL"));
  EXPECT_EQ(i, 2);
  EXPECT_EQ(Stored("DLL3", kRegistrySection), "<absent>");
  EXPECT_EQ(Enumerate(), "NATIVE|.TQB|TQC3.DLL;XBASE|.DBF|QXB.DLL;");

  // DLL2 is absent, so the walk ends after the first entry, although DLL3 and DLL4 are in the
  // file.
  WriteIni("[FileAccessDLLs]\r\nDLL1=A .A A.DLL\r\nDLL3=C .C C.DLL\r\nDLL4=D .D\r\n");
  EXPECT_EQ(Enumerate(), "A|.A|A.DLL;");
  std::string t, e, d = "stale";
  // Starting at 3 reads DLL4 directly. Its line has two words, and the missing third must come
  // back empty and not keep the "stale" text from before.
  int four = 3;
  EXPECT_TRUE(NextRegistryEntry(four, t, e, d));
  EXPECT_EQ(four, 4);
  EXPECT_EQ(t + "|" + e + "|" + d, "D|.D|");
}

// An entry is stored as three words with blanks between them, so a blank or tab inside a word, or
// an empty word, could not be read back correctly. A refused entry leaves the index at 0 and
// writes nothing, so no number is skipped.
TEST_F(SettingsTest, RegistryWordsWithBlanksOrEmptyAreRefused) {
  int i = 0;
  ClearRegistry(i);
  EXPECT_FALSE(AddRegistryEntry(i, "MY TYPE", ".X", "X.DLL"));
  EXPECT_FALSE(AddRegistryEntry(i, "T", "", "X.DLL"));
  EXPECT_FALSE(AddRegistryEntry(i, "T", ".X", "X\tY.DLL"));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(Stored("DLL1", kRegistrySection), "<absent>");
}

// The variable gives the full path of the file, and a write must land there.
TEST(SettingsFileTest, EnvironmentVariableNamesTheFile) {
  test::TempDir dir;
  ScopedEnv env("TARQUIL_INI", dir.file("elsewhere.ini"));
  EXPECT_EQ(SettingsFile(), dir.file("elsewhere.ini"));
  SetUserName("Zed");
  EXPECT_EQ(platform::ProfileString(kSection, "UserName", "", dir.file("elsewhere.ini")), "Zed");
}

#ifndef _WIN32
TEST(SettingsFileTest, PerUserFolderIsMadeByTheFirstWrite) {
  test::TempDir dir;
  ScopedEnv ini("TARQUIL_INI", std::nullopt);
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.file("config"));
  const std::string expected = dir.file("config") + "/tarquil/Tarquil.Ini";
  EXPECT_EQ(SettingsFile(), expected);
  EXPECT_STREQ(IconEditor(), "Workshop");
  // Asking for the file's name and reading a setting must not make the folder. The write below has
  // to create the missing folders before it can store the value.
  EXPECT_FALSE(fs::exists(dir.file("config")));
  SetIconEditor("paint");
  EXPECT_EQ(platform::ProfileString(kSection, "IconEditor", "", expected), "paint");

  // With both other variables unset, the path falls back to .config under HOME. This object hides
  // the earlier setting of the same variable and is undone before it.
  ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
  ScopedEnv home("HOME", dir.file("home"));
  EXPECT_EQ(SettingsFile(), dir.file("home") + "/.config/tarquil/Tarquil.Ini");
}
#else
// On Windows, without TARQUIL_INI, the file lies directly in the folder named by WINDIR. The
// folder need not exist, since just the name is compared.
TEST(SettingsFileTest, WindowsDirectoryHoldsTheFile) {
  ScopedEnv ini("TARQUIL_INI", std::nullopt);
  ScopedEnv windir("WINDIR", std::string("C:\\WINNT"));
  EXPECT_EQ(SettingsFile(), "C:\\WINNT\\Tarquil.Ini");
}
#endif

}  // namespace
}  // namespace tq::settings
