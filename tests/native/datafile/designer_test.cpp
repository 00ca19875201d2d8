// The data file designer and its field definition dialog over real data
// files of the xBase driver: naming and finding fields, what opening a
// field reads and creates, what the dialog's choices do, what OK writes to
// the auxiliary file and the header, Delete, the wireless mark and Cancel.
#include "datadesign/designer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/string_numbers.h"
#include "dataaccess/data_file.h"
#include "datafile/aux_file.h"
#include "datafile/strings_datafile.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq {
namespace {

using datatest::Field;
using Strings = std::vector<std::string>;

// Edits fields of small data files through the designer and checks the model, the auxiliary file
// and the header afterwards. There are two ways in: EditField passes the dialog model to a
// callback whose result means OK or Cancel and then updates the designer's field list, while the
// Dialog helper hands out an opened model and leaves that list alone. The dialog's Ok writes the
// auxiliary file at once, but the header changes only with the designer's Accept. The fixture's
// ui_ is given answers beforehand and records messages and beeps, so refusals and questions can be
// checked without a user.
class DesignerTest : public datatest::DataFileTest {
 protected:
  const std::string path_ = "CUST.DBF";

  // CUSTNO (numeric, indexed) and CUST (char), with their blocks.
  void MakeCustomers() {
    // The order fixes the positions the tests count on: CUSTNO is 0, CUST is 1, and a new field
    // gets 2.
    Make("QXB.DLL", path_,
         {Field("CUSTNO", TQ_FT_NUMERIC, 6, 0, true, "6#"), Field("CUST", TQ_FT_CHAR, 20)});
  }
  // Reads the file anew on each call, so a copy taken before a step can be compared with one taken
  // after it.
  std::string Aux() const { return test::ReadAll(AuxFile::AuxiliaryName(path_)); }
  // Looks in the file, not in a model. A miss is recorded without ending the test, because a fatal
  // assertion cannot be used in a function that returns a value; the caller then gets a default
  // definition.
  FieldDefinition Stored(const std::string& name) const {
    FieldDefinition def;
    EXPECT_EQ(AuxFile::LookUpFieldDefinition(path_, name, def), AuxFile::Lookup::Found) << name;
    return def;
  }
  // Opens the field dialog for `text` as the designer would, without the
  // designer's bookkeeping.
  std::optional<FieldDialogModel> Dialog(DataFileDesigner& d, const std::string& text) {
    d.SetFieldText(text);
    const std::optional<FieldEditRequest> r = d.BeginEdit();
    if (!r) return std::nullopt;
    FieldDialogModel m(d.SetupFor(*r));
    // Opening also creates missing blocks in the auxiliary file, so a call to this helper changes
    // the disk even when its result is thrown away.
    if (!m.Open()) return std::nullopt;
    return m;
  }
};

TEST_F(DesignerTest, FieldNamesAreCheckedCutAndLookedUpWithoutRegardToCase) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  EXPECT_EQ(d.Fields(), (Strings{"CUSTNO", "CUST"}));
  // Fatal, because the shortened names in the table below hold only for a limit of ten.
  ASSERT_EQ(d.Limits().maxNameLength, 10);
  EXPECT_FALSE(d.EditEnabled());

