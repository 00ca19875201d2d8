// The settings dialogs of the window designer: copies the model's state
// into whichever controls the template has and forwards their
// notifications.
#include "windowdesign/ui/item_settings_view.h"

#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/string_table.h"
#include "formula/ui/formula_builder_view.h"
#include "window_designer_ids.h"
#include "windowdesign/keywords.h"
#include "winui/dialog_view.h"
#include "winui/win32_list.h"
#include "winui/win32_owner.h"
#include "winui/win32_text.h"

#if __has_include("menudesign/ui/action_dialog_view.h")
#include "menudesign/ui/action_dialog_view.h"
// Defined only when the header is found. Without it Start disables the Action button and the
// IDC_WS_ACTION case does nothing.
#define TQ_HAVE_ACTION_DIALOG 1
#endif

namespace tq::ui {
namespace {

// RunItemSettings opens the template whose number the model's DialogId gives, while the controls
// come from the resource header. These checks stop the build when the two sets of numbers drift
// apart.
static_assert(IDD_WD_WINDOW_SETTINGS == tq::kDlgWindowSettings);
static_assert(IDD_WD_TEXT_SETTINGS == tq::kDlgTextSettings);
static_assert(IDD_WD_FIELD_SETTINGS == tq::kDlgFieldSettings);
static_assert(IDD_WD_BUTTON_SETTINGS == tq::kDlgButtonSettings);
static_assert(IDD_WD_CONTROL_SETTINGS == tq::kDlgControlSettings);

using tq::win32::ItemText;
using tq::win32::OwnerOf;

// The templates of the family hold different controls. A missing one is skipped here, so Start can
// name all of them without asking for the variant.
void SetText(HWND dlg, int id, const std::string& text) {
  if (HWND c = GetDlgItem(dlg, id)) SetWindowTextA(c, text.c_str());
}

void SetCheck(HWND dlg, int id, bool on) {
  if (GetDlgItem(dlg, id)) CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// The box's state, or `keep` when the template lacks it.
bool Checked(HWND dlg, int id, bool keep) {
  return GetDlgItem(dlg, id) ? IsDlgButtonChecked(dlg, id) == BST_CHECKED : keep;
}

void Enable(HWND dlg, int id, bool on) {
  if (HWND c = GetDlgItem(dlg, id)) EnableWindow(c, on);
}

// Runs again after each change of tab stop or order, because the model then may hold other entries
// and another selection.
void FillOrder(HWND dlg, const tq::ItemSettingsModel& m) {
  if (HWND list = GetDlgItem(dlg, IDC_WS_ORDER))
    tq::win32::FillCombo(list, m.OrderEntries(), m.OrderSelection());
}

void ShowCalculation(HWND dlg, const tq::ItemSettingsModel& m) {
  // The caption box is not in this list: it stays usable in both states, holding the formula when
  // calculated and the plain text otherwise.
  for (int id : {IDC_WS_FORMULA, IDC_WS_TABLE, IDC_WS_CAPTION_LABEL, IDC_WS_PICTURE})
    Enable(dlg, id, m.calculated);
  SetText(dlg, IDC_WS_CAPTION_LABEL, m.CaptionLabel());
  SetText(dlg, IDC_WS_CAPTION, m.caption);
  SetText(dlg, IDC_WS_PICTURE, m.picture);
}

void Start(HWND dlg, tq::ItemSettingsModel& m) {
  const std::string title = m.Title();
  if (!title.empty()) SetWindowTextA(dlg, title.c_str());
  SetText(dlg, IDC_WS_X, m.x);
  SetText(dlg, IDC_WS_Y, m.y);
  SetText(dlg, IDC_WS_WIDTH, m.width);
  SetText(dlg, IDC_WS_HEIGHT, m.height);
  // The limit binds what the user types or pastes; a longer text set by SetText is not cut to it.
  SendDlgItemMessageA(dlg, IDC_WS_CAPTION, EM_LIMITTEXT, tq::kCaptionBoxMax, 0);
  FillOrder(dlg, m);
  if (GetDlgItem(dlg, IDC_WS_COLOUR)) FillColourList(dlg, IDC_WS_COLOUR);
  SetText(dlg, IDC_WS_FACE, m.FaceName());
  SetText(dlg, IDC_WS_DISPLAY_LEVEL, m.display_level);
  SetText(dlg, IDC_WS_EDIT_LEVEL, m.edit_level);

  SetCheck(dlg, IDC_WS_BORDER, m.border);
  SetCheck(dlg, IDC_WS_DISABLED, m.disabled);
  SetCheck(dlg, IDC_WS_DISABLED_BUTTON, m.disabled);
  SetCheck(dlg, IDC_WS_TAB_STOP, m.tab_stop);
  SetCheck(dlg, IDC_WS_VISIBLE, m.visible);
  SetCheck(dlg, IDC_WS_MULTI_LINE, m.multi_line);
  SetCheck(dlg, IDC_WS_CENTERED, m.justification == tq::Justification::Centered);
  SetCheck(dlg, IDC_WS_RIGHT, m.justification == tq::Justification::Right);
  SetCheck(dlg, IDC_WS_LEFT, m.justification == tq::Justification::Left);
  // Two buttons show one flag, the second as its opposite. Collect reads back only the default
  // button.
  SetCheck(dlg, IDC_WS_DEFAULT_BUTTON, m.default_button);
  SetCheck(dlg, IDC_WS_PUSH_BUTTON, !m.default_button);
  SetCheck(dlg, IDC_WS_TABLE, m.in_table);
  SetCheck(dlg, IDC_WS_CALLER_ID, m.caller_id);
  SetCheck(dlg, IDC_WS_CALCULATION, m.calculated);
  SetText(dlg, IDC_WS_FIELD, m.field_name);
  SetText(dlg, IDC_WS_FILE, m.data_file);
  SetText(dlg, IDC_WS_ACTION_WORD, m.action_word);
  SetText(dlg, IDC_WS_PARAMETER, m.parameter);
  SetText(dlg, IDC_WS_CAPTION, m.caption);
  // Text items only: in another variant a false `calculated` would grey any table or picture box
  // its template has.
  if (m.Variant() == tq::SettingsVariant::Text) ShowCalculation(dlg, m);
#ifndef TQ_HAVE_ACTION_DIALOG
  Enable(dlg, IDC_WS_ACTION, false);
#endif
}

// The boxes into the model, before OK.
void Collect(HWND dlg, tq::ItemSettingsModel& m) {
  m.x = ItemText(dlg, IDC_WS_X);
  m.y = ItemText(dlg, IDC_WS_Y);
  m.width = ItemText(dlg, IDC_WS_WIDTH);
  m.height = ItemText(dlg, IDC_WS_HEIGHT);
  if (GetDlgItem(dlg, IDC_WS_DISPLAY_LEVEL)) m.display_level = ItemText(dlg, IDC_WS_DISPLAY_LEVEL);
  if (GetDlgItem(dlg, IDC_WS_EDIT_LEVEL)) m.edit_level = ItemText(dlg, IDC_WS_EDIT_LEVEL);
  m.border = Checked(dlg, IDC_WS_BORDER, m.border);
  // Two control ids stand for the same flag. The inner call reads the button variant's box or
  // keeps the model's value, and its result is used only when the template lacks IDC_WS_DISABLED.
  m.disabled = Checked(dlg, IDC_WS_DISABLED, Checked(dlg, IDC_WS_DISABLED_BUTTON, m.disabled));
  m.tab_stop = Checked(dlg, IDC_WS_TAB_STOP, m.tab_stop);
  m.visible = Checked(dlg, IDC_WS_VISIBLE, m.visible);
  m.multi_line = Checked(dlg, IDC_WS_MULTI_LINE, m.multi_line);
  m.default_button = Checked(dlg, IDC_WS_DEFAULT_BUTTON, m.default_button);
  // Left is never read itself: it is what remains when neither of the others is checked. A
  // template without any of the three leaves the model's justification as it was.
  if (Checked(dlg, IDC_WS_CENTERED, false))
    m.justification = tq::Justification::Centered;
  else if (Checked(dlg, IDC_WS_RIGHT, false))
    m.justification = tq::Justification::Right;
  else if (GetDlgItem(dlg, IDC_WS_LEFT))
    m.justification = tq::Justification::Left;
  m.in_table = Checked(dlg, IDC_WS_TABLE, m.in_table);
  m.caller_id = Checked(dlg, IDC_WS_CALLER_ID, m.caller_id);
  // The check keeps the model's text when the template has no such box. `calculated` is not
  // collected at all, because each click on its box has already gone to the model through
  // SetCalculated.
  if (GetDlgItem(dlg, IDC_WS_CAPTION)) m.caption = ItemText(dlg, IDC_WS_CAPTION);
  if (GetDlgItem(dlg, IDC_WS_PICTURE)) m.picture = ItemText(dlg, IDC_WS_PICTURE);
  if (GetDlgItem(dlg, IDC_WS_FIELD)) m.field_name = ItemText(dlg, IDC_WS_FIELD);
  if (GetDlgItem(dlg, IDC_WS_FILE)) m.data_file = ItemText(dlg, IDC_WS_FILE);
  if (GetDlgItem(dlg, IDC_WS_ACTION_WORD)) m.action_word = ItemText(dlg, IDC_WS_ACTION_WORD);
  if (GetDlgItem(dlg, IDC_WS_PARAMETER)) m.parameter = ItemText(dlg, IDC_WS_PARAMETER);
}

// The items of the window under design repaint after a change that
// reached them at once.
void RepaintDesign(HWND dlg) {
  // RDW_ALLCHILDREN carries the repaint into the child windows, which invalidating the owner alone
  // may leave untouched. The areas are only marked here; the painting follows with their WM_PAINT.
  if (HWND owner = GetWindow(dlg, GW_OWNER))
    RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The model's font and text colour go into the common dialog as its starting choice, and both come
// back through the same structures. CF_EFFECTS is what lets the user pick the colour too.
void ChooseFontFor(HWND dlg, tq::ItemSettingsModel& m) {
  LOGFONTA lf = ToLogFontA(m.font);
  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = dlg;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_INITTOLOGFONTSTRUCT;
  cf.rgbColors = m.pair.fore;
  // Zero means cancelled or failed; the model is then left unchanged.
  if (!ChooseFontA(&cf)) return;
  m.TakeFont(FromLogFontA(lf), cf.rgbColors);
  SetText(dlg, IDC_WS_FACE, m.FaceName());
  if (GetDlgItem(dlg, IDC_WS_COLOUR)) FillColourList(dlg, IDC_WS_COLOUR);
  // In the Window Settings TakeFont has already changed the window and the items that follow its
  // font, so the design must show it before OK.
  RepaintDesign(dlg);
}

// Changes only the caption box. The model learns the file name when OK runs Collect, so Cancel has
// nothing to undo here.
void Browse(HWND dlg, tq::ItemSettingsModel& m) {
  const bool icon = m.Variant() == tq::SettingsVariant::Icon;
  tq::FileDialogRequest r;
  r.owner = OwnerOf(dlg);
  r.filter = std::string(tq::StringText(icon ? 679 : 273));
  r.title = std::string(tq::StringText(icon ? 274 : 275));
  r.default_ext = icon ? "ICO" : "BMP";
  r.initial = ItemText(dlg, IDC_WS_CAPTION);
  std::string name = r.initial;
  if (tq::UI().FileDialog(r, name)) SetText(dlg, IDC_WS_CAPTION, name);
}

// The view over one settings dialog; the model's controls that the
// template lacks are left alone.
class SettingsView : public tq::win32::DialogView<SettingsView> {
 public:
  // `item` is null for the window's own settings; the view needs it only to name the field for the
  // formula builder.
  SettingsView(tq::ItemSettingsModel& model, tq::WindowItem* item) : model_(model), item_(item) {}

 private:
  friend DialogView;

  // The colour list is measured as the dialog is made, before WM_INITDIALOG.
  static INT_PTR BeforeInit(HWND, UINT msg, WPARAM, LPARAM lparam) {
    // Static because the view's pointer reaches the dialog procedure only with WM_INITDIALOG, so
    // nothing of the view can be used yet.
    return msg == WM_MEASUREITEM && MeasureColourList(lparam, IDC_WS_COLOUR);
  }

  void Init() { Start(dlg_, model_); }

  INT_PTR Handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
      case WM_MEASUREITEM:
        return MeasureColourList(lparam, IDC_WS_COLOUR);
      case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
        // FALSE leaves drawing of any other control to the default handling.
        if (dis->CtlID != IDC_WS_COLOUR) return FALSE;
        DrawColourEntry(dis, model_.pair);
        return TRUE;
      }
      case WM_COMMAND:
        Command(LOWORD(wparam), HIWORD(wparam));
        return TRUE;
      case WM_CLOSE:
        // Closing by the title bar must go through Cancel as well, since tab stop, order and the
        // window's font may already have taken effect and only the model can put them back.
        Command(IDCANCEL, BN_CLICKED);
        return TRUE;
      default:
        return FALSE;
    }
  }

