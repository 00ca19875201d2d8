/*
 * Decides what a key, a paste or a deletion does to an edit control without touching the control
 * itself. Each function takes the field's rules and the control's text and selection, and returns
 * an EditStep for the caller to carry out. Fixed layouts, dates and times get their whole new text
 * and caret; the other modes mostly let the control act by itself, after a check.
 */
#include "editing.h"

#include <algorithm>

#include "picture.h"

namespace tqkit {

namespace {

bool Typed(Mode mode) { return mode == Mode::Fixed || mode == Mode::Date || mode == Mode::Time; }

EditStep Step(EditStep::Kind kind) {
  EditStep s;
  s.kind = kind;
  return s;
}

EditStep SetText(std::string text, int caret) {
  EditStep s = Step(EditStep::SetText);
  s.text = std::move(text);
  s.caret = caret;
  return s;
}

// The selection clipped to the text.
std::size_t From(const EditState& s) {
  // A negative position counts as 0 and one past the end as the end; To also never lies before
  // From, so substr in Replaced stays in range.
  return std::min<std::size_t>(static_cast<std::size_t>(std::max(s.from, 0)), s.text.size());
}
std::size_t To(const EditState& s) {
  return std::min<std::size_t>(
      std::max<std::size_t>(static_cast<std::size_t>(std::max(s.to, 0)), From(s)), s.text.size());
}

// The text with the selection replaced.
std::string Replaced(const EditState& s, std::string_view insert) {
  return s.text.substr(0, From(s)) + std::string(insert) + s.text.substr(To(s));
}

// A null character stands for "nothing before", at the start or beyond the text.
char Before(const EditState& s, std::size_t at) {
  return at > 0 && at <= s.text.size() ? s.text[at - 1] : '\0';
}

}  // namespace

EditStep TypeKey(const EditRules& field, const EditState& state, char ch) {
  if (Typed(field.mode)) {
    std::string text = state.text;
    int caret = state.from;
    const bool ok = ch == '\b' ? pic::Backspace(field.mask, text, caret)
                               : pic::TypeChar(field.mask, text, caret, ch);
    return ok ? SetText(std::move(text), caret) : Step(EditStep::Refuse);
  }
  if (ch == '\b' || field.mode == Mode::Memo || field.mode == Mode::Unbound)
    return Step(EditStep::Pass);
  if (field.mode == Mode::Number)
    return pic::NumberFits(Replaced(state, std::string_view(&ch, 1)), field.whole, field.decimals)
               ? Step(EditStep::Pass)
               : Step(EditStep::Refuse);
  const std::size_t from = static_cast<std::size_t>(std::max(state.from, 0));
  const char stored = pic::FreeChar(field.mask, static_cast<int>(from), Before(state, from), ch);
  // A null character from FreeChar means refused; otherwise it may differ from the key typed,
  // which is why the stored one is handed back.
  if (!stored) return Step(EditStep::Refuse);
  EditStep s = Step(EditStep::PassChar);
  s.ch = stored;
  return s;
}

EditStep DeleteKey(const EditRules& field, const EditState& state) {
  if (!Typed(field.mode)) return Step(EditStep::Pass);
  std::string text = state.text;
  int caret = state.from;
  return pic::DeleteAt(field.mask, text, caret) ? SetText(std::move(text), caret)
                                                : Step(EditStep::Refuse);
}

EditStep PasteText(const EditRules& field, const EditState& state, std::string_view paste) {
  if (field.mode == Mode::Memo || field.mode == Mode::Unbound) return Step(EditStep::Pass);
  if (Typed(field.mode)) {
    // Each character as if typed; those the layout refuses are left out.
    std::string text = state.text;
    int caret = state.from;
    for (char ch : paste) pic::TypeChar(field.mask, text, caret, ch);
    return SetText(std::move(text), caret);
  }
  // One line of the clipboard, through the free-text mask.
  const std::size_t from = static_cast<std::size_t>(std::max(state.from, 0));
  std::string insert;
  for (char ch : paste) {
    if (ch == '\r' || ch == '\n') break;
    // Characters already accepted count as typed, so the next one is judged by its neighbour and
    // position in the result.
    const char previous = insert.empty() ? Before(state, from) : insert.back();
    const char stored =
        field.mode == Mode::Number
            ? ch
            : pic::FreeChar(field.mask, static_cast<int>(from + insert.size()), previous, ch);
    if (stored) insert += stored;
  }
  // Number characters were collected unfiltered, so one that does not fit refuses the whole paste,
  // while free text only loses the refused characters.
  if (field.mode == Mode::Number &&
      !pic::NumberFits(Replaced(state, insert), field.whole, field.decimals))
    return Step(EditStep::Refuse);
  EditStep s = Step(EditStep::ReplaceSelection);
  s.text = std::move(insert);
  return s;
}

EditStep ClearSelection(const EditRules& field, const EditState& state) {
  if (!Typed(field.mode)) return Step(EditStep::Pass);
  std::string text = pic::Layout(field.mask, state.text);
  // Only mask positions are blanked. The layout's fixed characters stay and the text keeps its
  // length, so nothing behind the selection moves.
  for (int i = std::max(state.from, 0); i < state.to && i < static_cast<int>(text.size()); ++i)
    if (i < static_cast<int>(field.mask.size()) &&
        pic::IsMask(field.mask[static_cast<std::size_t>(i)]))
      text[static_cast<std::size_t>(i)] = ' ';
  return SetText(std::move(text), state.from);
}

}  // namespace tqkit
