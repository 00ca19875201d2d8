/*
 * Exercises the application options through their models, from reading a desktop file to writing
 * it back, and then the library rebuild that the options and the panel can start. Tests write
 * APP.TQN first and open a model on it afterwards, because the model takes its values when it
 * opens. The include and wireless models work on values handed out by the options model and given
 * back through its OK methods; the desktop file changes only at the final OK. Rebuild tests
 * compare patched bytes and generated text, then read the host's recorded calls to see which job
 * was started.
 */
#include "desktop/app_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "panel/desktop_panel.h"
#include "native/desktop/panel_test_support.h"
#include "platform/profile.h"

namespace tq::paneltest {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A key of the desktop's live file in the current directory.
std::string Key(const char* key) {
  // The default "<absent>" keeps a missing key apart from one stored with an empty value. The path
  // is resolved at each call, so the current directory must still be the one holding APP.TQN.
  return platform::ProfileString("Generic App", key, "<absent>", fs::absolute("APP.TQN").string());
}

// Each test gets its own desktop object and rebuild counter. Models made by Options() call back
// into the fixture, so they must not outlive it.
class OptionsTest : public PanelTest {
 protected:
  DesktopFile& OpenDesktop() {
    desktop_.Open("APP", true);
    return desktop_;
  }
  // Reads the desktop anew, so WriteDesktop has to come before this call for its keys to be seen.
  ApplicationOptionsModel Options() {
    ApplicationOptionsModel m(OpenDesktop(), [this] { ++rebuilds_; });
    m.Open();
    return m;
  }
  DesktopFile desktop_;
  int rebuilds_ = 0;
};

TEST_F(OptionsTest, OpenShowsTheDesktopsValues) {
  for (const char* f : {"B.skf", "A.SKF", "Main.SKM", "Other.txt"})
    test::WriteAll(dir_.file(f), "");
  // Main is left out on purpose of the keys, and Frame names a file that is not in the directory:
  // the first must fall back to a default, the second must be shown as stored.
  WriteDesktop({"MaxUsers=3", "MaxRecords=500", "ReGenerate=FALSE", "Frame=My.skf",
                "Includes0=zeta.h", "Includes1=Alpha.h", "WirelessOption=2"});
  ApplicationOptionsModel m = Options();
  EXPECT_EQ(m.users, "3");
  EXPECT_EQ(m.records, "500");
  EXPECT_FALSE(m.regenerate);
  // The extension matches in either case, Other.txt is left out, and the order is sorted. The
  // stored My.skf is not added to the list.
  EXPECT_EQ(m.frames, (Strings{"A.SKF", "B.skf"}));
  EXPECT_EQ(m.frame, "My.skf");
  EXPECT_EQ(m.mains, (Strings{"Main.SKM"}));
  // This is the default name, not the file found on disk, which is spelled Main.SKM.
  EXPECT_EQ(m.main, "Main.skm");
  EXPECT_EQ(m.Includes(), (Strings{"Alpha.h", "zeta.h"}));
  EXPECT_EQ(m.SelectedInclude(), 0);
  EXPECT_EQ(m.WirelessChoice(), 2);
}

TEST_F(OptionsTest, OkWritesEveryValueAndTheIncludesSorted) {
  WriteDesktop({"Includes0=old.h"});
  ApplicationOptionsModel m = Options();
  // Numbers are held as typed text and converted only when written, so the model accepts letters
  // here.
  m.users = "lots";
  m.records = "250x";
  m.regenerate = false;
  m.frame = "Mine.skf";
  m.main = "Mine.skm";
  IncludeFilesModel inc = m.OpenIncludeFiles();
  // Without this, old.h from the desktop would stay in the list and take a number of its own after
  // a.h and b.h.
  inc.Clear();
  inc.SetTypedName("b.h");
  EXPECT_TRUE(inc.Add());
  inc.SetTypedName("a.h");
  EXPECT_TRUE(inc.Add());
  m.IncludeFilesOk(inc);
  WirelessOptionsModel w = m.OpenWireless();
  w.Check(WirelessOptionsModel::kAllFiles);
  m.WirelessOk(w);
  m.Ok();

  EXPECT_EQ(Key("MaxUsers"), "0");   // letters: 0, a multi-user application
  // Leading digits count and the rest is dropped: "250x" gives 250.
  EXPECT_EQ(Key("MaxRecords"), "250");
  EXPECT_EQ(Key("ReGenerate"), "FALSE");
  EXPECT_EQ(Key("Frame"), "Mine.skf");
  EXPECT_EQ(Key("Main"), "Mine.skm");
  EXPECT_EQ(Key("WirelessOption"), "1");
  EXPECT_EQ(Key("Includes0"), "a.h");
  EXPECT_EQ(Key("Includes1"), "b.h");
  // Numbering starts at 0 and has no gaps, so two names end at Includes1.
  EXPECT_EQ(Key("Includes2"), "<absent>");
}

TEST_F(OptionsTest, CancelAndDefaultsWriteNothing) {
  WriteDesktop({"MaxUsers=2", "Frame=My.skf", "Main=My.skm", "Includes0=x.h"});
  const std::string before = test::ReadAll(dir_.file("APP.TQN"));
  ApplicationOptionsModel m = Options();
  m.Defaults();
  EXPECT_EQ(m.frame, "Frame.skf");
  EXPECT_EQ(m.main, "Main.skm");
  // Defaults resets the frame and main names but leaves the user count from the desktop alone.
  EXPECT_EQ(m.users, "2");
  m.users = "9";
  m.regenerate = false;
  IncludeFilesModel inc = m.OpenIncludeFiles();
  inc.SetTypedName("y.h");
  inc.Add();
  // Accepting the include list changes only the options model; the Cancel that follows must still
  // leave the file byte for byte as it was.
  m.IncludeFilesOk(inc);
  m.Cancel();
  EXPECT_EQ(test::ReadAll(dir_.file("APP.TQN")), before);
}

TEST_F(OptionsTest, IncludeFilesAddBrowseDeleteAndClear) {
  WriteDesktop({"Includes0=m.h"});
  ApplicationOptionsModel m = Options();
  IncludeFilesModel inc = m.OpenIncludeFiles();
  EXPECT_FALSE(inc.Add());   // nothing typed
  inc.SetTypedName("Z.H");
  EXPECT_TRUE(inc.Add());
  inc.SetTypedName("z.h");   // equal but for case
  EXPECT_FALSE(inc.Add());
  inc.SetTypedName(std::string(200, 'q'));
  // The 200 letters are cut when set, not when added. This name is never added, so it does not
  // appear in the lists below.
  EXPECT_EQ(inc.TypedName().size(), IncludeFilesModel::kNameMax);

  // The first answer loses its folder before it is listed; the second is refused as a duplicate,
  // though its dialog is still counted.
  ui_.file_answers = {"C:\\KIT\\INCLUDE\\extra.hpp", "m.h"};
  EXPECT_TRUE(inc.Browse());
  EXPECT_FALSE(inc.Browse());   // already listed
  ASSERT_EQ(ui_.file_dialogs.size(), 2u);
  using namespace std::string_literals;
  // The filter has NUL characters inside it, so the s suffix is needed: a plain literal would be
  // compared only up to the first NUL.
  EXPECT_EQ(ui_.file_dialogs[0].filter,
            "C Def Files (.H)\0*.H\0C Source Files (.C)\0*.C\0C++ Def Files (.Hpp)\0*.Hpp\0"
            "C++ Source Files (.Cpp)\0*.Cpp\0"s);
  EXPECT_EQ(ui_.file_dialogs[0].title, "Select Include File");
  EXPECT_EQ(ui_.file_dialogs[0].initial, "");
  EXPECT_NE(ui_.file_dialogs[0].flags & 0x8u, 0u);
  // Sorted without regard to case; in plain byte order Z.H would come first.
  EXPECT_EQ(inc.Entries(), (Strings{"extra.hpp", "m.h", "Z.H"}));

  // Both positions refer to the list as it stood before the call: 0 is extra.hpp and 2 is Z.H.
  // Removing 0 first and then looking up 2 would miss, as only two names would be left.
  inc.Delete({0, 2});
  EXPECT_EQ(inc.Entries(), (Strings{"m.h"}));
  inc.Clear();
  EXPECT_TRUE(inc.Entries().empty());
}

TEST_F(OptionsTest, CancellingIncludeFilesReloadsTheDesktopsList) {
  WriteDesktop({"Includes0=x.h", "Includes1=y.h"});
  ApplicationOptionsModel m = Options();
  IncludeFilesModel first = m.OpenIncludeFiles();
  first.Delete({0});
  m.IncludeFilesOk(first);
  EXPECT_EQ(m.Includes(), (Strings{"y.h"}));

  IncludeFilesModel second = m.OpenIncludeFiles();
  second.Clear();
  // Cancelling goes back to the desktop file, not to the last accepted list, so the earlier
  // removal of x.h is undone as well.
  m.IncludeFilesCancelled();
  EXPECT_EQ(m.Includes(), (Strings{"x.h", "y.h"}));
  EXPECT_EQ(m.SelectedInclude(), 0);
  EXPECT_EQ(Key("Includes0"), "x.h");
  EXPECT_EQ(Key("Includes1"), "y.h");
}

TEST(WirelessOptions, ChoiceAndButtons) {
  // Values 0 to 2 open with button 300 plus the value; 3 and -1 lie outside that range and fall
  // back to 300.
  const std::vector<std::pair<int, int>> opened = {
      {0, 300}, {1, 301}, {2, 302}, {3, 300}, {-1, 300}};
  for (const auto& [choice, button] : opened) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(WirelessOptionsModel(choice).Checked(), button);
  }
  WirelessOptionsModel w(0);
  w.Check(WirelessOptionsModel::kNoFiles);
  EXPECT_EQ(w.Value(), 2);
  // There is no button 303, so the earlier choice stays checked.
  w.Check(303);
  EXPECT_EQ(w.Checked(), WirelessOptionsModel::kNoFiles);
}

