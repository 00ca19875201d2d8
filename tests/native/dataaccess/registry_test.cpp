// The driver registry in the settings file, and the model of the dialog
// "DLL's For DataBase Files".
#include <gtest/gtest.h>

#include "common/settings.h"
#include "dataaccess/registry.h"
#include "dataaccess/registry_dialog.h"
#include "native/dataaccess/data_file_fixture.h"
#include "platform/profile.h"

namespace tq::datatest {
namespace {

// Checks the driver list as it lives in memory, in the settings file and behind the dialog. The
// fixture points TARQUIL_INI at a file in a temporary folder, and gtest builds a new fixture for
// each test, so no test sees another's entries. Write() stores entries through DriverRegistry,
// while Section() reads the raw keys past it, so what was saved is not judged by the code that
// saved it. The dialog tests build on this: their model edits a loaded registry in memory, Ok()
// writes the result out, and Cancel() takes the edits back.
class RegistryTest : public ::testing::Test {
 protected:
  // The registry section as the file holds it, key by key.
  std::vector<std::string> Section() {
    std::vector<std::string> values;
    for (int i = 1;; ++i) {
      char value[200];
      const std::string key = "DLL" + std::to_string(i);
      platform::ProfileGetString("FileAccessDLLs", key.c_str(), "", value, sizeof value, ini_);
      // A missing key reads as the empty default, so the list ends at the first gap: with DLL1 and
      // DLL3 but no DLL2, one value comes back.
      if (!*value) return values;
      values.push_back(value);
    }
  }
  void Write(const std::vector<DriverEntry>& entries) {
    // Starts from a registry that was never loaded, so the saved section holds just these entries,
    // whatever the file held before.
    DriverRegistry r;
    r.SetEntries(entries);
    r.Save();
  }