  struct Case {
    std::string text;
    int message;          // 0: accepted
    std::string name;
    std::string label;
    int position;
    bool is_new;
  };
  // An existing field answers with its own position and a new one with 2, the current field count.
  // The label keeps the text as typed, even where the name is cut. In the last row the blanks lie
  // behind the tenth character and never reach the character rule.
  const Case cases[] = {
      {"", kStrFieldMustBeSelected, "", "", 0, false},
      {"9LIVES", kStrNameFirstNotLetter, "", "", 0, false},
      {"CUST-NO", kStrNameInvalidCharacter, "", "", 0, false},
      {"cust_no", 0, "CUST_NO", "cust_no", 2, true},
      {"Cust", 0, "CUST", "Cust", 1, false},
      // Cut to the driver's ten characters before the rules apply.
      {"Delivery_Address", 0, "DELIVERY_A", "Delivery_Address", 2, true},
      {"Deliveries and more", 0, "DELIVERIES", "Deliveries and more", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Messages pile up across cases, so they are cleared to let each case see only its own.
    ui_.messages.clear();
    d.SetFieldText(c.text);
    const std::optional<FieldEditRequest> r = d.BeginEdit();
    if (c.message) {
      EXPECT_FALSE(r);
      EXPECT_EQ(ui_.Numbers(), std::vector<int>{c.message});
      // A refused text yields no request, so there is nothing to look into.
      continue;
    }
    ASSERT_TRUE(r);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(r->name, c.name);
    EXPECT_EQ(r->label, c.label);
    EXPECT_EQ(r->position, c.position);
    EXPECT_EQ(r->is_new, c.is_new);
  }
  EXPECT_EQ(ui_.messages.size(), 0u);
}

TEST_F(DesignerTest, OpeningAFieldOfAFileWithoutAuxiliaryFileCreatesItEvenOnCancel) {
  MakeCustomers();
  ASSERT_FALSE(platform::FileExists(AuxFile::AuxiliaryName(path_)));
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  d.SetFieldText("Remarks");
  EXPECT_FALSE(d.EditField([](FieldDialogModel& m) {
    EXPECT_EQ(m.Caption(), "Edit Field  -  CUST.DBF");
    EXPECT_EQ(m.Label(), "Remarks");
    // The position is shown counting from one: two fields exist, so the new one is the third.
    EXPECT_EQ(m.DisplayPosition(), 3);
    EXPECT_EQ(m.TypeIndex(), kTypeChar);
    EXPECT_EQ(m.Picture(), "20X");
    return false;
  }));
  EXPECT_FALSE(d.Changed());
  EXPECT_EQ(d.Fields(), (Strings{"CUSTNO", "CUST"}));
  const std::string aux = Aux();
  // Offset 0 means that no primary line precedes the first block. The type is in lower case for
  // the fields the file already had, but in upper case for the new one further down.
  EXPECT_EQ(aux.find("Names:CUSTNO,CUSTNO\r\nTypes:numeric,6,0\r\nATypes:numeric,6#\r\n"
                     "Index:Yes,Unique,Def,\r\n"),
            0u)
      << aux;
  // The leading empty line in the search text shows that the block before was closed properly.
  EXPECT_NE(aux.find("\r\n\r\nNames:CUST,CUST\r\n"), std::string::npos);
  EXPECT_NE(aux.find("\r\n\r\nNames:REMARKS,REMARKS\r\nTypes:CHAR,20,0\r\nATypes:CHAR,20X\r\n"),
            std::string::npos);
}

TEST_F(DesignerTest, ADefaultBlockOpensWithItsTypeAndPictureAndUnchanged) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  // The typed text is in lower case, yet the label comes from the stored block as CUSTNO. That is
  // why the dialog opens unchanged.
  std::optional<FieldDialogModel> m = Dialog(d, "custno");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->TypeIndex(), kTypeNumeric);   // "numeric" chooses Numeric
  EXPECT_EQ(m->Picture(), "6#");
  EXPECT_EQ(m->Pictures().back(), "6#") << "the stored picture joins the type's list";
  EXPECT_TRUE(m->Index().indexed);
  EXPECT_TRUE(m->Index().unique);
  EXPECT_EQ(m->Index().keySize, "Def");
  EXPECT_EQ(m->Defaults().front(), "Previous Record");
  EXPECT_EQ(m->Colours(), (ColourPair{kBlack, kWhite}));
  EXPECT_FALSE(m->Changed());

  // A change, and its undoing, are both seen against the snapshot.
  std::vector<bool> heard;
  m->SetChangeListener([&](bool on) { heard.push_back(on); });
  m->SetLabel("Number");
  // Restores the stored label, so the model equals its snapshot again and the listener hears
  // false.
  m->SetLabel("CUSTNO");
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(DesignerTest, ATypeBringsItsPicturesListsAndKeyRules) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::optional<FieldDialogModel> m = Dialog(d, "WHEN");
  ASSERT_TRUE(m);
  // Set only to be lost: choosing a type empties the default value, as checked below.
  m->SetDefaultValue("kept?");
  m->ChooseType(kTypeDate);
  EXPECT_EQ(m->Pictures(), Strings{"Windows System Format"});
  EXPECT_FALSE(m->PictureTyped());
  EXPECT_EQ(m->Defaults(), (Strings{"Previous Record", "Current_Date"}));
  EXPECT_EQ(m->DefaultValue(), "");
  m->SetIndexed(true);
  // Indexing a date fills in the key filter and a key size of 8 by itself.
  EXPECT_EQ(m->Index().keyFilter, "Date");
  EXPECT_EQ(m->Index().keySize, "8");

  m->ChooseType(kTypeState);
  EXPECT_EQ(m->Picture(), "UU");
  EXPECT_EQ(m->Selections().size(), 65u) << "the codes, one of them twice";
  // The picture selects the list: UU offers the codes, 21X the full names.
  m->SetPicture("21X");
  EXPECT_EQ(m->Selections().size(), 64u);
  EXPECT_EQ(m->Selections().front(), "Alabama");

  m->ChooseType(kTypeChar);
  EXPECT_TRUE(m->PictureTyped());
  EXPECT_TRUE(m->Selections().empty());
  m->SetIndexed(true);
  // One character beyond the longest key of 40. Indexing is switched off and disabled, and the key
  // size stays at 40; going back to 40X enables the choice again.
  m->SetPicture("41X");
  EXPECT_FALSE(m->Index().indexEnabled);
  EXPECT_FALSE(m->Index().indexed);
  EXPECT_EQ(m->Index().keySize, "40");
  m->SetPicture("40X");
  EXPECT_TRUE(m->Index().indexEnabled);

  m->ChooseType(kTypeMemo);
  EXPECT_FALSE(m->PictureEnabled());
  EXPECT_FALSE(m->Index().indexEnabled);
  m->ChooseType(kTypeNumeric);
  EXPECT_EQ(m->Defaults().back(), "Formula:AutoInc(\"CUST002.INC\")");
}

