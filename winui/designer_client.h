#pragma once
// What passes between a designer's MDI child window (the shell's) and its
// client, the window inside it that does the designer's work (a view's):
//
//   WM_USER+1 (wParam 0 or 1)  client to child: set the modified flag
//   WM_USER+2                  client to child: repaint the status line
//   WM_USER+3 (wParam: the ChildKind)
//                              designer child to the window it minimised:
//                              the designer has closed
//   0x630D                     child to client: save
//   0x630E (lParam: the new file name, a const char*)
//                              child to client: save under the new name
//   0x630F                     child to client: the window is about to close
//                              (its own Close, Close All, the frame's exit);
//                              the client asks about unsaved changes and
//                              answers nonzero to keep the window open
//   0x6311                     child to client: the window has been activated
//                              (the client gives the focus back to its control)
//   0x6310 (lParam: a std::string*)
//                              child to client: put the status line's
//                              read-out into the string (empty for none)
#include <windows.h>

#include <string>

#include "desktop/desktop_file.h"

namespace tq::win32 {

inline constexpr UINT kChildSetModified = WM_USER + 1;
inline constexpr UINT kChildRepaintStatus = WM_USER + 2;
inline constexpr UINT kChildDesignerClosed = WM_USER + 3;
inline constexpr UINT kClientSave = 0x630D;
inline constexpr UINT kClientSaveAs = 0x630E;
inline constexpr UINT kClientQueryClose = 0x630F;
inline constexpr UINT kClientReadout = 0x6310;
inline constexpr UINT kClientActivated = 0x6311;

// What a designer may need besides its file: the menu designer shows the
// application's title and edits the desktop's background brush.
struct DesignerContext {
  std::string title;
  DesktopFile* desktop = nullptr;
};

}  // namespace tq::win32
