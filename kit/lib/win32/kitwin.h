#pragma once
// The Windows side of the run-time library: the frame of the application,
// its data-entry windows and their controls.
#include <windows.h>

#include <string>
#include <vector>

#include "generic.hpp"
#include "EControl.Hpp"
#include "EdtField.Hpp"
#include "kit/lib/dataview.h"
#include "kit/lib/editing.h"
#include "kit/lib/picture.h"

namespace tqkit::win {

class DataWindow;

// The kinds of the controls' window classes.
enum class Kind { Edit, Check, Combo, Static, Calc, Date, Time, Button, Icon, Bitmap };

// One control of a data-entry window.
struct Control {
  Kind kind = Kind::Static;
  HWND hwnd = nullptr;
  WNDPROC base = nullptr;     // the system class's procedure
  FIELDINFO* info = nullptr;  // owned (an EditField for edit fields); may be null
  DataWindow* window = nullptr;
  int vf = -1;                // the field bound in the window's view
  Mode mode = Mode::Unbound;
  std::string mask;           // the expanded picture the value is typed through
  int whole = 0, decimals = 0;
  bool security_locked = false;   // the user's level is below the edit level
  bool read_only = false;         // shows another file's record
  HBRUSH back = nullptr;
  HANDLE image = nullptr;         // the icon or bitmap shown
};

Control* ControlOf(HWND hwnd);

// The messages of the library as boxes over the active window.
void InstallNotifier();

// A modal box asking for one line of text; false on Cancel.
bool InputBox(HWND owner, const std::string& title, const std::string& prompt, std::string& text,
              bool password);

// The system's order of dates.
pic::DateStyle SystemDateStyle();

// The status line of the frame: a help or message text, and the record
// shown in the active window.
void SetStatusHelp(const std::string& text);
void SetStatusRecord(const std::string& text);
void ShowHelpOf(int id);   // the help string of a command or field, when there is one
HWND MakeStatusLine(HWND frame, HINSTANCE instance);
int StatusLineHeight();

// Whether SetIgnore holds.
bool Ignoring();

// Registered by RunFrame.
bool RegisterControlClasses(HINSTANCE instance);
bool RegisterDataWindowClass(HINSTANCE instance);
LRESULT SendToDataWindows(UINT message, WPARAM wParam, LPARAM lParam);

// The library's own messages to data-entry windows.
constexpr UINT kFilesChanged = WM_APP + 40;   // another copy may have changed the files
constexpr UINT kFileReplaced = WM_APP + 41;   // wParam: a file made anew (packed)
constexpr UINT kCommand = WM_APP + 42;        // wParam: a record command of the menu
constexpr UINT kQueryClose = WM_APP + 43;     // answers TRUE when the window may close
constexpr UINT kShowStatus = WM_APP + 44;     // the record of the active window to the status line

// Record commands of the keyboard and the scroll bar.
constexpr int kGoFirst = 0xFE01, kGoPrevious = 0xFE02, kGoNext = 0xFE03, kGoLast = 0xFE04;

// The data-entry window a window handle stands for (nullptr for others).
DataWindow* DataWindowOf(HWND hwnd);
// What a data-entry window does with a message of one of its controls;
// `done` tells whether the control's own class still sees it.
LRESULT ControlMessage(DataWindow* w, Control* c, UINT message, WPARAM wParam, LPARAM lParam,
                       bool& done);
void ControlCreated(DataWindow* w, Control* c);
void ControlDestroyed(DataWindow* w, Control* c);
// The view of a data-entry window (its FIELD() values).
DataView* ViewOf(HWND hwnd);

struct FrameSetup {
  HINSTANCE instance = nullptr;
  int show = SW_SHOWNORMAL;
  std::string title;
  bool use_security = false;
  HMENU menu = nullptr;
  const int* item_list = nullptr;
  BOOL (*command)(HWND, WPARAM) = nullptr;
  std::string background_bitmap;
  LOGBRUSH background{0, 0xFFFFFFFFu, 0};
};

// Opens the declared files, signs the user on, shows the frame and runs
// the message loop; the program's exit code.
int RunFrame(const FrameSetup& setup);
// Makes the frame without running the loop (tests drive it with messages).
HWND MakeFrame(const FrameSetup& setup);
// What the frame's message loop does with a message before it is
// translated and dispatched: the MDI keys, the record keys and the
// dialog keys of the active data window. True when it has been handled.
bool FrameMessage(MSG& msg);
void CloseFiles();

// The user's security level: the highest level whose stored hash (the keys
// Level1 to Level9 of the [Security] section of `ini`, set with tqdata
// password) matches the password the user gives; 0 for any other answer;
// 9 when no password is set at all. The file is the program's INI file
// beside it (SecurityFile). See signon.h.
int SignOn(const std::string& ini, const std::string& title);
std::string SecurityFile();

}  // namespace tqkit::win
