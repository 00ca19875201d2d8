// Database declarations: link order, roots and children, index declarations,
// file numbers given on demand.
#include "generator/database_pass.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dataaccess/registry.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "native/generator/gen_test_support.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::ReadAll;
using test::WriteAll;

// One field block of an auxiliary file, with the given Index line.
std::string Block(const std::string& name, const std::string& index_line) {
  // The name fills both parts of the Names line, and the field is a CHAR of 10 throughout, so a
  // test varies just the name and the index. The empty line at the end closes the block, which
  // lets callers join several blocks into one file.
  return "Names:" + name + "," + name +
         "\r\nTypes:CHAR,10,0\r\nATypes:Char,10X\r\n" + index_line +
         "\r\nLinks:,\r\nDefault:\r\nSkip:\r\nValidate:\r\nAdjust:,,,\r\nColor:,,\r\n"
         "Security:,\r\nHelp:\r\nSelections:\r\n\r\n";
}

// What APP.db holds before a file is declared. Tests put it in front of the declarations they
// expect.
const char kHeader[] =
    "// APP.db\r\n// 03/07/25\r\n// Author: Ann Author\r\n// Company: Tarquil Test\r\n"
    "// Revisions: \r\n\r\n";

// Each test starts with two registered drivers, an open project and a run that has declared
// nothing. Tests call NewRun again when they need other options or an empty state.
class DatabasePassTest : public gentest::GeneratorTest {
 protected:
  DatabasePassTest() {
    DriverRegistry registry;
    // The suffix of a data file picks its DLL. There is no entry for .PDB, which is why NOTES.PDB
    // and C.PDB cannot be declared in the tests below.
    registry.SetEntries({{"XBASE", ".DBF", "QXB.DLL"}, {"TQC3", ".TQB", "TQC3.DLL"}});
    // The registry object ends with this constructor, so the entries have to be saved for the
    // generator to find them.
    registry.Save();
    desktop_.Open("APP", false);
    NewRun();
  }

  // A fresh generation run over the same project.
  PassContext& NewRun(const std::string& multi_user = "FALSE", std::int16_t wireless = 0) {
    // Replaces the previous run together with its declared files and outputs. A context reference
    // kept from an earlier call must not be used afterwards.
    gen_ = std::make_unique<gentest::PassRun>("APP", desktop_);
    gen_->options.multi_user = multi_user;
    gen_->options.wireless_option = wireless;
    return gen_->ctx;
  }

  // Must stay above gen_: members are destroyed in reverse order, so the run built from this
  // desktop goes first.
  DesktopFile desktop_;
  std::unique_ptr<gentest::PassRun> gen_;
};

