// Import Fields over real data files of both drivers: choosing and refusing
// the source, copying descriptors into the designer's DataFile and blocks
// into its auxiliary file, the primary key travelling with its field, xBase
// files without an auxiliary file, and what the designer shows afterwards.
#include "datadesign/import_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/filenames.h"
#include "common/string_numbers.h"
#include "dataaccess/data_file.h"
#include "datadesign/designer.h"
#include "datafile/aux_file.h"
#include "datafile/field_types.h"
#include "datafile/strings_datafile.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq {
namespace {

using datatest::Field;
using Strings = std::vector<std::string>;

// The block of a field as the file holds it, from its Names line to its
// closing empty line; empty when there is none.
std::string BlockText(const std::string& data_path, const std::string& name) {
  const std::string bytes = test::ReadAll(AuxFile::AuxiliaryName(data_path));
  const std::string head = "Names:" + name + ",";
  std::size_t at = bytes.rfind("\n" + head);
  at = at == std::string::npos ? (bytes.compare(0, head.size(), head) == 0 ? 0 : at) : at + 1;
  if (at == std::string::npos) return {};
  const std::size_t end = bytes.find("\r\n\r\n", at);
  return end == std::string::npos ? bytes.substr(at) : bytes.substr(at, end + 4 - at);
}

std::vector<FieldInfo> Descriptors(const std::string& library, const std::string& path) {
  DataFile df(library, path, false);
  EXPECT_TRUE(df.Usable()) << path;
  return df.Fields();
}

// The parts of a descriptor that an import copies.
void ExpectSameCopy(const FieldInfo& got, const FieldInfo& want) {
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.type, want.type) << want.name;
  EXPECT_EQ(got.width, want.width) << want.name;
  EXPECT_EQ(got.decimals, want.decimals) << want.name;
  EXPECT_EQ(got.picture, want.picture) << want.name;
  EXPECT_EQ(got.indexed, want.indexed) << want.name;
}

// A block as the field dialog would store it.
FieldDefinition Definition(const std::string& name, const std::string& base, int width,
                           int decimals, const std::string& display, const std::string& picture,
                           bool indexed) {
  FieldDefinition def;
  def.name = name;
  def.label = name;
  def.baseType = base;
  def.width = width;
  def.decimals = decimals;
  def.displayType = display;
  def.picture = picture;
  def.indexed = indexed;
  def.unique = indexed;
  def.keySize = std::to_string(width);
  return def;
}

class ImportFieldsTest : public datatest::DataFileTest {
 protected:
  // The designer's file: native, ORDNO (primary) and DUE.
  const std::string target_ = "ORDERS.TQB";
  // An xBase source without auxiliary file.
  const std::string xbase_ = "CUST.DBF";
  // A native source with blocks and a primary field.
  const std::string native_ = "PARTS.TQB";

  void MakeTarget(const std::string& library = "TQC3.DLL", const std::string& path = "ORDERS.TQB") {
    Make(library, path, {Field("ORDNO", TQ_FT_NUMERIC, 6, 0, true), Field("DUE", TQ_FT_DATE, 8)});
    ASSERT_TRUE(AuxFile::WriteFieldDefinition(
        path, Definition("ORDNO", "NUMERIC", 6, 0, "Numeric", "6#", true), true));
    ASSERT_TRUE(AuxFile::WriteFieldDefinition(
        path, Definition("DUE", "DATE", 8, 0, "Date", "MM/DD/YY", false), false));
  }

  void MakeXBase() {
    Make("QXB.DLL", xbase_,
         {Field("CUSTNO", TQ_FT_NUMERIC, 6, 0, true, "6#"), Field("CUST", TQ_FT_CHAR, 20),
          Field("BALANCE", TQ_FT_NUMERIC, 9, 2, false, "6#.2#"), Field("ACTIVE", TQ_FT_LOGICAL, 1),
          Field("NOTES", TQ_FT_MEMO, 10)});
    ASSERT_FALSE(std::filesystem::exists(AuxFile::AuxiliaryName(xbase_)));
  }