// ---- The library rebuild

// A project file whose bytes all differ from NUL and from one another's
// neighbours, with a path in each of its 28 file entries.
std::string ProjectFile(std::size_t size) {
  std::string bytes(size, '\0');
  // Values run from 1 to 250 and start over, so a byte that is moved or cleared by mistake shows
  // up in the comparison.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(1 + i % 250);
  for (int e = 0; e < kLibEntryCount; ++e) {
    const std::string path = "C:\\OLD\\SOURCE\\file" + std::to_string(e) + ".cpp";
    const std::size_t at = static_cast<std::size_t>(kLibEntriesOffset + e * kLibEntrySize);
    // An entry is written only if its path and closing NUL fit, which lets the same helper build
    // files that are too short. Bytes behind the NUL keep the pattern, so a patch must clear the
    // rest of the field itself.
    if (at + path.size() < size) std::memcpy(&bytes[at], path.c_str(), path.size() + 1);
  }
  return bytes;
}

// Text is cut to size - 1 so that a field ends in at least one NUL. "SRC\FILE0.CPP" has 13
// characters and is followed by 67 NULs in a field of 80.
std::string Padded(const std::string& text, std::size_t size) {
  std::string field = text.substr(0, size - 1);
  field.resize(size, '\0');
  return field;
}

