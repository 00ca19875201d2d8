// The links dialog over real xBase files and a link file: what opening
// shows, which parent fields fit a child's key, linking by hand and
// automatically with the many-to-many rules, what storing leaves in the
// link file when children are switched, Browse's refusals, and deleting.
#include "datadesign/links_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/string_numbers.h"
#include "datafile/aux_file.h"
#include "generator/link_list.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq {
namespace {

using datatest::Field;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

// Parent rows, in field order.
enum Row { kCustNo, kName, kZone, kCode };

class LinksDialogTest : public datatest::DataFileTest {
 protected:
  const std::string lnk_ = "APP.LNK";

  LinksDialogTest() {
    // The parent CUST.DBF: only its definitions matter, the dialog takes its
    // fields from the designer.
    Define("CUST.DBF", "CUSTNO", "NUMERIC", 6, true);
    Define("CUST.DBF", "NAME", "CHAR", 20, false);
    Define("CUST.DBF", "ZONE", "CHAR", 20, true);
    Define("CUST.DBF", "CODE", "CHAR", 10, false);
    // ORDERS.DBF: key ORDCUST numeric 6, indexed but not unique.
    Make("QXB.DLL", "ORDERS.DBF", {Field("ORDCUST", TQ_FT_NUMERIC, 6, 0, true, "6#")});
    Define("ORDERS.DBF", "ORDCUST", "NUMERIC", 6, false, true);
    // ADDR.DBF: key CITY with the segmented key CITY,15,ZIP,5, not unique.
    Make("QXB.DLL", "ADDR.DBF", {Field("CITY", TQ_FT_CHAR, 15), Field("ZIP", TQ_FT_CHAR, 5)});
    Define("ADDR.DBF", "CITY", "CHAR", 15, false, true, "Segmented Key(CITY,15,ZIP,5)");
    Define("ADDR.DBF", "ZIP", "CHAR", 5, false);
    // NOKEY.DBF: a definition without primary field.
    Make("QXB.DLL", "NOKEY.DBF", {Field("ANY", TQ_FT_CHAR, 20)});
    Define("NOKEY.DBF", "ANY", "CHAR", 20, false);
    // OTHER.DBF: a parent of CUST.
    Define("OTHER.DBF", "X", "NUMERIC", 6, true);
  }

  // A field block; `unique` makes the field indexed and unique, otherwise a
  // primary field is indexed but not unique.
  static void Define(const std::string& file, const std::string& name, const std::string& type,
                     int width, bool unique, bool primary = false,
                     const std::string& key_filter = "None") {
    FieldDefinition def;
    def.name = def.label = name;
    def.baseType = type;
    def.width = width;
    def.displayType = type == "CHAR" ? "Char" : "Numeric";
    def.picture = std::to_string(width) + (type == "CHAR" ? "X" : "#");
    def.indexed = unique || primary;
    def.unique = unique;
    def.keySize = std::to_string(width);
    def.keyFilter = key_filter;
    ASSERT_TRUE(AuxFile::WriteFieldDefinition(file, def, primary));
  }

  static std::vector<FieldInfo> ParentFields() {
    return {Field("CUSTNO", TQ_FT_NUMERIC, 6, 0, true, "6#"), Field("NAME", TQ_FT_CHAR, 20),
            Field("ZONE", TQ_FT_CHAR, 20, 0, true), Field("CODE", TQ_FT_CHAR, 10)};
  }

  LinksDialogModel Opened() {
    LinksDialogModel m("CUST.DBF", ParentFields(), lnk_);
    m.Open();
    return m;
  }

  static Strings LinkedTo(const LinksDialogModel& m) {
    Strings out;
    for (const LinksParentRow& r : m.Rows()) out.push_back(r.linked_to);
    return out;
  }

  Pairs StoredPairs(const std::string& child) const {
    LinkList l;
    l.Load(lnk_, true);
    return l.FieldPairs("CUST.DBF", child);
  }

  static int IndexOf(const LinksDialogModel& m, const std::string& child) {
    const Strings& c = m.Children();
    for (std::size_t i = 0; i < c.size(); ++i)
      if (c[i] == child) return static_cast<int>(i);
    return -1;
  }

  // Marks exactly one row and presses Establish Link with the key chosen.
  static void LinkRow(LinksDialogModel& m, int row) {
    m.ClearMarks();
    m.Mark(row, true);
    m.ChooseKey(true);
    m.EstablishLink();
  }