  void Command(int id, WORD code) {
    const HWND dlg = dlg_;
    tq::ItemSettingsModel& m = model_;
    switch (id) {
      case IDC_WS_TAB_STOP:
        if (code == BN_CLICKED) {
          // The model goes first, as it updates the order entries that FillOrder then shows.
          m.SetTabStop(IsDlgButtonChecked(dlg, id) == BST_CHECKED);
          FillOrder(dlg, m);
        }
        break;
      case IDC_WS_ORDER:
        if (code == CBN_SELCHANGE) {
          m.ChooseOrder(static_cast<int>(SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0)));
          // Choosing "None" or a number can change the tab stop too, so its box follows the model.
          // Refilling the list from code sends no CBN_SELCHANGE, so this does not call itself
          // again.
          SetCheck(dlg, IDC_WS_TAB_STOP, m.tab_stop);
          FillOrder(dlg, m);
        }
        break;
      case IDC_WS_COLOUR:
        ColourListCommand(dlg, id, code, m.pair, chooser_);
        break;
      case IDC_WS_FONT:
        ChooseFontFor(dlg, m);
        break;
      case IDC_WS_RESET_FONT:
        m.ResetFont();
        SetText(dlg, IDC_WS_FACE, m.FaceName());
        RepaintDesign(dlg);
        break;
      case IDC_WS_BRUSH:
        // Works on the model's own copy of the brush, so nothing reaches the design before OK.
        RunWindowBrushDialog(dlg, m.brush, m.brush_bitmap);
        break;
      case IDC_WS_CALCULATION:
        if (code == BN_CLICKED) {
          // The typed text must be in the model before SetCalculated swaps caption and formula;
          // otherwise the edits made since the last swap would be lost when ShowCalculation
          // rewrites the box.
          m.caption = ItemText(dlg, IDC_WS_CAPTION);
          m.SetCalculated(IsDlgButtonChecked(dlg, id) == BST_CHECKED);
          ShowCalculation(dlg, m);
        }
        break;
      case IDC_WS_FORMULA: {
        const std::string field = item_ ? item_->text : std::string();
        // An empty result leaves the caption box as it is.
        if (auto result = RunFormulaBuilder(dlg, ItemText(dlg, IDC_WS_CAPTION), std::string(), field)) {
          std::string text = *result;
          // The caption box holds a formula without its prefix: "Formula:a+b" loses its first 8
          // characters and becomes "a+b". The position 0 in rfind makes this a test of the
          // beginning only.
          if (text.rfind("Formula:", 0) == 0) text.erase(0, 8);
          SetText(dlg, IDC_WS_CAPTION, text);
        }
        break;
      }
      case IDC_WS_ACTION: {
#ifdef TQ_HAVE_ACTION_DIALOG
        // The box holds a word, the dialog takes its index. An unlisted word shows its message and
        // gives 4, so the dialog then starts from that action.
        const int action = tq::KeywordIndex(ItemText(dlg, IDC_WS_ACTION_WORD), OwnerOf(dlg));
        if (const auto chosen = RunActionDialog(dlg, true, ItemText(dlg, IDC_WS_CAPTION), action,
                                                ItemText(dlg, IDC_WS_PARAMETER))) {
          m.SetAction(chosen->first, chosen->second);
          // The boxes must follow the model, because Collect reads them back at OK and would
          // otherwise restore the old action and parameter.
          SetText(dlg, IDC_WS_ACTION_WORD, m.action_word);
          SetText(dlg, IDC_WS_PARAMETER, m.parameter);
        }
#endif
        break;
      }
      case IDC_WS_BROWSE:
        Browse(dlg, m);
        break;
      case IDOK:
        // Ok writes back what the model holds, so the boxes must be collected before it. Cancel
        // skips Collect and drops whatever was typed.
        Collect(dlg, m);
        m.Ok();
        End(IDOK);
        break;
      case IDCANCEL:
        m.Cancel();
        End(IDCANCEL);
        break;
      default:
        break;
    }
  }