  // The order of these members matters: ini_ is built from dir_ and env_ from ini_. They are
  // destroyed in reverse, so env_ ends before the folder it points into.
  test::TempDir dir_;
  std::string ini_ = dir_.file("Tarquil.Ini");
  ScopedEnv env_{"TARQUIL_INI", ini_};
  ScriptedUI ui_;
};

const DriverEntry kXbase{"XBASE", ".DBF", "QXB.DLL"};
const DriverEntry kNative{"TQC3", ".TQB", "TQC3.DLL"};

// Differs from kNative in the type alone, so a comparison tells a shipped entry from one a test
// has stored.
const DriverEntry kShippedNative{"TARQUIL", ".TQB", "TQC3.DLL"};

// The tests stand beside both drivers, as Tarquil.exe does.
TEST_F(RegistryTest, EmptySectionYieldsTheXbaseEntryFirstThenTheShippedDrivers) {
  DriverRegistry r;
  r.Load();
  EXPECT_EQ(r.Entries(), (std::vector<DriverEntry>{kXbase, kShippedNative}));
  // Save() was not called: Load() itself writes the entries it fills in.
  EXPECT_EQ(Section(), (std::vector<std::string>{"XBASE .DBF QXB.DLL", "TARQUIL .TQB TQC3.DLL"}));
}

TEST_F(RegistryTest, AnExistingRegistryGetsNoShippedDriverAdded) {
  Write({kXbase});
  EXPECT_EQ(LoadDriverRegistry().Entries(), std::vector<DriverEntry>{kXbase});
  EXPECT_EQ(Section(), std::vector<std::string>{"XBASE .DBF QXB.DLL"});
}

TEST_F(RegistryTest, ShippedDriversAreTheNativeDriverWhenItsLibraryIsThere) {
  struct Case {
    const char* library;   // the file put into the folder, none when empty
    bool shipped;
  };
  const Case cases[] = {
      {"", false},
      {"QXB.DLL", false},
      {"TQC3.DLL", true},
#ifndef _WIN32
      {"TQC3.so", true},
#endif
  };
  for (const Case& c : cases) {
    // A new folder for each case, so that a library left by an earlier one cannot satisfy the
    // next.
    test::TempDir folder;
    if (*c.library) test::WriteAll(folder.file(c.library), "x");
    const std::vector<DriverEntry> expected =
        c.shipped ? std::vector<DriverEntry>{kShippedNative} : std::vector<DriverEntry>{};
    EXPECT_EQ(ShippedDrivers(folder.path().string()), expected) << c.library;
  }
  EXPECT_TRUE(ShippedDrivers("").empty());
}

TEST_F(RegistryTest, SaveRewritesTheSectionWithoutGapsAndLoadReadsItBack) {
  Write({kNative, kXbase, {"PARA", ".PDB", "PDX.DLL"}});
  // The second, shorter list must also clear DLL3. Were it left behind, Section() would still
  // return the PARA entry.
  Write({kNative, kXbase});
  EXPECT_EQ(Section(), (std::vector<std::string>{"TQC3 .TQB TQC3.DLL", "XBASE .DBF QXB.DLL"}));
  EXPECT_EQ(LoadDriverRegistry().Entries(), (std::vector<DriverEntry>{kNative, kXbase}));
}

// The whole registry comes from one read of the settings file, however many
// entries it has; words are split at any blanks.
TEST_F(RegistryTest, LoadReadsTheSettingsFileOnce) {
  Write({kNative, kXbase, {"PARA", ".PDB", "PDX.DLL"}});
  platform::ProfileWriteString("FileAccessDLLs", "DLL2", "  XBASE\t.DBF   QXB.DLL", ini_);
  // Taken after the writes, so that the difference below counts the load alone.
  const std::size_t before = platform::ProfileFileReads();
  const std::vector<DriverEntry> entries = LoadDriverRegistry().Entries();
  EXPECT_EQ(platform::ProfileFileReads() - before, 1u);
  EXPECT_EQ(entries, (std::vector<DriverEntry>{kNative, kXbase, {"PARA", ".PDB", "PDX.DLL"}}));
}

TEST_F(RegistryTest, LookUpFindsTheFirstEntryTheNameEndsWith) {
  DriverRegistry r;
  // Two entries share .DBF, so CUST.DBF has to give QXB.DLL, the earlier one, and not OLD.DLL. The
  // extension is matched with its dot, which is why plain DBF finds nothing, and letter case does
  // not count.
  r.SetEntries({kXbase, kNative, {"OLDBASE", ".DBF", "OLD.DLL"}});
  struct Case {
    const char* name;
    const char* library;   // nullptr: none
  } cases[] = {
      {"CUST.DBF", "QXB.DLL"},   {"C:\\DATA\\ORDERS.TQB", "TQC3.DLL"},
      {"cust.dbf", "QXB.DLL"},   {"CUST.DBX", nullptr},
      {"CUST", nullptr},         {"DBF", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto e = r.LookUp(c.name);
    ASSERT_EQ(e.has_value(), c.library != nullptr);
    if (e) {
      EXPECT_EQ(e->library, c.library);
    }
  }
}

TEST_F(RegistryTest, FileFilterPutsTheDefaultExtensionFirst) {
  DriverRegistry r;
  r.SetEntries({kXbase, kNative});
  using namespace std::string_literals;
  // Label and pattern alternate, each ended by a NUL. The s suffix keeps the NULs inside the
  // expected string; as a plain C string it would end after the first label.
  EXPECT_EQ(r.FileFilter(".TQB"),
            "TQC3 Files (.TQB)\0*.TQB\0XBASE Files (.DBF)\0*.DBF\0"s);
  EXPECT_EQ(r.FileFilter(".DBF"),
            "XBASE Files (.DBF)\0*.DBF\0TQC3 Files (.TQB)\0*.TQB\0"s);
}

TEST_F(RegistryTest, AddGoesToTheFrontAndRemoveTakesTheFirstOfItsType) {
  DriverRegistry r;
  r.SetEntries({kXbase, {"TQC3", ".TQ1", "ONE.DLL"}, {"TQC3", ".TQ2", "TWO.DLL"}});
  // The list is now .TQB, .DBF, .TQ1, .TQ2. The first Remove takes .TQB and the second .TQ1, so
  // XBASE and .TQ2 are left.
  r.Add(kNative);
  EXPECT_EQ(r.Entries().front(), kNative);
  EXPECT_TRUE(r.Remove("TQC3"));
  EXPECT_TRUE(r.Remove("TQC3"));
  EXPECT_EQ(r.Entries(), (std::vector<DriverEntry>{kXbase, {"TQC3", ".TQ2", "TWO.DLL"}}));
  EXPECT_FALSE(r.Remove("NONE"));
}

TEST_F(RegistryTest, DataFileNamesAreCheckedAgainstTheRulesAndTheRegistry) {
  DriverRegistry r;
  r.SetEntries({kXbase, kNative});
  struct Case {
    const char* name;
    int message;
    const char* after;
  } cases[] = {
      {"CUST.DBF", 0, "CUST.DBF"},
      {"CUST", 0, "CUST.TQB"},
      {"C:\\A.B\\CUST", 0, "C:\\A.B\\CUST.TQB"},
      {"CUST.PDB", 597, "CUST.PDB"},
      {"CUSTOMERS1.DBF", 732, "CUSTOMERS1.DBF"},
      {"CU ST.DBF", 734, "CU ST.DBF"},
      {"A.B.DBF", 737, "A.B.DBF"},
      {"CUST.DBFX", 738, "CUST.DBFX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because the check may change the name: CUST gains the default extension, and so does
    // C:\A.B\CUST, since a dot in a folder is not taken for one. A refused name comes back as it
    // was.
    std::string name = c.name;
    EXPECT_EQ(r.CheckDataFileName(name, ".TQB"), c.message);
    EXPECT_EQ(name, c.after);
  }
}

TEST_F(RegistryTest, LibrariesAreFoundInTheCurrentFolderAndBesideTheProgram) {
  test::WriteAll("MINE.DLL", "x");
  EXPECT_TRUE(LibraryFileExists("MINE.DLL"));
  EXPECT_TRUE(LibraryFileExists("mine.dll"));
  EXPECT_TRUE(LibraryFileExists("QXB.DLL")) << "the drivers stand beside the tests";
  EXPECT_FALSE(LibraryFileExists("NOSUCHLIB.DLL"));
  EXPECT_FALSE(LibraryFileExists(""));
}

// ---- The dialog --------------------------------------------------------------

class RegistryDialogTest : public RegistryTest {
 protected:
  RegistryDialogTest() {
    // The section and the default extension must be in place before Load() and Open(), since
    // Open() puts the entry with the default extension at the top.
    Write({kXbase, kNative});
    settings::SetDefaultDLLExt(".TQB");
    registry_.Load();
    model_.Open();
  }
  std::vector<std::string> Types() const {
    std::vector<std::string> t;
    for (const DriverEntry& e : model_.Rows()) t.push_back(e.type);
    return t;
  }
  DriverRegistry registry_;
  // Declared after registry_, which it is built on and whose entries it changes.
  RegistryDialogModel model_{registry_};
};

TEST_F(RegistryDialogTest, OpensWithTheDefaultEntryFirstAndMarked) {
  EXPECT_EQ(Types(), (std::vector<std::string>{"TQC3", "XBASE"}));
  EXPECT_EQ(model_.DefaultColumn(), (std::vector<std::string>{"Default>", ""}));
  EXPECT_EQ(model_.ChosenRow(), -1);
  EXPECT_FALSE(RegistryDialogModel::HelpEnabled());
}

TEST_F(RegistryDialogTest, ChoosingARowChoosesItInEveryColumn) {
  model_.ChooseRow(1);
  EXPECT_EQ(model_.ChosenRow(), 1);
  EXPECT_EQ(model_.TypedType(), "XBASE");
  EXPECT_EQ(model_.TypedExtension(), ".DBF");
  EXPECT_EQ(model_.TypedLibrary(), "QXB.DLL");
  // There are two rows, so 7 is out of range and clears the choice instead of keeping row 1.
  model_.ChooseRow(7);
  EXPECT_EQ(model_.ChosenRow(), -1);
}

TEST_F(RegistryDialogTest, ClickingTheDefaultListMovesTheDefaultAndOkStoresIt) {
  model_.ChooseDefault(1);
  EXPECT_EQ(model_.DefaultExtension(), ".DBF");
  EXPECT_EQ(Types(), (std::vector<std::string>{"XBASE", "TQC3"}));
  EXPECT_EQ(std::string(settings::DefaultDLLExt()), ".TQB") << "nothing stored before OK";
  model_.Ok();
  EXPECT_EQ(std::string(settings::DefaultDLLExt()), ".DBF");
}

TEST_F(RegistryDialogTest, AddChecksItsTextsAndStoresThemInUpperCase) {
  struct Case {
    const char* type;
    const char* extension;
    const char* library;
    const char* message;
  } cases[] = {
      {"", ".PDB", "PDX.DLL", "No DLL Type Specified"},
      {"para", "", "PDX.DLL", "No File Extension Specified"},
      {"para", ".pdb", "", "No DLL Name Specified"},
      // Each text is stored as one word of the entry.
      {"para dox", ".PDB", "PDX.DLL", "The File Type, Extension And DLL Name May Not Contain Blanks"},
      {"para", ". PDB", "PDX.DLL", "The File Type, Extension And DLL Name May Not Contain Blanks"},
      {"para", ".PDB", "PDX\t.DLL", "The File Type, Extension And DLL Name May Not Contain Blanks"},
      {"para", ".PDB", "PDX.DLL ", "The File Type, Extension And DLL Name May Not Contain Blanks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ui_.messages.clear();
    model_.SetTypedType(c.type);
    model_.SetTypedExtension(c.extension);
    model_.SetTypedLibrary(c.library);
    EXPECT_FALSE(model_.Add());
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].message.text, c.message);
    EXPECT_EQ(ui_.messages[0].message.kind, BoxKind::Warning);
  }
  // None of the refused cases may leave an entry behind.
  EXPECT_EQ(registry_.Entries().size(), 2u);

  // A library that is not there: the question, and No stops.
  ui_.messages.clear();
  model_.SetTypedType("para");
  model_.SetTypedExtension(".pdb");
  model_.SetTypedLibrary("pdx.dll");
  // Answers are used in order: No for the first Add(), Yes for the second. The second works
  // without retyping, so a No keeps the typed texts.
  ui_.answers = {kNo, kYes};
  EXPECT_FALSE(model_.Add());
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0].message.text, "DLL  pdx.dll  Not Found  ...  Add Anyway ?");
  EXPECT_EQ(registry_.Entries().size(), 2u);
  EXPECT_TRUE(model_.Add());
  EXPECT_EQ(registry_.Entries().front(), (DriverEntry{"PARA", ".PDB", "PDX.DLL"}));
  // The new entry went to the front of the registry, but the rows still show the default entry
  // first.
  EXPECT_EQ(Types(), (std::vector<std::string>{"TQC3", "PARA", "XBASE"}));