TEST_F(DesignerTest, FormulaButtonsStartOnTheBoxAndChooseWhatComesBack) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::optional<FieldDialogModel> m = Dialog(d, "CUST");
  ASSERT_TRUE(m);
  Strings started;
  // One answer for each button press, in order: a formula, an empty formula, a cancelled dialog
  // and another formula. The runner takes the front element without checking, so a further press
  // would need a further answer here.
  std::vector<std::optional<std::string>> answers = {std::string("Formula:CUSTNO > 5"),
                                                     std::string(""), std::nullopt,
                                                     std::string("Formula:UPPER(CUST)")};
  const FormulaRunner run = [&](const std::string& t) {
    started.push_back(t);
    std::optional<std::string> a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  // This list entry is a prompt, not a formula, so the runner starts with an empty text instead of
  // it.
  m->SetDisableWhen("Formula...");
  m->DisableWhenButton(run);
  EXPECT_EQ(m->DisableWhen(), "Formula:CUSTNO > 5");
  EXPECT_EQ(m->DisableFormulas(), Strings{"Formula:CUSTNO > 5"});
  m->DisableWhenButton(run);   // an empty formula leaves nothing chosen
  EXPECT_EQ(m->DisableWhen(), "");
  m->SetDefaultValue("Previous Record");
  m->DefaultValueButton(run);  // cancelled: unchanged
  EXPECT_EQ(m->DefaultValue(), "Previous Record");
  m->KeyFilterButton(run);     // the key filter keeps no prefix
  EXPECT_EQ(m->Index().keyFilter, "UPPER(CUST)");
  // What each press handed to the runner: nothing for the prompt, then the formula chosen before,
  // then the default value, and nothing for the empty key filter.
  EXPECT_EQ(started, (Strings{"", "Formula:CUSTNO > 5", "Previous Record", ""}));
}

