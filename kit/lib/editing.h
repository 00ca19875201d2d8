#pragma once
// What an edit control of a data-entry window does with a key, a paste or a
// cut, decided from the field's picture alone: the window procedure asks
// here and carries out the answer (lets the control do it, sets the text,
// replaces the selection, or beeps).
#include <string>
#include <string_view>

namespace tqkit {

// How a bound edit field takes what is typed.
enum class Mode { Free, Fixed, Number, Date, Time, Memo, Unbound };

// The field's side: its mode and the mask it is typed through (the layout
// of a fixed, date or time field, the free-text mask otherwise), and the
// room of a number.
struct EditRules {
  Mode mode = Mode::Unbound;
  std::string_view mask;
  int whole = 0, decimals = 0;
};

// The control's side: its text and its selection [from, to).
struct EditState {
  std::string text;
  int from = 0, to = 0;
};

struct EditStep {
  enum Kind {
    Pass,              // the control does what it would do with the message
    PassChar,          // the control takes `ch` in place of the character typed
    SetText,           // `text` becomes the control's text, the caret at `caret`
    ReplaceSelection,  // `text` replaces the selection
    Refuse,            // nothing changes; the user hears a beep
  };
  Kind kind = Pass;
  std::string text;
  int caret = 0;
  char ch = 0;
};

// A character typed (printable, or '\b' for Backspace).
EditStep TypeKey(const EditRules& field, const EditState& state, char ch);
// The Delete key.
EditStep DeleteKey(const EditRules& field, const EditState& state);
// Text pasted from the clipboard.
EditStep PasteText(const EditRules& field, const EditState& state, std::string_view paste);
// Cut (once the selection is copied) and Clear: a layout keeps its literals
// and blanks the positions selected.
EditStep ClearSelection(const EditRules& field, const EditState& state);

}  // namespace tqkit
