// The shared dialogs' views, driven by messages: the Formula Builder, the
// Window Brush dialog and the brush painting of a client area.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/ui.h"
#include "formula/ui/formula_builder_view.h"
#include "support/test_support.h"
#include "winui/brush_paint.h"
#include "winui/colour_views.h"

namespace fs = std::filesystem;

namespace {

// Waits up to five seconds for `ready`.
bool WaitFor(const std::function<bool()>& ready) {
  for (int i = 0; i < 500; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ready();
}

struct DialogSearch {
  const char* caption;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM lparam) {
  auto* s = reinterpret_cast<DialogSearch*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  if (pid == GetCurrentProcessId() && std::string(text) == s->caption) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

// A window of this process with the given caption.
HWND FindDialog(const char* caption) {
  DialogSearch search{caption, nullptr};
  EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string Text(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Runs `drive` on a second thread against the dialog with `caption` while
// `run` shows it on this one; the dialog is cancelled if `drive` gives up.
template <typename Run>
auto WithDialog(const char* caption, Run run, const std::function<void(HWND)>& drive) {
  std::atomic<bool> failed{false};
  std::thread driver([&] {
    HWND dialog = nullptr;
    if (!WaitFor([&] { return (dialog = FindDialog(caption)) != nullptr && IsWindowVisible(dialog); })) {
      failed = true;
      return;
    }
    drive(dialog);
    if (IsWindow(dialog)) {
      // Whatever `drive` left open is closed, so that the test goes on.
      if (WaitFor([&] { return !IsWindow(dialog); })) return;
      PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  });
  auto result = run();
  driver.join();
  EXPECT_FALSE(failed) << "no dialog \"" << caption << "\"";
  return result;
}

// Picks an entry of a list or drop-down box the way a click does for the
// dialog: the selection, then the notification.
void PickList(HWND dialog, int id, int index) {
  HWND list = GetDlgItem(dialog, id);
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}
void PickCombo(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
int FindEntry(HWND dialog, int id, const char* text, bool combo) {
  return static_cast<int>(SendDlgItemMessageA(dialog, id, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

std::pair<DWORD, DWORD> Selection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// The sample project's customer file and its definition in a fresh folder.
class FormulaBuilderView : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const fs::path examples = fs::path(data) / ".." / ".." / "examples";
    for (const char* name : {"CUSTOMER.DBF", "CUSTOMER.ABF", "ORDERS.DBF", "ORDERS.ABF"})
      fs::copy_file(examples / name, dir_.path() / name);
  }
  tq::test::TempDir dir_;
};

TEST_F(FormulaBuilderView, InsertsFunctionAndFieldThenOkGivesFormula) {
  std::string field;
  const auto result = WithDialog(
      "Formula Builder",
      [] { return tq::ui::RunFormulaBuilder(nullptr, "Formula:1+", "customer.dbf", ""); },
      [&](HWND dialog) {
        HWND box = GetDlgItem(dialog, 1000);
        EXPECT_EQ(Text(box), "1+");
        EXPECT_EQ(SendDlgItemMessageA(dialog, 1002, LB_GETCOUNT, 0, 0), 19);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 999, LB_GETCOUNT, 0, 0), 17);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 998)));
        // The given file is selected in the File box, before "Browse...".
        HWND files = GetDlgItem(dialog, 504);
        const int customer = FindEntry(dialog, 504, "CUSTOMER.DBF", true);
        EXPECT_GE(customer, 0);
        EXPECT_EQ(SendMessageA(files, CB_GETCURSEL, 0, 0), customer);
        const int count = static_cast<int>(SendMessageA(files, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(FindEntry(dialog, 504, "Browse...", true), count - 1);

        // sqrt at the end: the caret between the parentheses.
        SendMessageA(box, EM_SETSEL, 2, 2);
        PickList(dialog, 999, FindEntry(dialog, 999, "sqrt", false));
        EXPECT_EQ(Text(box), "1+sqrt()");
        EXPECT_EQ(Selection(box), std::make_pair(DWORD{7}, DWORD{7}));

        // Choosing the file fills the Fields box and drops it down.
        PickCombo(dialog, 504, customer);
        HWND fields = GetDlgItem(dialog, 1005);
        EXPECT_TRUE(WaitFor([&] { return SendMessageA(fields, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
        const int name = FindEntry(dialog, 1005, "NAME", true);
        ASSERT_GE(name, 0);
        SendMessageA(fields, CB_SHOWDROPDOWN, FALSE, 0);
        char text[64] = {};
        SendMessageA(fields, CB_GETLBTEXT, static_cast<WPARAM>(name), reinterpret_cast<LPARAM>(text));
        field = text;
        // The field reference goes where the caret stood, inside sqrt().
        PickCombo(dialog, 1005, name);
        EXPECT_TRUE(WaitFor([&] { return Text(box) == "1+sqrt(FIELD(CUSTOMER.DBF,NAME))"; }))
            << Text(box);
        // An operator after it, then "Entered Value".
        const auto caret = Selection(box);
        EXPECT_EQ(caret.first, std::string("1+sqrt(FIELD(CUSTOMER.DBF,NAME)").size());
        PickList(dialog, 1002, FindEntry(dialog, 1002, "*", false));
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1006, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1006)));
        EXPECT_EQ(Text(box), "1+sqrt(FIELD(CUSTOMER.DBF,NAME)*EVAL)");
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &gui);
        EXPECT_EQ(gui.hwndFocus, box);
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      });
  EXPECT_EQ(field, "NAME");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, "Formula:1+sqrt(FIELD(CUSTOMER.DBF,NAME)*EVAL)");
}

// What the box holds when the dialog ends, and what the caller gets back.
TEST_F(FormulaBuilderView, EndingTheDialog) {
  struct Case {
    const char* formula;
    const char* typed;   // nullptr: left as opened
    int button;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"Formula:a > 0", nullptr, IDOK, "Formula:a > 0"},
      {"a > 0", "", IDOK, ""},
      {"Formula:a > 0", "b", IDCANCEL, std::nullopt},
      {"", "x+1", IDOK, "Formula:x+1"},
  };
  for (const Case& c : cases) {
    const auto result = WithDialog(
        "Formula Builder",
        [&] { return tq::ui::RunFormulaBuilder(nullptr, c.formula, "", ""); },
        [&](HWND dialog) {
          if (c.typed) SetDlgItemTextA(dialog, 1000, c.typed);
          PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(c.button), 0);
        });
    EXPECT_EQ(result, c.expected) << c.formula;
  }
}

// A colour dialog stand-in that answers with a fixed colour, or cancels.
class FixedChooser : public tq::ColourChooser {
 public:
  explicit FixedChooser(std::optional<tq::Colour> answer) : answer_(answer) {}
  bool ChooseColour(tq::Owner, tq::Colour& colour, tq::CustomColours&) override {
    ++calls;
    if (!answer_) return false;
    colour = *answer_;
    return true;
  }
  int calls = 0;

 private:
  std::optional<tq::Colour> answer_;
};

bool Shown(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

TEST(WindowBrushView, PatternColourAndBitmapReachTheBrush) {
  tq::test::TempDir dir;
  tq::LogBrush brush{tq::kBrushHatched, 0x123456, tq::kHatchCross};
  std::string bitmap = "OLD.BMP";
  tq::WindowBrushModel model(brush, bitmap);
  FixedChooser chooser(tq::Colour{0x0000FF});
  const bool ok = WithDialog(
      "Window Brush", [&] { return tq::ui::RunWindowBrushDialog(nullptr, model, &chooser); },
      [&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 320), BST_CHECKED);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 400, CB_GETCOUNT, 0, 0), 13);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 400, CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessageA(dialog, 400, CB_GETITEMHEIGHT, 0, 0), 17);
        EXPECT_TRUE(Shown(dialog, 400));
        EXPECT_FALSE(Shown(dialog, 410));
        EXPECT_FALSE(Shown(dialog, 105));
        EXPECT_EQ(Text(GetDlgItem(dialog, 410)), "OLD.BMP");