  tq::ItemSettingsModel& model_;
  tq::WindowItem* item_;
  Win32ColourChooser chooser_;
};

}  // namespace

LOGFONTA ToLogFontA(const tq::LogFont& f) {
  LOGFONTA lf{};
  lf.lfHeight = f.height;
  lf.lfWidth = f.width;
  lf.lfEscapement = f.escapement;
  lf.lfOrientation = f.orientation;
  lf.lfWeight = f.weight;
  lf.lfItalic = f.italic;
  lf.lfUnderline = f.underline;
  lf.lfStrikeOut = f.strike_out;
  lf.lfCharSet = f.char_set;
  lf.lfOutPrecision = f.out_precision;
  lf.lfClipPrecision = f.clip_precision;
  lf.lfQuality = f.quality;
  lf.lfPitchAndFamily = f.pitch_and_family;
  const std::string_view face = f.FaceName();
  // At most LF_FACESIZE - 1 = 31 characters are copied. `lf` starts zeroed, so the last byte
  // remains the terminator: a name of 40 characters is cut to 31, a shorter one is followed by
  // zeros.
  std::memcpy(lf.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  return lf;
}

tq::LogFont FromLogFontA(const LOGFONTA& lf) {
  tq::LogFont f;
  // LOGFONTA has 32-bit numbers, the model's font takes 16-bit ones. A usual height such as -13
  // passes unchanged; values outside -32768 to 32767 would not survive.
  f.height = static_cast<std::int16_t>(lf.lfHeight);
  f.width = static_cast<std::int16_t>(lf.lfWidth);
  f.escapement = static_cast<std::int16_t>(lf.lfEscapement);
  f.orientation = static_cast<std::int16_t>(lf.lfOrientation);
  f.weight = static_cast<std::int16_t>(lf.lfWeight);
  f.italic = lf.lfItalic;
  f.underline = lf.lfUnderline;
  f.strike_out = lf.lfStrikeOut;
  f.char_set = lf.lfCharSet;
  f.out_precision = lf.lfOutPrecision;
  f.clip_precision = lf.lfClipPrecision;
  f.quality = lf.lfQuality;
  f.pitch_and_family = lf.lfPitchAndFamily;
  f.SetFaceName(lf.lfFaceName);
  return f;
}

// Model and view live on this stack frame, which is enough because DialogBoxParamA returns only
// after the dialog has ended. The model is built first, as it decides which template is opened.
// True means OK; Cancel and a dialog that could not be created (-1) both give false.
bool RunItemSettings(HWND owner, tq::DesignSurface& surface, tq::WindowItem* item) {
  tq::ItemSettingsModel model(surface, item);
  SettingsView view(model, item);
  return DialogBoxParamA(tq::win32::Instance(), MAKEINTRESOURCEA(model.DialogId()), owner,
                         SettingsView::Proc, reinterpret_cast<LPARAM>(&view)) == IDOK;
}

}  // namespace tq::ui
