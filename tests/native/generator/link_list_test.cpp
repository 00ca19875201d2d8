// The link graph: its file in both layouts, classification and order.
#include "generator/link_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ui.h"
#include "datafile/aux_file.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Definitions on disk: each field indexed and unique or not.
void Define(const char* data_file, std::initializer_list<std::pair<const char*, bool>> fields) {
  // A failed ASSERT_TRUE leaves only this helper, not the calling test, so a definition that could
  // not be written shows up again as wrong link types further down.
  for (const auto& [name, unique] : fields)
    ASSERT_TRUE(AuxFile::AppendDefaultBlock(data_file, name, "numeric", 6, "6#", unique));
}

// The uniqueness flags fix what each link must classify as: CUSTOMER to ORDERS is unique against
// not unique, so one-to-many; ORDERS to SHIP is unique on both sides, so one-to-one; NOTE to NOTE2
// is unique on neither, so many-to-many. Changing a flag changes the golden file.
void DefineSample() {
  Define("CUSTOMER.DBF", {{"CUSTNO", true}});
  Define("ORDERS.DBF", {{"CUSTNO", false}, {"ORDNO", true}});
  Define("ITEMS.DBF", {{"ORDNO", false}});
  Define("SHIP.DBF", {{"ORDNO", true}});
  Define("NOTE.DBF", {{"ID", false}});
  Define("NOTE2.DBF", {{"ID", false}});
}

// Renders each link as the five blank-separated words of an ungrouped file line, in list order.
// The cycle test relies on this when it compares a saved file with these strings plus CR LF.
std::vector<std::string> Lines(const LinkList& links) {
  std::vector<std::string> out;
  for (const LinkRecord& r : links.List())
    out.push_back(r.parent_file + " " + r.parent_field + " " + r.child_file + " " + r.child_field +
                  " " + r.link_type);
  return out;
}

// Every stored type contradicts the definitions of DefineSample, so a right type in the saved file
// can only come from classifying during the load. The ORDERS to ITEMS line stands before the line
// that makes ORDERS a child, so the save also has to reorder.
TEST(LinkFile, LoadClassifiesAnewAndSaveWritesParentsFirst) {
  TempDir dir;
  ScriptedUI ui;
  DefineSample();
  // Children before their parents, and stored types that are all wrong.
  WriteAll("APP.lnk",
           "ORDERS.DBF ORDNO ITEMS.DBF ORDNO LT_MANYMANY\r\n"
           "CUSTOMER.DBF CUSTNO ORDERS.DBF CUSTNO LT_ROOT\r\n"
           "NOTE.DBF ID NOTE2.DBF ID LT_ONEONE\r\n"
           "ORDERS.DBF ORDNO SHIP.DBF ORDNO LT_NONE\r\n");
  LinkList links;
  links.Load("APP.lnk", true);
  EXPECT_EQ(links.Path(), "APP.lnk");
  EXPECT_TRUE(ui.messages.empty()) << "a quiet load does not warn of many-to-many links";
  ASSERT_TRUE(links.Save());
  test::ExpectGolden(ReadAll("APP.lnk"), "golden/links/parent_first.lnk");
  EXPECT_TRUE(ui.messages.empty());

  // The same links loaded with the quiet flag off: NOTE and NOTE2 are the only pair unique on
  // neither side, hence exactly one message.
  links.Load("APP.lnk", false);
  ASSERT_EQ(ui.Numbers(), std::vector<int>{531});
  EXPECT_EQ(ui.Last()->text,
            "There is a Many-To-Many Link Between\n   NOTE.DBF and NOTE2.DBF .\n"
            "Your App May not Work Properly.");
}