// A project with two trees, a grandchild, a parent of several links, a
// file without a driver, key filters of every form and a wireless mark;
// files that only windows name are declared afterwards on demand.
TEST_F(DatabasePassTest, SampleProjectDeclaresFilesInLinkOrderWithTheirIndexes) {
  // The 1 after the primary key is the wireless mark. The blocks mix filters, unique and
  // non-unique indexes, an index switched off and lower-case words.
  WriteAll("CUSTOMER.ABF", "Primary CUSTNO,1\r\n" +
                               Block("CUSTNO", "Index:Yes,Unique,6,None") +
                               Block("NAME", "Index:Yes,NonUnique,20,UpperCase Reverse") +
                               Block("CITY", "Index:No,Unique,15,Date") +
                               Block("SINCE", "Index:yes,unique,8,date reverse"));
  WriteAll("ORDERS.ABF", Block("ORDNO", "Index:Yes,Unique,6,None") +
                             Block("CUSTNO", "Index:Yes,NonUnique,6,None") +
                             Block("BYCUST", "Index:Yes,NonUnique,12,Segmented Key(CUSTNO,6,ORDNO,6,") +
                             Block("ODATE", "Index:Yes,NonUnique,8,Date") +
                             Block("NOTEID", "Index:No,NonUnique,6,None"));
  // A definition file is named after its data file with the first letter of the extension changed
  // to A: CONTACT.TQB is described by CONTACT.AQB, ORDERS.DBF by ORDERS.ABF.
  WriteAll("CONTACT.AQB", Block("CUSTNO", "Index:Yes,Unique,6,Alpha Reverse"));
  WriteAll("ITEMS.ABF", Block("ORDNO", "Index:Yes,NonUnique,6,Numeric Reverse"));
  WriteAll("NOTES.ADB", Block("ID", "Index:Yes,Unique,6,None"));
  WriteAll("MEMO.ABF", Block("ID", "Index:Yes,NonUnique,6,LowerCase"));
  WriteAll("VENDOR.ABF", Block("VENDNO", "Index:Yes,Unique,6,None"));
  WriteAll("PARTS.ABF", Block("VENDNO", "Index:Yes,NonUnique,6,None") +
                            Block("PNAME", "Index:Yes,Unique,20,LowerCase Reverse"));
  WriteAll("STATES.ABF", Block("STATE", "Index:Yes,Unique,2,UpperCase"));
  // Each line names parent file, parent field, child file, child field and link type. ORDERS.DBF
  // is a child in two lines but is declared once, under CUSTOMER.DBF, its first parent. The
  // children of CUSTOMER.DBF come before its grandchild, which gives the numbers 0 to 3.
  WriteAll("APP.lnk",
           "CUSTOMER.DBF CUSTNO ORDERS.DBF CUSTNO LT_ONEMANY\r\n"
           "CUSTOMER.DBF CUSTNO CONTACT.TQB CUSTNO LT_ONEONE\r\n"
           "ORDERS.DBF ORDNO ITEMS.DBF ORDNO LT_ONEMANY\r\n"
           "NOTES.PDB ID ORDERS.DBF NOTEID LT_MANYONE\r\n"
           "NOTES.PDB ID MEMO.DBF ID LT_ONEMANY\r\n"
           "VENDOR.DBF VENDNO PARTS.DBF VENDNO LT_ONEMANY\r\n");

  PassContext& gen = NewRun("TRUE", 0);
  ASSERT_TRUE(DeclareDatabases(gen, 5000));
  // The file without a driver is reported once, though two links name it,
  // and kept as undeclared.
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{597});
  EXPECT_EQ(ui_.Last()->text, "No DLL Entry For ... NOTES.PDB");
  EXPECT_EQ(gen.state.declared.undeclared, std::set<std::string>{"NOTES.PDB"});
  // The links name eight files; without NOTES.PDB seven remain, numbered 0 to 6. The first file
  // asked for afterwards therefore gets 7.
  EXPECT_EQ(gen.state.declared.Count(), 7);

  // Windows ask for files of their own; a declared file keeps its number.
  EXPECT_EQ(FileNumber(gen, "STATES.DBF"), 7);
  EXPECT_EQ(FileNumber(gen, "LOOKUP.TQB"), 8);   // no definition: no index lines
  EXPECT_EQ(FileNumber(gen, "ITEMS.DBF"), 3);
  // A second request finds the file already declared and adds nothing, so the count is 7 + 2 = 9.
  EXPECT_EQ(FileNumber(gen, "STATES.DBF"), 7);
  EXPECT_EQ(gen.state.declared.Count(), 9);

  // Compared after the requests above, because declaring on demand also appends to APP.db.
  test::ExpectGolden(gentest::Made(gen_->outputs, "APP.db"), "golden/generator/database/APP.db");

  // The records the window pass looks up: parents, link fields, numbers.
  struct Expect {
    const char* file;
    const char* parent;
    const char* link_field;
    const char* type;
    int number;
    bool root;
  };
  // MEMO.DBF keeps NOTES.PDB as its parent although that file is not declared. Of the roots,
  // CUSTOMER.DBF alone has LT_ROOT; VENDOR.DBF and the files declared on demand are roots with
  // LT_NONE.
  const Expect expected[] = {
      {"CUSTOMER.DBF", "ROOT", "", "LT_ROOT", 0, true},
      {"ORDERS.DBF", "CUSTOMER.DBF", "CUSTNO", "LT_ONEMANY", 1, false},
      {"CONTACT.TQB", "CUSTOMER.DBF", "CUSTNO", "LT_ONEONE", 2, false},
      {"ITEMS.DBF", "ORDERS.DBF", "ORDNO", "LT_ONEMANY", 3, false},
      {"MEMO.DBF", "NOTES.PDB", "ID", "LT_ONEMANY", 4, false},
      {"VENDOR.DBF", "ROOT", "", "LT_NONE", 5, true},
      {"PARTS.DBF", "VENDOR.DBF", "VENDNO", "LT_ONEMANY", 6, false},
      {"STATES.DBF", "ROOT", "", "LT_NONE", 7, true},
      {"LOOKUP.TQB", "ROOT", "", "LT_NONE", 8, true},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.file);
    const DeclaredFile* d = gen.state.declared.Find(e.file);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parent, e.parent);
    EXPECT_EQ(d->link_field, e.link_field);
    EXPECT_EQ(d->link_type, e.type);
    EXPECT_EQ(d->number, e.number);
    // Find does not tell which list a record is in, so membership is checked separately.
    const auto& list = e.root ? gen.state.declared.Roots() : gen.state.declared.Children();
    EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                            [&](const DeclaredFile& f) { return f.file == e.file; }));
  }
  EXPECT_EQ(gen.state.declared.Find("NOTES.PDB"), nullptr);
}

