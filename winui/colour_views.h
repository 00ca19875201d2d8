#pragma once
// Win32 views of the shared colour pieces: the colour dialog behind the
// ColourChooser interface, the owner-drawn colour list used by the settings
// dialogs, and the Window Brush dialog (dialog 4100).
//
// Using the colour list in a dialog (an owner-drawn drop-down list, style
// CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, no CBS_HASSTRINGS needed):
//   WM_INITDIALOG  FillColourList(dialog, id);
//   WM_MEASUREITEM MeasureColourList(lParam, id);       (it comes before WM_INITDIALOG too)
//   WM_DRAWITEM    DrawColourEntry(dis, pair);          (when dis->CtlID == id)
//   WM_COMMAND     from id: ColourListCommand(dialog, id, HIWORD(wParam), pair, chooser)
#include <windows.h>

#include <string>

#include "common/appearance.h"
#include "windowdesign/brush.h"
#include "windowdesign/colours.h"

namespace tq::ui {

// The Win32 ColourChooser: the common colour dialog, started on the colour,
// with the custom-colour table.
class Win32ColourChooser : public tq::ColourChooser {
 public:
  bool ChooseColour(tq::Owner owner, tq::Colour& colour, tq::CustomColours& custom) override;
};

// Fills the owner-drawn drop-down list `id` of `dialog` with the 13 colour
// entries and selects entry 0.
void FillColourList(HWND dialog, int id);

// WM_MEASUREITEM for the colour list: every entry is 17 pixels high.
void MeasureColourEntry(MEASUREITEMSTRUCT* mis);

// WM_MEASUREITEM (`lparam` its MEASUREITEMSTRUCT) for the colour list `id`
// of a dialog: true when the item was the list's and is measured.
bool MeasureColourList(LPARAM lparam, int id);

// WM_DRAWITEM for the colour list: draws the whole entry, its text on one
// line in the pair the entry gives (ColourEntryLook on a copy of `pair`),
// with a focus rectangle when it has the focus. The edit part of the closed
// list (itemID = the selection) is drawn the same way.
void DrawColourEntry(const DRAWITEMSTRUCT* dis, const tq::ColourPair& pair);

// WM_COMMAND from the colour list (`code` is the notification code): a choice
// made in the closed list (arrow keys) or the dropped list closing on a
// choice is applied to `pair` (for "Fore..." and "Back..." through
// `chooser`) and the list redrawn; moving through the dropped list chooses
// nothing yet. Answers true when the pair was changed.
bool ColourListCommand(HWND dialog, int id, WORD code, tq::ColourPair& pair,
                       tq::ColourChooser& chooser);

// The Window Brush dialog (4100) over `model`; true on OK (the model then
// holds the choice: call model.Ok(brush, bitmap)), false on Cancel.
// Colours are chosen through `chooser`, or the common colour dialog when
// none is given.
bool RunWindowBrushDialog(HWND owner, tq::WindowBrushModel& model,
                          tq::ColourChooser* chooser = nullptr);

// The same for a brush and bitmap name (in and out): both change only on OK.
bool RunWindowBrushDialog(HWND owner, tq::LogBrush& brush, std::string& bitmap);

}  // namespace tq::ui
