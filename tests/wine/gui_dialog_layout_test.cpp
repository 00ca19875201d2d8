// The layout of every dialog template in Tarquil.exe, read from the built
// program: each control lies inside its dialog, no two controls cover one
// another, no two share an Alt letter, and each dialog fits the screens it
// is used on. A control placed outside the visible area can be reached with
// Tab but never seen, so a user cannot tell what it does or that it has the
// focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "wine/gui_harness.h"

namespace {

struct Control {
  DWORD style = 0;
  RECT box{};  // dialog units
  int id = 0;
  std::uint16_t class_atom = 0;  // 0x80 button ... 0x85 combo box; 0 when named
  std::string class_name;
  std::string text;
};

struct Dialog {
  std::string name;
  DWORD style = 0;
  int cx = 0, cy = 0;
  std::vector<Control> controls;
  std::vector<BYTE> bytes;  // the template as stored
};

// Reads the extended template's fields in order; `ok` turns false when the
// resource ends early or is not an extended template.
class TemplateReader {
 public:
  TemplateReader(const BYTE* data, std::size_t size) : p_(data), start_(data), end_(data + size) {}

  bool ok() const { return ok_; }

  template <class T>
  T Get() {
    T v{};
    if (p_ + sizeof v > end_) {
      ok_ = false;
      return v;
    }
    std::memcpy(&v, p_, sizeof v);
    p_ += sizeof v;
    return v;
  }

  std::string Text() {
    std::string s;
    for (std::uint16_t c; (c = Get<std::uint16_t>()) != 0 && ok_;) s += c < 0x80 ? char(c) : '?';
    return s;
  }

  // A name or an ordinal (0xFFFF and a number); answers the ordinal, 0 for a name.
  std::uint16_t NameOrOrdinal(std::string& name) {
    const std::uint16_t first = Get<std::uint16_t>();
    if (first == 0) return 0;
    if (first == 0xFFFF) return Get<std::uint16_t>();
    p_ -= sizeof first;
    name = Text();
    return 0;
  }

  void AlignToDword() {
    while ((p_ - start_) % 4) ++p_;
  }
  void Skip(std::size_t n) { p_ += n; }

