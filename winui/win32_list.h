#pragma once
// Filling the list boxes and combo boxes of the views from their models'
// entries, and reading the rows marked in them.
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tq::win32 {

// The rows marked in a multiple-selection list box, in list order.
inline std::vector<int> SelectedRows(HWND list) {
  const LRESULT n = SendMessageA(list, LB_GETSELCOUNT, 0, 0);
  if (n <= 0) return {};
  std::vector<int> rows(static_cast<std::size_t>(n));
  const LRESULT got = SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(n),
                                   reinterpret_cast<LPARAM>(rows.data()));
  rows.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return rows;
}

// Replaces a list box's entries with `entries` (strings or string views),
// drawn once when all are in.
template <class Entries>
void FillList(HWND list, const Entries& entries) {
  SendMessageA(list, WM_SETREDRAW, FALSE, 0);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const auto& entry : entries) {
    const std::string text(entry);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageA(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

inline void FillComboEntries(HWND combo, const std::vector<std::string>& entries) {
  SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& e : entries)
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.c_str()));
}

// Replaces a combo box's entries and selects the entry `selection` (-1: none).
inline void FillCombo(HWND combo, const std::vector<std::string>& entries, int selection) {
  FillComboEntries(combo, entries);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

// How FillCombo shows a text: by selecting the first entry that equals it
// (an editable box shows the text even when no entry does), or as the box's
// text alone, leaving the list without a selection.
enum class ComboText { kSelectEntry, kTextOnly };

// Replaces a combo box's entries and shows `text` as `how` says.
inline void FillCombo(HWND combo, const std::vector<std::string>& entries, const std::string& text,
                      ComboText how = ComboText::kSelectEntry) {
  FillComboEntries(combo, entries);
  if (how == ComboText::kTextOnly) {
    SetWindowTextA(combo, text.c_str());
    return;
  }
  int sel = -1;
  for (std::size_t i = 0; i < entries.size() && sel < 0; ++i)
    if (entries[i] == text) sel = static_cast<int>(i);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(sel), 0);
  if (sel < 0 && (GetWindowLongA(combo, GWL_STYLE) & 3) == CBS_DROPDOWN)
    SetWindowTextA(combo, text.c_str());
}

// The same for the list box or combo box `id` of `dialog`.
template <class Entries>
void FillList(HWND dialog, int id, const Entries& entries) {
  FillList(GetDlgItem(dialog, id), entries);
}

inline void FillCombo(HWND dialog, int id, const std::vector<std::string>& entries,
                      const std::string& text) {
  FillCombo(GetDlgItem(dialog, id), entries, text);
}

}  // namespace tq::win32
