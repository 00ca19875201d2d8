#pragma once
// The main frame: the MDI frame window "OWLMDIFrame31" with menu 1, the MDI
// client whose window menu is the Windows popup, and the status line.
#include <windows.h>

#include <string>

#include "shell/status_line.h"

namespace tq::shell {

class MainFrame {
 public:
  MainFrame(HINSTANCE instance, std::string command_line);
  MainFrame(const MainFrame&) = delete;
  MainFrame& operator=(const MainFrame&) = delete;

  // Registers the class, creates and shows the frame; false on failure.
  bool Create(int show);
  HWND hwnd() const { return hwnd_; }
  HWND client() const { return client_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam);

  bool OnCreate();
  void Layout();
  // True when the command was answered here.
  bool OnCommand(int id);
  void OnMenuSelect(WPARAM wparam, LPARAM lparam);
  bool ActiveChildMaximised() const;
  // Asks every child whether it may close; all must agree.
  bool ChildrenMayClose() const;
  // Closes every child that agrees to close.
  void CloseChildren();

  HINSTANCE instance_;
  std::string command_line_;
  HWND hwnd_ = nullptr;
  HWND client_ = nullptr;
  StatusLine status_;
};

}  // namespace tq::shell
