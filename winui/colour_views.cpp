// The colour dialog, the owner-drawn colour list and the Window Brush dialog.
#include "winui/colour_views.h"

#include <algorithm>
#include <functional>

#include "shared_dialogs_ids.h"
#include "winui/brush_paint.h"
#include "winui/dialog_view.h"
#include "winui/win32_combo.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

namespace tq::ui {
namespace {

// The model names controls by its own constants and the dialog template by the resource ids.
// PatternId passes the model's numbers straight to Win32, so a mismatch has to stop the build.
static_assert(IDD_WINDOW_BRUSH == tq::kBrushDialogId);
static_assert(IDC_WB_COLOUR_LIST == tq::kBrushColourListId);
static_assert(IDC_WB_BITMAP_NAME == tq::kBrushBitmapNameId);
static_assert(IDC_WB_BROWSE == tq::kBrushBrowseId);
static_assert(IDC_WB_BDIAGONAL == tq::kBrushBDiagonalId);
static_assert(IDC_WB_CROSS == tq::kBrushCrossId);
static_assert(IDC_WB_DIAGCROSS == tq::kBrushDiagCrossId);
static_assert(IDC_WB_FDIAGONAL == tq::kBrushFDiagonalId);
static_assert(IDC_WB_HORIZONTAL == tq::kBrushHorizontalId);
static_assert(IDC_WB_VERTICAL == tq::kBrushVerticalId);
static_assert(IDC_WB_BITMAP == tq::kBrushBitmapId);

using tq::win32::OwnerOf;

using tq::win32::ComboChoice;
using tq::win32::ResetComboChoice;

struct PatternButton {
  tq::BrushPattern pattern;
  int id;
};
// Command looks a clicked button up here, so a pattern missing from the table could not be chosen
// in the dialog.
constexpr PatternButton kPatternButtons[] = {
    {tq::BrushPattern::Solid, IDC_WB_SOLID},
    {tq::BrushPattern::Horizontal, IDC_WB_HORIZONTAL},
    {tq::BrushPattern::Vertical, IDC_WB_VERTICAL},
    {tq::BrushPattern::FDiagonal, IDC_WB_FDIAGONAL},
    {tq::BrushPattern::BDiagonal, IDC_WB_BDIAGONAL},
    {tq::BrushPattern::Cross, IDC_WB_CROSS},
    {tq::BrushPattern::DiagCross, IDC_WB_DIAGCROSS},
    {tq::BrushPattern::Bitmap, IDC_WB_BITMAP},
};

int PatternId(tq::BrushPattern pattern) {
  // A pattern for which the model names no control (0) falls back to the solid button, so one
  // button is always checked.
  const int id = tq::BrushPatternControl(pattern);
  return id ? id : IDC_WB_SOLID;
}

using tq::win32::ItemText;

// The colour and the bitmap controls are switched as two groups, as the model says for its current
// pattern. It has to run again after each change of pattern.
void ShowControls(HWND dialog, const tq::WindowBrushModel& model) {
  const int colour = model.ColourControlsShown() ? SW_SHOW : SW_HIDE;
  const int bitmap = model.BitmapControlsShown() ? SW_SHOW : SW_HIDE;
  for (int id : {IDC_WB_COLOUR_LIST, IDC_WB_COLOUR_LABEL}) ShowWindow(GetDlgItem(dialog, id), colour);
  for (int id : {IDC_WB_BITMAP_NAME, IDC_WB_BITMAP_LABEL, IDC_WB_BITMAP_FRAME, IDC_WB_BROWSE})
    ShowWindow(GetDlgItem(dialog, id), bitmap);
}

// The TRUE asks for the background to be erased, and it is the resulting WM_ERASEBKGND that draws
// the preview.
void Repaint(HWND dialog) { InvalidateRect(dialog, nullptr, TRUE); }

// The rectangle of a dialog control in the dialog's client coordinates.
RECT ItemRect(HWND dialog, int id) {
  RECT r{};
  HWND item = GetDlgItem(dialog, id);
  GetWindowRect(item, &r);
  // GetWindowRect answers in screen coordinates. Mapping from the null window with a count of 2
  // converts both corners of the rectangle, taken as two points.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The Window Brush dialog over its model: the background previews the
// brush it describes.
class BrushView : public tq::win32::DialogView<BrushView> {
 public:
  // Both are kept as references, so they have to outlive the dialog.
  BrushView(tq::WindowBrushModel& model, tq::ColourChooser& chooser)
      : model_(model), chooser_(chooser) {}

 private:
  friend DialogView;

  // The colour list is measured as the dialog is made, before WM_INITDIALOG.
  static INT_PTR BeforeInit(HWND, UINT msg, WPARAM, LPARAM lparam) {
    // Static because the view is not attached to its dialog yet; it works from the message alone.
    return msg == WM_MEASUREITEM && MeasureColourList(lparam, IDC_WB_COLOUR_LIST);
  }

  void Init() {
    FillColourList(dlg_, IDC_WB_COLOUR_LIST);
    // CheckRadioButton clears every button with an id from the first to the last given, so the
    // pattern buttons' ids have to stay within IDC_WB_SOLID to IDC_WB_BITMAP.
    CheckRadioButton(dlg_, IDC_WB_SOLID, IDC_WB_BITMAP, PatternId(model_.Pattern()));
    SetDlgItemTextA(dlg_, IDC_WB_BITMAP_NAME, model_.ShownBitmap().c_str());
    preview_bitmap_ = model_.ShownBitmap();
    ShowControls(dlg_, model_);
  }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
      case WM_MEASUREITEM:
        return MeasureColourList(lparam, IDC_WB_COLOUR_LIST);
      case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        if (dis->CtlID != IDC_WB_COLOUR_LIST) return FALSE;
        DrawColourEntry(dis, model_.Pair());
        return TRUE;
      }
      case WM_ERASEBKGND:
        PaintBackground(reinterpret_cast<HDC>(wparam));
        // A dialog procedure's TRUE only says that the message was handled. The answer to
        // WM_ERASEBKGND itself, that the background is done, goes through DWLP_MSGRESULT.
        SetWindowLongPtrA(dlg_, DWLP_MSGRESULT, TRUE);
        return TRUE;
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        // Labels and buttons keep their usual face over the preview.
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_BTNFACE));
        // The colour messages are an exception to that: their brush is returned directly. It is a
        // system brush and must not be deleted.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
      case WM_DESTROY:
        ResetComboChoice(GetDlgItem(dlg_, IDC_WB_COLOUR_LIST));
        return FALSE;
      case WM_COMMAND:
        return Command(LOWORD(wparam), HIWORD(wparam)) ? TRUE : FALSE;
      default:
        return FALSE;
    }
  }

  // The preview over the whole background, then plain panels behind the
  // pattern group and the colour or bitmap controls, so that they read as
  // usual and the brush shows around them.
  void PaintBackground(HDC dc) {
    // The painter keeps its plan between calls, so a repaint with the same brush and name does not
    // read the bitmap file.
    painter_.Paint(dlg_, dc, model_.Described(), preview_bitmap_);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    RECT pattern = ItemRect(dlg_, IDC_WB_PATTERN_FRAME);
    FillRect(dc, &pattern, face);
    RECT side{};
    if (model_.BitmapControlsShown()) {
      side = ItemRect(dlg_, IDC_WB_BITMAP_FRAME);
    } else {
      RECT label = ItemRect(dlg_, IDC_WB_COLOUR_LABEL);
      RECT list = ItemRect(dlg_, IDC_WB_COLOUR_LIST);
      // The colour controls have no frame of their own, so the panel is built from the label and
      // the list. With the label at (200,40)-(300,52), the list at (200,56)-(320,73) and the
      // pattern frame's top at 30, the union is (200,40)-(320,73) and the panel becomes
      // (198,30)-(322,79).
      UnionRect(&side, &label, &list);
      side.top = pattern.top;
      InflateRect(&side, 2, 0);
      side.bottom += 6;
    }
    FillRect(dc, &side, face);
  }

  bool Command(int id, WORD code) {
    for (const PatternButton& button : kPatternButtons)
      if (button.id == id) {
        // Only a click that leaves the button checked changes the model. Other notifications from
        // a pattern button are still answered as handled.
        if (code == BN_CLICKED && IsDlgButtonChecked(dlg_, id) == BST_CHECKED) {
          model_.ChoosePattern(button.pattern);
          ShowControls(dlg_, model_);
          Repaint(dlg_);
        }
        return true;
      }
    switch (id) {
      case IDC_WB_COLOUR_LIST:
        // The lambda runs only once ComboChoice sees a finished choice. The preview is repainted
        // when the model reports a change, while the list below is redrawn on every notification.
        if (ComboChoice(GetDlgItem(dlg_, id), code, [&](int index) {
              return model_.ChooseColourEntry(index, chooser_, OwnerOf(dlg_));
            }))
          Repaint(dlg_);
        InvalidateRect(GetDlgItem(dlg_, id), nullptr, TRUE);
        return true;
      case IDC_WB_BITMAP_NAME:
        // The model follows each keystroke, but the preview takes the name only when the field
        // loses the focus, and only if it differs from the one shown.
        if (code == EN_CHANGE) model_.SetShownBitmap(ItemText(dlg_, id));
        if (code == EN_KILLFOCUS && preview_bitmap_ != model_.ShownBitmap()) {
          preview_bitmap_ = model_.ShownBitmap();
          Repaint(dlg_);
        }
        return true;
      case IDC_WB_BROWSE:
        if (code == BN_CLICKED && model_.Browse(OwnerOf(dlg_))) {
          SetDlgItemTextA(dlg_, IDC_WB_BITMAP_NAME, model_.ShownBitmap().c_str());
          preview_bitmap_ = model_.ShownBitmap();
          // Browsing may end on the same name as before. The painter's key would then still match
          // and the old picture would stay, so it is made to read the file again.
          painter_.Reset();
          Repaint(dlg_);
        }
        return true;
      case IDOK:
        // Takes the field's text as it stands, whether or not the preview has caught up with it.
        model_.SetShownBitmap(ItemText(dlg_, IDC_WB_BITMAP_NAME));
        return End(IDOK);
      case IDCANCEL:
        // Patterns and colours chosen so far stay in the model; Cancel takes effect because the
        // caller then does not copy them out with model.Ok.
        return End(IDCANCEL);
    }
    return false;
  }

  tq::WindowBrushModel& model_;
  tq::ColourChooser& chooser_;
  BrushPainter painter_;
  // The bitmap the preview shows: the shown name once typing has finished,
  // so that a half-typed name is not read.
  std::string preview_bitmap_;
};

}  // namespace