        // "Gray" sets the colour at once; "Back..." asks the colour dialog.
        PickCombo(dialog, 400, tq::kColourEntryGray);
        EXPECT_EQ(model.Described().color, 0xC8C8C8u);
        PickCombo(dialog, 400, tq::kColourEntryBack);
        EXPECT_EQ(chooser.calls, 1);
        EXPECT_EQ(model.Described().color, 0x0000FFu);

        SendDlgItemMessageA(dialog, 330, BM_CLICK, 0, 0);
        EXPECT_EQ(model.Described().hatch, tq::kHatchDiagCross);

        // Bitmap: the bitmap controls replace the colour controls; an
        // empty name keeps the old one.
        SendDlgItemMessageA(dialog, 370, BM_CLICK, 0, 0);
        EXPECT_FALSE(Shown(dialog, 400));
        EXPECT_TRUE(Shown(dialog, 410));
        EXPECT_TRUE(Shown(dialog, 105));
        SetDlgItemTextA(dialog, 410, "");
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
      });
  ASSERT_TRUE(ok);
  model.Ok(brush, bitmap);
  EXPECT_EQ(brush.style, tq::kBrushPattern);
  EXPECT_EQ(brush.color, 0x0000FFu);
  EXPECT_EQ(bitmap, "OLD.BMP");
}