TEST_F(DesignerTest, OkWritesTheBlockAndTheDesignerTheDescriptor) {
  MakeCustomers();
  // Another field is made primary first, so that SetPrimary in the callback has something to
  // override and must say so.
  ASSERT_TRUE(AuxFile::SetPrimaryField(path_, "CUSTNO"));
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::vector<bool> designer_changed;
  d.SetChangedListener([&](bool on) { designer_changed.push_back(on); });
  // The help text button asks for its text through ui_, and this answer comes back below as the
  // stored help text.
  ui_.input_answers = {"Where the parcel goes"};
  d.SetFieldText("City");
  ASSERT_TRUE(d.EditField([&](FieldDialogModel& m) {
    m.SetLabel("City, Town, Village");
    m.ChooseType(kTypeChar);
    m.SetPicture("15U");
    m.SetIndexed(true);
    m.SetUnique(true);
    m.SetPrimary(true);
    m.SetValidations({"Not Empty  --  Data Must Be Entered"});
    m.SetSelections({"York", "Leeds"});
    m.HelpTextButton();
    m.SetEditSecurity(3);
    // The result of Ok becomes the callback's result, so EditField succeeds only if the dialog has
    // stored the field.
    return m.Ok();
  }));
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{kStrAlreadyPrimary});
  EXPECT_EQ(ui_.messages[0].message.text,
            "Field CUSTNO is already the Primary Key, this will override it");
  EXPECT_EQ(designer_changed.front(), true);
  EXPECT_TRUE(d.Changed());
  EXPECT_EQ(d.Fields(), (Strings{"CUSTNO", "CUST", "CITY"}));

  const FieldDefinition def = Stored("CITY");
  EXPECT_EQ(def.label, "City, Town, Village");
  EXPECT_EQ(def.baseType, "CHAR");
  // No width was set: the 15 comes from the picture 15U, and so does the key size.
  EXPECT_EQ(def.width, 15);
  EXPECT_EQ(def.displayType, "Char");
  EXPECT_EQ(def.picture, "15U");
  EXPECT_TRUE(def.indexed);
  EXPECT_TRUE(def.unique);
  EXPECT_EQ(def.keySize, "15");
  EXPECT_EQ(def.validations, Strings{"Not Empty  --  Data Must Be Entered"});
  // The selections were given as York, Leeds and are stored in sorted order.
  EXPECT_EQ(def.selections, (Strings{"Leeds", "York"}));
  EXPECT_EQ(def.helpText, "Where the parcel goes");
  EXPECT_EQ(def.editSecurity, "3");
  EXPECT_EQ(AuxFile::PrimaryField(path_), "CITY");

  // The descriptor reaches the header once the design is accepted.
  ASSERT_TRUE(d.Accept());
  EXPECT_FALSE(d.Changed());
  // Closed first, so that the file opened next shows what the header on disk holds.
  d.Close();
  DataFile df("QXB.DLL", path_, false);
  ASSERT_TRUE(df.FindField("CITY"));
  const FieldInfo f = df.CurrentField();
  EXPECT_EQ(f.type, TQ_FT_CHAR);
  EXPECT_EQ(f.width, 15);
  EXPECT_EQ(f.picture, "15U");
  EXPECT_TRUE(f.indexed);
}

// Beside a numeric picture the dialog says the width and decimals that OK
// then stores; other types say nothing, a picture too wide for the driver
// says so.
TEST_F(DesignerTest, ANumericPictureSaysTheWidthAndDecimalsOkStores) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::optional<FieldDialogModel> m = Dialog(d, "CUSTNO");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->PictureMeaning(), "width 6, no decimals");
  m->ChooseType(kTypeCurrency);
  EXPECT_EQ(m->PictureMeaning(), "width 8, 2 decimals") << m->Picture();
  m->ChooseType(kTypeChar);
  EXPECT_EQ(m->PictureMeaning(), "");
  m->ChooseType(kTypeNumeric);
  // A picture of 30 digits exceeds the driver's 19. The text reports it, but the picture is still
  // accepted here; Ok is what refuses it.
  m->SetPicture("30#");
  EXPECT_EQ(m->PictureMeaning(), "width 30, no decimals (too wide: at most 19)");
  // Three digits, the point and one digit make a width of 5 with 1 decimal. The point counts
  // towards the width.
  m->SetPicture("###.#");
  EXPECT_EQ(m->PictureMeaning(), "width 5, 1 decimal");
  ASSERT_TRUE(m->Ok());
  EXPECT_EQ(m->Stored().width, 5);
  EXPECT_EQ(m->Stored().decimals, 1);
}