  // PARTNO (primary, with a label holding commas), PARTNAME and a field
  // whose block is missing from the auxiliary file.
  void MakeNative() {
    Make("TQC3.DLL", native_,
         {Field("PARTNO", TQ_FT_CHAR, 8, 0, true), Field("PARTNAME", TQ_FT_CHAR, 30),
          Field("WEIGHT", TQ_FT_NUMERIC, 7, 1, false, "5#.1#")});
    FieldDefinition def = Definition("PARTNO", "CHAR", 8, 0, "Char", "8X", true);
    def.label = "Part, number";
    def.helpText = "The part's own number";
    def.validations = {"PARTNO <> \"\"  --  Must Be Given"};
    ASSERT_TRUE(AuxFile::WriteFieldDefinition(native_, def, true));
    def = Definition("PARTNAME", "CHAR", 30, 0, "Char", "30X", false);
    def.selections = {"Bolt", "Nut"};
    ASSERT_TRUE(AuxFile::WriteFieldDefinition(native_, def, false));
    ASSERT_EQ(AuxFile::PrimaryField(native_), "PARTNO");
    ASSERT_TRUE(BlockText(native_, "WEIGHT").empty());
  }

  // Opens the source in an import on the open designer and marks rows.
  std::unique_ptr<ImportFields> Source(DataFileDesigner& d, const std::string& path,
                                       const std::vector<int>& rows) {
    auto import = std::make_unique<ImportFields>(d);
    if (!import->OpenSource(path)) return nullptr;
    import->MarkOnly(rows);
    return import;
  }
};

TEST_F(ImportFieldsTest, SourceIsAskedForAndRefusedWithTheMessageThatSaysWhy) {
  MakeTarget();
  MakeXBase();
  test::WriteAll("BROKEN.DBF", std::string(40, 'x'));
  std::filesystem::create_directory("OTHER");
  std::filesystem::copy_file(target_, "OTHER/orders.tqb");
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(target_, ""));

  // The dialog: its title, the registry's filter, the folder kept.
  ui_.file_answers = {""};
  ImportFields cancelled(d);
  EXPECT_FALSE(cancelled.ChooseSource());
  ASSERT_EQ(ui_.file_dialogs.size(), 1u);
  EXPECT_EQ(ui_.file_dialogs[0].title, "Select Import File");
  EXPECT_EQ(ui_.file_dialogs[0].filter, LoadDriverRegistry().FileFilter(DefaultDriverExtension()));
  EXPECT_NE(ui_.file_dialogs[0].flags & 0x8u, 0u);
  EXPECT_TRUE(ui_.messages.empty());

  const struct {
    std::string chosen;
    int message;
    std::string text;
  } cases[] = {
      {"ORDERS.TQB", kStrImportItself, "Unable To Import a File With Itself"},
      {"OTHER/orders.tqb", kStrImportItself, "Unable To Import a File With Itself"},
      {"CUSTOMERS1.DBF", kStrNameTooLong, "CUSTOMERS1.DBF  Is Too Long"},
      {"CUST.XYZ", kStrNoDllEntry, "No DLL Entry For ... CUST.XYZ"},
      {"GONE.DBF", kStrLinkNonExistent, "Unable To Link On Non-Existant File: GONE.DBF"},
      {"GONE", kStrLinkNonExistent, "Unable To Link On Non-Existant File: GONE.DBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    ui_.messages.clear();
    ImportFields import(d);
    EXPECT_FALSE(import.OpenSource(c.chosen));
    EXPECT_FALSE(import.HasSource());
    ASSERT_EQ(ui_.Numbers(), std::vector<int>{c.message});
    EXPECT_EQ(ui_.Last()->text, c.text);
  }
  // Asking about a missing file creates none.
  EXPECT_FALSE(std::filesystem::exists("GONE.DBF"));

  // A file the driver cannot read: its error, then the designer's message.
  ui_.messages.clear();
  ImportFields broken(d);
  EXPECT_FALSE(broken.OpenSource("BROKEN.DBF"));
  ASSERT_FALSE(ui_.messages.empty());
  EXPECT_EQ(ui_.Last()->text, "Unable To Open File: BROKEN.DBF");

  // A usable source through the dialog, chosen by its full path.
  ui_.messages.clear();
  ui_.file_answers = {std::filesystem::absolute(xbase_).string()};
  ImportFields chosen(d);
  ASSERT_TRUE(chosen.ChooseSource());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(chosen.Caption(), "XBASE DataFile");
  EXPECT_EQ(chosen.SourceName(), "CUST.DBF");
  EXPECT_EQ(chosen.SourceFields(), (Strings{"CUSTNO", "CUST", "BALANCE", "ACTIVE", "NOTES"}));
  EXPECT_EQ(chosen.Marked(), std::vector<bool>(5, false));
  // Nothing was imported by looking.
  EXPECT_EQ(d.Fields(), (Strings{"ORDNO", "DUE"}));
  EXPECT_FALSE(d.Changed());
}

