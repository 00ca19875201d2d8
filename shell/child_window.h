#pragma once
// The frame's MDI children. MdiChild is what the frame needs of every child
// (commands routed to the active one first, the close question, "Modified",
// the status read-out, the menu shown while it is active). ChildWindow is
// the base of the four kinds of the frame's table (desktop, window
// designer, menu designer, data file designer): a file name, a modified
// flag, a client that does the kind's work, Save and Save As.
//
// The messages between a child window and its client are those of
// winui/designer_client.h.
#include <windows.h>

#include <string>

#include "shell/core/child_kinds.h"
#include "winui/designer_client.h"

namespace tq::shell {

using win32::kChildDesignerClosed;
using win32::kChildRepaintStatus;
using win32::kChildSetModified;
using win32::kClientActivated;
using win32::kClientQueryClose;
using win32::kClientReadout;
using win32::kClientSave;
using win32::kClientSaveAs;

class MdiChild {
 public:
  virtual ~MdiChild() = default;
  MdiChild(const MdiChild&) = delete;
  MdiChild& operator=(const MdiChild&) = delete;

  // The child object of an MDI child window; null for other windows.
  static MdiChild* FromHwnd(HWND w);
  HWND hwnd() const { return hwnd_; }

  // A command of the frame's menu, offered to the active child first;
  // true when the child carried it out.
  virtual bool Command(int id);
  // Asked before the child closes (and before the frame does).
  virtual bool MayClose() { return true; }
  virtual bool Modified() const { return false; }
  // The status line's read-out while this child is active; empty for none.
  virtual std::string Readout() const { return {}; }
  // The menu the frame shows while this child is active; null for menu 1.
  virtual HMENU Menu() const { return nullptr; }
  // Save All: the child's client is told to save.
  virtual void PostSave() {}

 protected:
  MdiChild() = default;
  // Registers an MDI child class whose windows are MdiChild objects.
  static bool RegisterChildClass(HINSTANCE instance, const char* name, HICON icon, HBRUSH background);
  // Creates the window in the MDI client; the object is deleted with it.
  bool CreateIn(HWND mdi_client, const char* class_name, const std::string& caption, int x, int y,
                int width, int height, DWORD style);
  virtual LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT Default(UINT msg, WPARAM wparam, LPARAM lparam);

  HWND hwnd_ = nullptr;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
};

class ChildWindow : public MdiChild {
 public:
  ChildKind kind() const { return kind_; }
  const std::string& file() const { return file_; }
  HWND client() const { return client_; }
  bool Modified() const override { return modified_; }
  // The client is asked (kClientQueryClose); a client that does not know
  // the message answers 0 and lets the window close.
  bool MayClose() override;
  // The client's read-out (kClientReadout).
  std::string Readout() const override;
  bool Command(int id) override;
  void PostSave() override;
  // The window minimised when this one opened; it is restored to normal
  // size when this one is destroyed.
  void SetMinimisedWindow(HWND w) { minimised_ = w; }

  // Registers the window classes of the four kinds.
  static bool RegisterClasses(HINSTANCE instance);

 protected:
  ChildWindow(ChildKind kind, std::string file) : kind_(kind), file_(std::move(file)) {}
  // Creates the window in the MDI client with the kind's class and caption.
  bool CreateKind(HWND mdi_client, int width, int height, DWORD style);
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam) override;

  // Save: the client saves (0x630D).
  void Save();
  // Save As: the kind's save dialog and name rules; then the client saves
  // under the new name (0x630E) and saves, and the caption shows the name.
  void SaveAs();

  HWND client_ = nullptr;

 private:
  ChildKind kind_;
  std::string file_;
  bool modified_ = false;
  HWND minimised_ = nullptr;
};

}  // namespace tq::shell