TEST_F(DesignerTest, ATooWidePictureKeepsTheDialogOpenAndWritesNothing) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::optional<FieldDialogModel> m = Dialog(d, "CUSTNO");
  ASSERT_TRUE(m);
  // Taken after the dialog has opened, because opening creates the blocks; an earlier copy would
  // differ even if Ok wrote nothing.
  const std::string before = Aux();
  m->ChooseType(kTypeNumeric);
  m->SetPicture("30#");
  EXPECT_FALSE(m->Ok());
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{kStrNumericFieldTooLong});
  EXPECT_EQ(Aux(), before);
}

TEST_F(DesignerTest, CancelAfterAChangeGivesTheChangedMarkBack) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  bool seen_during = false;
  d.SetFieldText("CUST");
  EXPECT_FALSE(d.EditField([&](FieldDialogModel& m) {
    m.ChooseType(kTypeDate);
    // Read inside the callback, the only moment when the dialog is changed and not yet cancelled.
    seen_during = d.Changed();
    return false;
  }));
  EXPECT_TRUE(seen_during) << "the designer's mark follows the dialog's";
  EXPECT_FALSE(d.Changed());
  DataFile df("QXB.DLL", path_, false);
  ASSERT_TRUE(df.FindField("CUST"));
  EXPECT_EQ(df.CurrentField().type, TQ_FT_CHAR);
}

TEST_F(DesignerTest, ClosingAChangedDialogAsks) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::optional<FieldDialogModel> m = Dialog(d, "CUST");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->AskClose(), FieldDialogModel::CloseAction::Discard);
  EXPECT_TRUE(ui_.messages.empty()) << "unchanged: no question";
  m->SetOnAppend(2);
  // Used up one per call. AskClose only reports what to do and stores nothing itself, so the model
  // stays changed and the question comes three times.
  ui_.answers = {kYes, kNo, kCancel};
  EXPECT_EQ(m->AskClose(), FieldDialogModel::CloseAction::Store);
  EXPECT_EQ(m->AskClose(), FieldDialogModel::CloseAction::Discard);
  EXPECT_EQ(m->AskClose(), FieldDialogModel::CloseAction::Stay);
  EXPECT_EQ(ui_.Last()->text, "Field  CUST  Has Changed ... Update?");
}

TEST_F(DesignerTest, TheAdjustFileListsItsFields) {
  MakeCustomers();
  Make("QXB.DLL", "STOCK.DBF", {Field("ITEM", TQ_FT_CHAR, 10), Field("QTY", TQ_FT_NUMERIC, 5)});
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  // The designer's own field list, not the file on disk, for its own file.
  FieldInfo extra = Field("NEWONE", TQ_FT_CHAR, 4);
  // The field is added to the designer's open file only. CUST.DBF on disk does not have it, so
  // finding NEWONE in the list below shows where the list came from.
  ASSERT_TRUE(d.File()->AppendField(extra));
  std::optional<FieldDialogModel> m = Dialog(d, "CUST");
  ASSERT_TRUE(m);
  // ChooseAdjustFile takes positions in this list: 0 is the own file, 1 is STOCK.DBF and 2 is
  // None.
  EXPECT_EQ(m->AdjustFiles(), (Strings{"CUST.DBF", "STOCK.DBF", "None", "Browse..."}));
  EXPECT_TRUE(m->ChooseAdjustFile(1));
  EXPECT_EQ(m->AdjustFields(), (Strings{"ITEM", "QTY"}));
  EXPECT_TRUE(m->ChooseAdjustFile(0));
  EXPECT_EQ(m->AdjustFields(), (Strings{"CUSTNO", "CUST", "NEWONE"}));
  m->SetAdjustField("CUSTNO");
  // The operators are chosen by position too; 2 is stored as a plus sign and 1 as a minus sign, as
  // the definition read back shows.
  m->SetOnAppend(2);
  m->SetOnDelete(1);
  ASSERT_TRUE(m->Ok());
  const FieldDefinition def = Stored("CUST");
  EXPECT_EQ(def.adjustFile, "CUST.DBF");
  EXPECT_EQ(def.adjustField, "CUSTNO");
  EXPECT_EQ(def.onAppend, "+");
  EXPECT_EQ(def.onDelete, "-");
  // No file is chosen, so the result is false, and both the file name and its field list are
  // emptied.
  EXPECT_FALSE(m->ChooseAdjustFile(2));   // None
  EXPECT_EQ(m->AdjustFile(), "");
  EXPECT_TRUE(m->AdjustFields().empty());
}