TEST_F(ImportFieldsTest, MarkedXBaseFieldsArriveInListOrderWithDefaultBlocks) {
  MakeTarget();
  MakeXBase();
  const std::string aux_before = test::ReadAll(AuxFile::AuxiliaryName(target_));
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(target_, ""));
  // Marked out of order: the list's order decides.
  std::unique_ptr<ImportFields> import = Source(d, xbase_, {4, 0, 2});
  ASSERT_TRUE(import);
  ASSERT_TRUE(import->Import());
  EXPECT_TRUE(ui_.messages.empty());

  EXPECT_EQ(d.Fields(), (Strings{"ORDNO", "DUE", "CUSTNO", "BALANCE", "NOTES"}));
  EXPECT_EQ(d.Selection(), 4);
  EXPECT_EQ(d.FieldText(), "NOTES");
  const std::vector<FieldInfo> source = Descriptors("QXB.DLL", xbase_);
  const std::vector<FieldInfo> got = d.File()->Fields();
  ASSERT_EQ(got.size(), 5u);
  ExpectSameCopy(got[2], source[0]);
  ExpectSameCopy(got[3], source[2]);
  ExpectSameCopy(got[4], source[4]);
  EXPECT_EQ(got[4].number, 5);

  // The designer's own blocks stay as they were; the new ones follow.
  const std::string aux = test::ReadAll(AuxFile::AuxiliaryName(target_));
  EXPECT_EQ(aux.compare(0, aux_before.size(), aux_before), 0);
  EXPECT_EQ(aux.substr(aux_before.size()),
            "Names:CUSTNO,CUSTNO\r\nTypes:numeric,6,0\r\nATypes:numeric,6#\r\n"
            "Index:Yes,Unique,Def,\r\nLinks:,\r\nDefault:\r\nSkip:\r\nValidate:\r\n"
            "Adjust:,,,\r\nColor:,,\r\nSecurity:,\r\nHelp:\r\nSelections:\r\n\r\n" +
                BlockText(target_, "BALANCE") + BlockText(target_, "NOTES"));
  FieldDefinition def;
  ASSERT_EQ(AuxFile::LookUpFieldDefinition(target_, "NOTES", def), AuxFile::Lookup::Found);
  EXPECT_EQ(def.label, "NOTES");
  EXPECT_EQ(def.baseType, "memo");
  EXPECT_FALSE(def.indexed);
  // An xBase source has no primary field: the designer's stays.
  EXPECT_EQ(AuxFile::PrimaryField(target_), "ORDNO");
  // No record and no auxiliary file appear beside the source.
  EXPECT_FALSE(std::filesystem::exists(AuxFile::AuxiliaryName(xbase_)));

  // The field dialog shows the designer types matching the default blocks.
  const struct {
    std::string name;
    int type;
  } shown[] = {{"CUSTNO", kTypeNumeric}, {"BALANCE", kTypeNumeric}, {"NOTES", kTypeMemo}};
  for (const auto& s : shown) {
    SCOPED_TRACE(s.name);
    d.SetFieldText(s.name);
    const std::optional<FieldEditRequest> r = d.BeginEdit();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->is_new);
    FieldDialogModel m(d.SetupFor(*r));
    ASSERT_TRUE(m.Open());
    EXPECT_EQ(m.TypeIndex(), s.type);
  }

  // Done: the designer counts as changed and OK writes the imported fields.
  import->Close();
  EXPECT_FALSE(import->HasSource());
  EXPECT_TRUE(d.Changed());
  ASSERT_TRUE(d.Accept());
  const std::vector<FieldInfo> written = Descriptors("TQC3.DLL", target_);
  ASSERT_EQ(written.size(), 5u);
  ExpectSameCopy(written[3], source[2]);
}