bool Win32ColourChooser::ChooseColour(tq::Owner owner, tq::Colour& colour,
                                      tq::CustomColours& custom) {
  // The common dialog needs exactly 16 custom colours. All 16 are copied back, so CustomColours
  // must have room for that many.
  COLORREF table[16];
  std::copy(custom.begin(), custom.end(), table);
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = tq::win32::WindowOf(owner);
  cc.rgbResult = colour;
  cc.lpCustColors = table;
  cc.Flags = CC_RGBINIT;
  const BOOL ok = ChooseColorA(&cc);
  // The dialog may change the custom colours whether it ends with OK or not.
  std::copy(std::begin(table), std::end(table), custom.begin());
  // Cancel and a failure of the dialog both give zero, and colour is then left alone.
  if (!ok) return false;
  // Keeps the three colour bytes and clears the top one: 0x02FF8000 becomes 0x00FF8000.
  colour = cc.rgbResult & 0x00FFFFFF;
  return true;
}

void FillColourList(HWND dialog, int id) {
  HWND list = GetDlgItem(dialog, id);
  // Emptying the list first lets it be filled again without doubling the entries.
  SendMessageA(list, CB_RESETCONTENT, 0, 0);
  // The list keeps no strings: each entry's data is its index, and the
  // text is drawn from the index.
  for (int i = 0; i < tq::kColourEntryCount; ++i)
    SendMessageA(list, CB_ADDSTRING, 0, static_cast<LPARAM>(i));
  // Setting the selection by message sends the dialog no CBN_SELCHANGE, so filling the list
  // chooses no colour.
  SendMessageA(list, CB_SETCURSEL, tq::kColourListInitialEntry, 0);
  ResetComboChoice(list);
}

