// Tarquil.exe under a real window system: its resources, its frame and
// menu 1, the status texts the frame shows while the menu is walked, and a
// clean end on WM_CLOSE.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "shell/menu_status.h"
#include "support/test_support.h"

namespace {

using tq::shell::MenuSelection;
using tq::shell::MenuStatusNumber;

// ---- the status-text rule

TEST(MenuStatusNumber, FollowsTheMenuSelectRules) {
  auto command = [](unsigned id) { MenuSelection s; s.item = id; return s; };
  auto bar_popup = [](unsigned pos) {
    MenuSelection s; s.popup = true; s.on_menu_bar = true; s.item = pos; return s;
  };
  auto system_item = [](unsigned sc) { MenuSelection s; s.system = true; s.item = sc; return s; };
  auto first_popup_item = [](unsigned id) {
    MenuSelection s; s.in_first_popup = true; s.item = id; return s;
  };
  MenuSelection closed;
  closed.closed = true;
  MenuSelection inner_popup;
  inner_popup.popup = true;
  inner_popup.item = 8;
  MenuSelection system_popup;
  system_popup.popup = true;
  system_popup.system = true;

  struct Case {
    const char* what;
    MenuSelection s;
    bool maximised;
    int expected;
  };
  const Case cases[] = {
      {"menu closed", closed, false, 0},
      {"menu closed, child maximised", closed, true, 0},
      {"command", command(24329), false, 24329},
      {"command of the first popup", first_popup_item(24330), false, 24330},
      {"File popup", bar_popup(0), false, 1665},
      {"Help popup", bar_popup(4), false, 1669},
      {"child's system menu in front", bar_popup(0), true, 1664},
      {"File popup moved by one", bar_popup(1), true, 1665},
      {"Help popup moved by one", bar_popup(5), true, 1669},
      {"ToolBar popup", inner_popup, false, 1670},
      {"ToolBar popup, child maximised", inner_popup, true, 1670},
      {"system menu", system_popup, false, 1664},
      {"Size", system_item(SC_SIZE), false, 1632},
      {"Move", system_item(SC_MOVE), false, 1633},
      {"Minimize", system_item(SC_MINIMIZE), false, 1634},
      {"Maximize", system_item(SC_MAXIMIZE), false, 1635},
      {"Next window", system_item(SC_NEXTWINDOW), false, 1636},
      {"Close", system_item(SC_CLOSE), false, 1638},
      {"Restore", system_item(SC_RESTORE), false, 1650},
      {"Switch to", system_item(SC_TASKLIST), false, 1651},
      {"maximised child's Restore", first_popup_item(SC_RESTORE), true, 1650},
      {"maximised child's Close", first_popup_item(SC_CLOSE), true, 1638},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MenuStatusNumber(c.s, c.maximised), c.expected) << c.what;
}

// ---- menu 1 as it must be

struct Entry {
  const char* text;
  UINT id;                          // 0 for the sub-popup
  const char* status;               // shown while the entry is highlighted
  const std::vector<Entry>* sub = nullptr;
};

struct Popup {
  const char* text;
  const char* status;
  bool right_aligned;
  std::vector<Entry> items;
};

const std::vector<Entry> kToolbarPopup = {
    {"&None", 1601, "Remove Toolbar"},
    {"&Horzontal", 1602, "Make Toolbar Horizontal"},
    {"&Vertical", 1603, "Make Toolbar Vertical"},
};

const std::vector<Popup> kMenu1 = {
    {"&File", "Open, Save, Exit", false,
     {{"&New  Desktop", 24329, "Open a New Desktop"},
      {"&Open Desktop...", 24330, "Open Existing Desktop"},
      {"Open &File...", 24332, "Open File For Editing"},
      {"&Save", 24333, "Save Current Window"},
      {"Save &as...", 24334, "Save Under New Name"},
      {"Save a&ll", 1599, ""},
      {"E&xit\tAlt+F4", 24340, "Exit Tarquil"}}},
    {"&Edit", "Editing Operations", false,
     {{"&Undo\bAlt+BkSp", 24325, "Undo Last Edit"},
      {"Cu&t\bShift+Del", 24320, "Cut To Clipboard"},
      {"&Copy\bCtrl+Ins", 24321, "Copy To Clipboard"},
      {"&Paste\bShift+Ins", 24322, "Insert From Clipboard"},
      {"&Delete\bDel", 24323, "Delete Selection"},
      {"C&lear\bCtrl+del", 24324, "Clear Clipboard"}}},
    {"&Settings", "Compiler/Toolbar Settings", false,
     {{"&BorlandC++", 1605, "Borland C++ Compiler"},
      {"&TurboC++", 1606, "Turbo C++ Compiler"},
      {"&MicrosoftC++", 1607, "Microsoft C++ Compiler"},
      {"Microsoft &Visual C++", 1608, "Microsoft Visual C++"},
      {"&Directories...", 1612, "Library/Include Paths"},
      {"D&LL's...", 1613, "Data File DLL's"},
      {"&Icon Editor...", 1614, "Icon Editor"},
      {"&Custom Editor...", 1615, "File Editor"},
      {"ToolBa&r", 0, "Toolbar Appearance", &kToolbarPopup}}},
    {"&Windows", "Window Arrangement", false,
     {{"&Cascade", 24337, "Overlap Each Window"},
      {"&Tile", 24336, "Tile Windows"},
      {"Arrange &Icons", 24335, "Arrange Icons"},
      {"C&lose All", 24338, "Close All Windows"}}},
    {"&Help", "Help Options", true,
     {{"&Index\tShift+F1", 1616, "Index For Help"},
      {"&Topic Search\tCtrl+F1", 1617, "Help Topics"},
      {"&Using Help", 1618, "How To Use Help"},
      {"&About...", 1619, "About Tarquil"}}},
};

std::string ItemText(HMENU menu, int pos) {
  char text[128] = {};
  GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
  return text;
}

MENUITEMINFOA ItemInfo(HMENU menu, int pos) {
  MENUITEMINFOA mi{};
  mi.cbSize = sizeof mi;
  mi.fMask = MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU;
  EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &mi)) << "item " << pos;
  return mi;
}

