// The tqgen command: its arguments and its outcome.
#include "generator/tqgen_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/file_header.h"
#include "native/generator/gen_test_support.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using gentest::CrLfLines;
using gentest::GeneratorTest;
using gentest::KitDir;
using test::ReadAll;
using test::WriteAll;

class TqgenTest : public GeneratorTest {
 protected:
  TqgenTest() {
    CopyKit();
    kit_ = (dir_.path() / "KIT").string();
    fs::create_directory("proj");
    WriteAll("proj/SAMPLE.TQN", "[Generic App]\r\nTitle=Sample\r\nMenu=SAMPLE.TQM\r\n");
    fs::copy_file(KitDir() / "Default.tqm", "proj/SAMPLE.TQM");
  }
  std::string kit_;
};

TEST_F(TqgenTest, GeneratesIntoTheDesktopsDirectory) {
  const fs::path before = fs::current_path();
  ASSERT_EQ(RunTqgen({"--source", kit_, "--date", "12/31/99", "proj/SAMPLE.TQN"}), 0);
  EXPECT_EQ(fs::current_path(), before) << "the current directory is given back";
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(CrLfLines(ReadAll("proj/SAMPLE.DEF")).at(0), "NAME\t\t\t\tSAMPLE");
  EXPECT_EQ(CrLfLines(ReadAll("proj/SAMPLE.MAK")).at(5), "SD = " + kit_);
  EXPECT_TRUE(fs::exists("proj/SAMPLE.cpp"));
  EXPECT_TRUE(fs::exists("proj/SAMPLEMM.cpp"));
  // The menu pass writes headers: they carry the date of the command line,
  // and the date in force before the run is back after it.
  EXPECT_EQ(CrLfLines(ReadAll("proj/SAMPLE.h")).at(1), "// 12/31/99");
  EXPECT_EQ(gen::HeaderDate(), "03/07/25");
}

TEST_F(TqgenTest, IniNamesTheSettingsFileForTheRun) {
  WriteAll("other.ini", "[Tarquil]\r\nCompiler=Borlandc\r\n");
  const std::string own = std::getenv("TARQUIL_INI");
  // Both names are relative to the directory tqgen starts in, not to the
  // desktop's.
  ASSERT_EQ(RunTqgen({"--ini", "other.ini", "--source", "KIT", "proj/SAMPLE.TQN"}), 0);
  EXPECT_TRUE(fs::exists("proj/SAMPLE.prj")) << "the Borland compiler of other.ini";
  EXPECT_FALSE(fs::exists("proj/SAMPLE.MAK"));
  EXPECT_EQ(std::getenv("TARQUIL_INI"), own);
}

TEST_F(TqgenTest, FailuresExitWithOne) {
  fs::create_directory("EMPTY");
  EXPECT_EQ(RunTqgen({"--source", (dir_.path() / "EMPTY").string(), "proj/SAMPLE.TQN"}), 1);
  ASSERT_NE(ui_.Last(), nullptr);
  EXPECT_EQ(ui_.Last()->text, "Unable To Create Application");

  ui_.messages.clear();
  EXPECT_EQ(RunTqgen({"proj/NONE.TQN"}), 1);
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{665});

  ui_.messages.clear();
  WriteAll("proj/TOOLONGNAME.TQN", "[Generic App]\r\n");
  EXPECT_EQ(RunTqgen({"proj/TOOLONGNAME.TQN"}), 1);
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{732});
}

TEST_F(TqgenTest, AWrongCommandLineExitsWithTwo) {
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"--source"},
      {"--bogus", "proj/SAMPLE.TQN"},
      {"--date", "3/7/25", "proj/SAMPLE.TQN"},
      {"proj/SAMPLE.TQN", "proj/OTHER.TQN"},
  };
  for (const auto& args : wrong) EXPECT_EQ(RunTqgen(args), 2) << args.size();
  EXPECT_FALSE(fs::exists("proj/SAMPLE.DEF"));
}

}  // namespace
}  // namespace tq