void MeasureColourEntry(MEASUREITEMSTRUCT* mis) { mis->itemHeight = tq::kColourListHeight; }

bool MeasureColourList(LPARAM lparam, int id) {
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
  // Another control's item is left unmeasured, so a dialog can go on to try its other lists.
  if (mis->CtlID != static_cast<UINT>(id)) return false;
  MeasureColourEntry(mis);
  return true;
}

void DrawColourEntry(const DRAWITEMSTRUCT* dis, const tq::ColourPair& pair) {
  // An itemID of -1 means there is no entry to draw, as in an empty list; only the focus is shown.
  if (dis->itemID == static_cast<UINT>(-1)) {
    if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &dis->rcItem);
    return;
  }
  // The position in the list is taken as the entry number, so the list must keep the order
  // FillColourList gave it and must not be sorted.
  const int index = static_cast<int>(dis->itemID);
  const tq::ColourPair look = tq::ColourEntryLook(index, pair);
  const std::string text = tq::ColourEntryText(index);
  HDC dc = dis->hDC;
  const COLORREF old_text = SetTextColor(dc, tq::EntryTextColour(look));
  const COLORREF old_back = SetBkColor(dc, look.back);
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const RECT& r = dis->rcItem;
  // Centres the text: an entry 17 high with text 13 high starts 2 below the top. Text taller than
  // the entry starts at the top, not above it.
  const int y = r.top + std::max(0, static_cast<int>((r.bottom - r.top - tm.tmHeight) / 2));
  // ETO_OPAQUE fills the whole entry with the background colour, so nothing of an earlier drawing
  // remains, and ETO_CLIPPED cuts off text that is too long.
  ExtTextOutA(dc, r.left + 2, y, ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str(),
              static_cast<UINT>(text.size()), nullptr);
  // The DC is only lent for the message, so its colours are put back.
  SetTextColor(dc, old_text);
  SetBkColor(dc, old_back);
  // Each swatch gets a thin frame, so that a white one shows on the white
  // list (and a black one on a black selection).
  if (HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW))) {
    RECT swatch = r;
    InflateRect(&swatch, 0, -1);
    FrameRect(dc, &swatch, frame);
    DeleteObject(frame);
  }
  if (dis->itemState & (ODS_SELECTED | ODS_FOCUS)) {
    RECT focus = r;
    InflateRect(&focus, -2, -2);
    // DrawFocusRect inverts pixels, and a second call would remove the rectangle. It comes last,
    // on an entry that has just been painted in full.
    DrawFocusRect(dc, &focus);
  }
}

