// A data file under design: opening, accepting (header only or a
// restructure through the import program), the template file, Cancel and
// closing; and that a failed restructure gives back every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/paths.h"
#include "datadesign/data_file_design.h"
#include "dataaccess/strings_dataaccess.h"
#include "datafile/aux_file.h"
#include "native/dataaccess/data_file_fixture.h"
#include "native/dataaccess/server_sql.h"

namespace tq::datatest {
namespace {

class DesignTest : public DataFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { TQ_SKIP_WITHOUT_SERVER(GetParam()); }
  std::string lib() const { return GetParam(); }
  std::string Name(const std::string& base) const { return base + ExtensionOf(GetParam()); }

  // The files a restructure must give back as they were: the data file, its
  // memo file, its companion files and its auxiliary file.
  std::vector<std::pair<std::string, std::string>> Kept(const std::string& path) {
    // Names are only collected here; files that do not exist are dealt with when the bytes are
    // read.
    std::vector<std::string> names = CompanionFileNames(lib(), path);
    names.push_back(path);
    names.push_back(AuxFile::AuxiliaryName(path));
    {
      // The file is opened just to learn its memo name, and the block closes it again before its
      // bytes are read.
      DataFile df(lib(), path, false);
      if (df.SeparateMemo()) names.push_back(df.MemoFileName());
    }
    std::vector<std::pair<std::string, std::string>> files;
    // The marker keeps a missing file distinct from an empty one, so a file that appears or
    // vanishes also breaks the comparison.
    for (const std::string& n : names)
      files.emplace_back(n, platform::FileExists(n) ? test::ReadAll(n) : std::string("(none)"));
    return files;
  }

  // The server table a descriptor names ("" for a file of another driver).
  std::string TableOf(const std::string& file) const {
    if (!drivertest::ServerDriver(lib())) return "";
    const std::string text = test::ReadAll(file);
    const std::size_t at = text.find("TABLE=");
    return at == std::string::npos ? "" : text.substr(at + 6, text.find('\r', at) - at - 6);
  }

  // rfind with position 0 can match only at the start of the name, which makes this a prefix test;
  // it minds case.
  static bool AnyCopyLeft() {
    for (const std::string& n : FileNames())
      if (n.rfind("COPY", 0) == 0 || n.rfind("auc", 0) == 0) return true;
    return false;
  }
};

INSTANTIATE_TEST_SUITE_P(Drivers, DesignTest, TQ_CONFORMANCE_DRIVERS,
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

// The row starting with "*" is written and then deleted, so two records stay visible. They are
// stored as Zed, Ann, while the NAME index gives Ann, Zed; the order of a result thus shows
// whether the index was used.
const std::vector<std::vector<std::string>> kCustomers = {
    {"Zed", "12.5", "19991231", "memo of Zed"},
    {"*", "Gone", "1", "20000101", "deleted"},
    {"Ann", "-3", "20240229", ""},
};

TEST_P(DesignTest, DesignerOnAMissingFileLeavesNothingBehindWithoutChanges) {
  const std::string path = Name("NEWFILE");
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "accepted unchanged" : "closed");
    {
      // The design must be destroyed before the folder is listed, since the file is removed on
      // closing.
      DataFileDesign design;
      ASSERT_TRUE(design.Open(path, "APP.TQN"));
      EXPECT_TRUE(design.IsNew());
      EXPECT_TRUE(platform::FileExists(path)) << "the designer works on an empty file";
      if (accept) {
        // Accepting without changes succeeds but does not make the new file permanent:
        // DeleteOnClose still holds below.
        EXPECT_TRUE(design.Accept(0));
      }
      EXPECT_TRUE(design.DeleteOnClose());
    }
    EXPECT_EQ(FileNames(), std::vector<std::string>{"Tarquil.Ini"});
  }
}

TEST_P(DesignTest, EmptyFileIsTreatedAsNewAndAcceptedFileStays) {
  const std::string path = Name("CUST");
  test::WriteAll(path, "");
  DataFileDesign design;
  ASSERT_TRUE(design.Open(path, ""));
  EXPECT_TRUE(design.IsNew());
  for (const FieldInfo& f : CustomerFields()) ASSERT_TRUE(design.File()->AppendField(f));
  std::vector<bool> heard;
  design.SetChangedListener([&](bool on) { heard.push_back(on); });
  design.SetChanged(true);
  design.SetChanged(true);
  ASSERT_TRUE(AuxFile::AppendDefaultBlock(path, "NAME", "char", 20, "20X", true));
  ASSERT_TRUE(AuxFile::SetPrimaryField(path, "NAME"));
  ASSERT_TRUE(design.Accept(1));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
  design.Close();
  EXPECT_EQ(AuxFile::WirelessFlag(path), 1);
  DataFile df(lib(), path, false);
  EXPECT_EQ(df.FieldCount(), 4);
  // The template: the same header, no records.
  DataFile tpl(lib(), TemplateFileName(path), false);
  ASSERT_TRUE(tpl.Usable());
  EXPECT_EQ(tpl.FieldCount(), 4);
  EXPECT_EQ(tpl.RecordCount(), 0);
}

