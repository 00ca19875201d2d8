#pragma once
// The four kinds of MDI child window of the frame and what sets them apart:
// window class, icon, initial size, caption, the Save As dialog and the file
// extension their files carry.
#include <string>

#include "common/ui.h"

namespace tq::shell {

enum class ChildKind { Desktop, WindowDesigner, MenuDesigner, DataFileDesigner };

struct ChildKindInfo {
  const char* class_name;
  const char* icon;
  // Initial size in pixels; 0 for the desktop, which takes the size of its
  // panel (309 by 154 dialog units plus the window's frame).
  int width;
  int height;
  int caption_string;   // caption: this string followed by the file name
  int save_as_title;
  int save_as_filter;
  int wrong_file;       // "Invalid ... File: %s"
  const char* extension;   // with its dot; empty when the kind has none
};

const ChildKindInfo& KindInfo(ChildKind kind);

// The panel of a desktop window in dialog units.
inline constexpr int kDesktopPanelWidth = 309;
inline constexpr int kDesktopPanelHeight = 154;

// The caption of a child of the kind showing `file`.
std::string ChildCaption(ChildKind kind, const std::string& file);

// Save As of a child: the save dialog with the kind's filter and title
// (starting at `current`), which makes the chosen folder current, then the
// file-name rules with the kind's extension. A violation shows its message,
// owned by the child. Answers the new name, or empty when nothing is to be
// saved.
std::string AskSaveAsName(ChildKind kind, Owner child, const std::string& current);

}  // namespace tq::shell
