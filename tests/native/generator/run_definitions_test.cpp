// The definitions of a run: each file read once, fields found by name
// without regard to case, and a file that was missing stays so.
#include "generator/run_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "native/generator/gen_test_support.h"

namespace tq {
namespace {

using test::WriteAll;

std::string Block(const std::string& name, const std::string& help) {
  return "Names:" + name + "," + name +
         "\r\nTypes:CHAR,10,0\r\nATypes:Char,10X\r\nIndex:No,NonUnique,10,None\r\nLinks:,\r\n"
         "Default:\r\nSkip:\r\nValidate:\r\nAdjust:,,,\r\nColor:0,0,16777215\r\nSecurity:0,0\r\n"
         "Help:" + help + "\r\nSelections:\r\n\r\n";
}

class RunDefinitionsTest : public gentest::GeneratorTest {};

TEST_F(RunDefinitionsTest, FieldsAreFoundByNameInAFileReadOnce) {
  WriteAll("A.ABF", Block("QTY", "first") + Block("Name", "name") + Block("qty", "second"));
  gen::RunDefinitions defs;
  const struct {
    const char* field;
    AuxFile::Lookup result;
    const char* help;
  } cases[] = {
      {"QTY", AuxFile::Lookup::Found, "first"},   // the first block of a name wins
      {"qty", AuxFile::Lookup::Found, "first"},
      {"NAME", AuxFile::Lookup::Found, "name"},
      {"NAM", AuxFile::Lookup::NoBlock, ""},      // names compare in full
      {"", AuxFile::Lookup::NoBlock, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    FieldDefinition def;
    int error = -1;
    ASSERT_EQ(defs.Field("A.DBF", c.field, def, error), c.result);
    if (c.result == AuxFile::Lookup::Found) EXPECT_EQ(def.helpText, c.help);
    // The same answers as the one-off lookup of the definition file.
    FieldDefinition direct;
    EXPECT_EQ(AuxFile::LookUpFieldDefinition("A.DBF", c.field, direct), c.result);
    if (c.result == AuxFile::Lookup::Found) EXPECT_EQ(direct.helpText, def.helpText);
  }

  // A change on disk during the run is not seen: the file was read once.
  WriteAll("A.ABF", Block("QTY", "changed"));
  FieldDefinition def;
  int error = 0;
  ASSERT_EQ(defs.Field("A.DBF", "Name", def, error), AuxFile::Lookup::Found);
  EXPECT_EQ(def.helpText, "name");
  gen::RunDefinitions next_run;
  ASSERT_EQ(next_run.Field("A.DBF", "QTY", def, error), AuxFile::Lookup::Found);
  EXPECT_EQ(def.helpText, "changed");
}

// Link classification asks whether a field is indexed and unique: the run
// answers from the file it read, with the messages of the one-off question.
TEST_F(RunDefinitionsTest, UniqueFieldsAnswerAsTheOneOffQuestion) {
  std::string unique = Block("KEY", "key");
  unique.replace(unique.find("Index:No,NonUnique"), 18, "Index:Yes,Unique");
  WriteAll("U.ABF", unique + Block("OTHER", "other"));
  gen::RunDefinitions defs;
  const struct {
    const char* file;
    const char* field;
    bool unique;
    const char* message;   // the last message shown, if any
  } cases[] = {
      {"U.DBF", "key", true, nullptr},
      {"U.DBF", "OTHER", false, nullptr},
      {"U.DBF", "GONE", false, "Cannot Find Field in Aux File: GONE"},
      {"MISSING.DBF", "KEY", false, "Unable To Open File: MISSING.ABF"},
      {"NOEXT", "KEY", false, nullptr},   // no definition file, and nothing to say
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.field);
    for (int run = 0; run < 2; ++run) {   // the run's answer, then the one-off one
      ui_.messages.clear();
      const bool answer = run == 0 ? defs.IndexedAndUnique(c.file, c.field, 0)
                                   : AuxFile::IsIndexedAndUnique(c.file, c.field);
      EXPECT_EQ(answer, c.unique) << run;
      if (c.message) {
        ASSERT_EQ(ui_.messages.size(), 1u) << run;
        EXPECT_EQ(ui_.messages[0].message.text, c.message);
      } else {
        EXPECT_TRUE(ui_.messages.empty()) << run;
      }
    }
  }
  // Read once: a change on disk is not seen by the run.
  WriteAll("U.ABF", Block("KEY", "key"));
  EXPECT_TRUE(defs.IndexedAndUnique("U.DBF", "KEY", 0));
  EXPECT_FALSE(AuxFile::IsIndexedAndUnique("U.DBF", "KEY"));
}

TEST_F(RunDefinitionsTest, MissingFilesAndWindowsKeepTheirFirstAnswer) {
  gen::RunDefinitions defs;
  FieldDefinition def;
  int error = 0;
  EXPECT_EQ(defs.Field("NONE.DBF", "X", def, error), AuxFile::Lookup::NoFile);
  WriteAll("NONE.ABF", Block("X", "late"));
  EXPECT_EQ(defs.Field("NONE.DBF", "X", def, error), AuxFile::Lookup::NoFile);

  WriteAll("W.TQW", "W,Caption\r\nWINDOW\r\n");
  int code = 0;
  const WindowFile* w = defs.Window("W.TQW", code);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->header.caption, "Caption");
  std::filesystem::remove("W.TQW");
  EXPECT_EQ(defs.Window("W.TQW", code), w) << "read once";
  EXPECT_EQ(defs.Window("GONE.TQW", code), nullptr);
  EXPECT_EQ(code, 2) << "file not found";
}

}  // namespace
}  // namespace tq
