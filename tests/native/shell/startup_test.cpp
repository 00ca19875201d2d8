/*
 * Exercises the steps taken when the program starts: finding the kit's source directory, entering
 * the working directory, completing the first run, and picking the start folder and the desktop to
 * open. The tests build small folder trees under the fixture's temporary folder, call a step, and
 * look at its result, the stored settings, the messages shown and the current directory. The
 * current directory belongs to the whole process, and some steps change it or depend on it, so
 * tests set it again between such calls.
 */
#include "shell/core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/settings.h"
#include "platform/fs.h"
#include "shell_fixture.h"

namespace tq::shell {
namespace {

namespace fs = std::filesystem;
using tq::test::WriteAll;

// The program lives in <dir>/bin; its kit may be <dir>/SOURCE.
class StartupTest : public test::ShellTest {
 protected:
  // The base class has already made dir_, so the tree can be built here. SOURCE is left out, since
  // several tests depend on there being no kit.
  StartupTest() {
    fs::create_directory(dir_.path() / "bin");
    bin_ = (dir_.path() / "bin").string();
  }
  void MakeKit() {
    fs::create_directory(dir_.path() / "SOURCE");
    // An empty Default.tqm is enough: the folder counts as a kit because the file is there, not
    // because of its contents.
    WriteAll(dir_.file("SOURCE/Default.tqm"), "");
  }
  // Compares the files the paths lead to, not their spelling, so a relative path or other
  // separators still match. The paths have to exist for that.
  bool Same(const std::string& a, const fs::path& b) const { return fs::equivalent(a, b); }

