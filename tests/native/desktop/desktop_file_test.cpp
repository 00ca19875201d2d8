/*
 * Runs DesktopFile against real files in a temporary directory. A test writes APP.TQN or leaves it
 * out, calls Open, edits through setters or straight through the platform profile calls, and then
 * compares the getters with what is on disk. Edits go at once to the live file APP.TQN, while
 * APP.TQO holds the last accepted state. IsModified compares the two, Commit moves the accepted
 * state forward and Revert brings the live file back to it. Failures are seen through the messages
 * that the scripted user interface records.
 */
#include "desktop/desktop_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/ui.h"
#include "platform/fs.h"
#include "platform/profile.h"
#include "support/test_support.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

const char kSection[] = "Generic App";

// A fresh current directory and a user interface that records messages.
class DesktopFileTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the directory exists before the
  // model and outlives it.
  test::TempDir dir_;
  ScriptedUI ui_;
  DesktopFile desk_;

  std::string Path(const char* name) const { return dir_.file(name); }
  std::string Bytes(const char* name) const { return test::ReadAll(Path(name)); }
  // Reads the file and not the model, so a test can tell a key that is missing from one that is
  // stored empty or one whose getter supplies a default.
  std::string Stored(const char* key, const char* file = "APP.TQN") const {
    return platform::ProfileString(kSection, key, "<absent>", Path(file));
  }
  void WriteLive(const std::string& body) { test::WriteAll(Path("APP.TQN"), body); }
};

TEST_F(DesktopFileTest, MissingDesktopIsCreatedEmptyAndReadsDefaults) {
  desk_.Open("APP", true);
  EXPECT_TRUE(ui_.messages.empty());
  ASSERT_TRUE(fs::exists(Path("APP.TQN")));
  ASSERT_TRUE(fs::exists(Path("APP.TQO")));
  // The new files hold no keys at all, so each value read below is a default and not something
  // Open wrote.
  EXPECT_EQ(fs::file_size(Path("APP.TQN")), 0u);
  EXPECT_EQ(fs::file_size(Path("APP.TQO")), 0u);
  // Compares file identity and not spelling, so LivePath may be relative or absolute. Both files
  // have to exist for this, hence the ASSERT lines above.
  EXPECT_TRUE(fs::equivalent(desk_.LivePath(), Path("APP.TQN")));
  EXPECT_TRUE(fs::equivalent(desk_.SnapshotPath(), Path("APP.TQO")));

  EXPECT_EQ(desk_.Title(), "");
  EXPECT_EQ(desk_.Icon(), "");
  EXPECT_EQ(desk_.Menu(), "");
  EXPECT_EQ(desk_.Frame(), "Frame.skf");
  EXPECT_EQ(desk_.Main(), "Main.skm");
  EXPECT_TRUE(desk_.ReGenerate());
  EXPECT_EQ(desk_.MaxUsers(), 1);
  EXPECT_EQ(desk_.MaxRecords(), 100000);
  EXPECT_EQ(desk_.WirelessOption(), 0);
  EXPECT_EQ(desk_.MenuBitmap(), "");
  EXPECT_EQ(desk_.MenuBrush(), (LogBrush{0, 0xFFFFFFFFu, 0}));
  EXPECT_EQ(desk_.NextInclude(), "");
  EXPECT_EQ(desk_.IsModified(), 0);
}

