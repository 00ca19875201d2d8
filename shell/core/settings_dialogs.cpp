/*
 * Holds the rules behind the settings dialogs: values are loaded into public fields, changed there
 * by the user, by Default or by Browse, and stored by Ok. Until Ok runs, the stored settings stay
 * as they are, so cancelling means simply dropping the model. Texts are cut to kSettingsFieldMax
 * when they are stored, not while they are edited.
 */
#include "shell/core/settings_dialogs.h"

#include "common/messages.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "shell/core/frame_rules.h"

namespace tq::shell {
namespace {

constexpr unsigned kKeepFolder = 0x00000008;   // the dialog leaves the current folder

std::string Cut(const std::string& s) { return s.substr(0, kSettingsFieldMax); }

}  // namespace

int FirstRunModel::CompilerOfButton(int control) {
  switch (control) {
    case kBorland: return settings::kBorland;
    case kTurbo: return settings::kTurbo;
    case kMicrosoft: return settings::kMicrosoft;
    case kVisual: return settings::kVisual;
    case kOther: return settings::kOtherCompiler;
    default: return 0;
  }
}

// Inverts CompilerOfButton by trying each button, so the pairs are written down once. A new button
// must be added to this list as well as to that switch.
int FirstRunModel::ButtonOfCompiler(int code) {
  for (int button : {kBorland, kTurbo, kMicrosoft, kVisual, kOther})
    if (CompilerOfButton(button) == code) return button;
  return 0;
}

int FirstRunModel::PreselectedCompiler(bool mingw_found) {
  return mingw_found ? settings::kOtherCompiler : 0;
}

bool FirstRunModel::Ok(Owner owner) {
  // Both names are checked before anything is written, so a refused OK stores nothing. With both
  // empty, only the message about the user name appears.
  if (user_name.empty()) {
    MessageWarning(kStrEnterName, owner);
    return false;
  }
  if (company_name.empty()) {
    MessageWarning(kStrEnterCompany, owner);
    return false;
  }
  settings::SetUserName(Cut(user_name).c_str());
  settings::SetCompanyName(Cut(company_name).c_str());
  // With no button chosen the compiler is 0, and the stored setting is left alone.
  if (compiler) settings::SetCompiler(compiler);
  return true;
}

void DirectoriesModel::Load() {
  include = settings::CompilerInclude();
  library = settings::CompilerLibrary();
  source = settings::TarquilSource();
}

// Fills the fields only; the defaults are stored when Ok follows.
void DirectoriesModel::Default() {
  include = settings::CompilerIncludeDefault();
  library = settings::CompilerLibraryDefault();
  source = "C:\\TQ4W\\SOURCE";
}

void DirectoriesModel::Ok() const {
  settings::SetCompilerInclude(Cut(include).c_str());
  settings::SetCompilerLibrary(Cut(library).c_str());
  settings::SetTarquilSource(Cut(source).c_str());
}

const char* EditorDialogModel::Caption() const {
  return which_ == kIconEditor ? "Icon Editor" : "Custom File Editor";
}

const char* EditorDialogModel::Label() const {
  return which_ == kIconEditor ? "&Icon Editor" : "Custom &Editor";
}

const char* EditorDialogModel::BrowseTitle() const {
  return which_ == kIconEditor ? "Icon Editor Name" : "Custom Editor Name";
}

void EditorDialogModel::Load() {
  text = which_ == kIconEditor ? settings::IconEditor() : settings::CustomEditor();
}

bool EditorDialogModel::Browse(Owner owner) {
  FileDialogRequest r;
  r.owner = owner;
  r.filter = std::string(StringText(kStrProgramFilter));
  r.title = BrowseTitle();
  r.initial = text;
  // Derived from the filter, so the filter has to be set before this.
  r.default_ext = DefaultExtensionOfFilter(r.filter);
  r.flags = kKeepFolder;
  // The dialog works on a copy, so `text` keeps its value if the dialog is cancelled.
  std::string chosen = text;
  if (!UI().FileDialog(r, chosen)) return false;
  text = chosen;
  return true;
}

void EditorDialogModel::Default() { text = which_ == kIconEditor ? "Workshop" : "Default"; }

void EditorDialogModel::Ok() const {
  // Caption, Load and Ok must agree on `which_`, or one editor's name would be stored as the
  // other's.
  if (which_ == kIconEditor)
    settings::SetIconEditor(Cut(text).c_str());
  else
    settings::SetCustomEditor(Cut(text).c_str());
}

}  // namespace tq::shell