void ExpectItems(HMENU menu, const std::vector<Entry>& items, const std::string& where) {
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size())) << where;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const Entry& e = items[i];
    const MENUITEMINFOA mi = ItemInfo(menu, i);
    EXPECT_EQ(ItemText(menu, i), e.text) << where << ", item " << i;
    if (e.sub) {
      ASSERT_NE(mi.hSubMenu, nullptr) << where << ", " << e.text;
      ExpectItems(mi.hSubMenu, *e.sub, where + " > " + e.text);
    } else {
      EXPECT_EQ(mi.hSubMenu, nullptr) << where << ", " << e.text;
      EXPECT_EQ(mi.wID, e.id) << where << ", " << e.text;
    }
  }
}

void ExpectMenu1(HMENU bar) {
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(kMenu1.size()));
  for (int i = 0; i < static_cast<int>(kMenu1.size()); ++i) {
    const Popup& p = kMenu1[i];
    const MENUITEMINFOA mi = ItemInfo(bar, i);
    EXPECT_EQ(ItemText(bar, i), p.text);
    EXPECT_EQ((mi.fType & MFT_RIGHTJUSTIFY) != 0, p.right_aligned) << p.text;
    ASSERT_NE(mi.hSubMenu, nullptr) << p.text;
    ExpectItems(mi.hSubMenu, p.items, p.text);
  }
}

// ---- Tarquil.exe as a file

std::string ExeFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string s = path;
  return s.substr(0, s.find_last_of("\\/") + 1);
}

std::string TarquilExe() { return ExeFolder() + "Tarquil.exe"; }

class ModuleFile {
 public:
  explicit ModuleFile(const std::string& path)
      : module_(LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
  ~ModuleFile() {
    if (module_) FreeLibrary(module_);
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

TEST(TarquilResources, Menu1) {
  ModuleFile exe(TarquilExe());
  ASSERT_NE(exe.get(), nullptr) << "no " << TarquilExe();
  HMENU menu = LoadMenuA(exe.get(), "TARQUIL");
  ExpectMenu1(menu);
  DestroyMenu(menu);
}

TEST(TarquilResources, AcceleratorsIconsDialogsAndVersion) {
  ModuleFile exe(TarquilExe());
  ASSERT_NE(exe.get(), nullptr) << "no " << TarquilExe();

  HACCEL accel = LoadAcceleratorsA(exe.get(), "FILECOMMANDS");
  ASSERT_NE(accel, nullptr);
  ACCEL got[16];
  const int n = CopyAcceleratorTableA(accel, got, 16);
  const ACCEL expected[] = {
      {FVIRTKEY | FSHIFT, VK_DELETE, 24320},  {FVIRTKEY | FCONTROL, VK_INSERT, 24321},
      {FVIRTKEY | FSHIFT, VK_INSERT, 24322},  {FVIRTKEY | FCONTROL, VK_DELETE, 24324},
      {FVIRTKEY | FALT, VK_BACK, 24325},      {FVIRTKEY, VK_F3, 24328},
  };
  ASSERT_EQ(n, static_cast<int>(std::size(expected)));
  const BYTE modifiers = FVIRTKEY | FSHIFT | FCONTROL | FALT;
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(got[i].fVirt & modifiers, expected[i].fVirt) << "accelerator " << i;
    EXPECT_EQ(got[i].key, expected[i].key) << "accelerator " << i;
    EXPECT_EQ(got[i].cmd, expected[i].cmd) << "accelerator " << i;
  }
  DestroyAcceleratorTable(accel);

  for (const char* icon : {"MORVALE", "DESKTOP_ICON", "WINDOWS_ICON", "MENU_ICON", "DATAFILE_ICON"})
    EXPECT_NE(FindResourceA(exe.get(), icon, MAKEINTRESOURCEA(14)), nullptr) << icon;  // RT_GROUP_ICON
  for (const char* dialog : {"INPUT_DIALOG", "METER_NM_DIALOG", "METER_DIALOG"})
    EXPECT_NE(FindResourceA(exe.get(), dialog, MAKEINTRESOURCEA(5)), nullptr) << dialog;  // RT_DIALOG
  EXPECT_NE(FindResourceA(exe.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);  // RT_VERSION
}

// ---- the running program

// Sets an environment variable for the programs started meanwhile.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    char old[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA(name, old, sizeof old);
    had_ = n > 0 && n < sizeof old;
    if (had_) old_ = old;
    SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedEnv() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// A started program that is ended by force if the test leaves it running.
class Program {
 public:
  bool Start(const std::string& exe) {
    std::string command = "\"" + exe + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    return CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &si, &pi_) != 0;
  }
  ~Program() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(pi_.hProcess, 99);
      WaitForSingleObject(pi_.hProcess, 5000);
    }
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  DWORD id() const { return pi_.dwProcessId; }
  // The exit code, or STILL_ACTIVE when it has not ended within `ms`.
  DWORD WaitForExit(DWORD ms) const {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION pi_{};
};

struct FrameSearch {
  DWORD process;
  HWND found = nullptr;
};

BOOL CALLBACK MatchFrame(HWND w, LPARAM lp) {
  auto* search = reinterpret_cast<FrameSearch*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  char cls[64] = {}, title[64] = {};
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, title, sizeof title);
  if (pid == search->process && std::string(cls) == "OWLMDIFrame31" &&
      std::string(title) == "Tarquil For Windows!") {
    search->found = w;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForFrame(DWORD process, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 100) {
    FrameSearch search{process};
    EnumWindows(MatchFrame, reinterpret_cast<LPARAM>(&search));
    if (search.found && IsWindowVisible(search.found)) return search.found;
    Sleep(100);
  }
  return nullptr;
}

std::string WindowText(HWND w) {
  char text[200] = {};
  DWORD_PTR n = 0;
  if (SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                          SMTO_ABORTIFHUNG, 2000, &n))
    return text;
  return "<no answer>";
}

// Waits until the window shows `expected` and answers what it shows then.
std::string WaitForText(HWND w, const std::string& expected) {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    text = WindowText(w);
    if (text == expected) break;
    Sleep(50);
  }
  return text;
}