 private:
  const BYTE* p_;
  const BYTE* start_;
  const BYTE* end_;
  bool ok_ = true;
};

bool ParseDialog(const BYTE* data, std::size_t size, Dialog& d) {
  TemplateReader r(data, size);
  if (r.Get<std::uint16_t>() != 1 || r.Get<std::uint16_t>() != 0xFFFF) return false;
  r.Get<DWORD>();  // help id
  r.Get<DWORD>();  // extended style
  d.style = r.Get<DWORD>();
  const int count = r.Get<std::uint16_t>();
  r.Get<std::int16_t>();
  r.Get<std::int16_t>();
  d.cx = r.Get<std::int16_t>();
  d.cy = r.Get<std::int16_t>();
  std::string ignored;
  r.NameOrOrdinal(ignored);  // menu
  r.NameOrOrdinal(ignored);  // class
  r.Text();                  // caption
  if (d.style & (DS_SETFONT | DS_SHELLFONT)) {
    r.Get<std::uint16_t>();  // point size
    r.Get<std::uint16_t>();  // weight
    r.Get<BYTE>();
    r.Get<BYTE>();
    r.Text();
  }
  for (int i = 0; i < count && r.ok(); ++i) {
    r.AlignToDword();
    Control c;
    r.Get<DWORD>();
    r.Get<DWORD>();
    c.style = r.Get<DWORD>();
    const int x = r.Get<std::int16_t>(), y = r.Get<std::int16_t>();
    const int w = r.Get<std::int16_t>(), h = r.Get<std::int16_t>();
    c.box = {x, y, x + w, y + h};
    c.id = static_cast<int>(r.Get<DWORD>());
    c.class_atom = r.NameOrOrdinal(c.class_name);
    std::string text;
    r.NameOrOrdinal(text);
    c.text = text;
    r.Skip(r.Get<std::uint16_t>());  // creation data
    d.controls.push_back(c);
  }
  return r.ok();
}

// Every dialog template of the module, named by its number or its name.
BOOL CALLBACK CollectDialog(HMODULE module, LPCSTR, LPSTR name, LONG_PTR out) {
  Dialog d;
  d.name = IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                : std::string(name);
  HRSRC res = FindResourceA(module, name, RT_DIALOG);
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  d.bytes.assign(data, data + SizeofResource(module, res));
  EXPECT_TRUE(ParseDialog(d.bytes.data(), d.bytes.size(), d)) << "dialog " << d.name;
  reinterpret_cast<std::vector<Dialog>*>(out)->push_back(std::move(d));
  return TRUE;
}

std::vector<Dialog> DialogsOf(HMODULE module) {
  std::vector<Dialog> dialogs;
  EnumResourceNamesA(module, RT_DIALOG, CollectDialog, reinterpret_cast<LONG_PTR>(&dialogs));
  return dialogs;
}

constexpr std::uint16_t kButton = 0x80, kCombo = 0x85;

bool IsGroupBox(const Control& c) {
  return c.class_atom == kButton && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// What a control covers on the dialog: a drop-down combo box's height in
// the template is that of its open list, the closed box is one line.
RECT Visible(const Control& c) {
  RECT r = c.box;
  if (c.class_atom == kCombo && (c.style & 3) != CBS_SIMPLE) r.bottom = r.top + 12;
  return r;
}

std::string Describe(const Control& c) {
  std::ostringstream s;
  const RECT r = Visible(c);
  s << "control " << c.id << " \"" << c.text << "\" at (" << r.left << "," << r.top << ")-(" << r.right
    << "," << r.bottom << ")";
  return s.str();
}

using Pair = std::pair<std::string, std::pair<int, int>>;

// Controls that share their place on purpose, of which the view shows one
// at a time: the two picture boxes of the field dialog, and the colour list
// or the bitmap name of the brush dialog.
const std::set<Pair> kSharedPlaces = {
    {"400", {569, 570}}, {"4100", {400, 410}}, {"4100", {400, 411}}};

// Controls kept outside their dialog on purpose: the links dialog's Graph
// button has no behaviour and stays disabled.
const std::set<std::pair<std::string, int>> kOutside = {{"1333", 1520}};

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

TEST(DialogTemplates, EveryControlLiesInsideItsDialog) {
  tq::gui::ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr);
  const std::vector<Dialog> dialogs = DialogsOf(exe.get());
  ASSERT_GE(dialogs.size(), 20u);
  std::vector<std::string> outside;
  for (const Dialog& d : dialogs) {
    for (const Control& c : d.controls) {
      if (kOutside.count({d.name, c.id})) {
        EXPECT_TRUE(c.style & WS_DISABLED) << Describe(c);
        continue;
      }
      const RECT r = Visible(c);
      if (r.left < 0 || r.top < 0 || r.right > d.cx || r.bottom > d.cy)
        outside.push_back("dialog " + d.name + " (" + std::to_string(d.cx) + " x " +
                          std::to_string(d.cy) + "): " + Describe(c));
    }
  }
  EXPECT_TRUE(outside.empty()) << Lines(outside);
}

TEST(DialogTemplates, NoControlCoversAnother) {
  tq::gui::ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr);
  std::vector<std::string> covered;
  for (const Dialog& d : DialogsOf(exe.get())) {
    std::vector<const Control*> shown;
    // Group boxes frame others; hidden controls and those without size
    // (the panel's default button) cover nothing.
    for (const Control& c : d.controls)
      if (!IsGroupBox(c) && (c.style & WS_VISIBLE) && c.box.right > c.box.left &&
          c.box.bottom > c.box.top)
        shown.push_back(&c);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const RECT a = Visible(*shown[i]), b = Visible(*shown[j]);
        RECT both;
        if (!IntersectRect(&both, &a, &b)) continue;
        const int lo = std::min(shown[i]->id, shown[j]->id), hi = std::max(shown[i]->id, shown[j]->id);
        if (kSharedPlaces.count({d.name, {lo, hi}})) continue;
        covered.push_back("dialog " + d.name + ": " + Describe(*shown[i]) + " and " +
                          Describe(*shown[j]));
      }
    }
  }
  EXPECT_TRUE(covered.empty()) << Lines(covered);
}

// The letter after the '&' of a text, 0 for none ("&&" is a plain '&').
char Mnemonic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    ++i;
  }
  return 0;
}

