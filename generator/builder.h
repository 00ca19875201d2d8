#pragma once
// Building a generated application: one builder per compiler forms the
// command line of the compiler's make tool or IDE and starts it; once the
// program has ended, Finish looks through the make tool's message file
// (BASE.msg) and reports the outcome.
//
//   auto b = MakeBuilder(settings::Compiler(), "SAMPLE", panel, hooks);
//   if (!b->Start()) ...            // not started; messages already shown
//   ... when the watcher reports the end:
//   bool ok = b->Finish();          // "Compile Successful" or the error questions
//
// The builders take what they cannot do in core code through BuildHooks:
// the watched start, the unwatched start of an IDE, and the window that
// shows the message file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/ui.h"

namespace tq {

struct BuildHooks {
  // Starts a command whose end the owner is told about (the task-exit
  // watcher); shows its own failure messages; true when it started.
  std::function<bool(const std::string& command)> start;
  // Starts a command that nobody waits for (the IDE after a failed build).
  std::function<void(const std::string& command)> run;
  // Opens the "Compile Errors" window on the message file.
  std::function<void(const std::string& message_file)> show_errors;
};

// Hooks that start programs directly (the start failure message shown for
// a failed start) and have no errors window.
BuildHooks DirectBuildHooks();

// Whether a message file reports errors: read line by line in pieces of at
// most 99 characters, upper-cased, any piece holding "ERROR" or "FATAL"
// counts. A file that cannot be opened holds no errors.
bool MessageFileHasErrors(const std::string& message_file);

// What a build is doing, from the messages its make tool has written so
// far: the program being linked ("SALES.exe" from "... -o SALES.exe ...")
// or the source being compiled (the last word of the last command line that
// names a .cpp, .c or .rc file); empty when no line tells.
std::string BuildStep(std::string_view messages);

class Builder {
 public:
  // Base name, message file and command line hold at most 79 characters.
  static constexpr std::size_t kTextMax = 79;

  Builder(const std::string& base, Owner owner, BuildHooks hooks);
  virtual ~Builder() = default;
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  // Deletes the message file and starts the command line; true when the
  // program was started.
  virtual bool Start();
  // After the program has ended: "Compile Successful" (152) and true when
  // the message file reports no errors; otherwise the error questions and
  // false.
  virtual bool Finish();

  // The command line that Start runs.
  virtual std::string CommandLine() const = 0;
  const std::string& BaseName() const { return base_; }
  const std::string& MessageFile() const { return message_file_; }
  Owner OwnerWindow() const { return owner_; }

 protected:
  // What Finish does when errors were found: ask whether to view them (153).
  virtual void OnErrors();
  void AskViewErrors();
  const BuildHooks& Hooks() const { return hooks_; }

 private:
  std::string base_;
  std::string message_file_;
  Owner owner_;
  BuildHooks hooks_;
};

// Borland and Turbo: the IDE builds the project ("BCW"/"TCW" BASE.prj /m);
// after errors it offers to open the IDE on the project (154).
class IdeBuilder : public Builder {
 public:
  IdeBuilder(const std::string& ide, const std::string& base, Owner owner, BuildHooks hooks);
  std::string CommandLine() const override;
  std::string IdeCommandLine() const;

 protected:
  void OnErrors() override;

 private:
  std::string ide_;
};

// Microsoft C++: NMAKE writes its messages through its /X switch.
class NmakeBuilder : public Builder {
 public:
  using Builder::Builder;
  std::string CommandLine() const override;
};

// Microsoft Visual C++: NMAKE, and after errors the offer to open MSVC.
class VisualBuilder : public NmakeBuilder {
 public:
  using NmakeBuilder::NmakeBuilder;
  std::string IdeCommandLine() const;

 protected:
  void OnErrors() override;
};

// Watcom, Zortech and other compilers: the make tool's output redirected
// into the message file ("WMAKE"/"MAKE" -f BASE.mak>BASE.msg).
class RedirectBuilder : public Builder {
 public:
  RedirectBuilder(const std::string& tool, const std::string& base, Owner owner, BuildHooks hooks);
  std::string CommandLine() const override;

 private:
  std::string tool_;
};

// The builder of a compiler code (1605-1611); null for any other code.
std::unique_ptr<Builder> MakeBuilder(int compiler, const std::string& base, Owner owner,
                                     BuildHooks hooks = DirectBuildHooks());

}  // namespace tq