TEST_F(OptionsTest, LibraryProjectIsPatchedAtItsOffsets) {
  fs::create_directory(dir_.path() / "SRC");
  const std::string original = ProjectFile(8192);
  test::WriteAll(dir_.file("SRC/TQWB.PRJ"), original);
  ASSERT_TRUE(PatchLibraryProject("SRC", "C:\\BC\\INCLUDE;", "C:\\BC\\LIB;"));
  EXPECT_TRUE(ui_.messages.empty());

  std::string expected = original;
  for (int e = 0; e < kLibEntryCount; ++e) {
    const std::size_t at = static_cast<std::size_t>(kLibEntriesOffset + e * kLibEntrySize);
    // The old folder is replaced by the source folder and the name is put in capitals:
    // C:\OLD\SOURCE\file0.cpp becomes SRC\FILE0.CPP. Replacing equal lengths keeps later offsets
    // valid.
    expected.replace(at, 80, Padded("SRC\\FILE" + std::to_string(e) + ".CPP", 80));
  }
  // The source folder goes in front of the include path, while the library path gets a semicolon
  // appended even when it already ends in one. The first field ends at 1032, so the four bytes
  // before 1036 must survive.
  expected.replace(904, 128, Padded("SRC;C:\\BC\\INCLUDE;", 128));
  expected.replace(1036, 128, Padded("C:\\BC\\LIB;;", 128));
  const std::string patched = test::ReadAll(dir_.file("SRC/TQWB.PRJ"));
  ASSERT_EQ(patched.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(patched[i], expected[i]) << "at offset " << i;
}

TEST_F(OptionsTest, LibraryProjectThatCannotBePatched) {
  fs::create_directory(dir_.path() / "SRC");
  // Missing: the open error, with the file as caption.
  EXPECT_FALSE(PatchLibraryProject("SRC", "I", "L"));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.Last()->text, "File not found");
  EXPECT_EQ(ui_.Last()->caption, "SRC\\TQWB.PRJ");
  EXPECT_EQ(ui_.Last()->kind, BoxKind::Warning);

  // Too short for its entries: left as it was, quietly.
  Forget();
  const std::string short_file = ProjectFile(7000);
  test::WriteAll(dir_.file("SRC/TQWB.PRJ"), short_file);
  EXPECT_FALSE(PatchLibraryProject("SRC", "I", "L"));
  EXPECT_TRUE(ui_.messages.empty());
  // Both path fields end by offset 1164 and would fit in 7000 bytes, so an unchanged file shows
  // that the patch is not written in part.
  EXPECT_EQ(test::ReadAll(dir_.file("SRC/TQWB.PRJ")), short_file);
}