// Letters that two controls of one dialog share by their given texts; Alt
// with such a letter moves between the two instead of pressing one.
const std::set<std::pair<std::string, char>> kSharedLetters = {
    {"2100", 'e'},                 // the two "&Edit" buttons of Validation
    {"3500", 'o'}, {"3500", 'r'},  // "&Order" and "&OK", "&Right" and "Colo&r"
    {"2500", 'o'}, {"2500", 'r'},
    {"3100", 'o'},
    {"3200", 'o'}, {"3200", 'b'},  // and "&Browse" and "&Border"
    {"8000", 'r'},                 // "Number Of &Records" and "&Rebuild Library"
    {"900", 'm'},                  // "&MenuBarBreak" and "&MenuBar"
};

// No other letter is taken twice in a dialog, so each Alt key reaches one
// control.
TEST(DialogTemplates, EachAltLetterBelongsToOneControl) {
  tq::gui::ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr);
  std::vector<std::string> shared;
  for (const Dialog& d : DialogsOf(exe.get())) {
    std::set<char> seen, reported;
    for (const Control& c : d.controls) {
      const char letter = Mnemonic(c.text);
      if (!letter || seen.insert(letter).second) continue;
      if (kSharedLetters.count({d.name, letter}) || !reported.insert(letter).second) continue;
      shared.push_back("dialog " + d.name + ": '" + letter + "' again in \"" + c.text + "\"");
    }
  }
  EXPECT_TRUE(shared.empty()) << Lines(shared);
}

INT_PTR CALLBACK IgnoreAll(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The size in pixels of a dialog made from the template without its
// controls, as a hidden popup: with its frame for a popup dialog, its client
// area for a child dialog (the designers' bars and panels, which fill their
// MDI child from the top left).
SIZE PixelSize(const Dialog& d) {
  std::vector<BYTE> bare = d.bytes;
  // The style and the control count follow the version, signature, help id
  // and extended style.
  DWORD style = 0;
  std::memcpy(&style, bare.data() + 12, sizeof style);
  const bool child = (style & WS_CHILD) != 0;
  if (child) style = (style & ~(WS_CHILD | DS_CONTROL)) | WS_POPUP;
  style &= ~WS_VISIBLE;
  std::memcpy(bare.data() + 12, &style, sizeof style);
  const std::uint16_t none = 0;
  std::memcpy(bare.data() + 16, &none, sizeof none);
  // The window designer's bar names a dialog class of its own.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "Q_TDialogWindow";
  RegisterClassA(&wc);
  HWND w = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                      reinterpret_cast<LPCDLGTEMPLATEA>(bare.data()), nullptr,
                                      IgnoreAll, 0);
  if (!w) return {0, 0};
  RECT r{0, 0, d.cx, d.cy};
  if (child) MapDialogRect(w, &r);
  else GetWindowRect(w, &r);
  DestroyWindow(w);
  return {r.right - r.left, r.bottom - r.top};
}

// A popup dialog fits a 640 by 480 screen; a child dialog fits the MDI area
// of the frame as it first opens on an 800 by 600 screen (600 by 450, less
// its borders), so that the bar's right-hand buttons are not cut off.
TEST(DialogTemplates, DialogsFitTheUsualScreens) {
  tq::gui::ModuleFile exe(tq::gui::TarquilExe());
  ASSERT_NE(exe.get(), nullptr);
  int measured = 0;
  std::vector<std::string> too_big;
  for (const Dialog& d : DialogsOf(exe.get())) {
    const SIZE size = PixelSize(d);
    EXPECT_GT(size.cx, 0) << "dialog " << d.name << " could not be made";
    ++measured;
    const bool child = (d.style & WS_CHILD) != 0;
    const SIZE room = child ? SIZE{588, 330} : SIZE{640, 480};
    if (size.cx > room.cx || size.cy > room.cy)
      too_big.push_back("dialog " + d.name + (child ? " (child)" : "") + ": " +
                        std::to_string(size.cx) + " x " + std::to_string(size.cy) + " pixels");
  }
  EXPECT_TRUE(too_big.empty()) << Lines(too_big);
  EXPECT_GE(measured, 20);
}

}  // namespace