TEST_P(DesignTest, TemplateLeavesTheDataFilesMemoAndCompanionAlone) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  const auto before = Kept(path);
  DataFile df(lib(), path, false);
  ASSERT_TRUE(WriteTemplateFile(df));
  EXPECT_EQ(Kept(path), before);
  EXPECT_EQ(Records(lib(), TemplateFileName(path)).size(), 0u);
  EXPECT_EQ(Records(lib(), path).size(), 2u);
}

TEST_P(DesignTest, RewritingTheTemplateLeavesOnlyTheTablesTheFilesName) {
  const std::string path = Name("CUST");
  const std::string tpl = TemplateFileName(path);
  Make(lib(), path, CustomerFields(), kCustomers);
  DataFile df(lib(), path, false);
  ASSERT_TRUE(WriteTemplateFile(df));
  // A copy of the template beside it names the same table: that table
  // stays however often the template is written again.
  const std::string copy = "KOPY" + tpl.substr(PathWithoutExtension(tpl).size());
  std::filesystem::copy_file(tpl, copy);
  for (int time = 0; time < 3; ++time) {
    ASSERT_TRUE(WriteTemplateFile(df)) << time;
    EXPECT_EQ(drivertest::TablesNoFileNames(), std::vector<std::string>{}) << time;
  }
  if (drivertest::ServerDriver(lib())) {
    EXPECT_NE(TableOf(copy), TableOf(tpl));
    EXPECT_TRUE(drivertest::ServerHasTable(TableOf(copy)));
    EXPECT_TRUE(drivertest::ServerHasTable(TableOf(tpl)));
  }
  EXPECT_EQ(DataFile(lib(), copy, false).FieldCount(), 4);
  EXPECT_EQ(Records(lib(), tpl).size(), 0u);
  EXPECT_EQ(Records(lib(), path).size(), 2u);
  // Nor is the old template left under the name it was set aside as.
  for (const auto& e : std::filesystem::directory_iterator("."))
    EXPECT_NE(e.path().filename().string().rfind("TPL", 0), 0u) << e.path();
}

TEST_P(DesignTest, LabelOnlyChangeWritesTheHeaderWithoutRestructure) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  const auto records = Records(lib(), path);
  DataFileDesign design;
  ASSERT_TRUE(design.Open(path, ""));
  design.Options().program = "NOIMPORT";   // a restructure would fail
  design.SetChanged(true);                 // a label lives in the auxiliary file
  EXPECT_TRUE(design.Accept(0));
  // No question box may appear, because no field of the file itself was altered.
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(design.Changed());
  EXPECT_EQ(Records(lib(), path), records);
}

TEST_P(DesignTest, RenamingAFieldAsksAndNoLeavesTheFileUntouched) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  const auto before = Kept(path);
  DataFileDesign design;
  ASSERT_TRUE(design.Open(path, ""));
  FieldInfo renamed = design.File()->Fields()[0];
  renamed.name = "CUSTNAME";
  // Fields() counts from 0 but ReplaceField from 1, so element 0 is replaced as field 1.
  ASSERT_TRUE(design.File()->ReplaceField(1, renamed));
  design.SetChanged(true);
  ui_.answers = {kNo};
  EXPECT_FALSE(design.Accept(0));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].message.kind, BoxKind::Question);
  EXPECT_EQ(ui_.messages[0].message.text,
            "File   " + path + "  Contains Data ... Are You Sure You Want To Change?");
  EXPECT_TRUE(design.Changed()) << "the designer stays open with its changes";
  EXPECT_EQ(Kept(path), before);
}

