#pragma once
// The desktop panel as a model: the working surface of an open desktop
// (dialog 3000 inside the desktop window). It leads through the eight steps
// of an application (title, icon, data files, windows, menu, reports,
// filters, update menu), opens the editor of each kind of file, derives from
// the menu which windows, reports and data files the application uses, and
// runs Generate, Compile and Run.
//
// The view copies the fields, combos and lists into its controls and
// forwards focus changes, edits, selections, buttons and keys; every rule
// lives here. What only a window can do (the keyboard hook, the designers'
// MDI children, the watched start of a program, the "Compile Errors" window)
// the model asks of a PanelHost, which the view implements and tests fake.
//
//   DesktopPanelModel panel("SALES", host, hwnd);
//   panel.Initialise();                       // fills everything
//   panel.FieldFocused(kMenuCombo);           // the menu step is current
//   panel.Enter(kMenuCombo);                  // the edit action by Enter
//   panel.Press(kCompileButton);              // ... later:
//   panel.OnJobEnded(kModeCompile, 0);        // Finish, then Run on success
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "desktop/app_options.h"
#include "desktop/desktop_file.h"
#include "generator/used_files.h"

namespace tq {

class Builder;
struct BuildHooks;
class DriverRegistry;

// Control identifiers of dialog 3000.
enum PanelControl : int {
  kPanelDefaultButton = 1,   // no size; receives Enter
  kTitleEdit = 1010,
  kIconCombo = 1020,
  kMenuCombo = 1030,
  kReportsCombo = 1040,
  kFiltersCombo = 1060,
  kDataFilesCombo = 1070,
  kWindowsCombo = 1080,
  kUpdateMenuButton = 1090,
  kOptionsButton = 1140,
  kGenerateButton = 1150,
  kCompileButton = 1160,
  kRunButton = 1170,
  kDataFilesList = 2200,
  kWindowsList = 2210,
  kReportsList = 2220,
  kIconButton = 2510,
  kDataFilesButton = 2520,
  kWindowsButton = 2530,
  kMenuButton = 2540,
  kReportsButton = 2550,
  kFiltersButton = 2560,
};

// What a watched program was started for (the watcher's mode).
enum PanelJobMode : int {
  kModeNone = 0,
  kModeLibraryRebuild = 1,
  kModeCompile = 2,
  kModeIconEditor = 3,
};

// Windows show commands used for started programs.
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMaximized = 3;

// The designers the panel opens. Each opens as a maximised MDI child with
// the caption given; minimising the desktop window meanwhile and restoring
// it when the designer closes are the view's.
class DesignerHost {
 public:
  virtual ~DesignerHost() = default;
  // "Datafile  --  NAME"
  virtual void OpenDataFileDesigner(const std::string& caption, const std::string& file) = 0;
  // "Window  --  NAME"
  virtual void OpenWindowDesigner(const std::string& caption, const std::string& file) = 0;
  // "Menu Designer  --  NAME"; the designer also receives the title of the
  // application (at most 129 characters) and the desktop, whose brush it edits.
  virtual void OpenMenuDesigner(const std::string& caption, const std::string& file,
                                const std::string& title, DesktopFile& desktop) = 0;
};

class PanelHost : public DesignerHost {
 public:
  // The keyboard hook of the panel; installing it again gives the focus
  // back to the control that had it.
  virtual void InstallHook() = 0;
  virtual void RemoveHook() = 0;
  // The modified state changed: the desktop window shows "Modified" and
  // asks before closing.
  virtual void ModifiedChanged(bool modified) = 0;
  // The task-exit watcher: its mode, and a start whose end comes back as
  // OnJobEnded(mode, exit code). A failed start has shown its message.
  virtual void SetWatchMode(int mode) = 0;
  virtual bool StartWatched(const std::string& command) = 0;
  // A start nobody waits for; the answer is the start result (32 and above
  // is success). The model shows the start-failure message itself.
  virtual unsigned StartProgram(const std::string& command, int show);
  // Opens the "Compile Errors" window on a message file.
  virtual void ShowErrors(const std::string& message_file) { (void)message_file; }
  // A note where the user looks after an action (the status line): what a
  // Generate wrote, how far a compile is; empty removes it.
  virtual void ShowNote(const std::string& text) { (void)text; }
};

// A combo box of the panel: its list and the text of its edit field.
struct PanelCombo {
  std::vector<std::string> entries;
  std::string text;
};

// What the panel does with the focus after an action.
enum class FocusMove {
  None,         // leave it where it is
  StayOnField,  // back to (or stay on) the field of the step
  NextControl,  // on to the next control; the current step is cleared
  IconButton,   // to the Icon step button
};

// A key-down event seen by the panel's keyboard hook.
struct KeyAction {
  enum Kind {
    kPass,            // on to the next hook
    kNextControl,     // posted move to the next control; key swallowed
    kPreviousControl, // the same backwards
    kDefaultCommand,  // the command of the default button (id 1); swallowed
    kPressButton,     // focus the button and post its command; swallowed
  };
  Kind kind = kPass;
  int button = 0;     // kPressButton: the button's id
  bool operator==(const KeyAction&) const = default;
};

// The hook's decision for a key-down: `key` is the Windows virtual-key
// code, `modal_command` the frame's flag that a modal command or a menu is
// running (the hook does nothing then).
KeyAction DecideKey(int key, bool shift, bool alt, bool modal_command);

// ---- The panel ----------------------------------------------------------

class DesktopPanelModel {
 public:
  static constexpr std::size_t kTitleMax = 129;   // the title handed to the menu designer