TEST_F(DesktopFileTest, OldLineFormatIsConvertedThroughAKeepCopy) {
  // No section header: a value is known only by its line. The order is title, icon, menu, toolbar,
  // users, frame, main, records, regenerate, so the fifth line becomes MaxUsers 5 and the eighth
  // MaxRecords 2000.
  WriteLive("My App\r\nAPP.ICO\r\nAPP.TQM\r\nVertical\r\n5\r\nMy.skf\r\nMy.skm\r\n2000\r\nFALSE\r\n");
  desk_.Open("APP", true);
  // Searching backwards from position 0 can match only at the start, so 0 means that the file now
  // begins with the section header.
  EXPECT_EQ(Bytes("APP.TQN").rfind("[Generic App]\r\n", 0), 0u);
  EXPECT_FALSE(fs::exists(Path("APP.TQK")));
  EXPECT_EQ(desk_.Title(), "My App");
  EXPECT_EQ(desk_.Icon(), "APP.ICO");
  EXPECT_EQ(desk_.Menu(), "APP.TQM");
  EXPECT_EQ(Stored("Toolbar"), "Vertical");
  EXPECT_EQ(desk_.MaxUsers(), 5);
  EXPECT_EQ(desk_.Frame(), "My.skf");
  EXPECT_EQ(desk_.Main(), "My.skm");
  EXPECT_EQ(desk_.MaxRecords(), 2000);
  EXPECT_FALSE(desk_.ReGenerate());
  // The snapshot is taken after the conversion.
  EXPECT_EQ(Bytes("APP.TQO"), Bytes("APP.TQN"));
  EXPECT_EQ(desk_.IsModified(), 0);
}

TEST_F(DesktopFileTest, ShortOldFileGivesOnlyItsLines) {
  WriteLive("Short\r\nS.ICO\r\nS.TQM\r\n");
  desk_.Open("APP", true);
  EXPECT_EQ(desk_.Title(), "Short");
  EXPECT_EQ(desk_.Icon(), "S.ICO");
  EXPECT_EQ(desk_.Menu(), "S.TQM");
  // Lines that the old file lacks leave their keys absent; they are not stored empty or with a
  // default. MaxUsers therefore reads 1 through the getter while the file has no such key.
  EXPECT_EQ(Stored("Toolbar"), "<absent>");
  EXPECT_EQ(Stored("MaxUsers"), "<absent>");
  EXPECT_EQ(desk_.MaxUsers(), 1);
  EXPECT_EQ(desk_.Frame(), "Frame.skf");
  EXPECT_TRUE(desk_.ReGenerate());
  EXPECT_FALSE(fs::exists(Path("APP.TQK")));
}

TEST_F(DesktopFileTest, FilesThatAreNotOldFormatStayAsTheyAre) {
  // A section header on the first line, even of another section, rules out the old format, and so
  // does a lone line without a line end. The same model is opened again in each round, so Open
  // must also replace the snapshot left by the round before.
  for (const char* body : {"", "[Generic App]\r\nTitle=T\r\n", "[Other]\r\nTitle=T\r\n",
                           "unterminated single line"}) {
    WriteLive(body);
    desk_.Open("APP", true);
    EXPECT_EQ(Bytes("APP.TQN"), body);
    EXPECT_EQ(Bytes("APP.TQO"), body);
  }
}

TEST_F(DesktopFileTest, UncreatableDesktopShowsTheMessageAndStaysUsable) {
  // NODIR does not exist in the fresh directory, so creating the file fails. The model then
  // answers as if the desktop were empty.
  desk_.Open("NODIR/APP", true);
  ASSERT_FALSE(ui_.messages.empty());
  const MessageRequest& m = ui_.messages.front().message;
  EXPECT_EQ(m.string_number, 672);
  EXPECT_EQ(m.text, "Unable To Create File: " + desk_.LivePath());
  EXPECT_EQ(desk_.Frame(), "Frame.skf");
  EXPECT_EQ(desk_.IsModified(), 0);
}

TEST_F(DesktopFileTest, NeverOpenedModelReadsDefaults) {
  EXPECT_EQ(desk_.Main(), "Main.skm");
  EXPECT_EQ(desk_.MaxRecords(), 100000);
  // Without Open there is no pair of files to copy between, so both calls report failure, while
  // the getters still give their defaults.
  EXPECT_FALSE(desk_.Commit());
  EXPECT_FALSE(desk_.Revert());
  EXPECT_EQ(desk_.IsModified(), 0);
}

