#pragma once
// The plain text editor: an MDI child captioned "Edit File" whose menu is
// the command set "FILECOMMANDS" (File, Edit, Search). New, Open, Save and
// Save As work on its text file, Exit closes only this window, and Find,
// Replace and Find Next (F3) search its text.
#include <windows.h>
#include <commdlg.h>

#include <string>

#include "shell/child_window.h"
#include "shell/core/text_editing.h"

namespace tq::shell {

class EditorWindow : public MdiChild {
 public:
  // Registers the window class of editor windows.
  static bool RegisterClass(HINSTANCE instance);
  // Opens `file` (empty: a new text) in a new editor window, maximised.
  static EditorWindow* Open(HWND mdi_client, HINSTANCE instance, const std::string& file);

  bool Command(int id) override;
  bool MayClose() override;
  bool Modified() const override;
  HMENU Menu() const override;

  // The find and replace dialogs report to the frame, which hands their
  // message here.
  void OnFindMessage(FINDREPLACEA& fr);
  const std::string& file() const { return file_; }
  HWND edit() const { return edit_; }

 private:
  explicit EditorWindow(std::string file) : file_(std::move(file)) {}
  ~EditorWindow() override;
  LRESULT Handle(UINT msg, WPARAM wparam, LPARAM lparam) override;

  bool Load(const std::string& file);
  bool SaveTo(const std::string& file);
  bool Save();
  bool SaveAs();
  // Asks whether the changed text is to be saved first; false to stop.
  bool SaveChangesFirst();
  void New();
  void OpenAnother();
  std::string Text() const;
  void OpenFindDialog(bool replace);
  // Searches from the selection; false (after saying so) when not found.
  bool FindNext();
  void ReplaceSelection();
  void ReplaceAll();

  std::string file_;
  HWND edit_ = nullptr;
  HFONT font_ = nullptr;
  HWND find_dialog_ = nullptr;
  FINDREPLACEA find_{};
  char find_what_[128] = {};
  char replace_with_[128] = {};
};

// The editor window behind a find or replace dialog's message.
EditorWindow* EditorOfFindMessage(const FINDREPLACEA& fr);

}  // namespace tq::shell