TEST(WindowBrushView, CancelLeavesTheBrush) {
  tq::LogBrush brush{tq::kBrushSolid, 0x123456, 0};
  std::string bitmap = "A.BMP";
  const bool ok = WithDialog(
      "Window Brush", [&] { return tq::ui::RunWindowBrushDialog(nullptr, brush, bitmap); },
      [&](HWND dialog) {
        EXPECT_EQ(IsDlgButtonChecked(dialog, 300), BST_CHECKED);
        PickCombo(dialog, 400, tq::kColourEntryGray);
        SendDlgItemMessageA(dialog, 350, BM_CLICK, 0, 0);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      });
  EXPECT_FALSE(ok);
  EXPECT_EQ(brush, (tq::LogBrush{tq::kBrushSolid, 0x123456, 0}));
  EXPECT_EQ(bitmap, "A.BMP");
}

// The common colour dialog starts on the colour given; OK answers it, Cancel
// answers false and leaves the colour.
TEST(Win32ColourChooserView, StartsOnTheColourAndAnswersOkOrCancel) {
  for (const int button : {IDOK, IDCANCEL}) {
    tq::ui::Win32ColourChooser chooser;
    tq::CustomColours custom{};
    custom[0] = 0x00ABCDEF;
    tq::Colour colour = 0x00123456;
    const bool ok = WithDialog(
        "Color", [&] { return chooser.ChooseColour(0, colour, custom); },
        [&](HWND dialog) { PostMessageA(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0); });
    EXPECT_EQ(ok, button == IDOK);
    EXPECT_EQ(colour, 0x00123456u);
    EXPECT_EQ(custom[0], 0x00ABCDEFu);
  }
}

// A 24-bit bitmap file: red pixel in the top-left corner, blue elsewhere.
void WriteMarkedBitmap(const std::string& name, int width, int height) {
  const int row = (width * 3 + 3) / 4 * 4;
  std::string bytes(54 + static_cast<std::size_t>(row * height), '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bytes.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  bytes[26] = 1;
  bytes[28] = 24;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows are stored bottom-up: the last row is the top one.
      const bool corner = x == 0 && y == height - 1;
      const std::size_t at = 54 + static_cast<std::size_t>(y * row + x * 3);
      bytes[at] = static_cast<char>(corner ? 0x00 : 0xFF);       // blue
      bytes[at + 2] = static_cast<char>(corner ? 0xFF : 0x00);   // red
    }
  tq::test::WriteAll(name, bytes);
}

// Counts the messages shown instead of showing them.
class CountingUI : public tq::UserInterface {
 public:
  int Show(const tq::MessageRequest&) override {
    ++shown;
    return tq::kOk;
  }
  bool FileDialog(const tq::FileDialogRequest&, std::string&) override { return false; }
  bool Input(tq::Owner, const std::string&, const std::string&, std::string&, std::size_t) override {
    return false;
  }
  void Beep() override {}
  std::unique_ptr<tq::Meter> OpenMeter(tq::Owner, long, const std::string&, int) override {
    return nullptr;
  }
  int shown = 0;
};