TEST_F(DesktopFileTest, IncludeListEndsAtTheFirstEmptyEntry) {
  WriteLive("[Generic App]\r\nIncludes0=A.H\r\nIncludes1=\r\nIncludes2=C.H\r\n");
  desk_.Open("APP", true);
  // The first call returns A.H and moves the cursor to 1. The second meets the empty Includes1,
  // returns an empty string and sets the cursor back to 0, so the third starts over. C.H is never
  // reached.
  EXPECT_EQ(desk_.NextInclude(), "A.H");
  EXPECT_EQ(desk_.IncludeCursor(), 1);
  EXPECT_EQ(desk_.NextInclude(), "");
  EXPECT_EQ(desk_.IncludeCursor(), 0);
  EXPECT_EQ(desk_.NextInclude(), "A.H");

  // Clearing stops at the same gap as reading: Includes0 is removed and Includes2 stays in the
  // file, out of reach of the walk.
  desk_.ClearIncludes();
  EXPECT_EQ(desk_.IncludeCursor(), 0);
  EXPECT_EQ(Stored("Includes0"), "<absent>");
  EXPECT_EQ(Stored("Includes2"), "C.H");
  EXPECT_EQ(desk_.NextInclude(), "");
}

TEST_F(DesktopFileTest, AppendFillsTheFirstEmptyIndex) {
  WriteLive("[Generic App]\r\nIncludes0=A.H\r\nIncludes1=\r\nIncludes2=C.H\r\n");
  desk_.Open("APP", true);
  // Moves the cursor to 1, so that the 0 expected after the append shows a real reset.
  desk_.NextInclude();
  desk_.AppendInclude("B.H");
  EXPECT_EQ(desk_.IncludeCursor(), 0);
  EXPECT_EQ(Stored("Includes1"), "B.H");
  // Indexes 0 to 2 are now taken, so the next entry goes to 3. With the gap filled, C.H can be
  // reached again, as the walk shows.
  desk_.AppendInclude("D.H");
  EXPECT_EQ(Stored("Includes3"), "D.H");
  std::string walk;
  for (std::string s = desk_.NextInclude(); !s.empty(); s = desk_.NextInclude()) walk += s + ";";
  EXPECT_EQ(walk, "A.H;B.H;C.H;D.H;");
}

TEST_F(DesktopFileTest, ReGenerateNeedsTheExactWord) {
  desk_.Open("APP", true);
  const struct {
    const char* stored;
    bool on;
  } cases[] = {{"TRUE", true}, {"  TRUE  ", true}, {"true", false},
               {"True", false}, {"FALSE", false}, {"", false}};
  // The value is written behind the model's back and the getter sees it, so it must read the file
  // on each call. Surrounding blanks are dropped but case counts. An empty value is false,
  // although a missing key reads as true.
  for (const auto& c : cases) {
    platform::ProfileWriteString(kSection, "ReGenerate", c.stored, desk_.LivePath());
    EXPECT_EQ(desk_.ReGenerate(), c.on) << '"' << c.stored << '"';
  }
  desk_.SetReGenerate(true);
  EXPECT_EQ(Stored("ReGenerate"), "TRUE");
  desk_.SetReGenerate(false);
  EXPECT_EQ(Stored("ReGenerate"), "FALSE");
}

TEST_F(DesktopFileTest, NumbersAreDecimalAndNonNumbersReadZero) {
  desk_.Open("APP", true);
  const struct {
    const char* stored;
    std::int32_t value;
  } cases[] = {{"abc", 0}, {"12abc", 12}, {"-5", -5}, {"  42", 42}, {"2147483647", 2147483647}};
  // Reading skips leading blanks and stops at the first character that is not part of the number:
  // 12abc gives 12, and abc gives 0.
  for (const auto& c : cases) {
    platform::ProfileWriteString(kSection, "MaxUsers", c.stored, desk_.LivePath());
    platform::ProfileWriteString(kSection, "MaxRecords", c.stored, desk_.LivePath());
    EXPECT_EQ(desk_.MaxUsers(), c.value) << c.stored;
    EXPECT_EQ(desk_.MaxRecords(), c.value) << c.stored;
  }
  // The lowest 32-bit value is written as a difference because 2147483648 alone does not fit an
  // int.
  desk_.SetMaxUsers(-2147483647 - 1);
  desk_.SetMaxRecords(250000);
  EXPECT_EQ(Stored("MaxUsers"), "-2147483648");
  EXPECT_EQ(Stored("MaxRecords"), "250000");
  EXPECT_EQ(desk_.MaxUsers(), -2147483647 - 1);

  desk_.SetWirelessOption(2);
  EXPECT_EQ(Stored("WirelessOption"), "2");
  EXPECT_EQ(desk_.WirelessOption(), 2);
}