TEST_P(DesignTest, RestructureCarriesTheRecordsIntoTheNewStructure) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  DataFileDesign design;
  ASSERT_TRUE(design.Open(path, ""));
  DataFile& df = *design.File();
  // AMOUNT gets one decimal, BORN becomes text, CITY is new and indexed.
  FieldInfo amount = df.Fields()[1];
  amount.width = 10;
  amount.decimals = 1;
  amount.picture = "8#.1#";
  ASSERT_TRUE(df.ReplaceField(2, amount));
  ASSERT_TRUE(df.ReplaceField(3, Field("BORN", TQ_FT_CHAR, 10)));
  ASSERT_TRUE(df.AppendField(Field("CITY", TQ_FT_CHAR, 10, 0, true)));
  design.SetChanged(true);
  int pumped = 0;
  design.Options().pump = [&] { ++pumped; };
  ui_.answers = {kYes};
  const std::string old_table = TableOf(path), old_memo = TableOf(df.MemoFileName());
  ASSERT_TRUE(design.Accept(0));
  design.Close();
  EXPECT_FALSE(AnyCopyLeft());
  if (!old_table.empty()) {
    // The records moved to tables of the new structure; the old ones went.
    const std::string memo = DataFile(lib(), path, false).MemoFileName();
    EXPECT_NE(TableOf(path), old_table);
    EXPECT_NE(TableOf(memo), old_memo);
    EXPECT_TRUE(drivertest::ServerHasTable(TableOf(path)));
    EXPECT_TRUE(drivertest::ServerHasTable(TableOf(memo)));
    EXPECT_FALSE(drivertest::ServerHasTable(old_table));
    EXPECT_FALSE(drivertest::ServerHasTable(old_memo));
    // Nor did the old indexes' tables stay.
    EXPECT_EQ(drivertest::TablesNoFileNames(), std::vector<std::string>{});
  }
  const std::vector<std::vector<std::string>> want = {
      {"Ann", "-3.0", "20240229", "", ""},
      {"Zed", "12.5", "19991231", "memo of Zed", ""},
  };
  EXPECT_EQ(Records(lib(), path, "NAME"), want);
  DataFile after(lib(), path, true);
  EXPECT_EQ(after.IndexOf("CITY"), 1);
  EXPECT_EQ(after.IndexOf("BORN"), -1);
  EXPECT_EQ(Records(lib(), TemplateFileName(path)).size(), 0u);
  // The question was all the user saw: the re-created file's indexes were
  // made afresh, not found stale, and match it after the import.
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{kStrContainsData});
}

// Save As, then OK: the design, records and all, goes under the new name,
// every file of the data file named anew; the files under the opened name
// stay as they were, byte for byte; the design goes on with the new file.
TEST_P(DesignTest, AcceptUnderANewNameLeavesTheOpenedFilesAsTheyWere) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  ASSERT_TRUE(AuxFile::AppendDefaultBlock(path, "NAME", "char", 20, "20X", true));
  ASSERT_TRUE(AuxFile::SetPrimaryField(path, "NAME"));
  const auto before = Folder();
  DataFileDesign design;
  ASSERT_TRUE(design.Open(path, ""));
  // A new indexed field, its block written as the field dialog does.
  ASSERT_TRUE(design.File()->AppendField(Field("CITY", TQ_FT_CHAR, 10, 0, true)));
  ASSERT_TRUE(AuxFile::AppendDefaultBlock(path, "CITY", "char", 10, "10X", true));
  design.SetChanged(true);
  ui_.answers = {kYes};   // the file holds records: restructure
  const std::string renamed = Name("RENAMED");
  ASSERT_TRUE(design.AcceptAs(renamed, 1));
  EXPECT_EQ(design.Path(), renamed);
  EXPECT_FALSE(design.Changed());
  design.Close();

  for (const auto& [name, bytes] : before) EXPECT_EQ(test::ReadAll(name), bytes) << name;
  EXPECT_FALSE(AnyCopyLeft());
  std::vector<std::string> added;
  for (const std::string& n : FileNames()) {
    bool old = false;
    for (const auto& b : before) old = old || b.first == n;
    if (!old) added.push_back(n);
  }
  for (const std::string& n : added) EXPECT_EQ(n.rfind("RENAMED", 0), 0u) << n;
  EXPECT_TRUE(std::find(added.begin(), added.end(), AuxFile::AuxiliaryName(renamed)) != added.end());

  const std::vector<std::vector<std::string>> want = {
      {"Ann", "-3.00", "20240229", "", ""},
      {"Zed", "12.50", "19991231", "memo of Zed", ""},
  };
  EXPECT_EQ(Records(lib(), renamed, "NAME"), want);
  DataFile after(lib(), renamed, true);
  ASSERT_TRUE(after.Usable());
  EXPECT_GE(after.IndexOf("CITY"), 0);
  FieldDefinition city;
  EXPECT_EQ(AuxFile::LookUpFieldDefinition(renamed, "CITY", city), AuxFile::Lookup::Found);
  EXPECT_EQ(AuxFile::WirelessFlag(renamed), 1);
  DataFile tpl(lib(), TemplateFileName(renamed), false);
  ASSERT_TRUE(tpl.Usable());
  EXPECT_EQ(tpl.FieldCount(), 5);
  EXPECT_EQ(tpl.RecordCount(), 0);
  // The opened file: its structure and records as before.
  EXPECT_EQ(DataFile(lib(), path, false).FieldCount(), 4);
}

