/*
 * Checks the splitting and joining of file names as plain text, without touching the disk.
 * Backslash and slash both separate directories, so paths of either style go through the same
 * functions. One group takes a path apart, one swaps extensions, and one puts a bare name into a
 * directory.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// A dot counts as the start of the extension when it lies after the last separator. A drive's
// colon ends the directory part here, so "C:MENU.TQM" has the bare name MENU.
TEST(Paths, SplitsDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* without_extension;
    const char* bare;
    const char* name_and_extension;
  } cases[] = {
      {"C:\\APP\\MENU.TQM", "C:\\APP\\MENU", "MENU", "MENU.TQM"},
      {"MENU.TQM", "MENU", "MENU", "MENU.TQM"},
      {"MENU", "MENU", "MENU", "MENU"},
      {"C:MENU.TQM", "C:MENU", "MENU", "MENU.TQM"},
      {"..\\MENU", "..\\MENU", "MENU", "MENU"},          // a dot of a directory
      {"C:\\A.B\\MENU", "C:\\A.B\\MENU", "MENU", "MENU"},
      {"/src/kit/Main.skm", "/src/kit/Main", "Main", "Main.skm"},
      {"A.B.C", "A.B", "A.B", "A.B.C"},                  // the last dot is the extension
      {"C:\\APP\\", "C:\\APP\\", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(PathWithoutExtension(c.path), c.without_extension);
    EXPECT_EQ(BareName(c.path), c.bare);
    EXPECT_EQ(NameWithExtension(c.path), c.name_and_extension);
  }
}

// The first name loses its directory and extension. The second gives just its extension, and if it
// has none the result has none either.
TEST(Paths, NameGivenAnotherFilesExtension) {
  EXPECT_EQ(WithExtensionOf("..\\ORDERS.DBF", "C:\\X\\ANY.TQW"), "ORDERS.TQW");
  EXPECT_EQ(WithExtensionOf("ORDERS", "ANY.TQW"), "ORDERS.TQW");
  EXPECT_EQ(WithExtensionOf("ORDERS.DBF", "C:\\X.Y\\ANY"), "ORDERS");
}

// The joining character is a backslash even for a directory written with slashes, unless the
// directory already ends in a separator.
TEST(Paths, ResolvesAgainstADirectory) {
  struct Case {
    const char* name;
    const char* dir;
    const char* expected;
  } cases[] = {
      {"Main.skm", "C:\\SRC", "C:\\SRC\\Main.skm"},
      {"Main.skm", "C:\\SRC\\", "C:\\SRC\\Main.skm"},    // no second backslash
      {"Main.skm", "/opt/kit/", "/opt/kit/Main.skm"},
      {"Main.skm", "/opt/kit", "/opt/kit\\Main.skm"},
      {"SUB\\Main.skm", "C:\\SRC", "SUB\\Main.skm"},     // a backslash anywhere: unchanged
      {"\\Main.skm", "C:\\SRC", "\\Main.skm"},
      {"sub/Main.skm", "C:\\SRC", "sub/Main.skm"},
      {"C:Main.skm", "C:\\SRC", "C:\\SRC\\C:Main.skm"},  // only separators count
      {"Main.skm", "", "Main.skm"},                      // no directory: the name itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.dir);
    EXPECT_EQ(ResolveInDirectory(c.name, c.dir), c.expected);
  }
  EXPECT_EQ(ResolveSkeleton("Frame.skf", "D:\\TQ\\SOURCE"), "D:\\TQ\\SOURCE\\Frame.skf");
}

}  // namespace
}  // namespace tq
