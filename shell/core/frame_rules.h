#pragma once
// Small decisions of the main frame, kept apart from its window so that they
// can be checked on their own.
#include <optional>
#include <string>

namespace tq::shell {

// The splash screen's left edge: half of the screen width minus the dialog
// width, plus 4, rounded down to a multiple of 8. Its top centres it.
int SplashLeft(int screen_width, int dialog_width);
int SplashTop(int screen_height, int dialog_height);

// The window designer's read-out in the status line:
// "x:%-4i  y:%-4i  w:%-4i  h:%-4i  " and, when the order is known, "Order:%-3i".
std::string DesignerReadout(int x, int y, int w, int h, std::optional<int> order);

// The name of a new desktop: the extension dropped, the file-name part (after
// the last backslash, slash or colon) reduced to its letters, digits and
// underscores, at most 8 of them, then ".TQN". The directory part stays.
std::string ReduceDesktopName(const std::string& typed);

// The default extension of a file dialog: the three characters after the
// first dot of its filter (fewer when the filter ends sooner).
std::string DefaultExtensionOfFilter(const std::string& filter);

// Open File: whether the plain editor window is used (the custom editor
// setting begins with "Default", letter case ignored), and the command line
// that starts the custom editor otherwise.
bool UsesPlainEditor(const std::string& custom_editor);
std::string CustomEditorCommand(const std::string& custom_editor, const std::string& file);

// The program's command line as a desktop name: surrounding blanks and one
// pair of enclosing quotes removed.
std::string CommandLineDesktop(const std::string& command_line);

// A file name made full against the current directory (a name that already
// starts at a root or a drive stays as it is).
std::string FullPath(const std::string& name);

// Program-wide values of the frame. The modal-command flag holds a nonzero
// value while the frame runs a modal command and while a menu item is
// highlighted (the status text number); keyboard hooks of the designers do
// nothing while it is set.
int ModalCommandFlag();
void SetModalCommandFlag(int value);

// Sets the modal-command flag for the life of the object and clears it after.
class ModalCommand {
 public:
  ModalCommand() { SetModalCommandFlag(1); }
  ~ModalCommand() { SetModalCommandFlag(0); }
  ModalCommand(const ModalCommand&) = delete;
  ModalCommand& operator=(const ModalCommand&) = delete;
};

// The number of open desktops: 0 or 1.
int OpenDesktops();
void SetOpenDesktops(int n);

}  // namespace tq::shell