TEST_F(DesignerTest, DeleteFieldTakesTheFieldOutOfEverything) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  EXPECT_FALSE(d.DeleteField());
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{kStrNoFieldSelected});
  ASSERT_TRUE(Dialog(d, "CUST"));   // the file gets its blocks
  // Position 0 is CUSTNO.
  d.ChooseField(0);
  ASSERT_TRUE(d.DeleteField());
  EXPECT_EQ(d.Fields(), Strings{"CUST"});
  EXPECT_EQ(d.File()->FieldCount(), 1);
  // The name must be gone from the whole file, not just from its own Names line.
  EXPECT_EQ(Aux().find("CUSTNO"), std::string::npos);
  EXPECT_TRUE(d.Changed());
  EXPECT_EQ(d.Selection(), -1);
}

TEST_F(DesignerTest, WirelessNeedsAnIndexedUniqueFieldAndReachesTheFileOnAccept) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  // The refusal leaves the mark off and gives both a beep and a message.
  d.SetWireless(true);
  EXPECT_FALSE(d.Wireless()) << "no auxiliary file yet: nothing is indexed and unique";
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(ui_.Numbers(), std::vector<int>{kStrNeedIndexedUnique});
  ASSERT_TRUE(Dialog(d, "CUSTNO"));   // CUSTNO's default block is indexed and unique
  // Without a primary field the flag would be stored but never read back.
  ASSERT_TRUE(AuxFile::SetPrimaryField(path_, "CUSTNO"));
  d.SetWireless(true);
  EXPECT_TRUE(d.Wireless());
  ASSERT_TRUE(d.Accept());
  EXPECT_EQ(AuxFile::WirelessFlag(path_), 1);
  d.Close();

  // A second designer has only the files to go by, so its mark must come from the stored flag.
  DataFileDesigner again;
  ASSERT_TRUE(again.Open(path_, ""));
  EXPECT_TRUE(again.Wireless());
}

// Save As, then OK: data file, definitions, template and companions under
// the new name; nothing of the design under the opened one.
TEST_F(DesignerTest, SaveAsThenOkWritesTheDesignUnderTheNewName) {
  MakeCustomers();
  // Written directly, so that CUSTNO counts as indexed and unique without a dialog having been
  // opened.
  ASSERT_TRUE(AuxFile::AppendDefaultBlock(path_, "CUSTNO", "numeric", 6, "6#", true));
  ASSERT_TRUE(AuxFile::SetPrimaryField(path_, "CUSTNO"));
  // Names and bytes of the files in the folder, taken before the designer touches them, for
  // comparison after Accept.
  const auto before = Folder();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  d.SetWireless(true);
  ASSERT_TRUE(d.Wireless());
  // Only names the target; the files are written by Accept.
  d.SetPath("RENAMED.DBF");
  ASSERT_TRUE(d.Accept());
  EXPECT_EQ(d.OpenedPath(), "RENAMED.DBF") << "the design goes on with the new file";
  d.Close();
  for (const auto& [name, bytes] : before) EXPECT_EQ(test::ReadAll(name), bytes) << name;
  EXPECT_FALSE(platform::FileExists("CUST.KBF"));
  for (const char* name : {"RENAMED.DBF", "RENAMED.ABF", "RENAMED.KBF", "RENAMED.DQX"})
    EXPECT_TRUE(platform::FileExists(name)) << name;
  EXPECT_EQ(AuxFile::WirelessFlag("RENAMED.DBF"), 1);
  // The old auxiliary file was left alone, so the wireless mark set before the renaming must not
  // show up in it.
  EXPECT_EQ(AuxFile::WirelessFlag(path_), 0);
  DataFile renamed("QXB.DLL", "RENAMED.DBF", true);
  ASSERT_TRUE(renamed.Usable());
  EXPECT_EQ(renamed.FieldCount(), 2);
  EXPECT_GE(renamed.IndexOf("CUSTNO"), 0);
}