void PostKey(HWND w, UINT vk) {
  PostMessageA(w, WM_KEYDOWN, vk, 1);
  PostMessageA(w, WM_KEYUP, vk, 0xC0000001);
}

// The lower-case letter after the '&' of a menu text.
char Mnemonic(const std::string& text) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(text.at(text.find('&') + 1))));
}

TEST(TarquilExe, ShowsTheFrameWithMenu1AndEndsOnClose) {
  tq::test::TempDir dir;
  const std::string ini = dir.file("Tarquil.Ini");
  tq::test::WriteAll(ini, "[Tarquil]\r\nToolbar=Horizontal\r\n");
  ScopedEnv env("TARQUIL_INI", ini);

  Program tarquil;
  ASSERT_TRUE(tarquil.Start(TarquilExe())) << "cannot start " << TarquilExe();
  HWND frame = WaitForFrame(tarquil.id(), 20000);
  ASSERT_NE(frame, nullptr) << "no frame \"Tarquil For Windows!\" of class OWLMDIFrame31";

  EXPECT_NE(FindWindowExA(frame, nullptr, "MDIClient", nullptr), nullptr);
  HWND status = FindWindowExA(frame, nullptr, "STATUSLINE", nullptr);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(WindowText(status), "");

  HMENU bar = GetMenu(frame);
  ASSERT_NE(bar, nullptr);
  // Where menus can be read across processes, the live menu is checked item
  // by item; elsewhere the resource test above covers its content.
  if (GetMenuItemCount(bar) >= 0) ExpectMenu1(bar);

  // The frame's own menu, walked from the keyboard: each item shows its
  // status text, the string of the item's command number (the ToolBar popup
  // its own), and closing the menu clears it.
  for (const Popup& popup : kMenu1) {
    PostMessageA(frame, WM_SYSCOMMAND, SC_KEYMENU, Mnemonic(popup.text));
    for (size_t i = 0; i < popup.items.size(); ++i) {
      if (i > 0) PostKey(frame, VK_DOWN);
      EXPECT_EQ(WaitForText(status, popup.items[i].status), popup.items[i].status)
          << popup.text << " > " << popup.items[i].text;
    }
    PostKey(frame, VK_ESCAPE);
    PostKey(frame, VK_ESCAPE);
    EXPECT_EQ(WaitForText(status, ""), "") << "menu closed after " << popup.text;
  }

  // The popups of the bar, as the frame hears of them with its own menu.
  for (size_t p = 0; p < kMenu1.size(); ++p) {
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(p, MF_POPUP | MF_HILITE),
                 reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(WindowText(status), kMenu1[p].status) << kMenu1[p].text;
  }
  SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  EXPECT_EQ(WindowText(status), "") << "menu closed";

  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(tarquil.WaitForExit(5000), 0u) << "Tarquil did not end with exit code 0";
}

}  // namespace