  void WriteTwoChildren() {
    test::WriteAll(lnk_,
                   "OTHER.DBF X CUST.DBF CUSTNO LT_ONEMANY\r\n"
                   "CUST.DBF CUSTNO ORDERS.DBF ORDCUST LT_ROOT\r\n"
                   "CUST.DBF ZONE ADDR.DBF CITY LT_ROOT\r\n");
  }
};

TEST_F(LinksDialogTest, OpeningShowsTheFieldsTheChildrenAndTheFirstChildsLinks) {
  WriteTwoChildren();
  LinksDialogModel m = Opened();
  EXPECT_EQ(m.ParentName(), "CUST.DBF");
  ASSERT_EQ(m.RowCount(), 4);
  EXPECT_EQ(m.Rows()[kCustNo].type, "numeric");
  EXPECT_EQ(m.Rows()[kCustNo].size, 6);
  EXPECT_EQ(m.Rows()[kCode].type, "char");
  EXPECT_EQ(m.Rows()[kCode].size, 10);
  // The link where CUST is the child is not one of its children.
  EXPECT_EQ(m.Children(), (Strings{"ORDERS.DBF", "ADDR.DBF"}));
  EXPECT_EQ(m.CurrentChild(), "ORDERS.DBF");
  EXPECT_EQ(m.KeyField(), "ORDCUST");
  EXPECT_EQ(m.Key().type, "numeric");
  EXPECT_EQ(m.Key().size, 6);
  EXPECT_FALSE(m.KeyChosen());
  EXPECT_EQ(LinkedTo(m), (Strings{"ORDCUST", "", "", ""}));
  EXPECT_TRUE(m.FitsKey(kCustNo));
  EXPECT_FALSE(m.FitsKey(kName));

  // The other child shows its own links.
  m.ChooseChild(1);
  EXPECT_EQ(m.CurrentChild(), "ADDR.DBF");
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "CITY", ""}));
}

TEST_F(LinksDialogTest, OpeningWithoutLinksHasNoCurrentChildAndOkWritesNothing) {
  LinksDialogModel m = Opened();
  EXPECT_TRUE(m.Children().empty());
  EXPECT_FALSE(m.HasCurrentChild());
  m.ChooseKey(true);
  m.Mark(kCustNo, true);
  m.EstablishLink();
  EXPECT_EQ(ui_.beeps, 1);
  m.Ok();
  EXPECT_FALSE(std::filesystem::exists(lnk_));
}

TEST_F(LinksDialogTest, ASegmentedKeyFitsOnlyCharFieldsOfItsSummedSize) {
  LinksDialogModel m = Opened();
  ASSERT_TRUE(m.BrowseTo("ADDR.DBF"));
  EXPECT_EQ(m.KeyField(), "CITY");
  EXPECT_EQ(m.Key().type, "char");
  EXPECT_EQ(m.Key().size, 20);
  const bool fits[] = {false, true, true, false};
  for (int r = 0; r < m.RowCount(); ++r) EXPECT_EQ(m.FitsKey(r), fits[r]) << r;

  // Establish: first the key must be chosen, then the field must fit.
  m.Mark(kCustNo, true);
  m.EstablishLink();
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_TRUE(ui_.messages.empty());
  m.ChooseKey(true);
  m.EstablishLink();
  EXPECT_EQ(ui_.beeps, 2);
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{kStrFieldsIncompatible}));
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", ""}));

  // No field marked: nothing happens at all.
  m.ClearMarks();
  m.EstablishLink();
  EXPECT_EQ(ui_.beeps, 2);
  EXPECT_EQ(ui_.messages.size(), 1u);
}