TEST_F(OptionsTest, LibraryMakefileIsTheSourceLineAndTheSkeleton) {
  fs::create_directory(dir_.path() / "SRC");
  // Without the skeleton there is no makefile, not even an empty one, and no message.
  EXPECT_FALSE(WriteLibraryMakefile("SRC"));
  EXPECT_FALSE(fs::exists(dir_.file("SRC/TQWM.MAK")));
  EXPECT_TRUE(ui_.messages.empty());

  // The last line has no line end, which shows that the skeleton is copied as it is and not
  // rebuilt line by line.
  const std::string skeleton = "CC = cl\r\nall: $(SD)\\TQWM.LIB\r\nno line end";
  test::WriteAll(dir_.file("SRC/TQWM.SKL"), skeleton);
  ASSERT_TRUE(WriteLibraryMakefile("SRC"));
  EXPECT_EQ(test::ReadAll(dir_.file("SRC/TQWM.MAK")), "SD = SRC\r\n\r\n" + skeleton);
}

// Rebuild Library from the panel, by compiler: the job started (watched,
// mode 1) or none.
TEST_F(OptionsTest, PanelRebuildsTheLibraryWithTheCompilerInForce) {
  WriteDesktop({"Title=Shop"});
  settings::SetTarquilSource("SRC");
  DesktopPanelModel& panel = OpenPanel();
  struct Case {
    int compiler;
    const char* command;   // null: no job
  };
  const std::vector<Case> cases = {
      {settings::kBorland, "BCW SRC\\TQWB.prj /m"},
      {settings::kTurbo, "TCW SRC\\TQWB.prj /m"},
      {settings::kMicrosoft, "NMAKE -f SRC\\TQWM.mak /X SRC\\TQWM.msg"},
      {settings::kVisual, "NMAKE -f SRC\\TQWM.mak /X SRC\\TQWM.msg"},
      {settings::kWatcom, nullptr},
      {settings::kZortech, nullptr},
      {settings::kOtherCompiler, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compiler);
    // A fresh folder for each compiler, since a makefile or patched project left by one case would
    // falsify the checks of the next.
    fs::remove_all(dir_.path() / "SRC");
    fs::create_directory(dir_.path() / "SRC");
    test::WriteAll(dir_.file("SRC/TQWB.PRJ"), ProjectFile(8192));
    test::WriteAll(dir_.file("SRC/TQWM.SKL"), "CC = cl\r\n");
    test::WriteAll(dir_.file("SRC/TQWB.msg"), "old");
    test::WriteAll(dir_.file("SRC/TQWM.msg"), "old");
    settings::SetCompiler(c.compiler);
    Forget();
    panel.RebuildLibrary();
    EXPECT_TRUE(ui_.messages.empty());
    if (c.command) {
      EXPECT_EQ(host_.Only("watch:"), (Strings{std::string("watch:") + c.command}));
      EXPECT_EQ(host_.LastMode(), "mode:1");
      EXPECT_EQ(host_.LastHook(), "hook-");
      EXPECT_TRUE(panel.HasJob());
      const bool ide = c.compiler == settings::kBorland || c.compiler == settings::kTurbo;
      // Only the message file of the chosen tool is deleted before the job starts; the other keeps
      // its old copy. The makefile is written only for the NMAKE compilers.
      EXPECT_EQ(fs::exists(dir_.file("SRC/TQWB.msg")), !ide);
      EXPECT_EQ(fs::exists(dir_.file("SRC/TQWM.msg")), ide);
      EXPECT_EQ(fs::exists(dir_.file("SRC/TQWM.MAK")), !ide);
      // Its end: the message file is looked at and the job goes.
      Forget();
      // One panel serves all the cases, so the job has to end here before the next rebuild.
      // Nothing recreates the deleted message file, so message 152 is what the panel shows without
      // one.
      panel.OnJobEnded(kModeLibraryRebuild, 0);
      EXPECT_EQ(ui_.Numbers(), (std::vector<int>{152}));
      EXPECT_FALSE(panel.HasJob());
      EXPECT_EQ(host_.LastMode(), "mode:0");
    } else {
      EXPECT_TRUE(host_.Only("watch:").empty());
      EXPECT_EQ(host_.LastHook(), "hook+");
      EXPECT_FALSE(fs::exists(dir_.file("SRC/TQWM.MAK")));
      // With no job to start, the project must not be patched either.
      EXPECT_EQ(test::ReadAll(dir_.file("SRC/TQWB.PRJ")), ProjectFile(8192));
    }
  }
}