TEST_F(DesktopFileTest, BrushColourIsSplitIntoSignedHalves) {
  desk_.Open("APP", true);
  const struct {
    std::uint32_t color;
    const char* low;
    const char* high;
  } cases[] = {{0x00FFFFFFu, "-1", "255"}, {0x000000FFu, "255", "0"}, {0x80001234u, "4660", "-32768"}};
  // The low 16 bits go to MenuBrushColor1 and the high 16 to MenuBrushColor2, each as a signed
  // decimal. For 0x80001234 the low half 0x1234 is 4660 and the high half 0x8000 is -32768.
  for (const auto& c : cases) {
    desk_.SetMenuBrush(LogBrush{2, c.color, -5});
    EXPECT_EQ(Stored("MenuBrushColor1"), c.low);
    EXPECT_EQ(Stored("MenuBrushColor2"), c.high);
    EXPECT_EQ(Stored("MenuBrushStyle"), "2");
    EXPECT_EQ(Stored("MenuBrushHatch"), "-5");
    // Joining must mask the low half. For 0x00FFFFFF the stored -1, if widened with its sign,
    // would fill the high half and give 0xFFFFFFFF.
    EXPECT_EQ(desk_.MenuBrush(), (LogBrush{2, c.color, -5}));
  }
  desk_.SetMenuBitmap("BACK.BMP");
  EXPECT_EQ(desk_.MenuBitmap(), "BACK.BMP");
}

TEST_F(DesktopFileTest, OnlyComparedKeysMakeTheDesktopModified) {
  WriteLive("[Generic App]\r\nTitle=T\r\nIncludes0=A.H\r\nIncludes1=B.H\r\n");
  desk_.Open("APP", true);
  // A case expecting 0 either stores what a missing key reads as anyway (1 user, TRUE) or touches
  // a key outside the comparison: wireless option, bitmap, brush, toolbar. The title is compared
  // with case, so t differs from T.
  const struct {
    const char* what;
    std::function<void(DesktopFile&)> change;
    int modified;
  } cases[] = {
      {"title", [](DesktopFile& d) { d.SetTitle("U"); }, 1},
      {"title case", [](DesktopFile& d) { d.SetTitle("t"); }, 1},
      {"icon", [](DesktopFile& d) { d.SetIcon("I.ICO"); }, 1},
      {"menu", [](DesktopFile& d) { d.SetMenu("M.TQM"); }, 1},
      {"frame", [](DesktopFile& d) { d.SetFrame("F.skf"); }, 1},
      {"main", [](DesktopFile& d) { d.SetMain("M.skm"); }, 1},
      {"users", [](DesktopFile& d) { d.SetMaxUsers(3); }, 1},
      {"records", [](DesktopFile& d) { d.SetMaxRecords(7); }, 1},
      {"regenerate", [](DesktopFile& d) { d.SetReGenerate(false); }, 1},
      {"include added", [](DesktopFile& d) { d.AppendInclude("C.H"); }, 1},
      {"include dropped",
       [](DesktopFile& d) { platform::ProfileWriteString(kSection, "Includes1", nullptr, d.LivePath()); }, 1},
      {"include changed",
       [](DesktopFile& d) { platform::ProfileWriteString(kSection, "Includes0", "Z.H", d.LivePath()); }, 1},
      {"same number text", [](DesktopFile& d) { d.SetMaxUsers(1); }, 0},
      {"regenerate default", [](DesktopFile& d) { d.SetReGenerate(true); }, 0},
      {"wireless", [](DesktopFile& d) { d.SetWirelessOption(2); }, 0},
      {"bitmap", [](DesktopFile& d) { d.SetMenuBitmap("B.BMP"); }, 0},
      {"brush", [](DesktopFile& d) { d.SetMenuBrush(LogBrush{3, 0x123456u, 1}); }, 0},
      {"toolbar", [](DesktopFile& d) { d.SetToolbar("Popup"); }, 0},
  };
  for (const auto& c : cases) {
    c.change(desk_);
    // Moves the cursor off 0, so that the check below shows IsModified leaving it at the start.
    desk_.NextInclude();
    EXPECT_EQ(desk_.IsModified(), c.modified) << c.what;
    EXPECT_EQ(desk_.IncludeCursor(), 0) << c.what;
    // Each case starts from the state that the one before restored, so a failed Revert has to end
    // the test.
    ASSERT_TRUE(desk_.Revert()) << c.what;
    EXPECT_EQ(desk_.IsModified(), 0) << c.what;
    EXPECT_EQ(desk_.Title(), "T") << c.what;
  }
}