TEST_F(DatabasePassTest, WithoutLinksFilesAreDeclaredOnFirstUseOnlyTheFirstAsRoot) {
  PassContext& gen = NewRun();
  // There is no link file, and the pass still succeeds. It leaves APP.db with its header, ready
  // for the declarations that FileNumber adds.
  ASSERT_TRUE(DeclareDatabases(gen, 100000));
  EXPECT_EQ(gentest::Made(gen_->outputs, "APP.db"), kHeader);
  EXPECT_EQ(gen.state.declared.Count(), 0);

  EXPECT_EQ(FileNumber(gen, "B.TQB"), 0);
  EXPECT_EQ(FileNumber(gen, "A.DBF"), 1);
  // Asking again returns the old number; the expected text below holds B.TQB once.
  EXPECT_EQ(FileNumber(gen, "B.TQB"), 0);
  EXPECT_EQ(gentest::Made(gen_->outputs, "APP.db"),
            std::string(kHeader) +
                "\tDatabases.AddFile(\"B.TQB\", \"TQC3.DLL\", \"\",\r\n"
                "\t\t\"ROOT\", \"\", LT_ROOT, FALSE);\r\n"
                "\tDatabases.AddFile(\"A.DBF\", \"QXB.DLL\", \"\",\r\n"
                "\t\t\"ROOT\", \"\", LT_NONE, FALSE);\r\n");
  EXPECT_TRUE(ui_.messages.empty());

  // The driver is found by the exact end of the name, letter case too; an
  // undeclarable file is tried again at each request, but reported once.
  for (const char* file : {"C.PDB", "a.dbf", "C.PDB"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(FileNumber(gen, file), -1);
  }
  // Three requests give two messages, since C.PDB was asked for twice. An assertion is used
  // because the next lines index into the list.
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].message.text, "No DLL Entry For ... C.PDB");
  EXPECT_EQ(ui_.messages[1].message.text, "No DLL Entry For ... a.dbf");
  EXPECT_EQ(gen.state.declared.undeclared, (std::set<std::string>{"C.PDB", "a.dbf"}));
  // Failed requests take up no number, so the count is still that of B.TQB and A.DBF.
  EXPECT_EQ(gen.state.declared.Count(), 2);
}