TEST_F(OptionsTest, RebuildFromTheOptionsDiscardsWhatWasTyped) {
  WriteDesktop({"Title=Shop", "MaxUsers=1"});
  settings::SetTarquilSource("SRC");
  settings::SetCompiler(settings::kWatcom);
  DesktopPanelModel& panel = OpenPanel();
  const std::string before = test::ReadAll(dir_.file("APP.TQN"));
  Forget();
  ApplicationOptionsModel options = panel.OpenOptions();
  options.users = "7";
  options.records = "5";
  options.RebuildLibrary();
  // The dialog closes as not accepted, so the typed 7 and 5 never reach the desktop file. Watcom
  // starts no job, which leaves the hook on again at the end.
  EXPECT_EQ(panel.OptionsClosed(false), FocusMove::NextControl);
  EXPECT_EQ(test::ReadAll(dir_.file("APP.TQN")), before);
  EXPECT_TRUE(host_.Only("watch:").empty());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(host_.LastHook(), "hook+");
}

TEST_F(OptionsTest, OptionsOkMarksThePanelsDesktopModified) {
  WriteDesktop({"Title=Shop", "MaxUsers=1"});
  DesktopPanelModel& panel = OpenPanel();
  ApplicationOptionsModel options = panel.OpenOptions();
  EXPECT_EQ(host_.LastHook(), "hook-");
  options.users = "5";
  options.Ok();
  panel.OptionsClosed(true);
  EXPECT_TRUE(panel.Modified());
  // OK has already written the value to the file; the panel is marked modified all the same, and
  // exactly once.
  EXPECT_EQ(Key("MaxUsers"), "5");
  EXPECT_EQ(host_.Only("modified:"), (Strings{"modified:1"}));
  EXPECT_EQ(host_.LastHook(), "hook+");
}

}  // namespace
}  // namespace tq::paneltest