TEST_F(DesktopFileTest, CommitAcceptsAndRevertDiscards) {
  desk_.Open("APP", true);
  desk_.SetTitle("Kept");
  ASSERT_TRUE(desk_.Commit());
  EXPECT_EQ(desk_.IsModified(), 0);
  EXPECT_EQ(Stored("Title", "APP.TQO"), "Kept");
  desk_.SetTitle("Dropped");
  EXPECT_EQ(desk_.IsModified(), 1);
  // Goes back to the last Commit and not to the state at Open, so the title is Kept and not empty.
  ASSERT_TRUE(desk_.Revert());
  EXPECT_EQ(desk_.Title(), "Kept");
}

TEST_F(DesktopFileTest, CopyEditsTheSameFiles) {
  desk_.Open("APP", true);
  // The copy refers to the same pair of files and holds no values of its own, so an edit through
  // either object shows in both.
  DesktopFile copy(desk_);
  copy.SetTitle("Through the copy");
  EXPECT_EQ(desk_.Title(), "Through the copy");
  EXPECT_EQ(copy.IsModified(), 1);
  EXPECT_EQ(desk_.IsModified(), 1);
}

TEST_F(DesktopFileTest, SaveAsKeepsTheOldDesktopAtItsAcceptedState) {
  desk_.Open("APP", true);
  desk_.SetTitle("Accepted");
  desk_.Commit();
  desk_.SetTitle("Pending");
  // The folder part is dropped and the new pair is made beside the old one. Pending was not
  // committed, so it is discarded: both pairs end with the title Accepted.
  ASSERT_TRUE(desk_.SaveAs("elsewhere/NEW.TQN"));

  EXPECT_EQ(Bytes("APP.TQN"), Bytes("APP.TQO"));
  EXPECT_EQ(Stored("Title"), "Accepted");
  EXPECT_TRUE(fs::equivalent(desk_.LivePath(), Path("NEW.TQN")));
  EXPECT_TRUE(fs::equivalent(desk_.SnapshotPath(), Path("NEW.TQO")));
  EXPECT_EQ(Bytes("NEW.TQN"), Bytes("APP.TQN"));
  EXPECT_EQ(Bytes("NEW.TQO"), Bytes("APP.TQN"));
  EXPECT_EQ(desk_.IsModified(), 0);

  desk_.SetTitle("New title");
  EXPECT_EQ(desk_.IsModified(), 1);
  EXPECT_EQ(Stored("Title"), "Accepted");
  EXPECT_EQ(Stored("Title", "NEW.TQN"), "New title");
  EXPECT_EQ(Stored("Title", "NEW.TQO"), "Accepted");
}

TEST_F(DesktopFileTest, SaveAsUnderItsOwnNameKeepsTheContent) {
  desk_.Open("APP", true);
  desk_.SetTitle("Mine");
  desk_.Commit();
  // Source and target are the same file here, so a plain copy that first empties its target would
  // lose the title.
  ASSERT_TRUE(desk_.SaveAs("APP.TQN"));
  EXPECT_EQ(desk_.Title(), "Mine");
  EXPECT_EQ(Stored("Title", "APP.TQO"), "Mine");
}

}  // namespace
}  // namespace tq
