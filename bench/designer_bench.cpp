// How long the designers take to answer, under Wine: Tarquil.exe is
// driven by messages over a copy of the sample desktop, as the GUI tests
// drive it, and each action is timed from the message that starts it (the
// button's command, the Enter key, the mouse click) until its dialog is
// gone or the screen shows its result, and the program answers again.
//
//   bench/designer_bench.sh [--runs N]
//
// prints one line per action: the runs' median and slowest time in
// milliseconds. Not a test: nothing here fails on a figure. Each action is
// marked in Wine's debug log ("MARK start ...", "MARK end ..."), so that
// WINEDEBUG=+timestamp,+debugstr and a channel such as +file or +process
// show what the program did in between.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "wine/gui_harness.h"
#include "wine/kit_project.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::WriteAll;

int g_runs = 5;
std::map<std::string, std::vector<double>> g_times;

// Control ids of the windows driven here.
constexpr int kDataFilesCombo = 1070, kDataFilesButton = 2520, kMenuButton = 2540;
constexpr int kWindowsCombo = 1080, kWindowsButton = 2530;
constexpr int kFields = 502, kEditField = 501, kLabel = 402;
constexpr int kInputEdit = 4002;
constexpr int kPlaceList = 102, kPlaceText = 4;
constexpr UINT kQueryModified = WM_USER + 1;   // to the status line
constexpr UINT kClientSave = 0x630D;           // to a designer: save

double Now() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Waits for `done`, looking every millisecond; false after 20 s.
template <class F>
bool Until(F done) {
  const double end = Now() + 20000;
  while (!done()) {
    if (Now() > end) return false;
    Sleep(1);
  }
  return true;
}

class DesignerBench : public TarquilTest {
 protected:
  void SetUp() override {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr) << "run through bench/designer_bench.sh";
    project_ = dir_.path() / "proj";
    fs::copy(fs::path(data) / ".." / ".." / "examples", project_, fs::copy_options::recursive);
    WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                    "Compiler=Other\r\nTarquilSource=" + tq::kittest::KitFolder().string() +
                    "\r\nGridWidth=9\r\nGridHeight=9\r\nGridOn=TRUE\r\n"
                    "[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  }
  std::string Project(const char* name) const { return (project_ / name).string(); }

  // Starts Tarquil on the sample desktop with the program's own boxes and
  // dialogs (no script), and waits for the panel.
  HWND OpenPlain() {
    SetEnvironmentVariableA("TARQUIL_SCRIPT", nullptr);
    ScopedEnv ini("TARQUIL_INI", Ini());
    if (!program_.Start(TarquilExe(), "\"" + Project("SALES.TQN") + "\"", project_.string()))
      return nullptr;
    if (!WaitFor([&] { return (frame_ = FindTopWindow(program_.id(), "OWLMDIFrame31",
                                                      "Tarquil For Windows!")) != nullptr; }, 20000))
      return nullptr;
    return WaitPanel();
  }
  HWND WaitPanel() {
    HWND desktop = WaitChild("DESKTOP");
    HWND panel = nullptr;
    if (!desktop ||
        !WaitFor([&] { return (panel = FindWindowExA(desktop, nullptr, "#32770", nullptr)) != nullptr; }) ||
        !WaitFor([&] { return Focus() == GetDlgItem(panel, 1010); }))
      return nullptr;
    return panel;
  }

  // Times one action: `start` posts its message, `done` says it has shown
  // its result; then the program must answer a sent message.
  template <class Start, class Done>
  void Time(const std::string& name, Start start, Done done) {
    OutputDebugStringA(("MARK start " + name).c_str());
    const double t0 = Now();
    start();
    ASSERT_TRUE(Until(done)) << name << ": " << Windows();
    ASSERT_TRUE(Settled()) << name;
    g_times[name].push_back(Now() - t0);
    OutputDebugStringA(("MARK end " + name).c_str());
  }

