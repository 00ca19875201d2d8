// The editing rules of a data-entry window's edit fields: what a key, a
// paste or a cut does to the text, by the field's mode and picture.
#include "kit/lib/editing.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/lib/picture.h"

namespace tqkit {
namespace {

// Chooses the editing function a row goes through. Key hands over only the first character of the
// row's input, Paste the whole of it, and Delete and Clear work from the text and selection alone.
enum class Action { Key, Delete, Paste, Clear };

// Each row builds a field and its state, asks one editing function for a step, and compares that
// step with the expected one. No window takes part: the step only says what is to be done, so the
// rules can be checked without a control.
TEST(KitEditing, KeysPastesAndCutsFollowTheFieldsPicture) {
  struct Case {
    const char* what;
    Mode mode;
    const char* picture;   // expanded below; the numbers' room is 4.2
    Action action;
    const char* text;
    // Offsets into the text, with the end not included; equal values are a plain caret. Cutting 1
    // to 9 from "(217)555-0142" blanks the digits at 1-3 and 5-7, keeps the literals at 4 and 8,
    // and leaves the 0 at 9 alone.
    int from, to;
    const char* input;     // the key (first character) or the pasted text
    EditStep::Kind kind;
    // For ReplaceSelection this is the inserted part alone: pasting after "mary " expects "Jo
    // Ann", not the whole field. Rows that expect Pass or Refuse leave it null, so it may be read
    // only after looking at the kind.
    const char* result;    // SetText / ReplaceSelection: the text; PassChar: the character
    int caret;             // SetText only
  } cases[] = {
      // A fixed layout: literals stay, each mask position takes its kind.
      {"digit into a layout", Mode::Fixed, "(###)###-####", Action::Key, "(   )   -    ", 1, 1, "2",
       EditStep::SetText, "(2  )   -    ", 2},
      {"digit skips the literals", Mode::Fixed, "(###)###-####", Action::Key, "(217)   -    ", 4, 4,
       "5", EditStep::SetText, "(217)5  -    ", 6},
      {"letter in a digit place", Mode::Fixed, "(###)###-####", Action::Key, "(   )   -    ", 1, 1,
       "a", EditStep::Refuse, nullptr, 0},
      {"backspace blanks the place before", Mode::Fixed, "(###)###-####", Action::Key,
       "(217)   -    ", 3, 3, "\b", EditStep::SetText, "(2 7)   -    ", 2},
      {"delete blanks the place at the caret", Mode::Fixed, "(###)###-####", Action::Delete,
       "(217)555-0142", 5, 5, "", EditStep::SetText, "(217) 55-0142", 5},
      {"paste types each character, refusing the literals", Mode::Fixed, "(###)###-####",
       Action::Paste, "(   )   -    ", 0, 0, "217-555-0142", EditStep::SetText, "(217)555-0142", 13},
      {"cut blanks the positions selected", Mode::Fixed, "(###)###-####", Action::Clear,
       "(217)555-0142", 1, 9, "", EditStep::SetText, "(   )   -0142", 1},
      {"a date is a layout", Mode::Date, "##/##/####", Action::Key, "  /  /    ", 0, 0, "1",
       EditStep::SetText, "1 /  /    ", 1},
      // Numbers: the control types, as long as the number still fits.
      {"digit with room", Mode::Number, "", Action::Key, "12.3", 4, 4, "5", EditStep::Pass, nullptr, 0},
      {"a third decimal", Mode::Number, "", Action::Key, "12.34", 5, 5, "5", EditStep::Refuse, nullptr, 0},
      {"a fifth whole digit", Mode::Number, "", Action::Key, "1234", 4, 4, "5", EditStep::Refuse, nullptr, 0},
      {"a digit over the selection", Mode::Number, "", Action::Key, "1234", 0, 4, "9", EditStep::Pass,
       nullptr, 0},
      {"a letter", Mode::Number, "", Action::Key, "12", 2, 2, "x", EditStep::Refuse, nullptr, 0},
      {"paste of a number too long", Mode::Number, "", Action::Paste, "", 0, 0, "12345", EditStep::Refuse,
       nullptr, 0},
      {"paste of the first line only", Mode::Number, "", Action::Paste, "", 0, 0, "12.5\r\n99",
       EditStep::ReplaceSelection, "12.5", 0},
      {"a number is cut by the control", Mode::Number, "", Action::Clear, "12.5", 0, 2, "", EditStep::Pass,
       nullptr, 0},
      // Free text: each character converted by its mask.
      {"upper case", Mode::Free, "20U", Action::Key, "", 0, 0, "a", EditStep::PassChar, "A", 0},
      {"a digit where letters go", Mode::Free, "20A", Action::Key, "ab", 2, 2, "1", EditStep::Refuse,
       nullptr, 0},
      {"backspace is the control's", Mode::Free, "20U", Action::Key, "AB", 2, 2, "\b", EditStep::Pass,
       nullptr, 0},
      {"paste converted, first line", Mode::Free, "20U", Action::Paste, "", 0, 0, "ab1c\r\nx",
       EditStep::ReplaceSelection, "AB1C", 0},
      {"paste with words capitalised after the text before", Mode::Free, "20S", Action::Paste, "mary ", 5,
       5, "jo ann", EditStep::ReplaceSelection, "Jo Ann", 0},
      {"paste of what the mask refuses", Mode::Free, "20A", Action::Paste, "", 0, 0, "a1b",
       EditStep::ReplaceSelection, "ab", 0},
      {"delete is the control's", Mode::Free, "20U", Action::Delete, "AB", 0, 0, "", EditStep::Pass, nullptr,
       0},
      // Memos take everything as the control does.
      {"memo key", Mode::Memo, "", Action::Key, "", 0, 0, "x", EditStep::Pass, nullptr, 0},
      {"memo paste", Mode::Memo, "", Action::Paste, "", 0, 0, "two\r\nlines", EditStep::Pass, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string mask;
    // A date row's picture is used as the mask just as it stands; the other modes go through
    // Expand, which must also accept the empty picture of the number and memo rows.
    if (c.mode == Mode::Date)
      mask = c.picture;
    else
      ASSERT_TRUE(pic::Expand(c.picture, mask));
    // Every row gets room for four whole digits and two decimals. That is why a 5 typed after
    // "1234" or after "12.34" is refused, while a 9 typed over the selected "1234" passes: the
    // selection is gone before the number is measured.
    const EditRules field{c.mode, mask, 4, 2};
    const EditState state{c.text, c.from, c.to};
    EditStep step;
    switch (c.action) {
      // A key row needs a non-empty input, since its first character is the key; "\b" stands for
      // Backspace.
      case Action::Key: step = TypeKey(field, state, c.input[0]); break;
      case Action::Delete: step = DeleteKey(field, state); break;
      case Action::Paste: step = PasteText(field, state, c.input); break;
      case Action::Clear: step = ClearSelection(field, state); break;
    }
    // This does not stop the row when it fails. The checks below therefore go by the kind the row
    // expects, not the one returned, which keeps them away from a null result.
    EXPECT_EQ(step.kind, c.kind);
    if (c.kind == EditStep::SetText || c.kind == EditStep::ReplaceSelection) {
      EXPECT_EQ(step.text, c.result);
    }
    // The caret matters only where the whole text is replaced; the 0 in other rows is a filler. A
    // 5 typed at 4 in "(217)   -    " meets the literal there, lands at 5 and leaves the caret at
    // 6.
    if (c.kind == EditStep::SetText) {
      EXPECT_EQ(step.caret, c.caret);
    }
    // Here one converted character goes on in place of the typed one: "a" under the picture 20U
    // must come back as "A".
    if (c.kind == EditStep::PassChar) {
      EXPECT_EQ(step.ch, c.result[0]);
    }
  }
}

}  // namespace
}  // namespace tqkit
