#pragma once
// The user-interface service: everything core code shows to the user or asks
// of the user goes through one installed implementation. Tarquil.exe installs
// the Win32 one, the command-line tools a console one, tests a scripted one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tq {

// Answers use the Windows button identifiers.
enum Answer : int { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

enum class BoxKind {
  Plain,           // OK, no icon
  Error,           // OK, stop icon
  Warning,         // OK, exclamation
  Information,     // OK, information icon
  Question,        // Yes, No; question icon
  QuestionCancel,  // Yes, No, Cancel; question icon
  WarningCancel,   // Yes, No, Cancel; exclamation
  SystemError,     // OK, no icon; system-modal system errors
  SystemWarning,   // OK, exclamation; system-modal errors of data access and indexes
  Assertion,       // OK, Cancel; stop icon; caption "ASSERTION FAILURE"
};

// An opaque window handle; 0 means no owner (the box is task-modal).
using Owner = std::uintptr_t;

struct MessageRequest {
  BoxKind kind = BoxKind::Plain;
  int string_number = 0;   // 0 when the text is not from the string table
  std::string text;        // formatted text as shown
  std::string caption;     // "Tarquil For Windows!" unless stated
  Owner owner = 0;
};

struct FileDialogRequest {
  bool save = false;
  Owner owner = 0;
  std::string filter;      // description NUL pattern NUL ... (string-table form)
  std::string title;
  std::string initial;     // start value of the file name
  std::string default_ext; // three characters after the first dot of the filter
  unsigned flags = 0;      // Windows OFN_ flags as the caller asks for them
  bool silent = false;     // no "Common Dialog Error" box
};

class Meter {
 public:
  virtual ~Meter() = default;
  // Advances one step; answers true when the user has cancelled.
  virtual bool Step() = 0;
  virtual void Cancel() = 0;
  virtual bool Cancelled() const = 0;
  virtual long Position() const = 0;
  // The meter's window, 0 when it has none: the owner of the boxes shown
  // while it is open (see BoxOwnerScope).
  virtual Owner Window() const { return 0; }
};

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual int Show(const MessageRequest& m) = 0;
  // Answers false on cancel or error; `name` holds the choice.
  virtual bool FileDialog(const FileDialogRequest& r, std::string& name) = 0;
  // Answers false on cancel; `text` holds the start value and the answer.
  virtual bool Input(Owner owner, const std::string& title, const std::string& prompt,
                     std::string& text, std::size_t max_len) = 0;
  virtual void Beep() = 0;
  // kind 0: the "Generating Code" style meter; other kinds: the data file meter.
  virtual std::unique_ptr<Meter> OpenMeter(Owner owner, long steps, const std::string& caption,
                                           int kind) = 0;
  virtual void WaitCursor(bool on) { (void)on; }
};

// The installed implementation (the console one until another is set).
UserInterface& UI();
// Installs `ui` (not owned); nullptr reinstalls the console one.
void SetUI(UserInterface* ui);

// Messages to stderr as "caption: text"; questions answered with their
// default button (Yes for questions, OK otherwise); file dialogs and inputs
// cancelled; meters silent, counting their steps, never cancelled by a user.
class ConsoleUI : public UserInterface {
 public:
  int Show(const MessageRequest& m) override;
  bool FileDialog(const FileDialogRequest& r, std::string& name) override;
  bool Input(Owner owner, const std::string& title, const std::string& prompt,
             std::string& text, std::size_t max_len) override;
  void Beep() override;
  std::unique_ptr<Meter> OpenMeter(Owner owner, long steps, const std::string& caption,
                                   int kind) override;
};

// While it lives, boxes asked for without an owner are owned by `owner` (a
// progress meter's window, so that a box shown during its run stands in
// front of it and can be answered); system-modal boxes keep none. It
// installs itself in front of the interface in force and puts that back at
// its end. An owner of 0 changes nothing.
class BoxOwnerScope : public UserInterface {
 public:
  explicit BoxOwnerScope(Owner owner);
  ~BoxOwnerScope() override;
  BoxOwnerScope(const BoxOwnerScope&) = delete;
  BoxOwnerScope& operator=(const BoxOwnerScope&) = delete;

  int Show(const MessageRequest& m) override;
  bool FileDialog(const FileDialogRequest& r, std::string& name) override;
  bool Input(Owner owner, const std::string& title, const std::string& prompt,
             std::string& text, std::size_t max_len) override;
  void Beep() override;
  std::unique_ptr<Meter> OpenMeter(Owner owner, long steps, const std::string& caption,
                                   int kind) override;
  void WaitCursor(bool on) override;

 private:
  Owner Own(Owner given) const { return given ? given : owner_; }
  Owner owner_;
  UserInterface* inner_;
};

// For tests: records everything shown and answers from a script.
class ScriptedUI : public UserInterface {
 public:
  struct Shown {
    MessageRequest message;
    int answer = 0;
  };
  std::vector<Shown> messages;
  std::vector<FileDialogRequest> file_dialogs;
  std::vector<std::string> inputs_asked;   // prompts
  int beeps = 0;
  std::vector<std::string> meter_captions;
  long meter_steps_total = 0;              // steps of the last meter opened
  long meter_steps_taken = 0;              // steps taken on the last meter

  // Scripted answers, used front to back; when a queue is empty the default
  // applies (the first button of the box, a cancelled dialog, a cancelled input).
  // A meter opened here must not outlive this object: it counts into it.
  std::vector<int> answers;
  std::vector<std::string> file_answers;   // an empty string cancels
  std::vector<std::string> input_answers;  // a value "\x18" cancels
  long cancel_meter_at = -1;               // step number at which the meter is cancelled
  Owner meter_window = 0;                  // the window the meters opened here report

  ScriptedUI();                            // installs itself
  ~ScriptedUI() override;                  // reinstalls the UI it replaced
  ScriptedUI(const ScriptedUI&) = delete;
  ScriptedUI& operator=(const ScriptedUI&) = delete;

  int Show(const MessageRequest& m) override;
  bool FileDialog(const FileDialogRequest& r, std::string& name) override;
  bool Input(Owner owner, const std::string& title, const std::string& prompt,
             std::string& text, std::size_t max_len) override;
  void Beep() override;
  std::unique_ptr<Meter> OpenMeter(Owner owner, long steps, const std::string& caption,
                                   int kind) override;

  // Helpers for assertions.
  std::vector<int> Numbers() const;        // string numbers shown, in order
  const MessageRequest* Last() const;

 private:
  UserInterface* previous_ = nullptr;
};

}  // namespace tq