  static void Pick(HWND dlg, int id, int index) {
    HWND combo = GetDlgItem(dlg, id);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  static void TypeNotify(HWND dlg, int id, const std::string& text, WORD code) {
    Type(dlg, id, text);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  }
  static int Count(HWND dlg, int id, UINT message) {
    return static_cast<int>(SendDlgItemMessageA(dlg, id, message, 0, 0));
  }
  static void PressEnter(HWND w) {
    PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(w, WM_KEYUP, VK_RETURN, 0xC01C0001);
  }
  // The designer of a data file opened from the panel's data file step.
  HWND OpenDataFile(HWND panel, const char* name, HWND* child) {
    const int at = static_cast<int>(SendDlgItemMessageA(
        panel, kDataFilesCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
        reinterpret_cast<LPARAM>(name)));
    if (at >= 0) {
      Pick(panel, kDataFilesCombo, at);
    } else {
      TypeNotify(panel, kDataFilesCombo, name, CBN_EDITCHANGE);
    }
    Click(panel, kDataFilesButton);
    // A file that does not exist yet is made after a question.
    HWND box = nullptr;
    Until([&] {
      return FindWindowExA(Client(), nullptr, "DATAFILE", nullptr) != nullptr ||
             (box = FindTopWindow(program_.id(), "#32770", "Tarquil For Windows!")) != nullptr;
    });
    if (box) Click(box, IDYES);
    *child = WaitChild("DATAFILE");
    HWND designer = nullptr;
    if (*child)
      WaitFor([&] { return (designer = FindWindowExA(*child, nullptr, "#32770", nullptr)) != nullptr; });
    return designer;
  }
  // Presses the default button (Yes or OK) of a message box that stands,
  // at most once for each box; true when one stood.
  bool AnswerBox() {
    HWND box = FindTopWindow(program_.id(), "#32770", "Tarquil For Windows!");
    if (!box || box == answered_) return false;
    answered_ = box;
    Click(box, GetDlgItem(box, IDYES) ? IDYES : IDOK);
    return true;
  }

  // A designer's window is gone and the screen shows what its close left:
  // the desktop window back at its own size, its panel's lists read again
  // (the refresh happens before the restore is seen), and nothing of the
  // frame, the MDI client, the desktop window or its panel left to paint.
  bool ClosedAndRedrawn(HWND child) const {
    if (IsWindow(child) || !IsWindowVisible(frame_)) return false;
    HWND desktop = FindWindowExA(Client(), nullptr, "DESKTOP", nullptr);
    if (!desktop || IsZoomed(desktop) || IsIconic(desktop)) return false;
    HWND panel = FindWindowExA(desktop, nullptr, "#32770", nullptr);
    for (HWND w : {frame_, Client(), desktop, panel})
      if (w && GetUpdateRect(w, nullptr, FALSE)) return false;
    return true;
  }

  // The program's visible top-level windows, for a report of what stands
  // in the way.
  struct Seen {
    DWORD process;
    std::string text;
  };
  static BOOL CALLBACK Note(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Seen*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != s->process || !IsWindowVisible(w)) return TRUE;
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    s->text += "[" + ClassOf(w) + " \"" + title + "\"";
    if (HWND said = GetDlgItem(w, 0xFFFF)) s->text += ": " + TextOf(said);
    s->text += "] ";
    return TRUE;
  }
  std::string Windows() const {
    Seen seen{program_.id(), ""};
    EnumWindows(Note, reinterpret_cast<LPARAM>(&seen));
    return seen.text;
  }

  fs::path project_;
  HWND answered_ = nullptr;
};

// The field dialog's OK on a field whose label changed, and the designer's
// OK on a new data file of three fields (the file is written) and on the
// order lines unchanged.
TEST_F(DesignerBench, DataFileDesigner) {
  HWND panel = OpenPlain();
  ASSERT_NE(panel, nullptr);
  for (int run = 0; run < g_runs; ++run) {
    HWND child = nullptr;
    const std::string name = "NOTES" + std::to_string(run) + ".DBF";
    HWND designer = OpenDataFile(panel, name.c_str(), &child);
    ASSERT_NE(designer, nullptr);
    for (const char* field : {"topic", "author", "written"}) {
      TypeNotify(designer, kFields, field, CBN_EDITCHANGE);
      ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
      const int before = Count(designer, kFields, CB_GETCOUNT);
      Click(designer, kEditField);
      HWND dialog = WaitDialog("Edit Field  -  " + name);
      ASSERT_NE(dialog, nullptr);
      TypeNotify(dialog, kLabel, std::string("The ") + field, EN_CHANGE);
      ASSERT_TRUE(Settled());
      Time("field dialog OK (new field)", [&] { Click(dialog, IDOK); },
           [&] { return !IsWindow(dialog) && Count(designer, kFields, CB_GETCOUNT) == before + 1; });
    }
    // An existing field's dialog, its label changed.
    Pick(designer, kFields, 0);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
    Click(designer, kEditField);
    HWND dialog = WaitDialog("Edit Field  -  " + name);
    ASSERT_NE(dialog, nullptr);
    TypeNotify(dialog, kLabel, "Topic Of The Note", EN_CHANGE);
    ASSERT_TRUE(Settled());
    Time("field dialog Enter (existing field)", [&] { PressEnter(GetDlgItem(dialog, kLabel)); },
         [&] { return !IsWindow(dialog); });
    Time("data file designer OK (new file, 3 fields)", [&] { Click(designer, IDOK); },
         [&] { return ClosedAndRedrawn(child); });
    ASSERT_TRUE(fs::exists(project_ / name));

    designer = OpenDataFile(panel, "ITEMS.TQB", &child);
    ASSERT_NE(designer, nullptr);
    Time("data file designer OK (ITEMS.TQB unchanged)", [&] { Click(designer, IDOK); },
         [&] { return ClosedAndRedrawn(child); });

    // A field added to the order lines: their records are carried over
    // by the import program after the question.
    designer = OpenDataFile(panel, "ITEMS.TQB", &child);
    ASSERT_NE(designer, nullptr);
    TypeNotify(designer, kFields, "extra" + std::to_string(run), CBN_EDITCHANGE);
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
    Click(designer, kEditField);
    dialog = WaitDialog("Edit Field  -  ITEMS.TQB");
    ASSERT_NE(dialog, nullptr);
    Click(dialog, IDOK);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    ASSERT_TRUE(Settled());
    // The question comes first (the file holds records); Yes carries
    // them over and closes the designer. Any other box would be answered
    // as soon as it shows, and counted in.
    HWND box = nullptr;
    Time("data file designer OK: the question shows (ITEMS.TQB, 7 records)",
         [&] { Click(designer, IDOK); }, [&] {
           return (box = FindTopWindow(program_.id(), "#32770", "Tarquil For Windows!")) != nullptr;
         });
    answered_ = box;
    Time("question's Yes: records carried over, designer closed", [&] { Click(box, IDYES); }, [&] {
      AnswerBox();
      return ClosedAndRedrawn(child);
    });
  }
  EXPECT_EQ(End(), 0u);
}