  // A library that is there is added without a question.
  ui_.messages.clear();
  model_.SetTypedType("mine");
  model_.SetTypedExtension(".min");
  model_.SetTypedLibrary("qxb.dll");
  EXPECT_TRUE(model_.Add());
  EXPECT_TRUE(ui_.messages.empty());
  model_.Ok();
  // The file follows the registry's order, newest first. The default entry, first among the rows,
  // is written last here.
  EXPECT_EQ(Section(), (std::vector<std::string>{"MINE .MIN QXB.DLL", "PARA .PDB PDX.DLL",
                                                 "XBASE .DBF QXB.DLL", "TQC3 .TQB TQC3.DLL"}));
}

TEST_F(RegistryDialogTest, DeleteBeepsWithoutARowAndRemovesTheFirstEntryOfTheType) {
  EXPECT_FALSE(model_.Delete());
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_TRUE(ui_.messages.empty());

  registry_.SetEntries({kXbase, {"TQC3", ".TQ1", "ONE.DLL"}, kNative});
  // The entries were replaced directly in the registry, so the rows have to be built again.
  model_.Open();
  ASSERT_EQ(Types(), (std::vector<std::string>{"TQC3", "XBASE", "TQC3"}));
  model_.ChooseRow(0);   // the default entry, the second TQC3 entry
  ui_.answers = {kNo};
  EXPECT_FALSE(model_.Delete());
  EXPECT_EQ(registry_.Entries().size(), 3u);
  EXPECT_EQ(ui_.messages.back().message.text, "Delete Current DLL Entry ?");
  model_.ChooseRow(0);
  ui_.answers = {kYes};
  EXPECT_TRUE(model_.Delete());
  // Removal goes by type in registry order, not by row: with the .TQB entry chosen, ONE.DLL goes,
  // as the first TQC3 entry, and the chosen one stays.
  EXPECT_EQ(registry_.Entries(), (std::vector<DriverEntry>{kXbase, kNative}));
}

TEST_F(RegistryDialogTest, CancelPutsBackTheRegistryAsItWasAndWritesNothing) {
  const std::vector<DriverEntry> before = registry_.Entries();
  const std::vector<std::string> section = Section();
  model_.SetTypedType("para");
  model_.SetTypedExtension(".pdb");
  // A library that is found, so Add() asks nothing.
  model_.SetTypedLibrary("qxb.dll");
  ASSERT_TRUE(model_.Add());
  // The rows are TQC3, PARA, XBASE, so this deletes XBASE. PARA then moves up to row 1 and becomes
  // the default below, which gives Cancel() an addition, a deletion and a changed default to undo.
  model_.ChooseRow(2);
  ASSERT_TRUE(model_.Delete());
  model_.ChooseDefault(1);
  model_.Cancel();
  EXPECT_EQ(registry_.Entries(), before);
  EXPECT_EQ(Section(), section);
  EXPECT_EQ(std::string(settings::DefaultDLLExt()), ".TQB");
}

}  // namespace
}  // namespace tq::datatest