TEST_P(DesignTest, FailedImportGivesBackEveryByte) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  std::filesystem::create_directory("bin");
  struct Case {
    const char* what;
    std::string program;
    std::string script;   // POSIX shell text for the program, empty: none
  } cases[] = {
      {"not found", "NOIMPORT", ""},
      {"no driver for the files", "ZozErazi", ""},
#ifndef _WIN32
      {"exit code 1", dir_.file("bin/fails"), "exit 1"},
      {"killed", dir_.file("bin/killed"), "kill -9 $$"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.script.empty()) {
      test::WriteAll(c.program, "#!/bin/sh\n" + c.script + "\n");
      std::filesystem::permissions(c.program, std::filesystem::perms::owner_all);
    }
    const auto before = Kept(path);
    DataFileDesign design;
    ASSERT_TRUE(design.Open(path, ""));
    design.Options().program = c.program;
    ASSERT_TRUE(design.File()->AppendField(Field("CITY", TQ_FT_CHAR, 10, 0, true)));
    ASSERT_TRUE(design.File()->AppendField(Field("MORE", TQ_FT_MEMO, 10)));
    design.SetChanged(true);
    if (std::string(c.what) == "no driver for the files") {
      int i = 0;   // the import program finds no driver for either file
      settings::ClearRegistry(i);
      settings::AddRegistryEntry(i, "OTHER", ".XYZ", "OTHER.DLL");
    }
    ui_.messages.clear();
    ui_.answers = {kYes};
    EXPECT_FALSE(design.Accept(0));
    EXPECT_TRUE(design.Changed());
    EXPECT_EQ(Kept(path), before);
    if (const std::string table = TableOf(path); !table.empty()) {
      // The tables the new structure was given (data, memo, indexes) went;
      // the old ones hold the records.
      EXPECT_TRUE(drivertest::ServerHasTable(table));
      EXPECT_EQ(drivertest::TablesNoFileNames(), std::vector<std::string>{});
    }
    EXPECT_FALSE(AnyCopyLeft()) << "no copy outlives a restructure";
    design.Close();
    EXPECT_FALSE(AnyCopyLeft());
    int i = 0;
    settings::ClearRegistry(i);
    settings::AddRegistryEntry(i, "XBASE", ".DBF", "QXB.DLL");
    settings::AddRegistryEntry(i, "TQC3", ".TQB", "TQC3.DLL");
    settings::AddRegistryEntry(i, "SQL", ".TQS", "TQSQL.DLL");
    // The indexes hold every record again.
    std::vector<std::string> names;
    for (const auto& r : Records(lib(), path, "NAME")) names.push_back(r[0]);
    EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Zed"}));
  }
}

// A program killed while a designer was open leaves its backups. The next
// designer removes those that only repeat another file of the folder and
// keeps one that may be the only copy of a file as it was; the backups of a
// design still open stay, so that its Cancel can put them back.
TEST_P(DesignTest, LeftBackupsGoOnlyWhenAnotherFileHoldsTheSameBytes) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  test::WriteAll("APP.LNK", "links as they were\r\n");
  test::WriteAll("aucAAAAAAA", "links as they were\r\n");     // repeats APP.LNK
  test::WriteAll("aucBBBBBBB", "definitions before the kill\r\n");
  test::WriteAll("aucCCCCCC", "links as they were\r\n");      // not a backup's name
  test::WriteAll("aucDDDDDD.TXT", "links as they were\r\n");
  {
    DataFileDesign first;
    ASSERT_TRUE(first.Open(path, "APP.TQN"));
    const std::vector<std::string> names = FileNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "aucAAAAAAA"), 0);
    for (const char* kept : {"aucBBBBBBB", "aucCCCCCC", "aucDDDDDD.TXT"})
      EXPECT_EQ(std::count(names.begin(), names.end(), kept), 1) << kept;

    // The first design's backups are the same as the files they copy, yet
    // a second design's sweep leaves them.
    const std::string other = Name("OTHER");
    Make(lib(), other, CustomerFields(), {});
    DataFileDesign second;
    ASSERT_TRUE(second.Open(other, "APP.TQN"));
    test::WriteAll("APP.LNK", "links changed\r\n");
    first.Cancel();
    EXPECT_EQ(test::ReadAll("APP.LNK"), "links as they were\r\n");
  }
  EXPECT_EQ(test::ReadAll("aucBBBBBBB"), "definitions before the kill\r\n");
  for (const char* name : {"aucBBBBBBB", "aucCCCCCC", "aucDDDDDD.TXT"}) platform::RemoveFile(name);
  EXPECT_FALSE(AnyCopyLeft());
}

