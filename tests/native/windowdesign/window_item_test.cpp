// Window items and the item list: defaults by kind, labels, walking,
// reordering, tab order and table positions.
#include "windowdesign/window_item.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "windowdesign/style_lines.h"
#include "windowdesign/window_definition.h"

namespace tq {
namespace {

// Builds small window definitions in memory and compares what list edits, label links, tab order
// and table words make of them. The helpers append items to a definition owned by the test and
// hand back pointers or references into it, so those live no longer than the definition or the
// item's place in it. Order joins the item texts into one string, which lets an expected sequence
// stand as a literal such as "AICF". Most of the larger cases are tables of rows, each run on a
// new definition so that no row sees another's changes.
TEST(WindowItem, DefaultsByKind) {
  const struct {
    ItemKind kind;
    std::uint32_t style;
    const char* text;
    const char* second;
    const char* picture;
    bool calculated;
  } cases[] = {
      {ItemKind::Date, 0x50040000, "TheMonth NN, NNNN", "Date", "System Format", true},
      {ItemKind::Time, 0x50040000, "nn:nn:nn pm", "Time", "System Format", true},
      {ItemKind::Icon, 0x50040000, "", "", "#####.##", false},
      {ItemKind::Bitmap, 0x50040000, "", "", "#####.##", false},
      {ItemKind::Text, 0x50040000, "", "", "#####.##", false},
      {ItemKind::PushButton, 0x50050000, "", "", "#####.##", false},
      {ItemKind::Field, 0x50850080, "", "", "#####.##", false},
  };
  for (const auto& c : cases) {
    const WindowItem item(c.kind);
    const int k = static_cast<int>(c.kind);
    EXPECT_EQ(item.style, c.style) << k;
    EXPECT_EQ(item.text, c.text) << k;
    EXPECT_EQ(item.second_text, c.second) << k;
    EXPECT_EQ(item.picture, c.picture) << k;
    EXPECT_EQ(item.calculated, c.calculated) << k;
    EXPECT_EQ(item.look, AppearanceValues{}) << k;
    EXPECT_EQ(item.look.brush.color, 0x00FFFFFFu) << k;
    EXPECT_FALSE(item.in_table || item.caller_id || item.own_font) << k;
    EXPECT_EQ(item.action, kKwNothing) << k;
    EXPECT_EQ(item.Label(), nullptr) << k;
    EXPECT_FALSE(item.DiffersFromSaved()) << k;
  }
}

TEST(WindowItem, SavedStateDetectsAChangeOfRectangleOrText) {
  WindowItem item(ItemKind::Text);
  item.rect = {10, 20, 100, 33};
  item.text = "Name";
  // A new item counts as saved with its default values, so filling it in before the first
  // MarkSaved is already a difference.
  EXPECT_TRUE(item.DiffersFromSaved());
  item.MarkSaved();
  EXPECT_FALSE(item.DiffersFromSaved());
  item.rect.x = 11;
  EXPECT_TRUE(item.DiffersFromSaved());
  // Putting the old value back ends the difference: the state is compared by value, not remembered
  // as a "was touched" flag.
  item.rect.x = 10;
  item.picture = "other";  // not part of the saved state
  EXPECT_FALSE(item.DiffersFromSaved());
  item.text = "Names";
  EXPECT_TRUE(item.DiffersFromSaved());
}

TEST(WindowDefinition, ANewWindow) {
  const WindowDefinition w;
  EXPECT_EQ(w.caption, "Your Window");
  EXPECT_EQ(w.rect, (ItemRect{0, 70, 500, 290}));
  EXPECT_EQ(w.look, AppearanceValues{});
  EXPECT_TRUE(w.Empty());
}

// A list of texts named A, B, C, ... in order.
std::vector<WindowItem*> Texts(WindowDefinition& w, int n) {
  std::vector<WindowItem*> items;
  for (int i = 0; i < n; ++i) {
    WindowItem& item = w.Append(ItemKind::Text);
    // One character per item, so a position in the Order string is also the item's index; n = 3
    // gives A, B, C.
    item.text = std::string(1, static_cast<char>('A' + i));
    items.push_back(&item);
  }
  return items;
}

std::string Order(const WindowDefinition& w) {
  std::string s;
  for (std::size_t i = 0; i < w.ItemCount(); ++i) s += w.Item(i).text;
  return s;
}

TEST(ItemList, ItemsKeepTheirAddressWhileTheListChanges) {
  WindowDefinition w;
  auto items = Texts(w, 3);
  w.Insert(0, ItemKind::Field).text = "F";
  w.Insert(99, ItemKind::Icon).text = "I";
  EXPECT_EQ(Order(w), "FABCI");
  // The second index is the place in the finished list: F leaves index 0 and ends at index 4, the
  // last of five.
  w.Move(0, 4);
  EXPECT_EQ(Order(w), "ABCIF");
  w.Move(3, 1);
  EXPECT_EQ(Order(w), "AIBCF");
  // Removal goes by address, and items[1] is still B although B now stands at index 2.
  w.Remove(items[1]);
  EXPECT_EQ(Order(w), "AICF");
  EXPECT_EQ(items[2]->text, "C");
  EXPECT_EQ(w.IndexOf(items[2]), 2);
  // The removed item's pointer is only looked up, never read through by the test; -1 means not in
  // the list.
  EXPECT_EQ(w.IndexOf(items[1]), -1);
}

TEST(ItemList, NextAndPreviousWrapAround) {
  WindowDefinition w;
  auto items = Texts(w, 3);
  EXPECT_EQ(w.Next(items[0]), items[1]);
  EXPECT_EQ(w.Next(items[2]), items[0]);
  EXPECT_EQ(w.Previous(items[0]), items[2]);
  EXPECT_EQ(w.Previous(items[1]), items[0]);
  // Same kind as the listed items but never appended, so the answer depends on membership and not
  // on content.
  WindowItem stranger(ItemKind::Text);
  EXPECT_EQ(w.Next(&stranger), nullptr);
  WindowDefinition one;
  WindowItem& only = one.Append(ItemKind::Text);
  // A lone item is its own successor, so a walk with Next has to stop at its starting item; it
  // meets no null at the end.
  EXPECT_EQ(one.Next(&only), &only);
}

TEST(ItemList, AFieldTakesItsLabelAlongAndALabelLetsGoOfItsField) {
  WindowDefinition w;
  WindowItem& label = w.Append(ItemKind::Text);
  label.text = "Name:";
  WindowItem& field = w.Append(ItemKind::Field);
  field.text = "NAME";
  WindowItem& other = w.Append(ItemKind::Text);
  other.text = "x";
  w.AttachLabel(field, label);
  EXPECT_EQ(field.Label(), &label);
  // The label goes with its field, which leaves only "x"; neither `label` nor `field` may be used
  // after this.
  w.Remove(&field);
  EXPECT_EQ(Order(w), "x");

  WindowItem& label2 = w.Append(ItemKind::Text);
  WindowItem& field2 = w.Append(ItemKind::Field);
  w.AttachLabel(field2, label2);
  // The other direction: removing the label keeps the field and clears its link, so the field
  // holds no pointer to a removed item.
  w.Remove(&label2);
  EXPECT_EQ(field2.Label(), nullptr);
  EXPECT_EQ(w.ItemCount(), 2u);
  w.Remove(&field2);
  EXPECT_EQ(Order(w), "x");
}

// Items with a tab stop are upper case, the others lower case.
void TabList(WindowDefinition& w, const std::string& names) {
  for (char c : names) {
    WindowItem& item = w.Append(ItemKind::Text);
    item.text = std::string(1, c);
    // The cast is needed because std::isupper is undefined for negative char values.
    if (std::isupper(static_cast<unsigned char>(c))) item.style |= kStyleTabStop;
  }
}

// Answers the first match, so names in one list must differ. A missing name records a failure and
// falls back to item 0 to have a valid reference to return, which needs a list that is not empty.
WindowItem& Named(WindowDefinition& w, char c) {
  for (std::size_t i = 0; i < w.ItemCount(); ++i)
    if (w.Item(i).text[0] == c) return w.Item(i);
  ADD_FAILURE() << c;
  return w.Item(0);
}

TEST(TabOrder, OrderNumbersCountTabStopsOnly) {
  WindowDefinition w;
  TabList(w, "aBcDE");
  // 0 stands for an item without a tab stop. In "aBcDE" the numbers run B 1, D 2, E 3, with a and
  // c passed over.
  EXPECT_EQ(w.OrderNumber(Named(w, 'a')), 0);
  EXPECT_EQ(w.OrderNumber(Named(w, 'B')), 1);
  EXPECT_EQ(w.OrderNumber(Named(w, 'c')), 0);
  EXPECT_EQ(w.OrderNumber(Named(w, 'E')), 3);
}

TEST(TabOrder, MovingToAnOrderNumber) {
  const struct {
    const char* list;
    char item;
    int n;
    const char* after;
  } cases[] = {
      {"aBcDE", 'E', 1, "aEBcD"},                              // before the first tab stop
      {"aBcDE", 'B', 2, "acDBE"},                              // after the second, counting itself
      {"aBcDE", 'B', 3, "acDEB"}, {"aBcDE", 'D', 2, "aBcDE"},  // already there
      {"aBcDE", 'B', 9, "acDEB"},                              // beyond the count: the end
      {"aBcDE", 'c', 1, "acBDE"},                              // without a tab stop: it gets one
      {"aBcDE", 'a', 3, "BcDaE"},
  };
  for (const auto& c : cases) {
    WindowDefinition w;
    TabList(w, c.list);
    WindowItem& item = Named(w, c.item);
    // The expected orders fit one rule: take the item out, then put it before the n-th tab stop
    // that remains, or at the end if there is none. B to 2 leaves "acDE", whose second stop is E,
    // giving "acDBE"; B to 3 finds no third stop and gives "acDEB".
    w.MoveToOrder(item, c.n);
    EXPECT_EQ(Order(w), c.after) << c.list << " " << c.item << " to " << c.n;
    EXPECT_TRUE(item.style & kStyleTabStop);
    // The row asking for 9 is left out, since B lands at the end with number 3 and not the number
    // asked for.
    if (c.n <= 4) {
      EXPECT_EQ(w.OrderNumber(item), c.n) << c.item;
    }
  }
}

// Builds a list from a pattern: F field, C calculated text, T plain text,
// D date, B push button; a '+' after a letter marks it in-table.
std::vector<WindowItem*> Pattern(WindowDefinition& w, const std::string& pattern) {
  std::vector<WindowItem*> items;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A '+' makes no item of its own; the letter before it has already looked ahead to it.
    if (c == '+' || c == ' ') continue;
    ItemKind kind = ItemKind::Text;
    if (c == 'F') kind = ItemKind::Field;
    if (c == 'D') kind = ItemKind::Date;
    if (c == 'B') kind = ItemKind::PushButton;
    WindowItem& item = w.Append(kind);
    // Replaces the default of the kind; C and T are both texts and differ in this flag alone.
    item.calculated = c == 'C' || c == 'D';
    // The length test comes first because the last letter has nothing after it to look at.
    item.in_table = i + 1 < pattern.size() && pattern[i + 1] == '+';
    items.push_back(&item);
  }
  return items;
}

// The first and last words go to in-table items with an in-table neighbour on one side only, the
// middle word to those with one on both sides. Only fields and calculated texts count as
// neighbours, and the nearest one decides: in "F+ F F+" the plain field in the middle cuts both
// ends off, so no item gets a word.
TEST(TableWord, FromTheNearestFieldsAndCalculatedTexts) {
  const struct {
    const char* pattern;
    std::vector<std::string> words;  // "-" for none
  } cases[] = {
      {"F+ T F+ F+", {"TABLE_FIRST", "-", "TABLE", "TABLE_LAST"}},
      {"F F+ F", {"-", "-", "-"}},  // a lone in-table field
      {"F+", {"-"}},
      // Dates and buttons are passed over, though an in-table date has a word.
      {"C+ B D+ F+", {"TABLE_FIRST", "-", "TABLE", "TABLE_LAST"}},
      {"F+ F F+", {"-", "-", "-"}},  // not in a table between two that are
      {"F+ T+ F+", {"TABLE_FIRST", "TABLE", "TABLE_LAST"}},
      {"F+ C+ C+ F+", {"TABLE_FIRST", "TABLE", "TABLE", "TABLE_LAST"}},
  };
  for (const auto& c : cases) {
    WindowDefinition w;
    auto items = Pattern(w, c.pattern);
    // Stops here on a row with the wrong number of words, because the loop indexes both vectors
    // with the same i.
    ASSERT_EQ(items.size(), c.words.size()) << c.pattern;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::string_view word = w.TableWord(*items[i]);
      EXPECT_EQ(word.empty() ? "-" : std::string(word), c.words[i]) << c.pattern << " #" << i;
    }
  }
}

}  // namespace
}  // namespace tq
