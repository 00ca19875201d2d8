#pragma once
// A user interface for driving Tarquil.exe from the GUI tests, so that no
// test waits for a person: when the environment variable TARQUIL_SCRIPT
// names a script file, message boxes, file dialogs and input dialogs take
// their answers from it, and everything they would have shown is written to
// a log file that the test reads. Test use only.
//
// The script holds one directive per line ('#' starts a comment line):
//   log PATH        where the log goes (default: the script's name + ".log")
//   box ANSWER      the next message box: ok, cancel, yes, no or a number
//   file NAME       the next file dialog chooses NAME; "file" alone cancels
//   input TEXT      the next input dialog answers TEXT; "input" alone cancels
//   command N       the frame posts itself command N once it is set up
// Answers are used in order, per kind; when a kind has none left, a box
// answers its default button (Yes or OK) and dialogs and inputs are
// cancelled.
//
// Log lines:
//   box NUMBER KIND ANSWER: TEXT
//   file open|save TITLE | INITIAL | EXT -> NAME      (or "-> cancel")
//   input TITLE | PROMPT | START -> TEXT              (or "-> cancel")
//   beep
//   meter CAPTION STEPS
// and what the program notes itself (the frame logs "command N" for each
// command it carries out).
#include <string>
#include <vector>

#include "common/ui.h"

namespace tq::shell {

class ScriptFileUI : public UserInterface {
 public:
  // Meters, beeps and the wait cursor are passed on to `shown` (and logged).
  explicit ScriptFileUI(UserInterface& shown) : shown_(shown) {}

  // Reads the script; false when it cannot be read.
  bool Load(const std::string& script_file);
  const std::string& LogFile() const { return log_file_; }
  const std::vector<int>& Commands() const { return commands_; }
  // Appends one line to the log.
  void Note(const std::string& line);

  int Show(const MessageRequest& m) override;
  bool FileDialog(const FileDialogRequest& r, std::string& name) override;
  bool Input(Owner owner, const std::string& title, const std::string& prompt,
             std::string& text, std::size_t max_len) override;
  void Beep() override;
  std::unique_ptr<Meter> OpenMeter(Owner owner, long steps, const std::string& caption,
                                   int kind) override;
  void WaitCursor(bool on) override { shown_.WaitCursor(on); }

 private:
  UserInterface& shown_;
  std::string log_file_;
  std::vector<int> boxes_;
  std::vector<std::string> files_;
  std::vector<std::string> inputs_;
  std::vector<int> commands_;
};

// Where the GUI tests put a script: the value of TARQUIL_SCRIPT, empty when
// it is not set.
std::string ScriptFileFromEnvironment();

}  // namespace tq::shell