// Enter in the input box of "<<A&dd" of the menu designer.
TEST_F(DesignerBench, MenuDesigner) {
  HWND panel = OpenPlain();
  ASSERT_NE(panel, nullptr);
  Click(panel, kMenuButton);
  HWND child = WaitChild("MENU");
  ASSERT_NE(child, nullptr);
  HWND preview = WaitWindow("TQMENUPREVIEW", "");
  ASSERT_NE(preview, nullptr);
  for (int run = 0; run < g_runs; ++run) {
    PostMessageA(preview, WM_COMMAND, 320, 0);   // "<<A&dd"
    HWND input = WaitDialog("Add Menu Item");
    ASSERT_NE(input, nullptr);
    Type(input, kInputEdit, "&Item " + std::to_string(run));
    ASSERT_TRUE(Settled());
    Time("Add Menu Item Enter", [&] { PressEnter(GetDlgItem(input, kInputEdit)); },
         [&] { return !IsWindow(input); });
  }
  HWND client = FindWindowExA(child, nullptr, "TQMENUDESIGNER", nullptr);
  HWND bar = FindWindowExA(client, nullptr, "#32770", nullptr);
  ASSERT_NE(bar, nullptr);
  Time("menu designer OK", [&] { Click(bar, IDOK); }, [&] { return ClosedAndRedrawn(child); });
  EXPECT_EQ(End(), 0u);
}

// A text placed in the window designer by a click, and the window saved.
TEST_F(DesignerBench, WindowDesigner) {
  HWND panel = OpenPlain();
  ASSERT_NE(panel, nullptr);
  HWND combo = GetDlgItem(panel, kWindowsCombo);
  SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ORDERS.TQW"));
  PostMessageA(panel, WM_COMMAND, MAKEWPARAM(kWindowsCombo, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
  Click(panel, kWindowsButton);
  HWND child = WaitChild("WINDOW");
  ASSERT_NE(child, nullptr);
  HWND client = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (client = FindWindowExA(child, nullptr, "Q_WindowDesigner", nullptr)) != nullptr; }));
  HWND bar = FindWindowExA(client, nullptr, "Q_TDialogWindow", nullptr);
  HWND design = FindWindowExA(client, nullptr, "TChildWindow", nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(design, nullptr);
  const auto items = [&] {
    int n = 0;
    for (HWND w = FindWindowExA(design, nullptr, "Q_Control", nullptr); w;
         w = FindWindowExA(design, w, "Q_Control", nullptr))
      ++n;
    return n;
  };
  const auto modified = [&] { return SendMessageA(StatusLine(), kQueryModified, 0, 0) != 0; };
  for (int run = 0; run < g_runs; ++run) {
    HWND list = GetDlgItem(bar, kPlaceList);
    SendMessageA(list, CB_SETCURSEL, kPlaceText, 0);
    PostMessageA(bar, WM_COMMAND, MAKEWPARAM(kPlaceList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    ASSERT_TRUE(Settled());
    const int before = items();
    const int x = 300 + 10 * run, y = 25 + 45 * run;
    Time("window designer: place a text", [&] {
      PostMessageA(design, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
      PostMessageA(design, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }, [&] { return items() == before + 1; });
    ASSERT_TRUE(modified());
    Time("window designer: save", [&] { PostMessageA(client, kClientSave, 0, 0); },
         [&] { return !modified(); });
  }
  Time("window designer OK", [&] { Click(bar, IDOK); }, [&] { return ClosedAndRedrawn(child); });
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--runs") tq::gui::g_runs = std::max(1, std::atoi(argv[i + 1]));
  const int rc = RUN_ALL_TESTS();
  std::printf("\n%-46s %5s %9s %9s\n", "action", "runs", "median ms", "max ms");
  for (auto& [name, times] : tq::gui::g_times) {
    std::sort(times.begin(), times.end());
    std::printf("%-46s %5zu %9.1f %9.1f\n", name.c_str(), times.size(), times[times.size() / 2],
                times.back());
  }
  return rc;
}
