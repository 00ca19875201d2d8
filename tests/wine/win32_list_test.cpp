// The views' list and combo box filling over real controls: what the box
// holds, which entry is selected and what an editable box shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "winui/win32_list.h"
#include "winui/win32_text.h"

namespace tq::win32 {
namespace {

// A control of its own, gone at the end of the test.
struct Control {
  // The system classes need no registration. WS_POPUP lets the window exist without a parent, and
  // without WS_VISIBLE it stays off the screen. Copies would destroy the same window twice, so use
  // it as a plain local.
  Control(const char* cls, DWORD style)
      : hwnd(CreateWindowExA(0, cls, "", WS_POPUP | style, 0, 0, 200, 200, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr)) {}
  ~Control() { DestroyWindow(hwnd); }
  HWND hwnd;
};

// Asks the control itself, not the code under test. On an error the count is -1 and the result is
// empty.
std::vector<std::string> ComboEntries(HWND combo) {
  std::vector<std::string> out;
  const LRESULT n = SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    // The message takes no buffer size, so an entry must stay below 64 characters.
    char text[64] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

// The same for a list box, whose messages have other numbers; the limit on the length of an entry
// applies here too.
std::vector<std::string> ListEntries(HWND list) {
  std::vector<std::string> out;
  const LRESULT n = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    char text[64] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

TEST(Win32List, FillComboByTextSelectsTheFirstEqualEntryOrShowsTheTextWhereTheBoxIsEditable) {
  // Beta is there twice, so that index 1 proves the first match wins.
  const std::vector<std::string> entries = {"Alpha", "Beta", "Beta", "Gamma"};
  // A `selection` of -1 is what the box answers when no entry is selected. The box's own exact
  // search ignores case and would accept "beta", which the third case rules out; with kTextOnly
  // even an existing entry is shown without being selected.
  struct Case {
    DWORD style;
    std::string text;
    ComboText how;
    int selection;
    std::string shown;
  } cases[] = {
      {CBS_DROPDOWNLIST, "Beta", ComboText::kSelectEntry, 1, "Beta"},
      {CBS_DROPDOWNLIST, "Delta", ComboText::kSelectEntry, -1, ""},
      {CBS_DROPDOWNLIST, "beta", ComboText::kSelectEntry, -1, ""},   // equal, not alike
      {CBS_DROPDOWN, "Gamma", ComboText::kSelectEntry, 3, "Gamma"},
      {CBS_DROPDOWN, "Delta", ComboText::kSelectEntry, -1, "Delta"},
      {CBS_DROPDOWN, "", ComboText::kSelectEntry, -1, ""},
      {CBS_DROPDOWN, "Beta", ComboText::kTextOnly, -1, "Beta"},
      {CBS_DROPDOWN, "Delta", ComboText::kTextOnly, -1, "Delta"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + (c.style == CBS_DROPDOWN ? " editable" : " list only") +
                 (c.how == ComboText::kTextOnly ? " text only" : ""));
    // A new box for each case, so no selection carries over.
    Control combo("COMBOBOX", c.style);
    ASSERT_NE(combo.hwnd, nullptr);
    FillCombo(combo.hwnd, {"old"}, "old");   // what the box held before goes
    FillCombo(combo.hwnd, entries, c.text, c.how);
    EXPECT_EQ(ComboEntries(combo.hwnd), entries);
    EXPECT_EQ(SendMessageA(combo.hwnd, CB_GETCURSEL, 0, 0), c.selection);
    EXPECT_EQ(WindowText(combo.hwnd), c.shown);
  }
}

TEST(Win32List, FillComboByIndexReplacesTheEntriesAndSelectsTheIndex) {
  Control combo("COMBOBOX", CBS_DROPDOWNLIST);
  FillCombo(combo.hwnd, {"a", "b", "c"}, 2);
  EXPECT_EQ(WindowText(combo.hwnd), "c");
  FillCombo(combo.hwnd, {"x", "y"}, 0);
  EXPECT_EQ(ComboEntries(combo.hwnd), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(SendMessageA(combo.hwnd, CB_GETCURSEL, 0, 0), 0);
  // An index of -1 selects nothing and must also clear the entry chosen just before.
  FillCombo(combo.hwnd, {"x", "y"}, -1);
  EXPECT_EQ(SendMessageA(combo.hwnd, CB_GETCURSEL, 0, 0), -1);
  EXPECT_EQ(WindowText(combo.hwnd), "");
}

TEST(Win32List, FillListReplacesTheEntriesInTheirOrderFromStringsOrViews) {
  Control list("LISTBOX", LBS_EXTENDEDSEL);
  // Not in alphabetical order, so a list that sorts would fail.
  FillList(list.hwnd, std::vector<std::string>{"zeta", "alpha"});
  EXPECT_EQ(ListEntries(list.hwnd), (std::vector<std::string>{"zeta", "alpha"}));
  constexpr std::string_view views[] = {"+", "-", "*"};
  FillList(list.hwnd, views);
  EXPECT_EQ(ListEntries(list.hwnd), (std::vector<std::string>{"+", "-", "*"}));
  // An empty range has to clear what the box held.
  FillList(list.hwnd, std::vector<std::string>{});
  EXPECT_EQ(SendMessageA(list.hwnd, LB_GETCOUNT, 0, 0), 0);
}

TEST(Win32List, SelectedRowsAreTheMarkedRowsInListOrder) {
  Control list("LISTBOX", LBS_EXTENDEDSEL);
  FillList(list.hwnd, std::vector<std::string>{"a", "b", "c", "d"});
  EXPECT_TRUE(SelectedRows(list.hwnd).empty());
  // Row 3 is marked before row 1, yet the answer must be 1, 3: the order of the rows, not of the
  // marking.
  SendMessageA(list.hwnd, LB_SETSEL, TRUE, 3);
  SendMessageA(list.hwnd, LB_SETSEL, TRUE, 1);
  EXPECT_EQ(SelectedRows(list.hwnd), (std::vector<int>{1, 3}));
  Control single("LISTBOX", 0);   // not a multiple-selection list: no rows
  FillList(single.hwnd, std::vector<std::string>{"a"});
  // The row really is selected here, so the empty answer comes from the kind of list and not from
  // a missing selection.
  SendMessageA(single.hwnd, LB_SETCURSEL, 0, 0);
  EXPECT_TRUE(SelectedRows(single.hwnd).empty());
}

}  // namespace
}  // namespace tq::win32