  // `name`: the desktop's base name (the desktop's files are NAME.TQN and
  // NAME.TQO in the current directory). `window`: the panel's window, owner
  // of its messages and of the generator's meter.
  DesktopPanelModel(const std::string& name, PanelHost& host, Owner window = 0);
  ~DesktopPanelModel();
  DesktopPanelModel(const DesktopPanelModel&) = delete;
  DesktopPanelModel& operator=(const DesktopPanelModel&) = delete;

  // Opens the desktop with its snapshot, fills the combos, loads title,
  // icon and menu, refreshes the used lists; from then on fields are stored.
  void Initialise();

  // ---- State the view shows
  const std::string& Name() const { return name_; }
  DesktopFile& Desktop() { return desktop_; }
  const std::string& Title() const { return title_; }
  const PanelCombo& Combo(int id) const;
  const std::vector<std::string>& List(int id) const;
  bool Ready() const { return ready_; }
  bool Modified() const { return modified_; }
  int CurrentStep() const { return current_step_; }
  bool DirectMode() const { return direct_; }
  bool InAction() const { return in_action_; }
  bool HasJob() const { return job_ != nullptr; }
  // While a build runs: "Compiling %s" with the step its message file shows
  // so far (BuildStep), or the base name of what is built while none does;
  // empty when no build runs.
  std::string CompileProgress() const;

  // ---- Notifications from the view
  // The text of the title edit or of a combo's edit field changed. The
  // title, icon and menu are stored at once.
  void SetFieldText(int id, const std::string& text);
  // A field got the focus: its step becomes current; answers the string
  // number of its status-line text.
  int FieldFocused(int id);
  // A field lost the focus: the step is cleared; the icon field checks its
  // name and the menu combo refreshes the used lists. Answers StayOnField
  // when the focus must go back to the field.
  FocusMove FieldFocusLost(int id);
  // The selection of a combo changed to `index` (-1: none). "Browse ..."
  // opens the step's file dialog. Answers whether a file was chosen.
  bool ComboSelection(int id, int index);

  // Enter (the default button) with the focus on control `focused`: a push
  // button of the panel is pressed; otherwise the edit action of the
  // current step runs.
  FocusMove Enter(int focused);
  // A button of the panel: the six step buttons, Update Menu, Generate,
  // Compile, Run. (Options is opened by the view: OpenOptions.)
  FocusMove Press(int id);
  // The edit action of a step (the combo's id): the name rules, the
  // questions, then the designer or the program of the step.
  FocusMove EditAction(int step, bool direct, bool by_enter);

  void Generate();
  void Compile();
  void Run();
  // The watcher's completion message (WM_USER+12).
  FocusMove OnJobEnded(int mode, std::uint32_t exit_code);

  // ---- Options
  // The options dialog's model, working on a copy of the desktop; its
  // Rebuild Library calls RebuildLibrary. The hook is removed meanwhile.
  ApplicationOptionsModel OpenOptions();
  // After the dialog: with OK the fields are stored and the modified state
  // updated; in every case the hook is installed again.
  FocusMove OptionsClosed(bool ok);
  // Rebuilds the run-time library with the compiler in force.
  void RebuildLibrary();

  // ---- Operations of the frame and the designers
  void StoreFields();
  void Save();                               // 0x630D
  void SaveAs(const std::string& new_name);  // 0x630E
  void Accept();                             // store, commit
  void Discard();                            // revert
  void RefreshUsedLists();

 private:
  PanelCombo& MutableCombo(int id);
  BuildHooks Hooks();
  // The Selection rules: "Browse ..." opens the file dialog.
  bool SelectOrBrowse(int id, int index);
  FocusMove StepButton(int step);
  FocusMove RunAction(int step, bool direct);
  bool StartUnwatched(const std::string& command, int show);
  void SaveFieldsAndCommit();

  std::string name_;
  PanelHost& host_;
  Owner window_;
  DesktopFile desktop_;
  std::string title_;
  PanelCombo icon_, menu_, reports_, filters_, data_files_, windows_;
  std::vector<std::string> used_data_files_, used_windows_, used_reports_;
  int current_step_ = 0;
  bool direct_ = false;
  bool in_action_ = false;
  bool ready_ = false;
  bool modified_ = false;
  std::unique_ptr<Builder> job_;
};

}  // namespace tq
