#pragma once
// Choices in drop-down lists as the views act on them: a selection in the
// closed list (arrow keys) chooses at once; in the dropped list moving
// through the entries chooses nothing until the list closes on one.
#include <windows.h>

#include <algorithm>
#include <functional>

namespace tq::win32 {

// What a drop-down list's notifications have done so far, kept on the list:
// whether a dropped list closed on a choice not yet acted on, and the index
// last acted on, so that a CBN_SELCHANGE arriving after CBN_CLOSEUP does not
// act a second time.
inline constexpr char kChoiceProp[] = "TqChoiceState";

struct ChoiceState {
  bool pending = false;
  int handled = -1;
};

inline ChoiceState GetChoice(HWND combo) {
  const auto v = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetPropA(combo, kChoiceProp)));
  if (!v) return {};
  return {(v & 0x10000u) != 0, static_cast<int>(v & 0xFFFFu) - 1};
}

inline void SetChoice(HWND combo, const ChoiceState& state) {
  const unsigned v = (state.pending ? 0x10000u : 0u) |
                     static_cast<unsigned>(std::clamp(state.handled + 1, 0, 0xFFFF));
  if (!v)
    RemovePropA(combo, kChoiceProp);
  else
    SetPropA(combo, kChoiceProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(v)));
}

// Calls `choose` with the chosen entry when the notification completes a
// choice: a selection in the closed list, or the dropped list closing on a
// choice (acted on at CBN_CLOSEUP, once the list is hidden, since a choice
// may open a dialog). Moving through the dropped list chooses nothing yet.
inline bool ComboChoice(HWND combo, WORD code, const std::function<bool(int)>& choose) {
  const int index = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
  const bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  ChoiceState state = GetChoice(combo);
  bool changed = false;
  switch (code) {
    case CBN_DROPDOWN:
      state = {};
      break;
    case CBN_SELENDOK:
      if (dropped) state.pending = true;
      break;
    case CBN_SELENDCANCEL:
      state.pending = false;
      break;
    case CBN_CLOSEUP:
      if (state.pending) {
        state.pending = false;
        if (index >= 0 && state.handled != index) {
          state.handled = index;
          SetChoice(combo, state);
          changed = choose(index);
          return changed;
        }
      }
      break;
    case CBN_SELCHANGE:
      if (dropped || index < 0) break;
      if (state.pending || state.handled != index) {
        state = {false, index};
        SetChoice(combo, state);
        return choose(index);
      }
      state.handled = -1;
      break;
  }
  SetChoice(combo, state);
  return changed;
}

// Forgets what the list's notifications have done (its entries are new).
inline void ResetComboChoice(HWND combo) { RemovePropA(combo, kChoiceProp); }

}  // namespace tq::win32