bool ColourListCommand(HWND dialog, int id, WORD code, tq::ColourPair& pair,
                       tq::ColourChooser& chooser) {
  HWND list = GetDlgItem(dialog, id);
  // ComboChoice decides whether this notification is a choice at all; for the others pair stays as
  // it is and the answer is false.
  const bool changed = ComboChoice(list, code, [&](int index) {
    return tq::ApplyColourEntry(index, pair, chooser, OwnerOf(dialog));
  });
  if (changed) InvalidateRect(list, nullptr, TRUE);
  return changed;
}

bool RunWindowBrushDialog(HWND owner, tq::WindowBrushModel& model, tq::ColourChooser* chooser) {
  // Lives on this stack frame, which is enough because DialogBoxParamA returns only when the
  // dialog has ended.
  Win32ColourChooser common;
  BrushView view(model, chooser ? *chooser : common);
  // A dialog that could not be created gives 0 or -1, which counts as Cancel here.
  return DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(IDD_WINDOW_BRUSH), owner,
                         BrushView::Proc, reinterpret_cast<LPARAM>(&view)) == IDOK;
}

bool RunWindowBrushDialog(HWND owner, tq::LogBrush& brush, std::string& bitmap) {
  // The dialog works on the model, so brush and bitmap are first written by Ok, after the dialog
  // has answered true.
  tq::WindowBrushModel model(brush, bitmap);
  if (!RunWindowBrushDialog(owner, model)) return false;
  model.Ok(brush, bitmap);
  return true;
}

}  // namespace tq::ui