// The key summary names a Boolean key by its stored keyword ("logical"),
// the parent's rows by the type's name ("bool"): the two are one type.
TEST_F(LinksDialogTest, ABooleanKeyFitsTheBooleanFieldsOfItsSize) {
  Make("QXB.DLL", "FLAGS.DBF", {Field("FLAG", TQ_FT_LOGICAL, 1)});
  Define("FLAGS.DBF", "FLAG", "LOGICAL", 1, true, true);
  Define("CUST.DBF", "PAID", "LOGICAL", 1, true);
  Define("CUST.DBF", "MARK", "CHAR", 1, true);
  std::vector<FieldInfo> fields = ParentFields();
  fields.push_back(Field("PAID", TQ_FT_LOGICAL, 1));
  fields.push_back(Field("MARK", TQ_FT_CHAR, 1));
  LinksDialogModel m("CUST.DBF", fields, lnk_);
  m.Open();
  ASSERT_TRUE(m.BrowseTo("FLAGS.DBF"));
  EXPECT_EQ(m.Key().type, "logical");
  EXPECT_EQ(m.Key().size, 1);
  const bool fits[] = {false, false, false, false, true, false};
  ASSERT_EQ(m.RowCount(), 6);
  for (int r = 0; r < m.RowCount(); ++r) EXPECT_EQ(m.FitsKey(r), fits[r]) << r;
  LinkRow(m, 4);
  EXPECT_EQ(ui_.beeps, 0);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", "", "FLAG", ""}));
  m.AutoLink();
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", "", "FLAG", ""}));
}

TEST_F(LinksDialogTest, AManyToManyLinkIsAskedAboutAndAutoLinkSkipsIt) {
  LinksDialogModel m = Opened();
  ASSERT_TRUE(m.BrowseTo("ADDR.DBF"));
  // NAME is not unique and neither is ADDR's key: Yes re-selects.
  ui_.answers = {kYes};
  LinkRow(m, kName);
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{kStrManyToManyReselect}));
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", ""}));
  ui_.answers = {kNo};
  LinkRow(m, kName);
  EXPECT_EQ(LinkedTo(m), (Strings{"", "CITY", "", ""}));
  // ZONE is unique: linked without a question; the first marked row counts.
  m.Mark(kName, true);
  m.Mark(kZone, true);
  m.Mark(kName, false);
  m.EstablishLink();
  EXPECT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(LinkedTo(m), (Strings{"", "CITY", "CITY", ""}));

  // Auto-Link starts afresh and takes ZONE, not the many-to-many NAME.
  m.AutoLink();
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "CITY", ""}));
  for (int r = 0; r < m.RowCount(); ++r) EXPECT_EQ(m.Rows()[r].marked, r == kZone) << r;
  EXPECT_EQ(ui_.messages.size(), 2u);
}

TEST_F(LinksDialogTest, SwitchingChildrenKeepsTheLinksOfBothAndStoresEachLinkOnce) {
  test::WriteAll(lnk_, "CUST.DBF CUSTNO ORDERS.DBF ORDCUST LT_ONEMANY\r\n");
  LinksDialogModel m = Opened();
  ASSERT_TRUE(m.BrowseTo("ADDR.DBF"));
  ui_.answers = {kNo};
  LinkRow(m, kName);
  LinkRow(m, kZone);
  // Back to ORDERS: ADDR's links are stored and ADDR is now a child.
  m.ChooseChild(IndexOf(m, "ORDERS.DBF"));
  EXPECT_EQ(m.CurrentChild(), "ORDERS.DBF");
  EXPECT_EQ(LinkedTo(m), (Strings{"ORDCUST", "", "", ""}));
  EXPECT_EQ(m.Children(), (Strings{"ORDERS.DBF", "ADDR.DBF"}));
  EXPECT_EQ(StoredPairs("ADDR.DBF"), (Pairs{{"ZONE", "CITY"}, {"NAME", "CITY"}}));
  // And to ADDR again, then OK: its two links are there exactly twice, not four times.
  m.ChooseChild(IndexOf(m, "ADDR.DBF"));
  EXPECT_EQ(LinkedTo(m), (Strings{"", "CITY", "CITY", ""}));
  m.Ok();
  EXPECT_EQ(test::ReadAll(lnk_),
            "CUST.DBF CUSTNO ORDERS.DBF ORDCUST LT_ONEONE\r\n"
            "CUST.DBF ZONE ADDR.DBF CITY LT_ONEONE\r\n"
            "CUST.DBF NAME ADDR.DBF CITY LT_ONEONE\r\n");
  EXPECT_EQ(ui_.Numbers(), (std::vector<int>{kStrManyToManyReselect}));
}

