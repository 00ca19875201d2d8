#pragma once
// The main frame: the MDI frame window "OWLMDIFrame31" with menu 1, the MDI
// client whose window menu is the Windows popup, the toolbar, the status
// line, the splash screen and every command of menu 1.
#include <windows.h>

#include <string>

#include "shell/core/desktop_commands.h"
#include "shell/core/toolbar.h"
#include "shell/status_line.h"
#include "shell/toolbar_view.h"

namespace tq::shell {

class MdiChild;
class ScriptFileUI;

class MainFrame : public DesktopHost {
 public:
  MainFrame(HINSTANCE instance, std::string command_line);
  ~MainFrame() override;
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  // Registers the classes, creates and shows the frame, and starts its
  // set-up; false on failure.
  bool Create(int show);
  HWND hwnd() const { return hwnd_; }
  HWND client() const { return client_; }
  HINSTANCE instance() const { return instance_; }
  // The menu of the editor windows ("FILECOMMANDS").
  HMENU EditorMenu() const { return editor_menu_; }

  // What the children tell the frame.
  void ChildActivated(MdiChild* child);
  void ChildModifiedChanged(MdiChild* child);
  void RepaintStatus(MdiChild* child);
  // The status text by string number (0: none), for instance for a field
  // of the desktop panel that has the focus.
  void SetStatusText(int number);
  void SetStatusNote(const std::string& note) { status_.SetNote(note); }

  // While a script drives the program (GUI tests), the frame notes each
  // command it carries out in the script's log.
  void SetScript(ScriptFileUI* script) { script_ = script; }

  // DesktopHost
  void CloseDesktopWindow() override;
  void CreateDesktopWindow(const std::string& file) override;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam);

  bool OnCreate();
  // Steps 3 to 7 of the set-up, once the frame is on the screen.
  void FinishSetUp();
  void Layout();
  FrameLayout CurrentLayout() const;
  void BuildToolbar(int placement);
  void OnPaint();
  void OnMouse(UINT msg, int x, int y);
  bool OnCommand(int id);
  void OnMenuSelect(WPARAM wparam, LPARAM lparam);
  void OnFirstMenu();
  void CheckCompiler(int code);
  void CheckToolbar(int code);
  void SelectCompiler(int code);
  void NewDesktopFromDataFiles();
  void PlaceToolbar(int code);
  void OpenFile();
  void Help(int command);
  MdiChild* ActiveChild() const;
  bool ActiveChildMaximised() const;
  bool ChildrenMayClose() const;
  void CloseChildren();
  void SaveAll();

  HINSTANCE instance_;
  std::string command_line_;
  std::string start_dir_;
  HWND hwnd_ = nullptr;
  HWND client_ = nullptr;
  HWND splash_ = nullptr;
  HMENU menu1_ = nullptr;
  HMENU editor_menu_ = nullptr;
  StatusLine status_;
  Toolbar toolbar_;
  ToolbarView toolbar_view_;
  int placement_ = 0;
  bool menu_checked_ = false;
  HPEN shadow_pen_ = nullptr;
  HBRUSH grey_brush_ = nullptr;
  UINT find_message_ = 0;
  ScriptFileUI* script_ = nullptr;
};

}  // namespace tq::shell
