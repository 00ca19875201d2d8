// The desktop panel's model: the eight steps, Generate, Compile and Run.
#include "panel/desktop_panel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/filecopy.h"
#include "common/filenames.h"
#include "common/linefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/text_rules.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/registry.h"
#include "generator/app_generator.h"
#include "generator/builder.h"
#include "platform/fs.h"
#include "platform/process.h"

namespace tq {

namespace {

// String numbers.

constexpr unsigned kOfnNoChangeDir = 0x00000008;
// Compared in DecideKey with the key code the panel receives; 0x09 and 0x0D are the Windows
// virtual-key codes of Tab and Return.
constexpr int kVkTab = 0x09;
constexpr int kVkReturn = 0x0D;

// Copied under the asked name whenever an icon file is missing, so that the icon editor starts on
// an existing file.
const char kDefaultIcon[] = "Default.ICO";
// Initialise takes this entry out of the menu combo's choices.
const char kDefaultMenuName[] = "default.tqm";

// ---- Text helpers

using textrules::EqualsNoCase;
using textrules::StartsWithNoCase;
using textrules::UpperCase;

// The search of the list and combo boxes: the first
// entry that begins with a text, letters compared without regard to case.
int FindPrefix(const std::vector<std::string>& list, std::string_view text) {
  // The order of the list decides between several matches. A text that is only the beginning of an
  // entry counts as found, so callers testing for -1 treat "MAIN" as present when "MAIN.TQM" is
  // listed.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (StartsWithNoCase(list[i], text)) return static_cast<int>(i);
  return -1;
}

// Text of the entry that opens the file dialog. SelectOrBrowse recognises the entry by comparing
// with this text, so whatever fills a combo must append exactly this string.
std::string BrowseText() { return std::string(StringText(kStrBrowse)); }

// The three characters after the first dot of a filter.
std::string DefaultExtension(std::string_view filter) {
  // Only the first dot counts: a filter starting "Icons (*.ICO)" gives "ICO". Without a dot the
  // extension is empty.
  const std::size_t dot = filter.find('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(filter.substr(dot + 1, 3));
  // Cuts extensions shorter than three characters: from "(*.C)" the three-character piece starts
  // "C)" and becomes "C". The explicit length 2 is needed because the set contains a NUL, at which
  // a plain literal would end.
  const std::size_t end = ext.find_first_of(std::string_view(")\0", 2));
  return end == std::string::npos ? ext : ext.substr(0, end);
}

// A chosen file of the current directory is kept by its bare file name, so
// that the desktop names its files relative to the project directory; a
// file of another folder keeps its full path.
std::string RelativeToCurrent(const std::string& chosen) {
  // Both separators are accepted. A name without one is already bare and is returned as it is.
  const std::size_t cut = chosen.find_last_of("\\/");
  if (cut == std::string::npos) return chosen;
  std::error_code ec;
  // The folder is taken with its trailing separator, so that "C:\" stays the root and does not
  // become "C:", which means the drive's current directory. The weak form also accepts path parts
  // that do not exist.
  const auto folder = std::filesystem::weakly_canonical(
      std::filesystem::path(platform::NativePath(chosen.substr(0, cut + 1))), ec);
  const auto current = std::filesystem::weakly_canonical(
      std::filesystem::path(platform::CurrentDirectory()), ec);
  if (ec) return chosen;
  // Trailing separators go from both sides, or "C:\APP\" would differ from "C:\APP". The last
  // character stays, so a lone "/" survives.
  const auto trim = [](std::string s) {
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
  };
  // Compared without regard to case, as Windows treats folder names. With "C:\App" current,
  // "c:\app\MAIN.TQM" becomes "MAIN.TQM".
  return EqualsNoCase(trim(folder.string()), trim(current.string())) ? chosen.substr(cut + 1)
                                                                  : chosen;
}

// Keeps the wait cursor on for a scope, so that every way out of it, early returns included, turns
// the cursor off again. Copying is barred because each copy would turn it off once more.
struct WaitCursorOn {
  WaitCursorOn() { UI().WaitCursor(true); }
  ~WaitCursorOn() { UI().WaitCursor(false); }
  WaitCursorOn(const WaitCursorOn&) = delete;
  WaitCursorOn& operator=(const WaitCursorOn&) = delete;
};

// The file-dialog settings of a step.
struct BrowseSetup {
  std::string filter;
  const char* title;
  // Used twice by SelectOrBrowse: as the dialog's initial entry and as the starting value of the
  // name the dialog fills in.
  std::string pattern;
};

// The data file step has no fixed filter: its extension comes from the default driver and its
// filter from the driver registry, loaded anew at each call.
BrowseSetup BrowseFor(int step) {
  switch (step) {
    case kIconCombo: return {std::string(StringText(kStrIconFilter)), "Select Icon", "*.ICO"};
    case kMenuCombo: return {std::string(StringText(kStrMenuFilter)), "Select Menu", "*.TQM"};
    case kReportsCombo:
      return {std::string(StringText(kStrReportFilter)), "Select Report", "*.REP"};
    case kFiltersCombo:
      return {std::string(StringText(kStrFilterFilter)), "Select Filter", "*.FIL"};
    case kWindowsCombo:
      return {std::string(StringText(kStrWindowFilter)), "Select Window", "*.TQW"};
    case kDataFilesCombo: {
      const std::string ext = DefaultDriverExtension();
      return {LoadDriverRegistry().FileFilter(ext), "Select Datafile", "*" + ext};
    }
    default: return {{}, "", {}};
  }
}

// The step of a step button.
int StepOfButton(int button) {
  switch (button) {
    case kIconButton: return kIconCombo;
    case kDataFilesButton: return kDataFilesCombo;
    case kWindowsButton: return kWindowsCombo;
    case kMenuButton: return kMenuCombo;
    case kReportsButton: return kReportsCombo;
    case kFiltersButton: return kFiltersCombo;
    default: return 0;
  }
}

// Enter asks this to choose between pressing the focused button and acting on the current field.
bool IsPanelButton(int id) {
  return StepOfButton(id) != 0 || id == kUpdateMenuButton || id == kOptionsButton ||
         id == kGenerateButton || id == kCompileButton || id == kRunButton;
}

}  // namespace

// Passes on the numeric start result, which StartUnwatched reads: below 32 is a failure.
unsigned PanelHost::StartProgram(const std::string& command, int show) {
  return platform::StartProgram(command, show).result;
}

// ---- Keys -------------------------------------------------------------------

KeyAction DecideKey(int key, bool shift, bool alt, bool modal_command) {
  // While a modal command is active the panel claims no key; the empty action says so.
  if (modal_command) return {};
  // Alt+Tab is left alone, since Windows switches between programs with it.
  if (key == kVkTab && !alt)
    return {shift ? KeyAction::kPreviousControl : KeyAction::kNextControl, 0};
  if (key == kVkReturn) return {KeyAction::kDefaultCommand, 0};
  // The range test must come before isalpha, whose behaviour is undefined for negative values and
  // those beyond an unsigned char.
  if (!alt || key < 0 || key > 0xFF || !std::isalpha(key)) return {};
  int button = 0;
  // Lower and upper case letters press the same button; a letter without a case yields no action.
  switch (std::toupper(key)) {
    case 'C': button = kCompileButton; break;
    case 'D': button = kDataFilesButton; break;
    case 'G': button = kGenerateButton; break;
    case 'I': button = kIconButton; break;
    case 'L': button = kFiltersButton; break;
    case 'M': button = kMenuButton; break;
    case 'N': button = kWindowsButton; break;
    case 'O': button = kOptionsButton; break;
    case 'P': button = kReportsButton; break;
    case 'R': button = kRunButton; break;
    case 'U': button = kMenuButton; break;
    default: return {};
  }
  return {KeyAction::kPressButton, button};
}

// ---- The panel --------------------------------------------------------------

DesktopPanelModel::DesktopPanelModel(const std::string& name, PanelHost& host, Owner window)
    : name_(name), host_(host), window_(window) {}

// Defined here, where the builder's header is included, because destroying the held job needs the
// complete Builder type.
DesktopPanelModel::~DesktopPanelModel() = default;

// Opens the desktop, fills the lists, then copies the stored title, icon and menu into the fields.
// The model counts as ready only at the end.
void DesktopPanelModel::Initialise() {
  desktop_.Open(BareName(name_), true);

  menu_.entries = ListDirectory(".TQM");
  // Searched by prefix and without regard to case, so a file listed as "DEFAULT.TQM" is found too.
  const int def = FindPrefix(menu_.entries, kDefaultMenuName);
  if (def >= 0) menu_.entries.erase(menu_.entries.begin() + def);
  icon_.entries = ListDirectory(".ICO");
  // The Browse entry goes last in every combo. RefreshUsedLists below rebuilds the windows,
  // reports and data files lists with a Browse entry of their own; the other three keep this one.
  for (PanelCombo* c : {&icon_, &menu_, &reports_, &filters_, &data_files_, &windows_})
    c->entries.push_back(BrowseText());

  title_ = desktop_.Title();
  icon_.text = desktop_.Icon();
  menu_.text = desktop_.Menu();
  // Must follow the loading of the menu name, from which the used files are searched.
  RefreshUsedLists();

  current_step_ = 0;
  direct_ = false;
  in_action_ = false;
  // Set last: until then StoreFields does nothing, so half-loaded fields cannot overwrite what the
  // desktop holds.
  ready_ = true;
}

const PanelCombo& DesktopPanelModel::Combo(int id) const {
  // The cast is harmless because MutableCombo only picks a member and changes nothing; the caller
  // gets a const reference back.
  return const_cast<DesktopPanelModel*>(this)->MutableCombo(id);
}

// An id that is none of the named combos yields the windows combo, so callers must pass a combo's
// id.
PanelCombo& DesktopPanelModel::MutableCombo(int id) {
  switch (id) {
    case kIconCombo: return icon_;
    case kMenuCombo: return menu_;
    case kReportsCombo: return reports_;
    case kFiltersCombo: return filters_;
    case kDataFilesCombo: return data_files_;
    default: return windows_;
  }
}

const std::vector<std::string>& DesktopPanelModel::List(int id) const {
  switch (id) {
    case kDataFilesList: return used_data_files_;
    case kReportsList: return used_reports_;
    default: return used_windows_;
  }
}

// Searches the files used from the current menu name and rebuilds three combos and the three used
// lists. The texts of those combos are replaced too: a user's choice there gives way to the first
// entry found. Icon, menu and filters stay untouched.
void DesktopPanelModel::RefreshUsedLists() {
  UsedFiles u = FindUsedFiles(menu_.text, LoadDriverRegistry(), window_);
  const auto fill = [this](PanelCombo& combo, std::vector<std::string> entries) {
    combo.entries = std::move(entries);
    // Taken before the Browse entry is appended, so an empty list leaves the text empty instead of
    // showing Browse as a file name.
    combo.text = combo.entries.empty() ? std::string() : combo.entries.front();
    combo.entries.push_back(BrowseText());
  };
  fill(windows_, std::move(u.window_choices));
  fill(reports_, std::move(u.report_choices));
  fill(data_files_, std::move(u.data_file_choices));
  used_windows_ = std::move(u.windows);
  used_reports_ = std::move(u.reports);
  used_data_files_ = std::move(u.data_files);
}

// Copies title, icon and menu into the desktop, then compares its modified state with the last one
// reported. The host hears of it only when it changes, so this may be called after every
// keystroke.
void DesktopPanelModel::StoreFields() {
  if (!ready_) return;
  desktop_.SetMenu(menu_.text);
  desktop_.SetIcon(icon_.text);
  desktop_.SetTitle(title_);
  const bool now = desktop_.IsModified() != 0;
  if (now != modified_) {
    modified_ = now;
    host_.ModifiedChanged(modified_);
  }
}

void DesktopPanelModel::SaveFieldsAndCommit() {
  StoreFields();
  if (!modified_) return;
  {
    // The inner scope ends the wait cursor as soon as the commit is done.
    WaitCursorOn wait;
    desktop_.Commit();
  }
  // Called again to pick up the modified state after the commit and report a change to the host.
  StoreFields();
}

void DesktopPanelModel::Save() { SaveFieldsAndCommit(); }

void DesktopPanelModel::SaveAs(const std::string& new_name) {
  // Generate, Compile and Run derive their file names from this name, so they follow the new one
  // from here on.
  name_ = new_name;
  desktop_.SaveAs(new_name);
}

// Commits even when nothing is marked as modified, unlike SaveFieldsAndCommit.
void DesktopPanelModel::Accept() {
  StoreFields();
  desktop_.Commit();
  StoreFields();
}

// Works from desktop to fields, the reverse of StoreFields. Storing before the fields are reloaded
// would write the discarded texts back.
void DesktopPanelModel::Discard() {
  desktop_.Revert();
  // The fields show what the desktop holds again.
  title_ = desktop_.Title();
  icon_.text = desktop_.Icon();
  menu_.text = desktop_.Menu();
  const bool now = desktop_.IsModified() != 0;
  if (now != modified_) {
    modified_ = now;
    host_.ModifiedChanged(modified_);
  }
}

// ---- Fields and focus

void DesktopPanelModel::SetFieldText(int id, const std::string& text) {
  if (id == kTitleEdit)
    title_ = text;
  else
    MutableCombo(id).text = text;
  // Only these three fields belong to the desktop; the other combos hold mere choices for the edit
  // actions. A changed menu name does not refresh the used lists here, but when the field loses
  // the focus.
  if (id == kTitleEdit || id == kIconCombo || id == kMenuCombo) StoreFields();
}

int DesktopPanelModel::FieldFocused(int id) {
  // Enter acts on this step as long as the focus stays in the field.
  current_step_ = id;
  switch (id) {
    case kTitleEdit: return 240;
    case kIconCombo: return 241;
    case kDataFilesCombo: return 242;
    case kWindowsCombo: return 243;
    case kMenuCombo: return 244;
    case kReportsCombo: return 246;
    case kFiltersCombo: return 247;
    default: return 0;
  }
}

FocusMove DesktopPanelModel::FieldFocusLost(int id) {
  // With step 0 an Enter outside the fields does nothing, since EditAction returns at once.
  current_step_ = 0;
  if (id == kMenuCombo) {
    RefreshUsedLists();
    return FocusMove::None;
  }
  // While an edit action runs, RunAction checks the icon name itself; this test keeps the user
  // from being asked twice. An empty icon field may be left freely.
  if (id != kIconCombo || in_action_ || icon_.text.empty()) return FocusMove::None;

  std::string name = icon_.text;
  // The hook is off while messages are shown. All paths from here reach the InstallHook at the
  // end.
  host_.RemoveHook();
  FocusMove move = FocusMove::None;
  // A rule of 0 means the name is acceptable; any other value is the number of the message to
  // show.
  if (const int rule = CheckFileNameExtension(name, ".ICO")) {
    MessageWarning(rule, name.c_str(), window_);
    move = FocusMove::StayOnField;
  } else if (!platform::FileExists(name)) {
    if (MessageQuestion(kStrIconMissing, name.c_str(), window_) != kYes) {
      move = FocusMove::StayOnField;
    } else {
      CopyFileOnto(kDefaultIcon, name);
      // Started without a watch mode, so the focus does not return to the icon button when the
      // editor ends, as it does after RunAction.
      StartUnwatched(std::string(settings::IconEditor()) + " " + name, kSwShowNormal);
    }
  }
  host_.InstallHook();
  return move;
}

// ---- Selection and Browse

bool DesktopPanelModel::ComboSelection(int id, int index) {
  const bool chosen = SelectOrBrowse(id, index);
  // Stored after a cancelled dialog as well, which changes nothing because the old text is back in
  // the combo.
  if (id == kIconCombo || id == kMenuCombo) StoreFields();
  return chosen;
}

bool DesktopPanelModel::SelectOrBrowse(int id, int index) {
  PanelCombo& combo = MutableCombo(id);
  const std::string remembered = combo.text;
  const std::string browse = BrowseText();
  // An index outside the list counts as Browse. StepButton relies on this when it passes -1 to
  // open the dialog.
  const std::string entry = index >= 0 && index < static_cast<int>(combo.entries.size())
                                ? combo.entries[static_cast<std::size_t>(index)]
                                : browse;
  if (entry != browse) {
    combo.text = entry;
    if (id == kMenuCombo) RefreshUsedLists();
    return true;
  }

  host_.RemoveHook();
  const BrowseSetup setup = BrowseFor(id);
  FileDialogRequest r;
  r.owner = window_;
  r.filter = setup.filter;
  r.title = setup.title;
  r.initial = setup.pattern;
  r.default_ext = DefaultExtension(setup.filter);
  // Asks the dialog to leave the current directory alone, since project files are named relative
  // to it.
  r.flags = kOfnNoChangeDir;
  std::string name = setup.pattern;
  const bool chosen = UI().FileDialog(r, name);
  if (chosen) {
    name = RelativeToCurrent(name);
    // New names go to the front, which keeps Browse as the last entry.
    if (FindPrefix(combo.entries, name) < 0) combo.entries.insert(combo.entries.begin(), name);
    combo.text = name;
  } else {
    combo.text = remembered;
  }
  if (id == kMenuCombo) RefreshUsedLists();
  host_.InstallHook();
  return chosen;
}

// ---- Buttons and the edit action

FocusMove DesktopPanelModel::Enter(int focused) {
  // A focused button is pressed as by a click. Otherwise the field's step runs with its edit
  // question, and the focus moves on afterwards.
  if (IsPanelButton(focused)) return Press(focused);
  return EditAction(current_step_, false, true);
}

FocusMove DesktopPanelModel::Press(int id) {
  if (const int step = StepOfButton(id)) return StepButton(step);
  switch (id) {
    case kUpdateMenuButton:
      // An empty menu name ends here without a dialog, whereas StepButton offers one. The edit
      // question is skipped.
      if (menu_.text.empty()) return FocusMove::None;
      return EditAction(kMenuCombo, true, false);
    case kGenerateButton: Generate(); break;
    case kCompileButton: Compile(); break;
    case kRunButton: Run(); break;
    default: break;
  }
  return FocusMove::None;
}

FocusMove DesktopPanelModel::StepButton(int step) {
  if (MutableCombo(step).text.empty()) {
    // An empty field first opens the file dialog; cancelling it ends the step without an action.
    if (!ComboSelection(step, -1)) return FocusMove::None;
  }
  return EditAction(step, true, false);
}

FocusMove DesktopPanelModel::EditAction(int step, bool direct, bool by_enter) {
  if (step == 0) return FocusMove::None;
  // The title names no file to edit, so Enter merely moves to the next control.
  if (step == kTitleEdit) {
    if (!by_enter) return FocusMove::None;
    current_step_ = 0;
    return FocusMove::NextControl;
  }
  host_.RemoveHook();
  // Read by FieldFocusLost when a dialog or designer opened by the action takes the focus from the
  // icon field.
  in_action_ = true;
  direct_ = direct;
  const FocusMove move = RunAction(step, direct);
  in_action_ = false;
  direct_ = false;
  host_.InstallHook();
  // The current step is kept on this path, so that the next Enter tries the same field again.
  if (move == FocusMove::StayOnField) return move;
  if (by_enter) {
    current_step_ = 0;
    return FocusMove::NextControl;
  }
  return FocusMove::None;
}

// Works in two stages: the name is checked by the rule of its step, then the file is created or
// confirmed and its editor opened. StayOnField reports a refused name or a declined question.
FocusMove DesktopPanelModel::RunAction(int step, bool direct) {
  PanelCombo& combo = MutableCombo(step);
  // Works on an upper-case copy; the field itself keeps its text, except for the icon, which takes
  // the copy over.
  std::string name = UpperCase(combo.text);

  int rule = 0;
  switch (step) {
    case kIconCombo: rule = CheckFileNameExtension(name, ".ICO"); break;
    case kMenuCombo: rule = CheckFileNameExtension(name, ".TQM"); break;
    case kReportsCombo:
      // The extension is replaced before the check, so "sales" and "sales.txt" both become
      // "SALES.REP".
      name = PathWithoutExtension(name) + ".REP";
      rule = CheckFileNameExtension(name, ".REP");
      break;
    case kFiltersCombo: rule = CheckFileNameExtension(name, ".FIL"); break;
    case kDataFilesCombo:
      rule = LoadDriverRegistry().CheckDataFileName(name, DefaultDriverExtension());
      break;
    case kWindowsCombo: rule = CheckFileNameExtension(name, ".TQW"); break;
    default: return FocusMove::None;
  }
  if (rule) {
    MessageWarning(rule, name.c_str(), window_);
    return FocusMove::StayOnField;
  }

  // Asks "Edit ...: %s ?" unless direct: true to go on; `stay` tells a
  // Cancel (the focus stays) from a No (quietly done).
  bool stay = false;
  const auto ask_edit = [&](int question) {
    if (direct) return true;
    const int answer = MessageQuestionCancel(question, name.c_str(), window_);
    // Set by Cancel alone, so the callers can tell it from No after both have returned false.
    stay = answer == kCancel;
    return answer == kYes;
  };
  const auto ask_create = [&](int question) {
    return MessageQuestion(question, name.c_str(), window_) == kYes;
  };
  const FocusMove ended = FocusMove::None;

  switch (step) {
    case kIconCombo: {
      if (!platform::FileExists(name)) {
        if (!ask_create(kStrIconMissing)) return FocusMove::StayOnField;
        CopyFileOnto(kDefaultIcon, name);
      } else if (!ask_edit(kStrEditIcon)) {
        return stay ? FocusMove::StayOnField : ended;
      }
      // Begins only after the questions, so no message box is shown under the wait cursor.
      WaitCursorOn wait;
      combo.text = name;
      StoreFields();
      // Set before the start, so that the mode already stands when the editor ends and OnJobEnded
      // sends the focus to the icon button.
      host_.SetWatchMode(kModeIconEditor);
      host_.StartWatched(std::string(settings::IconEditor()) + " " + name);
      return ended;
    }
    case kMenuCombo: {
      if (!platform::FileExists(name)) {
        if (!ask_create(kStrMenuMissing)) return FocusMove::StayOnField;
        // No file is made here; the name only joins the list, and the designer is opened on it.
        if (FindPrefix(combo.entries, name) < 0) combo.entries.insert(combo.entries.begin(), name);
      } else if (!ask_edit(kStrEditMenu)) {
        return stay ? FocusMove::StayOnField : ended;
      }
      host_.OpenMenuDesigner("Menu Designer  --  " + name, name, title_.substr(0, kTitleMax),
                             desktop_);
      return ended;
    }
    case kReportsCombo:
    case kFiltersCombo: {
      const bool report = step == kReportsCombo;
      // Whether the file exists is not tested for these two steps; the started program receives
      // the name either way.
      if (!ask_edit(report ? kStrEditReport : kStrEditFilter))
        return stay ? FocusMove::StayOnField : ended;
      StartUnwatched((report ? "Report.exe " : "Filter.exe ") + name, kSwShowNormal);
      return ended;
    }
    case kDataFilesCombo: {
      if (!platform::FileExists(name)) {
        // An existing template is copied without a question, and the designer then opens directly.
        // The user is asked about creating the file only when there is no template to copy.
        const std::string copy = TemplateFileName(name);
        if (!copy.empty() && platform::FileExists(copy)) {
          CopyFileOnto(copy, name);
        } else if (!ask_create(kStrDataFileMissing)) {
          return FocusMove::StayOnField;
        }
      } else if (!ask_edit(kStrEditDataFile)) {
        return stay ? FocusMove::StayOnField : ended;
      }
      host_.OpenDataFileDesigner("Datafile  --  " + name, name);
      return ended;
    }
    case kWindowsCombo: {
      if (!platform::FileExists(name)) {
        if (!ask_create(kStrWindowMissing)) return FocusMove::StayOnField;
      } else if (!ask_edit(kStrEditWindow)) {
        return stay ? FocusMove::StayOnField : ended;
      }
      host_.OpenWindowDesigner("Window  --  " + name, name);
      // The search starts from the menu, so without a menu name there is nothing to refresh.
      if (!menu_.text.empty()) RefreshUsedLists();
      return ended;
    }
    default: return ended;
  }
}

bool DesktopPanelModel::StartUnwatched(const std::string& command, int show) {
  const unsigned result = host_.StartProgram(command, show);
  // Results below 32 select a message by number: 2 shows message 6002. The value 32 itself counts
  // as started.
  if (result < 32) MessageStartFailure(result + 6000, command);
  return result >= 32;
}

// ---- Generate, Compile, Run

void DesktopPanelModel::Generate() {
  host_.RemoveHook();
  // The fields are stored and committed first, so the generator works on what the panel shows.
  SaveFieldsAndCommit();
  bool ok = CheckTitleAndMenu(title_, menu_.text, window_);
  if (ok) {
    // Refreshed just before the check of the parents, which needs the data files that the current
    // menu leads to.
    RefreshUsedLists();
    ok = CheckParentsUsed(name_, used_data_files_, window_);
  }
  if (ok) {
    bool generated;
    std::size_t written = 0;
    // Clears the note of an earlier run, which would otherwise still announce success if this one
    // fails.
    host_.ShowNote("");
    {
      WaitCursorOn wait;
      GenerateOptions options;
      // Points to a local variable, so it is valid only during this call of the generator.
      options.files_written = &written;
      generated = tq::Generate(BareName(name_), desktop_, window_, options);
    }
    if (!generated)
      MessagePlain(kStrUnableToCreateApp);
    else
      host_.ShowNote(FormatString(kStrGenerated, BareName(name_), written));
  }
  host_.InstallHook();
}

// The hooks capture this panel, so a builder must not outlive it; the panel owns its running job.
BuildHooks DesktopPanelModel::Hooks() {
  BuildHooks h;
  h.start = [this](const std::string& command) { return host_.StartWatched(command); };
  h.run = [this](const std::string& command) { host_.StartProgram(command, kSwShowNormal); };
  h.show_errors = [this](const std::string& file) { host_.ShowErrors(file); };
  return h;
}

// Only starts the build; OnJobEnded completes it. After a successful start the hook stays off and
// the watch mode set until then, while every failing path must restore both itself.
void DesktopPanelModel::Compile() {
  host_.RemoveHook();
  host_.SetWatchMode(kModeCompile);

  const int compiler = settings::Compiler();
  const std::string source = settings::TarquilSource();
  bool library;
  switch (compiler) {
    case settings::kBorland:
    case settings::kTurbo: library = platform::FileExists(source + "\\TQWB.LIB"); break;
    case settings::kMicrosoft:
    case settings::kVisual: library = platform::FileExists(source + "\\TQWM.LIB"); break;
    default:
      // These compilers name no library of the kit: the source directory
      // itself must be there.
      library = platform::DirectoryExists(source) || platform::FileExists(source);
      break;
  }
  if (!library) {
    MessagePlain(kStrNoLibrary, window_);
    host_.SetWatchMode(kModeNone);
    host_.InstallHook();
    return;
  }

  const std::string base = PathWithoutExtension(name_);
  // Removes the messages of an earlier build, so that they cannot be taken for progress or outcome
  // of the new one.
  platform::RemoveFile(base + ".msg");
  job_ = MakeBuilder(compiler, base, window_, Hooks());
  // Both a compiler without a builder and a build that does not start end here; dropping the job
  // makes CompileProgress return an empty text again.
  if (!job_ || !job_->Start()) {
    job_.reset();
    host_.SetWatchMode(kModeNone);
    host_.InstallHook();
  }
}

std::string DesktopPanelModel::CompileProgress() const {
  if (!job_) return "";
  std::string messages;
  // The result is not needed: if nothing was read, no step is found and the base name of the job
  // is shown instead.
  platform::ReadFileBytes(job_->MessageFile(), messages);
  const std::string step = BuildStep(messages);
  return FormatString(kStrCompiling, step.empty() ? BareName(job_->BaseName()) : step);
}

void DesktopPanelModel::Run() {
  host_.RemoveHook();
  // Also called by OnJobEnded after a successful build. For the name "shop" it starts "shop.exe".
  StartUnwatched(PathWithoutExtension(name_) + ".exe", kSwShowMaximized);
  host_.InstallHook();
}

FocusMove DesktopPanelModel::OnJobEnded(int mode, std::uint32_t exit_code) {
  (void)exit_code;   // the message file tells the outcome
  FocusMove move = FocusMove::None;
  switch (mode) {
    case kModeLibraryRebuild:
      // The outcome is not used here, as a rebuilt library is nothing to run.
      if (job_) job_->Finish();
      job_.reset();
      break;
    case kModeCompile:
      if (job_) {
        const bool built = job_->Finish();
        // The finished job is released before the application starts, so no progress is reported
        // for it any more.
        job_.reset();
        if (built) Run();
      }
      break;
    case kModeIconEditor: move = FocusMove::IconButton; break;
    default: break;
  }
  // Restores the hook that was left off when the job started. After a successful build Run has
  // already installed it, so the host gets the call twice.
  host_.InstallHook();
  host_.SetWatchMode(kModeNone);
  return move;
}

// ---- Options and the library

ApplicationOptionsModel DesktopPanelModel::OpenOptions() {
  host_.RemoveHook();
  // The callback captures this panel, so the returned model must not outlive it. The hook stays
  // off until OptionsClosed, which has to follow each call.
  ApplicationOptionsModel options(desktop_, [this] { RebuildLibrary(); }, window_);
  options.Open();
  return options;
}

FocusMove DesktopPanelModel::OptionsClosed(bool ok) {
  // Storing also brings the reported modified state up to date with changes made in the options.
  if (ok) StoreFields();
  host_.InstallHook();
  return FocusMove::NextControl;
}

// Prepares the project or makefile for the chosen compiler, then starts the build as a watched job
// that OnJobEnded finishes.
void DesktopPanelModel::RebuildLibrary() {
  const int compiler = settings::Compiler();
  const std::string source = settings::TarquilSource();
  std::string target;
  std::unique_ptr<Builder> job;
  switch (compiler) {
    case settings::kBorland:
    case settings::kTurbo: {
      const std::string include = settings::CompilerInclude();
      const std::string library = settings::CompilerLibrary();
      // Returns before the hook and the watch mode are touched, so nothing has to be restored; the
      // makefile case does the same.
      if (!PatchLibraryProject(source, include, library)) return;
      target = source + "\\TQWB";
      job = std::make_unique<IdeBuilder>(compiler == settings::kBorland ? "BCW" : "TCW", target,
                                         window_, Hooks());
      break;
    }
    case settings::kMicrosoft:
    case settings::kVisual:
      if (!WriteLibraryMakefile(source)) return;
      target = source + "\\TQWM";
      // Both build with NMAKE, without the IDE offer.
      job = std::make_unique<NmakeBuilder>(target, window_, Hooks());
      break;
    // Other compilers have no library to build: target and job stay empty, and the function ends
    // below without a start.
    default: break;
  }

  if (!target.empty()) platform::RemoveFile(target + ".msg");
  host_.RemoveHook();
  if (!job) {
    host_.InstallHook();
    return;
  }
  // Set before the start, so that the end of the job is reported under the right mode.
  host_.SetWatchMode(kModeLibraryRebuild);
  if (!job->Start()) {
    host_.SetWatchMode(kModeNone);
    host_.InstallHook();
    return;
  }
  // Handed over only after a successful start, so a failed one leaves the panel's job as it was.
  job_ = std::move(job);
}

}  // namespace tq
