// The tqgen command: its arguments, the checks it makes before generating,
// its outcome, and the program itself run on the sample project.
#include "generator/tqgen_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/settings.h"
#include "generator/app_generator.h"
#include "generator/file_header.h"
#include "native/generator/gen_test_support.h"
#include "platform/process.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using gentest::CrLfLines;
using gentest::GeneratorTest;
using gentest::KitDir;
using test::ReadAll;
using test::WriteAll;

constexpr char kSampleDesktop[] = "[Generic App]\r\nTitle=Sample\r\nMenu=SAMPLE.TQM\r\n";

class TqgenTest : public GeneratorTest {
 protected:
  TqgenTest() {
    CopyKit();
    kit_ = (dir_.path() / "KIT").string();
    fs::create_directory("proj");
    WriteAll("proj/SAMPLE.TQN", kSampleDesktop);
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
  EXPECT_FALSE(fs::exists("SAMPLE.DEF")) << "nothing lands where the command started";
  // The menu pass writes headers: they carry the date of the command line,
  // and the date in force before the run is back after it.
  EXPECT_EQ(CrLfLines(ReadAll("proj/SAMPLE.h")).at(1), "// 12/31/99");
  EXPECT_EQ(gen::ProgramSession().header_date, "03/07/25");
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

// Every failure shows its own message first and then "Unable To Create
// Application"; the checks of the panel come before anything is written.
TEST_F(TqgenTest, FailuresShowTheirMessageThenUnableToCreateAndExitWithOne) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> args;
    int message;          // the string number shown first
    const char* detail;   // a text the first message holds
    bool generated;       // a file of the run reached the disk
  };
  const std::string empty_kit = (dir_.path() / "EMPTY").string();
  const Case cases[] = {
      {"no desktop file", [] {}, {"proj/NONE.TQN"}, 665, "NONE.TQN", false},
      {"a name longer than eight characters",
       [] { WriteAll("proj/TOOLONGNAME.TQN", kSampleDesktop); }, {"proj/TOOLONGNAME.TQN"}, 732,
       "TOOLONGNAME", false},
      {"no title", [] { WriteAll("proj/SAMPLE.TQN", "[Generic App]\r\nMenu=SAMPLE.TQM\r\n"); },
       {"proj/SAMPLE.TQN"}, 690, "No Title Given", false},
      {"no menu", [] { WriteAll("proj/SAMPLE.TQN", "[Generic App]\r\nTitle=Sample\r\n"); },
       {"proj/SAMPLE.TQN"}, 691, "No Menu Given", false},
      {"a used file whose parent no window uses",
       [] {
         WriteAll("proj/SAMPLE.TQM",
                  "&Orders...,00\r\nWINDOW,ORDWIN.TQW\r\nLEVEL0,ITEM_DISABLED\r\nOrders\r\n\r\n\r\n");
         WriteAll("proj/ORDWIN.TQW",
                  "ORDWIN,Orders\r\nWINDOW\r\nORDERS.DBF\r\nFont:13,0,0,0,0,0,0,0,0,0,0,0,0,System\r\n");
         // The grouped layout keeps its stored link types: no definitions read.
         WriteAll("proj/SAMPLE.lnk", "[CUSTOMER.DBF CUSTNO\r\nORDERS.DBF CUSTNO LT_ONEMANY\r\n");
       },
       {"proj/SAMPLE.TQN"}, 155, "CUSTOMER.DBF", false},
      // The run goes on as far as the main skeleton, then fails and writes nothing.
      {"a source directory without skeletons",
       [&] { fs::create_directory(empty_kit); }, {"--source", empty_kit, "proj/SAMPLE.TQN"}, 665,
       "MDI.DEF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll("proj/SAMPLE.TQN", kSampleDesktop);
    fs::copy_file(KitDir() / "Default.tqm", "proj/SAMPLE.TQM", fs::copy_options::overwrite_existing);
    fs::remove("proj/SAMPLE.lnk");
    fs::remove("proj/SAMPLE.h");
    c.arrange();
    ui_.messages.clear();

    EXPECT_EQ(RunTqgen(c.args), 1);
    ASSERT_GE(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages.front().message.string_number, c.message);
    EXPECT_NE(ui_.messages.front().message.text.find(c.detail), std::string::npos)
        << ui_.messages.front().message.text;
    EXPECT_EQ(ui_.Last()->string_number, 146);
    EXPECT_EQ(ui_.Last()->text, "Unable To Create Application");
    EXPECT_EQ(fs::exists("proj/SAMPLE.h"), c.generated);
  }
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
  EXPECT_TRUE(ui_.messages.empty());
}

// ---- The program on the sample project -------------------------------------

fs::path ExamplesDir() {
  return fs::absolute(fs::path(gentest::TestData("..")) / ".." / "examples");
}

// Every file of a folder (not below it) with its bytes.
std::map<std::string, std::string> FolderContent(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file())
      files[e.path().filename().string()] = ReadAll(e.path().string());
  return files;
}