TEST_F(DesignerTest, CancelPutsTheAuxiliaryFileBack) {
  MakeCustomers();
  // With both blocks already present, opening the dialog has none to create, and the only change
  // comes from Ok.
  ASSERT_TRUE(AuxFile::AppendDefaultBlock(path_, "CUSTNO", "numeric", 6, "6#", true));
  ASSERT_TRUE(AuxFile::AppendDefaultBlock(path_, "CUST", "char", 20, "20X", false));
  const std::string before = Aux();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  d.SetFieldText("CUST");
  ASSERT_TRUE(d.EditField([](FieldDialogModel& m) {
    m.SetLabel("Customer");
    return m.Ok();
  }));
  // Ok has already changed the file on disk. Without this check, the comparison after Cancel could
  // pass with nothing to undo.
  EXPECT_NE(Aux(), before);
  d.Cancel();
  EXPECT_EQ(Aux(), before);
  EXPECT_FALSE(d.Changed());
}

TEST_F(DesignerTest, EveryFieldOfTheSampleStoredUnchangedKeepsItsBlockByteForByte) {
  namespace fs = std::filesystem;
  const char* data = std::getenv("TQ_TEST_DATA");
  // Fatal, because a path cannot be built from a null pointer when the variable is not set.
  ASSERT_NE(data, nullptr);
  const fs::path examples = fs::path(data) / ".." / ".." / "examples";
  // Copies are edited under their bare names, so the examples themselves stay as they are. The
  // companion files are copied along with each data file.
  for (const char* name : {"CUSTOMER.DBF", "CUSTOMER.DBT", "CUSTOMER.DQX", "CUSTOMER.ABF",
                           "ITEMS.TQB", "ITEMS.Q3C", "ITEMS.AQB"})
    fs::copy_file(examples / name, name);
  for (const char* file : {"CUSTOMER.DBF", "ITEMS.TQB"}) {
    SCOPED_TRACE(file);
    const std::string aux = AuxFile::AuxiliaryName(file);
    const std::string before = test::ReadAll(aux);
    DataFileDesigner d;
    ASSERT_TRUE(d.Open(file, ""));
    for (const std::string& field : d.Fields()) {
      SCOPED_TRACE(field);
      std::optional<FieldDialogModel> m = Dialog(d, field);
      ASSERT_TRUE(m);
      EXPECT_FALSE(m->Changed());
      // Ok is called although nothing changed: storing must reproduce the block exactly, including
      // whatever spelling the sample uses.
      EXPECT_TRUE(m->Ok());
    }
    EXPECT_EQ(test::ReadAll(aux), before);
    EXPECT_TRUE(ui_.messages.empty());
  }
}

TEST_F(DesignerTest, ASegmentedKeyIsStoredWithItsCommaAndShownWithItsParenthesis) {
  MakeCustomers();
  DataFileDesigner d;
  ASSERT_TRUE(d.Open(path_, ""));
  std::optional<FieldDialogModel> m = Dialog(d, "CUST");
  ASSERT_TRUE(m);
  // CUSTNO is offered with its width of 6, while CUST, the field being edited, is not in the list.
  EXPECT_EQ(m->SegmentFields(), (std::vector<std::pair<std::string, int>>{{"CUSTNO", 6}}));
  m->SetIndexed(true);
  m->SetSegmentedKey("Segmented Key(CUSTNO,6)");
  ASSERT_TRUE(m->Ok());
  // The closing parenthesis is stored as a comma.
  EXPECT_EQ(Stored("CUST").keyFilter, "Segmented Key(CUSTNO,6,");
  // This dialog is filled from the file, so the parenthesis it shows has been restored from the
  // stored comma.
  std::optional<FieldDialogModel> again = Dialog(d, "CUST");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Index().keyFilter, "Segmented Key(CUSTNO,6)");
  EXPECT_TRUE(again->KeyFilterIsSegmented());
}

}  // namespace
}  // namespace tq