// The type is read as parent side, then child side: a unique field counts as ONE and any other as
// MANY, so U against N gives LT_ONEMANY and N against U gives LT_MANYONE.
TEST(LinkFile, ClassificationFollowsBothSides) {
  TempDir dir;
  Define("P.DBF", {{"U", true}, {"N", false}});
  Define("C.DBF", {{"U", true}, {"N", false}});
  const struct {
    const char* parent_field;
    const char* child_field;
    LinkType type;
  } cases[] = {
      {"U", "N", LT_ONEMANY},
      {"N", "U", LT_MANYONE},
      {"U", "U", LT_ONEONE},
      {"N", "N", LT_MANYMANY},
  };
  for (const auto& c : cases) {
    // A new ScriptedUI for each case keeps the messages of one case out of the check of the next.
    ScriptedUI ui;
    EXPECT_EQ(LinkList::Classify("P.DBF", c.parent_field, "C.DBF", c.child_field, true), c.type);
    EXPECT_TRUE(ui.messages.empty());
  }
  // A definition that cannot be opened counts as not unique, after its message.
  ScriptedUI ui;
  // GONE.DBF counts as not unique while C.DBF's U is unique, hence many-to-one. The quiet flag is
  // on here, so it does not hold back the 665 message about the definition.
  EXPECT_EQ(LinkList::Classify("GONE.DBF", "U", "C.DBF", "U", true), LT_MANYONE);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{665});
}

// A root is a parent file that is no link's child. Without one there is no starting point for the
// order, so the list keeps its order, the user is warned, and the save still writes the file.
TEST(LinkFile, CyclesComeLastAndWarnOnlyWithoutAnyRoot) {
  TempDir dir;
  {
    ScriptedUI ui;
    LinkList links;
    links.SetPath("CYCLE.lnk");
    links.AddLink("B.DBF", "X", "A.DBF", "Y", LT_ONEMANY);
    links.AddLink("A.DBF", "Y", "B.DBF", "X", LT_MANYONE);
    const std::vector<std::string> before = Lines(links);
    ASSERT_TRUE(links.Save());
    EXPECT_EQ(ui.Numbers(), std::vector<int>{529});
    EXPECT_EQ(ui.Last()->text, "Bad Links - No Root");
    EXPECT_EQ(Lines(links), before);
    EXPECT_EQ(ReadAll("CYCLE.lnk"), before[0] + "\r\n" + before[1] + "\r\n");
  }
  {
    // R.DBF is nobody's child and so a root, which is enough to suppress the warning. Its link
    // moves to the front, and the two links of the A and B cycle, which no root reaches, follow in
    // their old relative order.
    ScriptedUI ui;
    LinkList links;
    links.AddLink("B.DBF", "X", "A.DBF", "Y", LT_ONEMANY);
    links.AddLink("R.DBF", "K", "S.DBF", "K", LT_ONEMANY);
    links.AddLink("A.DBF", "Y", "B.DBF", "X", LT_ONEMANY);
    links.OrderParentFirst();
    EXPECT_TRUE(ui.messages.empty());
    const std::vector<std::string> expected = {"R.DBF K S.DBF K LT_ONEMANY",
                                               "B.DBF X A.DBF Y LT_ONEMANY",
                                               "A.DBF Y B.DBF X LT_ONEMANY"};
    EXPECT_EQ(Lines(links), expected);
  }
}

// A line with a bracket names the parent file and field, and each line below it adds one child
// with its type. Three child lines under two parents thus give three links.
TEST(LinkFile, BracketedLayoutKeepsItsStoredTypes) {
  TempDir dir;
  ScriptedUI ui;
  WriteAll("OLD.lnk",
           "[CUSTOMER.DBF CUSTNO\r\n"
           "ORDERS.DBF CUSTNO LT_MANYMANY\r\n"
           "INVOICE.DBF CUSTNO LT_ONEONE\r\n"
           "[ORDERS.DBF ORDNO\r\n"
           "ITEMS.DBF ORDNO LT_NONE\r\n");
  LinkList links;
  // The quiet flag is off and the first stored type is many-to-many, yet no warning comes: the
  // warning belongs to classification, which stored types skip.
  links.Load("OLD.lnk", false);
  const std::vector<std::string> expected = {"CUSTOMER.DBF CUSTNO ORDERS.DBF CUSTNO LT_MANYMANY",
                                             "CUSTOMER.DBF CUSTNO INVOICE.DBF CUSTNO LT_ONEONE",
                                             "ORDERS.DBF ORDNO ITEMS.DBF ORDNO LT_NONE"};
  EXPECT_EQ(Lines(links), expected);
  EXPECT_TRUE(ui.messages.empty()) << "no definition is read for stored types";
}