TEST_F(DatabasePassTest, RecordLimitFile) {
  PassContext& gen = NewRun();
  // The limit goes into a file of its own, APP.db0, as an unsigned long beside the message text.
  ASSERT_TRUE(DeclareDatabases(gen, 250000));
  EXPECT_EQ(gentest::Made(gen_->outputs, "APP.db0"),
            "// APP.db0\r\n// 03/07/25\r\n// Author: Ann Author\r\n// Company: Tarquil Test\r\n"
            "// Revisions: \r\n\r\n"
            "unsigned long MaxRecords = 250000L;\r\n\r\n"
            "LPSTR MaxRecordsMsg = strdup(\"Record Limit Reached, Unable To Add More "
            "Records\");\r\n\r\n");
}

TEST_F(DatabasePassTest, WirelessLineNeedsAUniqueIndexAndTheOptionOrTheMark) {
  struct Case {
    std::int16_t option;
    bool marked;
    bool unique;
    bool line;
  };
  const Case cases[] = {
      {0, true, true, true},   {0, false, true, false}, {1, false, true, true},
      {2, true, true, false},  {1, true, false, false}, {0, true, false, false},
  };
  // With option 0 the mark decides, 1 writes the line without a mark, and 2 suppresses it in spite
  // of one. A non-unique index gets no line with either option 0 or 1, even when marked.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " marked " << c.marked
                                    << " unique " << c.unique);
    // The definition is written anew for each case and read by a fresh run. The unmarked form
    // fills the rest of the line with blanks instead of ",1".
    WriteAll("W.ABF", std::string(c.marked ? "Primary K,1\r\n" : "Primary K" +
                                                                     std::string(80, ' ') + "\r\n") +
                          Block("K", c.unique ? "Index:Yes,Unique,6,None"
                                              : "Index:Yes,NonUnique,6,None"));
    PassContext& gen = NewRun("FALSE", c.option);
    ASSERT_TRUE(DeclareDatabases(gen, 1));
    // The first file of a run gets number 0, which the searched line relies on in its index.
    ASSERT_EQ(FileNumber(gen, "W.DBF"), 0);
    const std::string db = gentest::Made(gen_->outputs, "APP.db");
    EXPECT_EQ(db.find("Databases[(unsigned short)0]->EnableWireless();\r\n") != std::string::npos,
              c.line)
        << db;
  }
}

// Texts from definition and link files cannot break out of the generated
// literals: paths keep their backslashes escaped, a field name's quote is
// escaped, a damaged segment size is written as a number.
TEST_F(DatabasePassTest, HostileNamesStayInsideTheirLiterals) {
  // The older layout keeps the stored type as it is (a word that is no link
  // type makes the file no file of that layout: see the link file's tests).
  WriteAll("APP.lnk", "[SUB\\HEAD.DBF KEY\r\nKID.DBF K\"EY LT_NONE\r\n");
  // The text after the bracket is read as pairs of field and size. "5);evil(" keeps its leading
  // digits and becomes 5, "x)" has none and becomes 0.
  WriteAll("KID.ABF", Block("K\"EY", "Index:Yes,Unique,6,Segmented Key(A\"B,5);evil(,C,x)"));
  PassContext& gen = NewRun();
  ASSERT_TRUE(DeclareDatabases(gen, 1));
  const std::string db = gentest::Made(gen_->outputs, "APP.db");
  // The quotes in K"EY and A"B come out escaped and the backslash in the path doubled. NULL and 0
  // close the two segment arrays. The braces give the arrays their own scope, so their names can
  // be used again for another segmented index.
  EXPECT_EQ(db, std::string(kHeader) +
                    "\tDatabases.AddFile(\"SUB\\\\HEAD.DBF\", \"QXB.DLL\", \"\",\r\n"
                    "\t\t\"ROOT\", \"\", LT_ROOT, FALSE);\r\n"
                    "\tDatabases.AddFile(\"KID.DBF\", \"QXB.DLL\", \"K\\\"EY\",\r\n"
                    "\t\t\"SUB\\\\HEAD.DBF\", \"KEY\", LT_NONE, FALSE);\r\n"
                    "Databases[(unsigned short)1]->AssignUnique(\"K\\\"EY\", TRUE);\r\n"
                    "{\r\nchar *cSegFields[]={\r\n\t\"A\\\"B\",\r\n\t\"C\",\r\n\tNULL\r\n};\r\n"
                    "int iSegSizes[]={\r\n\t5,\r\n\t0,\r\n\t0\r\n};\r\n"
                    "Databases[(unsigned short)1]->AssignFileNumber(\"K\\\"EY\", 1);\r\n"
                    "Databases[(unsigned short)1]->AssignSegFields(\"K\\\"EY\", cSegFields);\r\n"
                    "Databases[(unsigned short)1]->AssignSegSizes(\"K\\\"EY\", iSegSizes);\r\n"
                    "}\r\n\r\n"
                    "Databases[(unsigned short)1]->AssignKeyFunc(\"K\\\"EY\", KfSegmentedKey);\r\n");
}