TEST(BackupNames, AreThePatternsLettersAndDigits) {
  for (const char* yes : {"aucAAAAAAA", "auc0Z9Y8X7"}) EXPECT_TRUE(IsBackupName(yes)) << yes;
  for (const char* no : {"aucAAAAAA", "aucAAAAAAAA", "AUCAAAAAAA", "aucAAAAaAA", "aucAAAA.AA", "CUST.DBF"})
    EXPECT_FALSE(IsBackupName(no)) << no;
}

TEST_P(DesignTest, CancelPutsBackTheAuxiliaryAndLinkFiles) {
  const std::string path = Name("CUST");
  Make(lib(), path, CustomerFields(), kCustomers);
  const std::string aux = AuxFile::AuxiliaryName(path);
  test::WriteAll("APP.LNK", "links as they were\r\n");
  for (bool had_aux : {true, false}) {
    SCOPED_TRACE(had_aux ? "with an auxiliary file" : "without one");
    if (had_aux)
      ASSERT_TRUE(AuxFile::AppendDefaultBlock(path, "NAME", "char", 20, "20X", true));
    else
      platform::RemoveFile(aux);
    const std::string aux_before = test::ReadAll(aux);
    DataFileDesign design;
    // The backups date from this call, so all edits meant to be undone come after it. APP.LNK
    // shares its base name with the desktop named here.
    ASSERT_TRUE(design.Open(path, "APP.TQN"));
    ASSERT_TRUE(AuxFile::AppendDefaultBlock(path, "OTHER", "char", 5, "5X", false));
    test::WriteAll("APP.LNK", "links changed\r\n");
    design.SetChanged(true);
    design.Cancel();
    EXPECT_FALSE(design.Changed());
    // If there was no auxiliary file before, Cancel must remove the one made since, not just empty
    // it.
    EXPECT_EQ(platform::FileExists(aux), had_aux);
    EXPECT_EQ(test::ReadAll(aux), aux_before);
    EXPECT_EQ(test::ReadAll("APP.LNK"), "links as they were\r\n");
    design.Close();
    EXPECT_FALSE(AnyCopyLeft()) << "the backups go when the designer closes";
  }
}

TEST_F(DataFileTest, DesignerRefusesAFileTypeWithoutDriver) {
  DataFileDesign design;
  EXPECT_FALSE(design.Open("PRICES.PDB", ""));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].message.text, "No DLL Entry For ... PRICES.PDB");
  // The refusal has to come before the empty working file is made, which a design on a missing
  // file otherwise creates.
  EXPECT_FALSE(platform::FileExists("PRICES.PDB"));
}

TEST_F(DataFileTest, CompanionFilesOfTheDrivers) {
  // The two drivers name companions differently. TQC3 drops the folder and uses .Q3C whatever the
  // case of the path; QXB keeps the folder and follows the case of the extension, so .dbf gives
  // .dqx. The library name is matched without regard to case, as "tqc3.dll" shows, and an unknown
  // library has no companions.
  struct Case {
    const char* library;
    const char* path;
    std::vector<std::string> names;
  } cases[] = {
      {"TQC3.DLL", "CUST.TQB", {"CUST.Q3C"}},
      {"tqc3.dll", "data/cust.tqb", {"cust.Q3C"}},
      {"QXB.DLL", "CUST.DBF", {"CUST.DQX"}},
      {"QXB.DLL", "data/cust.dbf", {"data/cust.dqx"}},
      {"OTHER.DLL", "CUST.XYZ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(CompanionFileNames(c.library, c.path), c.names);
  }
}

}  // namespace
}  // namespace tq::datatest
