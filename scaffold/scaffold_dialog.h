#pragma once
// The dialog of File > New Desktop From Data Files: a folder, the data files
// found in it (all chosen at first), the application's name, then the links
// guessed from the chosen files (each can be unticked) and what was left
// out; Create makes the project and names the desktop to open.
#include <string>
#include <vector>

#include "common/ui.h"
#include "scaffold/scaffold.h"

namespace tq::scaffold {

// Where a new project folder goes: the current folder, or the folder above
// it while a desktop is open (the current folder is then that desktop's own
// project folder, and the new one goes beside it).
std::string ProjectsFolderFor(const std::string& current, bool desktop_open);

class ScaffoldDialog {
 public:
  // `projects_dir` is the folder the new project folder goes into.
  ScaffoldDialog(std::string projects_dir, std::string kit_dir)
      : projects_dir_(std::move(projects_dir)), kit_dir_(std::move(kit_dir)) {}
  ~ScaffoldDialog();
  ScaffoldDialog(const ScaffoldDialog&) = delete;
  ScaffoldDialog& operator=(const ScaffoldDialog&) = delete;

  // The folder: its data files become the list, all chosen; a change of
  // folder forgets the links found before.
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  // File names (without folder) as the list shows them, and their marks.
  std::vector<std::string> FileNames() const;
  const std::vector<bool>& Chosen() const { return chosen_; }
  // Exactly these rows chosen (the list's selection as the view reads it).
  void ChooseOnly(const std::vector<int>& rows);

  void SetName(const std::string& typed);
  const std::string& Name() const { return name_; }
  // Where the project will go: projects folder / application name.
  std::string ProjectFolder() const;

  // Reads the chosen files and guesses their links. False after a message
  // (no name, no file, the project exists already).
  bool FindLinks(Owner owner = 0);
  bool LinksFound() const { return found_; }
  // "CLIENTS.DBF CLIENTID -> INVOICES.DBF" per guess, and the ticks.
  std::vector<std::string> LinkRows() const;
  std::vector<bool> LinkTicks() const;
  void TickOnly(const std::vector<int>& rows);
  // What was left out, one line each.
  const std::vector<std::string>& Notes() const { return plan_.notes; }

  // Create: finds the links first when that was not done, then builds the
  // project. False after a message; the dialog stays open.
  bool Create(Owner owner = 0);
  // After Create: the desktop file to open.
  std::string Desktop() const { return DesktopPath(plan_); }

  // The dialog closed without Create: nothing stays behind.
  void Cancel();

 private:
  void Forget();

  std::string projects_dir_;
  std::string kit_dir_;
  std::string folder_;
  std::vector<std::string> files_;   // full paths
  std::vector<bool> chosen_;
  std::string name_;
  Plan plan_;
  bool found_ = false;
  bool created_ = false;
};

}  // namespace tq::scaffold