TEST_F(LinksDialogTest, BrowseRefusesWhatCannotBeAChild) {
  WriteTwoChildren();
  LinksDialogModel m = Opened();
  struct Case {
    std::string file;
    int message;
  };
  const Case cases[] = {
      {"cust.dbf", kStrLinkWithItself},
      {"NOTES.TXT", kStrNoDllEntry},
      {"GONE.DBF", kStrUnableToOpenFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ui_.messages.clear();
    ui_.file_answers = {c.file};
    m.Browse();
    EXPECT_EQ(ui_.Numbers(), (std::vector<int>{c.message}));
    EXPECT_EQ(m.CurrentChild(), "ORDERS.DBF");
  }
  // A file that is not there is not made by looking at it.
  EXPECT_FALSE(std::filesystem::exists("GONE.DBF"));
  ASSERT_FALSE(ui_.file_dialogs.empty());
  EXPECT_EQ(ui_.file_dialogs.back().title, "Select Link File");
  EXPECT_EQ(ui_.file_dialogs.back().filter.substr(0, 18), "XBASE Files (.DBF)");
}

TEST_F(LinksDialogTest, BrowseToAFileWithoutPrimaryFieldTellsSoAndLeavesTheKeyEmpty) {
  WriteTwoChildren();
  LinksDialogModel m = Opened();
  ui_.file_answers = {"NOKEY.DBF"};
  m.Browse();
  EXPECT_EQ(m.CurrentChild(), "NOKEY.DBF");
  EXPECT_FALSE(m.HasKey());
  ASSERT_EQ(ui_.Numbers(), (std::vector<int>{kStrNoPrimaryKey}));
  EXPECT_EQ(ui_.Last()->kind, BoxKind::Information);
  EXPECT_EQ(ui_.Last()->text, "No Primary Key Defined for NOKEY.DBF");
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", ""}));
  m.ChooseKey(true);
  EXPECT_FALSE(m.KeyChosen());
  m.AutoLink();
  EXPECT_EQ(ui_.beeps, 1);
  // Nothing was linked to it, so it is no child after storing.
  m.Ok();
  EXPECT_EQ(StoredPairs("NOKEY.DBF"), Pairs{});
  EXPECT_EQ(StoredPairs("ORDERS.DBF"), (Pairs{{"CUSTNO", "ORDCUST"}}));
}

TEST_F(LinksDialogTest, DeleteCurrentLinkRemovesTheChildWhenItsLinksAreStored) {
  WriteTwoChildren();
  LinksDialogModel m = Opened();
  m.DeleteCurrentLink();
  EXPECT_EQ(m.Children(), (Strings{"ADDR.DBF"}));
  EXPECT_EQ(m.CurrentChild(), "ORDERS.DBF");
  EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", ""}));
  // Not stored yet.
  EXPECT_EQ(StoredPairs("ORDERS.DBF"), (Pairs{{"CUSTNO", "ORDCUST"}}));
  m.ChooseChild(0);
  EXPECT_EQ(m.CurrentChild(), "ADDR.DBF");
  EXPECT_EQ(StoredPairs("ORDERS.DBF"), Pairs{});
  EXPECT_EQ(StoredPairs("ADDR.DBF"), (Pairs{{"ZONE", "CITY"}}));
}

TEST_F(LinksDialogTest, DeleteLinksWithAllFilesAsksAndTakesEffectOnOk) {
  WriteTwoChildren();
  const std::string before = test::ReadAll(lnk_);
  {
    LinksDialogModel m = Opened();
    ui_.answers = {kNo};
    m.DeleteAllLinks();
    EXPECT_EQ(ui_.Numbers(), (std::vector<int>{kStrDeleteAllLinks}));
    EXPECT_EQ(m.Children().size(), 2u);
    ui_.answers = {kYes};
    m.DeleteAllLinks();
    EXPECT_TRUE(m.Children().empty());
    EXPECT_EQ(LinkedTo(m), (Strings{"", "", "", ""}));
    // Cancel: the link file stays as it was.
  }
  EXPECT_EQ(test::ReadAll(lnk_), before);

  LinksDialogModel m = Opened();
  ui_.answers = {kYes};
  m.DeleteAllLinks();
  m.Ok();
  LinkList l;
  l.Load(lnk_, true);
  EXPECT_TRUE(l.ChildrenOf("CUST.DBF").empty());
  // Links where CUST is the child stay.
  EXPECT_EQ(l.FieldPairs("OTHER.DBF", "CUST.DBF"), (Pairs{{"X", "CUSTNO"}}));
}

}  // namespace
}  // namespace tq