TEST_F(ImportFieldsTest, BlocksAndThePrimaryKeyTravelFromANativeSource) {
  MakeTarget("QXB.DLL", "ORDERS.DBF");
  MakeNative();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open("ORDERS.DBF", ""));
  std::unique_ptr<ImportFields> import = Source(d, native_, {0, 1, 2});
  ASSERT_TRUE(import);
  EXPECT_EQ(import->Caption(), "TQC3 DataFile");
  ASSERT_TRUE(import->Import());

  // PARTNO replaces ORDNO as the primary field, after saying so; WEIGHT has
  // no block in the source and gets none, but is imported all the same.
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{kStrAlreadyPrimary, kStrCannotFindField}));
  EXPECT_EQ(ui_.messages[0].message.text,
            "Field ORDNO is already the Primary Key, this will override it");
  EXPECT_EQ(ui_.messages[0].message.kind, BoxKind::Information);
  EXPECT_EQ(ui_.messages[1].message.text, "Cannot Find Field in Aux File: WEIGHT");
  EXPECT_EQ(AuxFile::PrimaryField("ORDERS.DBF"), "PARTNO");
  const std::string aux = test::ReadAll(AuxFile::AuxiliaryName("ORDERS.DBF"));
  EXPECT_EQ(aux.find("Primary"), 0u);
  EXPECT_EQ(aux.find("Primary", 1), std::string::npos);

  EXPECT_EQ(d.Fields(), (Strings{"ORDNO", "DUE", "PARTNO", "PARTNAME", "WEIGHT"}));
  EXPECT_EQ(d.File()->FieldCount(), 5);
  for (const std::string name : {"PARTNO", "PARTNAME"}) {
    SCOPED_TRACE(name);
    ASSERT_FALSE(BlockText(native_, name).empty());
    EXPECT_EQ(BlockText("ORDERS.DBF", name), BlockText(native_, name));
  }
  EXPECT_TRUE(BlockText("ORDERS.DBF", "WEIGHT").empty());
  FieldDefinition def;
  ASSERT_EQ(AuxFile::LookUpFieldDefinition("ORDERS.DBF", "PARTNO", def), AuxFile::Lookup::Found);
  EXPECT_EQ(def.label, "Part, number");
  EXPECT_EQ(def.validations, Strings{"PARTNO <> \"\"  --  Must Be Given"});

  // Importing a name the designer has, in any case, only chooses it there.
  Make("TQC3.DLL", "PARTS2.TQB", {Field("PartName", TQ_FT_CHAR, 12), Field("Due", TQ_FT_CHAR, 3)});
  const std::string aux_now = aux;
  const std::vector<FieldInfo> fields_now = d.File()->Fields();
  const struct {
    ImportFields* from;
    int row;
    int chosen;
  } again[] = {{import.get(), 1, 3}, {nullptr, 0, 3}, {nullptr, 1, 1}};
  std::unique_ptr<ImportFields> lower = Source(d, "PARTS2.TQB", {});
  ASSERT_TRUE(lower);
  EXPECT_EQ(lower->SourceFields(), (Strings{"PartName", "Due"}));
  for (const auto& a : again) {
    SCOPED_TRACE(a.row);
    ImportFields* from = a.from ? a.from : lower.get();
    ui_.messages.clear();
    d.ChooseField(0);
    from->MarkOnly({a.row});
    ASSERT_TRUE(from->Import());
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(d.Selection(), a.chosen);
    EXPECT_EQ(d.FieldCount(), 5);
    ASSERT_EQ(d.File()->FieldCount(), 5);
    ExpectSameCopy(d.File()->Fields()[static_cast<std::size_t>(a.chosen)],
                   fields_now[static_cast<std::size_t>(a.chosen)]);
    EXPECT_EQ(test::ReadAll(AuxFile::AuxiliaryName("ORDERS.DBF")), aux_now);
  }
}

TEST_F(ImportFieldsTest, PrimaryFieldOfTheSourceBecomesTheDesignersFirstPrimaryQuietly) {
  Make("QXB.DLL", "ORDERS.DBF", {Field("ORDNO", TQ_FT_NUMERIC, 6)});
  MakeNative();
  ASSERT_TRUE(AuxFile::SetWirelessFlag(native_, 1));
  DataFileDesigner d;
  ASSERT_TRUE(d.Open("ORDERS.DBF", ""));
  // The designer's file has no auxiliary file yet.
  ASSERT_FALSE(std::filesystem::exists(AuxFile::AuxiliaryName("ORDERS.DBF")));
  std::unique_ptr<ImportFields> import = Source(d, native_, {0});
  ASSERT_TRUE(import);
  ASSERT_TRUE(import->Import());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(AuxFile::PrimaryField("ORDERS.DBF"), "PARTNO");
  // The designer's wireless flag is its own.
  EXPECT_EQ(AuxFile::WirelessFlag("ORDERS.DBF"), 0);
  EXPECT_EQ(BlockText("ORDERS.DBF", "PARTNO"), BlockText(native_, "PARTNO"));
}