// Runs the tqgen program that lies beside the test program; its exit code.
int RunProgram(const std::vector<std::string>& args) {
  std::string command = "tqgen";
  for (const std::string& a : args) command.append(" \"").append(a).append("\"");
  platform::StartedProgram p = platform::StartProgram(command, 1);
  EXPECT_GE(p.result, 32u) << command;
  int code = -1;
  platform::ProgramEnded(p, true, code);
  return code;
}

// The sample in two copies: one generated once, the other twice over its own
// output. Each run is a process of its own, as from the command line, and
// every file of both folders must come out byte for byte the same: nothing
// in the output may depend on the run (memory, time, temporary names) or on
// what an earlier run left behind.
TEST_F(TqgenTest, TheSampleGeneratesTheSameBytesEveryTime) {
  int entry = 0;
  settings::ClearRegistry(entry);
  settings::AddRegistryEntry(entry, "XBASE", ".DBF", "QXB.DLL");
  settings::AddRegistryEntry(entry, "TQC3", ".TQB", "TQC3.DLL");
  std::string name;
  for (const fs::directory_entry& e : fs::directory_iterator(ExamplesDir()))
    if (e.path().extension() == ".TQN") name = e.path().stem().string();
  ASSERT_FALSE(name.empty()) << "no desktop in " << ExamplesDir();
  for (const char* copy : {"once", "twice"})
    fs::copy(ExamplesDir(), copy, fs::copy_options::recursive);

  const std::string desktop = name + ".TQN";
  const std::vector<std::string> args = {"--source", "KIT", "--date", "01/02/03"};
  auto with = [&](const std::string& folder) {
    std::vector<std::string> a = args;
    a.push_back((fs::path(folder) / desktop).string());
    return a;
  };
  ASSERT_EQ(RunProgram(with("once")), 0);
  ASSERT_EQ(RunProgram(with("twice")), 0);
  ASSERT_EQ(RunProgram(with("twice")), 0);

  const std::map<std::string, std::string> once = FolderContent("once");
  const std::map<std::string, std::string> twice = FolderContent("twice");
  const OutputNames n = FormOutputNames(name);
  for (const std::string& file :
       {n.frame, n.main, n.db, n.stb, n.dialog_hpp, n.dialog_cpp, n.id_header, n.men, n.rc, n.in,
        n.db0, name + ".DEF", name + ".MAK"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(once.count(file), 1u);
    EXPECT_FALSE(once.at(file).empty());
  }
  // The date of the command line reached the headers of the program's run.
  EXPECT_EQ(CrLfLines(once.at(n.rc)).at(1), "// 01/02/03");

  std::vector<std::string> names_once, names_twice;
  for (const auto& [file, bytes] : once) names_once.push_back(file);
  for (const auto& [file, bytes] : twice) names_twice.push_back(file);
  ASSERT_EQ(names_once, names_twice) << "the same files, and no file left over";
  for (const auto& [file, bytes] : once)
    EXPECT_TRUE(bytes == twice.at(file)) << file << " differs between the runs";
}

}  // namespace
}  // namespace tq
