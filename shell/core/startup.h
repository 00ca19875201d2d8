#pragma once
// The frame's set-up after its window exists: the source directory check,
// the working directory, what the first-run dialog's OK stores, and which
// desktop is opened at start.
#include <string>

namespace tq::shell {

// The folder the first run and the source directory check start from: the
// current directory, unless no kit (a SOURCE folder with "Default.tqm")
// stands beside it and one stands beside the program's folder `program`.
// Started from the Explorer the two are the same; started from a command
// prompt or a shortcut elsewhere, the program's folder is where the
// unpacked release keeps its kit.
std::string StartDirectory(const std::string& current, const std::string& program);

// When "Default.tqm" is missing from the source directory (TarquilSource),
// the source directory becomes the SOURCE folder beside the start directory
// (found by changing to `start_dir`, "..", "SOURCE" and taking the current
// directory, then changing back) and is written; when "Default.tqm" is
// missing there too, "Warning, Source Dir %s Incorrect." is shown. Answers
// whether "Default.tqm" was found in the end.
bool RepairSourceDirectory(const std::string& start_dir);

// A WorkingDir that is set and exists becomes the current directory.
// Answers whether it did.
bool EnterWorkingDir();

// The first run's OK: the parent of the current directory becomes
// WorkingDir, its SOURCE folder TarquilSource (each as the current directory
// after changing there), the current directory is restored, and Toolbar is
// written as "Horizontal", which ends the first run. A `projects_dir` that
// exists becomes WorkingDir instead, so that new desktops go there rather
// than beside the program.
void CompleteFirstRun(const std::string& projects_dir = "");

// The projects folder the start command names in the environment variable
// TARQUIL_PROJECTS; empty when it is not set.
std::string ProjectsFolderFromEnvironment();

// The desktop named on the command line, else the last desktop. Empty when
// there is none.
std::string DesktopAtStart(const std::string& command_line);

// Prepares opening `name` at start: a name that breaks the .TQN rule shows
// the rule's message; a directory part that exists becomes current. Answers
// the name to open when the desktop file exists, else empty (no message).
std::string PrepareDesktopAtStart(const std::string& name);

}  // namespace tq::shell
