/*
 * Holds the dialog's state without any window code: the folder, the chosen files, the name and the
 * plan surveyed from them. found_ means that plan_ matches the current choices and has a staging
 * folder. Changing the folder, the files or the name therefore goes through Forget, which drops
 * the plan, and Create surveys again when none is left.
 */
#include "scaffold/scaffold_dialog.h"

#include <filesystem>

namespace tq::scaffold {

namespace fs = std::filesystem;

// With a desktop open, WORK/SALES gives WORK; a bare SALES has no parent and is returned as it is.
std::string ProjectsFolderFor(const std::string& current, bool desktop_open) {
  if (!desktop_open) return current;
  const fs::path parent = fs::path(current).parent_path();
  return parent.empty() ? current : parent.string();
}

// After Create the plan describes the finished project, so it is left alone.
ScaffoldDialog::~ScaffoldDialog() {
  if (!created_) Abandon(plan_);
}

void ScaffoldDialog::Forget() {
  if (found_) Abandon(plan_);
  plan_ = Plan{};
  found_ = false;
}

void ScaffoldDialog::SetFolder(const std::string& folder) {
  Forget();
  folder_ = folder;
  files_ = DataFilesIn(folder);
  chosen_.assign(files_.size(), true);
}

std::vector<std::string> ScaffoldDialog::FileNames() const {
  std::vector<std::string> out;
  for (const std::string& f : files_) out.push_back(fs::path(f).filename().string());
  return out;
}

void ScaffoldDialog::ChooseOnly(const std::vector<int>& rows) {
  Forget();
  chosen_.assign(files_.size(), false);
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(chosen_.size())) chosen_[r] = true;
}

void ScaffoldDialog::SetName(const std::string& typed) {
  // The view hands the name over again before each action; without this test the same text would
  // throw away the links and their ticks.
  if (typed == name_) return;
  Forget();
  name_ = typed;
}

std::string ScaffoldDialog::ProjectFolder() const {
  const std::string app = ApplicationName(name_);
  return app.empty() ? std::string() : (fs::path(projects_dir_) / app).string();
}

bool ScaffoldDialog::FindLinks(Owner owner) {
  Forget();
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (chosen_[i]) chosen.push_back(files_[i]);
  // A failed survey leaves its notes in plan_, where Notes still shows them until the next Forget.
  found_ = Survey(chosen, name_, ProjectFolder(), plan_, owner);
  return found_;
}

std::vector<std::string> ScaffoldDialog::LinkRows() const {
  std::vector<std::string> out;
  for (const LinkGuess& g : plan_.links) out.push_back(g.parent + " " + g.field + " -> " + g.child);
  return out;
}

std::vector<bool> ScaffoldDialog::LinkTicks() const {
  std::vector<bool> out;
  for (const LinkGuess& g : plan_.links) out.push_back(g.accepted);
  return out;
}

// Ticks are part of the plan that Build receives, so they change in place without a Forget.
void ScaffoldDialog::TickOnly(const std::vector<int>& rows) {
  for (LinkGuess& g : plan_.links) g.accepted = false;
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(plan_.links.size())) plan_.links[r].accepted = true;
}

bool ScaffoldDialog::Create(Owner owner) {
  if (!found_ && !FindLinks(owner)) return false;
  std::vector<std::string> written;
  if (!Build(plan_, kit_dir_, written, owner)) {
    // The plan is spent after a failed build, so the next Create has to survey again.
    found_ = false;
    return false;
  }
  created_ = true;
  found_ = false;
  return true;
}

void ScaffoldDialog::Cancel() { Forget(); }

}  // namespace tq::scaffold