  std::string bin_;
};

TEST_F(StartupTest, AGoodSourceDirectoryIsLeftAlone) {
  fs::create_directory(dir_.path() / "kit");
  WriteAll(dir_.file("kit/Default.tqm"), "");
  settings::SetTarquilSource(dir_.file("kit").c_str());
  EXPECT_TRUE(RepairSourceDirectory(bin_));
  EXPECT_EQ(settings::TarquilSource(), dir_.file("kit"));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(StartupTest, AMissingSourceDirectoryBecomesTheKitBesideTheProgram) {
  MakeKit();
  settings::SetTarquilSource(dir_.file("gone").c_str());
  EXPECT_TRUE(RepairSourceDirectory(bin_));
  EXPECT_TRUE(Same(settings::TarquilSource(), dir_.path() / "SOURCE"));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_TRUE(Same(platform::CurrentDirectory(), dir_.path()));
}

TEST_F(StartupTest, NoKitAnywhereIsReportedWithTheDirectoryTried) {
  // Without a SOURCE folder the change to it fails and the parent is taken.
  EXPECT_FALSE(RepairSourceDirectory(bin_));
  ASSERT_EQ(ui_.Numbers(), std::vector<int>{704});
  // The setting is read after the call, so the directory named in the message must be the one just
  // stored, the parent of bin.
  EXPECT_EQ(ui_.messages[0].message.text,
            "Warning, Source Dir " + std::string(settings::TarquilSource()) + " Incorrect.");
  EXPECT_TRUE(Same(settings::TarquilSource(), dir_.path()));
}

TEST_F(StartupTest, WorkingDirIsEnteredWhenItExists) {
  EXPECT_FALSE(EnterWorkingDir());
  settings::SetWorkingDir(dir_.file("missing").c_str());
  EXPECT_FALSE(EnterWorkingDir());
  settings::SetWorkingDir(bin_.c_str());
  EXPECT_TRUE(EnterWorkingDir());
  EXPECT_TRUE(Same(platform::CurrentDirectory(), bin_));
}

TEST_F(StartupTest, FirstRunStoresTheParentAndItsKitAndEndsTheFirstRun) {
  MakeKit();
  // The parent is taken from the current directory: bin leads to the temporary folder, and its
  // SOURCE becomes the kit.
  platform::SetCurrentDirectory(bin_);
  EXPECT_FALSE(settings::IsConfigured());
  CompleteFirstRun();
  EXPECT_TRUE(settings::IsConfigured());
  EXPECT_EQ(settings::Toolbar(), settings::kToolbarHorizontal);
  EXPECT_TRUE(Same(settings::WorkingDir(), dir_.path()));
  EXPECT_TRUE(Same(settings::TarquilSource(), dir_.path() / "SOURCE"));
  EXPECT_TRUE(Same(platform::CurrentDirectory(), bin_));
  EXPECT_NE(Ini().find("Toolbar=Horizontal"), std::string::npos);
}

TEST_F(StartupTest, FirstRunTakesTheStartCommandsProjectsFolderAsWorkingDirWhenItExists) {
  MakeKit();
  fs::create_directory(dir_.path() / "projects");
  struct Case {
    std::string projects;
    fs::path working;
  } cases[] = {
      {dir_.file("projects"), dir_.path() / "projects"},
      {dir_.file("missing"), dir_.path()},   // not there: the parent, as without one
      {"", dir_.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.projects);
    platform::SetCurrentDirectory(bin_);
    CompleteFirstRun(c.projects);
    // The settings carry over between cases. The missing folder in the second case must therefore
    // replace the projects folder stored by the first with the parent.
    EXPECT_TRUE(Same(settings::WorkingDir(), c.working)) << settings::WorkingDir();
    EXPECT_TRUE(Same(settings::TarquilSource(), dir_.path() / "SOURCE"));
    EXPECT_TRUE(Same(platform::CurrentDirectory(), bin_));
  }
}

TEST_F(StartupTest, TheStartFolderIsTheProgramsWhenOnlyItHasTheKitBeside) {
  // <dir>/bin with <dir>/SOURCE is the program; <dir>/other/deep is some
  // folder a command prompt was in; <dir>/other/SOURCE may hold a kit too.
  fs::create_directories(dir_.path() / "other" / "deep");
  const std::string elsewhere = dir_.file("other/deep");
  EXPECT_EQ(StartDirectory(elsewhere, bin_), elsewhere) << "no kit anywhere: as before";
  MakeKit();
  EXPECT_EQ(StartDirectory(bin_, bin_), bin_);
  EXPECT_EQ(StartDirectory(elsewhere, bin_), bin_) << "the program's kit";
  EXPECT_EQ(StartDirectory(elsewhere, ""), elsewhere);
  fs::create_directory(dir_.path() / "other" / "SOURCE");
  EXPECT_EQ(StartDirectory(elsewhere, bin_), bin_) << "a SOURCE folder without the kit's menu is no kit";
  WriteAll(dir_.file("other/SOURCE/Default.tqm"), "");
  EXPECT_EQ(StartDirectory(elsewhere, bin_), elsewhere) << "a kit beside the start folder is kept";
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(StartupTest, TheCommandLineComesBeforeTheLastDesktop) {
  EXPECT_EQ(DesktopAtStart(""), "");
  settings::SetLastDesktop("C:\\P\\LAST.TQN");
  // Blanks alone count as no name, so the last desktop is used; the case below loses its outer
  // blanks and its quotes.
  EXPECT_EQ(DesktopAtStart("  "), "C:\\P\\LAST.TQN");
  EXPECT_EQ(DesktopAtStart(" \"C:\\P\\GIVEN.TQN\" "), "C:\\P\\GIVEN.TQN");
}

TEST_F(StartupTest, TheDesktopAtStartIsCheckedAndItsFolderEntered) {
  fs::create_directory(dir_.path() / "proj");
  WriteAll(dir_.file("proj/SHOP.TQN"), "");

  EXPECT_EQ(PrepareDesktopAtStart(""), "");
  EXPECT_EQ(PrepareDesktopAtStart("proj/GONE.TQN"), "");
  EXPECT_TRUE(ui_.messages.empty()) << "a missing desktop is passed over quietly";
  EXPECT_TRUE(Same(platform::CurrentDirectory(), dir_.path() / "proj"));

  // The calls above moved into proj, from where the relative path proj/SHOP.TXT would lead to
  // proj/proj.
  platform::SetCurrentDirectory(dir_.path().string());
  // SHOP.TXT does not exist either, yet 735 is shown, so the ending is judged before the file is
  // looked for, and the folder is not entered.
  EXPECT_EQ(PrepareDesktopAtStart("proj/SHOP.TXT"), "");
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{735});
  EXPECT_TRUE(Same(platform::CurrentDirectory(), dir_.path()));

  const std::string opened = PrepareDesktopAtStart("proj/SHOP.TQN");
  ASSERT_FALSE(opened.empty());
  // Checked while proj is the current directory: the returned path must work from there, which the
  // relative path passed in would not.
  EXPECT_TRUE(Same(opened, dir_.path() / "proj" / "SHOP.TQN"));
  EXPECT_TRUE(Same(platform::CurrentDirectory(), dir_.path() / "proj"));
}

}  // namespace
}  // namespace tq::shell