TEST_F(ImportFieldsTest, AFieldTheDesignersTypeCannotHoldEndsTheImport) {
  MakeTarget("QXB.DLL", "ORDERS.DBF");
  Make("TQC3.DLL", native_,
       {Field("CODE", TQ_FT_CHAR, 4), Field("DELIVERY_ADDRESS", TQ_FT_CHAR, 40),
        Field("REMARK", TQ_FT_CHAR, 300), Field("PRICE", TQ_FT_NUMERIC, 8, 2, false, "5#.2#")});
  DataFileDesigner d;
  ASSERT_TRUE(d.Open("ORDERS.DBF", ""));
  const struct {
    int row;
    std::string name;
  } cases[] = {{1, "DELIVERY_ADDRESS"}, {2, "REMARK"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.messages.clear();
    const std::string aux_before = test::ReadAll(AuxFile::AuxiliaryName("ORDERS.DBF"));
    const Strings fields_before = d.Fields();
    std::unique_ptr<ImportFields> import = Source(d, native_, {c.row, 3});
    ASSERT_TRUE(import);
    EXPECT_FALSE(import->Import());
    ASSERT_EQ(ui_.Numbers(), std::vector<int>{kStrUnableToMakeField});
    EXPECT_EQ(ui_.Last()->text, "Unable To Make Field: " + c.name);
    // Nothing of the refused field, and the import stopped before PRICE.
    EXPECT_EQ(d.Fields(), fields_before);
    EXPECT_EQ(d.File()->FieldCount(), static_cast<int>(fields_before.size()));
    EXPECT_EQ(test::ReadAll(AuxFile::AuxiliaryName("ORDERS.DBF")), aux_before);
  }
  // What fits is imported, and the design can still be accepted.
  std::unique_ptr<ImportFields> import = Source(d, native_, {0, 3});
  ASSERT_TRUE(import);
  ASSERT_TRUE(import->Import());
  import->Close();
  ASSERT_TRUE(d.Accept());
  EXPECT_EQ(Descriptors("QXB.DLL", "ORDERS.DBF").size(), 4u);
}

TEST_F(ImportFieldsTest, RunningTheImportMarksTheDesignerChangedOnlyWhenTheDialogRan) {
  MakeTarget();
  MakeXBase();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(target_, ""));
  std::vector<bool> heard;
  d.SetChangedListener([&](bool on) { heard.push_back(on); });
  int dialogs = 0;
  const auto dialog = [&](ImportFields& import) {
    ++dialogs;
    EXPECT_TRUE(import.HasSource());
  };

  ui_.file_answers = {""};
  EXPECT_FALSE(RunImport(d, dialog));
  ui_.file_answers = {target_};
  EXPECT_FALSE(RunImport(d, dialog));
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(d.Changed());

  // Done without importing still counts as a change.
  ui_.file_answers = {xbase_};
  EXPECT_TRUE(RunImport(d, dialog));
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(d.Changed());
  EXPECT_EQ(heard, std::vector<bool>{true});
  EXPECT_EQ(d.Fields(), (Strings{"ORDNO", "DUE"}));

  // Cancel of the designer gives the imported blocks up with the rest.
  const std::string aux_before = test::ReadAll(AuxFile::AuxiliaryName(target_));
  ui_.file_answers = {xbase_};
  EXPECT_TRUE(RunImport(d, [](ImportFields& import) {
    import.SetMarked(1, true);
    import.Import();
  }));
  EXPECT_EQ(d.Fields(), (Strings{"ORDNO", "DUE", "CUST"}));
  EXPECT_NE(test::ReadAll(AuxFile::AuxiliaryName(target_)), aux_before);
  d.Cancel();
  EXPECT_EQ(test::ReadAll(AuxFile::AuxiliaryName(target_)), aux_before);
}

}  // namespace
}  // namespace tq