// A window with a 100 by 50 client area and a 32-bit canvas of that size.
class BrushPainting : public ::testing::Test {
 protected:
  void SetUp() override {
    RECT r{0, 0, 100, 50};
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    window_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, r.right - r.left, r.bottom - r.top,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 100;
    info.bmiHeader.biHeight = -50;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    canvas_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    ASSERT_NE(canvas_, nullptr);
    old_ = SelectObject(dc_, canvas_);
    tq::SetUI(&ui_);
  }
  void TearDown() override {
    tq::SetUI(nullptr);
    if (dc_) {
      SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (canvas_) DeleteObject(canvas_);
    if (window_) DestroyWindow(window_);
  }
  // The pixel as a COLORREF (0x00BBGGRR).
  COLORREF At(int x, int y) {
    GdiFlush();
    const std::uint32_t p = bits_[y * 100 + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  tq::test::TempDir dir_;
  CountingUI ui_;
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  HBITMAP canvas_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

TEST_F(BrushPainting, BitmapIsTiledFromTheTopLeftCorner) {
  WriteMarkedBitmap("TILE.BMP", 30, 20);
  tq::ui::PaintBrush(window_, dc_, tq::LogBrush{tq::kBrushPattern, 0, 0}, "TILE.BMP");
  // Corners of the 4 by 3 tiles, the last column and row cut off.
  for (int x : {0, 30, 60, 90})
    for (int y : {0, 20, 40}) EXPECT_EQ(At(x, y), RGB(255, 0, 0)) << x << "," << y;
  for (auto [x, y] : {std::pair{29, 19}, {1, 0}, {0, 1}, {99, 49}, {91, 41}})
    EXPECT_EQ(At(x, y), RGB(0, 0, 255)) << x << "," << y;
  EXPECT_EQ(ui_.shown, 0);
}

TEST_F(BrushPainting, SolidHatchedAndEmptyBitmapName) {
  tq::ui::PaintBrush(window_, dc_, tq::LogBrush{tq::kBrushSolid, RGB(10, 200, 30), 0}, "");
  EXPECT_EQ(At(0, 0), RGB(10, 200, 30));
  EXPECT_EQ(At(99, 49), RGB(10, 200, 30));

  tq::ui::PaintBrush(window_, dc_, tq::LogBrush{tq::kBrushPattern, RGB(10, 200, 30), 0}, "");
  EXPECT_EQ(At(50, 25), RGB(255, 255, 255));

  // A cross hatch in the brush colour over the background: both appear, and
  // a full row and a full column of the colour cross the area.
  tq::ui::PaintBrush(window_, dc_, tq::LogBrush{tq::kBrushHatched, RGB(255, 0, 0), tq::kHatchCross}, "");
  int red_rows = 0, red_columns = 0, white = 0;
  for (int y = 0; y < 50; ++y) {
    bool all = true;
    for (int x = 0; x < 100; ++x) {
      all = all && At(x, y) == RGB(255, 0, 0);
      white += At(x, y) == RGB(255, 255, 255);
    }
    red_rows += all;
  }
  for (int x = 0; x < 100; ++x) {
    bool all = true;
    for (int y = 0; y < 50; ++y) all = all && At(x, y) == RGB(255, 0, 0);
    red_columns += all;
  }
  EXPECT_GT(red_rows, 0);
  EXPECT_GT(red_columns, 0);
  EXPECT_GT(white, 0);
}

TEST_F(BrushPainting, PainterReportsAnUnreadableBitmapOnce) {
  const tq::LogBrush brush{tq::kBrushPattern, 0, 0};
  tq::ui::BrushPainter painter;
  painter.Paint(window_, dc_, brush, "MISSING.BMP");
  painter.Paint(window_, dc_, brush, "MISSING.BMP");
  EXPECT_EQ(ui_.shown, 1);
  // A new name is read again, and so is the same name after Reset.
  WriteMarkedBitmap("TILE.BMP", 30, 20);
  painter.Paint(window_, dc_, brush, "TILE.BMP");
  EXPECT_EQ(At(30, 20), RGB(255, 0, 0));
  painter.Reset();
  painter.Paint(window_, dc_, brush, "MISSING.BMP");
  EXPECT_EQ(ui_.shown, 2);
}

}  // namespace