TEST_F(DatabasePassTest, UncreatableOrMissingOutputsLeaveFilesUndeclared) {
  {
    // A directory with this name keeps the file from being created.
    std::filesystem::create_directory("APP.db0");
    PassContext& gen = NewRun();
    EXPECT_FALSE(DeclareDatabases(gen, 1));
    EXPECT_EQ(ui_.Numbers().front(), 672);
    EXPECT_EQ(ui_.messages.front().message.text, "Unable To Create File: APP.db0");
    // The failure ends the pass before APP.db is created.
    EXPECT_FALSE(std::filesystem::exists("APP.db"));
    // Removed so that the second half fails for its own reason.
    std::filesystem::remove("APP.db0");
  }
  // N.db was never written: a file asked for cannot be added to it.
  ui_.messages.clear();
  PassContext& gen = NewRun();
  // DeclareDatabases was not called for this run, so there is no APP.db to append to and -1 is
  // returned.
  EXPECT_EQ(FileNumber(gen, "A.DBF"), -1);
  EXPECT_EQ(ui_.Numbers().front(), 665);
  EXPECT_EQ(ui_.messages.front().message.text, "Unable To Open File: APP.db");
  EXPECT_EQ(gen.state.declared.Count(), 0);
  // The root mark must not be used up by a failed attempt, or the first file that is really
  // declared would get LT_NONE.
  EXPECT_FALSE(gen.state.declared.root_written);
}

// "Date Reverse" begins with "Date" as well, so the longer description has to win. Letter case and
// whatever follows are ignored: "Dates" still gives KfDate, with no word end required. "Alpha"
// alone has no function, and a text that matches nothing gives an empty name.
TEST(KeyFilterFunction, LongestDescriptionThatTheTextBeginsWith) {
  const std::pair<const char*, const char*> cases[] = {
      {"Date", "KfDate"},
      {"Date Reverse", "KfDateRev"},
      {"DATE REVERSE and more", "KfDateRev"},
      {"Dates", "KfDate"},
      {"Alpha Reverse", "KfAlphaRev"},
      {"LowerCase", "KfLowerCase"},
      {"lowercase reverse", "KfLowerCaseRev"},
      {"Numeric Reverse", "KfNumericRev"},
      {"UpperCase", "KfUpperCase"},
      {"UpperCase Reverse", "KfUpperCaseRev"},
      {"Segmented Key(CITY,15,ZIP,5,", "KfSegmentedKey"},
      {"None", ""},
      {"Alpha", ""},
      {"", ""},
      {"FIELD(A.DBF,X) > 2", ""},
  };
  for (const auto& [text, function] : cases) EXPECT_EQ(KeyFilterFunction(text), function) << text;
}

}  // namespace
}  // namespace tq