// A file is read in the grouped layout only when every line of it has that
// layout, and a type is taken only when it is one.
TEST(LinkFile, TheGroupedLayoutIsTakenOnlyForAWholeFileOfIt) {
  // No definitions exist in this directory, so a link that is classified comes out as LT_MANYMANY,
  // while a type taken from the file stays as written. That makes the expected type show which way
  // a link was read. When a file falls back to the ungrouped layout, its two-word and three-word
  // lines are too short to be links and drop out.
  TempDir dir;
  ScriptedUI ui;
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> links;
  } cases[] = {
      {"a first parent name that starts with a bracket",
       "[A.DBF F1 B.DBF F2 LT_ONEMANY\r\nX.DBF F3 Y.DBF F4 LT_ONEMANY\r\n",
       {"[A.DBF F1 B.DBF F2 LT_MANYMANY", "X.DBF F3 Y.DBF F4 LT_MANYMANY"}},
      {"a current line after a group", "[P.DBF F\r\nC.DBF G LT_ONEONE\r\nA.DBF B C.DBF D\r\n",
       {"A.DBF B C.DBF D LT_MANYMANY"}},
      {"a stored word that is no link type", "[P.DBF F\r\nC.DBF G LT_BOGUS\r\n", {}},
      {"a child line without a type", "[P.DBF F\r\n\r\nC.DBF G\r\n",
       {"P.DBF F C.DBF G LT_MANYMANY"}},
      {"groups throughout", "[P.DBF F\r\nC.DBF G LT_ONEONE\r\n[Q.DBF H\r\nD.DBF I LT_NONE\r\n",
       {"P.DBF F C.DBF G LT_ONEONE", "Q.DBF H D.DBF I LT_NONE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll("L.lnk", c.bytes);
    LinkList links;
    links.Load("L.lnk", true);
    EXPECT_EQ(Lines(links), c.links);
  }
}

TEST(LinkFile, MissingAndDamagedFiles) {
  TempDir dir;
  ScriptedUI ui;
  LinkList links;
  // This link must be gone after the load: a missing file empties the list and gives no message,
  // even with the quiet flag off.
  links.AddLink("A", "B", "C", "D", LT_ONEMANY);
  links.Load("NONE.lnk", false);
  EXPECT_TRUE(links.Empty());
  EXPECT_TRUE(ui.messages.empty());

  // Longer than a link word may be. The line made of five such words is dropped rather than cut
  // into a link.
  const std::string long_word(120, 'W');
  // The junk string needs its explicit length of 11, since it holds a NUL that would otherwise end
  // it. Its blanks split it into four words, which is just enough for one link.
  const struct {
    const char* name;
    std::string bytes;
    std::size_t links;
  } cases[] = {
      {"short lines", "A.DBF F\r\nA.DBF F B.DBF\r\n\r\n", 0},
      {"last line without line feed", "[P.DBF F\r\nC.DBF G LT_ONEONE", 1},
      {"child lines before any group", "[\r\nC.DBF G LT_ONEONE\r\n", 0},
      {"overlong words and lines",
       long_word + " " + long_word + " " + long_word + " " + long_word + " " + long_word + "\r\n", 0},
      {"binary junk", std::string("\x01\xff \x00 \x80 \x7f \r\n", 11), 1},
  };
  // One list serves all cases, so every load has to replace what the case before left; otherwise
  // the counts would add up.
  for (const auto& c : cases) {
    WriteAll("BAD.lnk", c.bytes);
    links.Load("BAD.lnk", true);
    EXPECT_EQ(links.List().size(), c.links) << c.name;
    for (const LinkRecord& r : links.List()) {
      EXPECT_LE(r.parent_file.size(), kLinkWordMax) << c.name;
      EXPECT_LE(r.child_field.size(), kLinkWordMax) << c.name;
    }
  }
}

TEST(LinkFile, ASaveThatCannotCompleteKeepsTheOldFileAndTheList) {
  TempDir dir;
  ScriptedUI ui;
  // A directory with the file's name makes creating the file fail on any platform.
  std::filesystem::create_directory("APP.lnk");
  LinkList links;
  links.SetPath("APP.lnk");
  links.AddLink("A.DBF", "X", "B.DBF", "Y", LT_ONEMANY);
  EXPECT_FALSE(links.Save());
  EXPECT_EQ(ui.Numbers(), std::vector<int>{672});
  EXPECT_EQ(ui.Last()->text, "Unable To Create File: APP.lnk");
  EXPECT_EQ(links.List().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory("APP.lnk"));
}

TEST(LinkList, QueriesAndEdits) {
  LinkList links;
  links.AddLink("CUST", "NO", "ORD", "CNO", LT_ONEMANY);
  links.AddLink("CUST", "NO2", "ORD", "CNO2", LT_MANYMANY);
  links.AddLink("CUST", "NO", "INV", "CNO", LT_ONEONE);
  // 17 is outside the link type numbers, and the link is still added.
  links.AddLink("SUPP", "ID", "ORD", "SID", 17);

  EXPECT_EQ(links.List().back().link_type, "LT_ROOT") << "an unknown type number";
  // ORD is linked to CUST twice but is listed once, at the place of its first link.
  EXPECT_EQ(links.ChildrenOf("CUST"), (std::vector<std::string>{"ORD", "INV"}));
  EXPECT_TRUE(links.ChildrenOf("cust").empty()) << "names compare as stored";
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(links.FieldPairs("CUST", "ORD"), (Pairs{{"NO", "CNO"}, {"NO2", "CNO2"}}));

  std::string parent;
  // The count starts at 1 and runs over links, not over distinct parents: CUST fills places 1 and
  // 2 for ORD, so SUPP is third. Numbers 0 and 4 are out of range.
  EXPECT_TRUE(links.NthParent("ORD", 3, parent));
  EXPECT_EQ(parent, "SUPP");
  EXPECT_FALSE(links.NthParent("ORD", 4, parent));
  EXPECT_FALSE(links.NthParent("ORD", 0, parent));

  EXPECT_TRUE(links.RemoveLink("CUST", "ORD"));
  EXPECT_EQ(links.FieldPairs("CUST", "ORD"), (Pairs{{"NO2", "CNO2"}})) << "only the first goes";
  // Direction matters: ORD is never a parent of CUST.
  EXPECT_FALSE(links.RemoveLink("ORD", "CUST"));

  LinkRecord first;
  // Three links remain after the removal. Each call takes one from the front, and the fourth fails
  // without touching its argument, which still holds the SUPP link.
  ASSERT_TRUE(links.TakeFirst(first));
  EXPECT_EQ(first, (LinkRecord{"CUST", "NO2", "ORD", "CNO2", "LT_MANYMANY"}));
  EXPECT_TRUE(links.TakeFirst(first));
  EXPECT_TRUE(links.TakeFirst(first));
  EXPECT_FALSE(links.TakeFirst(first));
  EXPECT_EQ(first.parent_file, "SUPP");
}

TEST(LinkList, TypeNames) {
  const char* names[] = {"LT_ROOT", "LT_ONEMANY", "LT_ONEONE", "LT_MANYONE", "LT_MANYMANY",
                         "LT_NONE"};
  // The position in the array is the type number, so the names must stay in the order of the
  // numbers.
  for (int i = 0; i < kLinkTypeCount; ++i) {
    EXPECT_EQ(LinkTypeName(i), names[i]);
    EXPECT_EQ(LinkTypeNumber(names[i]), i);
  }
  // Names match exactly, in case and length. Since unknown words also give LT_ROOT, that result
  // alone does not tell a bad word from a real LT_ROOT.
  for (const char* other : {"lt_none", "LT_NONE ", "", "ONEMANY"}) EXPECT_EQ(LinkTypeNumber(other), LT_ROOT);
}

}  // namespace
}  // namespace tq
