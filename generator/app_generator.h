#pragma once
// One generation run: from a desktop and the definition files it names to
// the complete source of the application, written into the current
// directory (the desktop's directory).
//
// `Generate` runs the steps in a fixed order under the "Generating Code"
// meter of 27 steps: the module definition file, the makefile or project
// file, the database declarations, the menu pass, the window pass (which
// writes the field functions), the main application file and the frame
// file from their skeletons, and the lock files of a multi-user application.
// The passes write into the run's OutputSet; only a run that ends well
// commits it to disk, so a failing step, or a meter cancelled by the user,
// ends the run with false and leaves the files of the last good run as they
// were. Files whose bytes did not change are not written again.
//
// The passes plug into the run through GenerationPasses; each is handed a
// PassContext with the objects of the run it reads and writes
// (generator/pass_context.h). AppGenerator only puts the run in order.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "desktop/desktop_file.h"
#include "generator/generation_session.h"
#include "generator/output_file.h"
#include "generator/pass_context.h"
#include "generator/run_definitions.h"
#include "windowdesign/appearance_lines.h"

namespace tq {

// The passes of a run. An empty hook is a pass this build does not have
// yet: the run goes on without it.
struct GenerationPasses {
  // Writes the record limits and the database declarations of the linked
  // data files (N.db0, N.db) and numbers them, before any pass asks for a
  // file number. False fails the run.
  std::function<bool(PassContext&)> databases;
  // Writes the menu resource, the command identifiers, the dispatch
  // fragment, the item list and the menu help strings, and fills the window
  // work set. Arguments: the menu definition file (with ".TQM"), the
  // desktop's Icon, MaxUsers. False fails the run.
  std::function<bool(PassContext&, const std::string& menu_file, const std::string& icon,
                     std::int32_t max_users)>
      menu;
  // Writes the field function file, the database declarations (unless the
  // databases hook has written them in this run) and every window
  // initialiser; the declared files are left in the state's `declared`.
  // False fails the run.
  std::function<bool(PassContext&)> windows;
};

// The passes of a normal run (generator/passes.cpp).
const GenerationPasses& StandardPasses();

struct GenerateOptions {
  std::string source_dir;                    // empty: the TarquilSource setting
  const GenerationPasses* passes = nullptr;  // null: StandardPasses()
  std::size_t* files_written = nullptr;      // given: receives how many files the run wrote
  gen::GenerationSession* session = nullptr; // null: gen::ProgramSession()
                                             // (those whose bytes changed, and the lock files)
};

// Runs the whole generation of application `name` (a file base name of at
// most eight characters, which the caller ensures) from `desktop`, with the
// meter over `meter_parent`. True on success.
bool Generate(const std::string& name, DesktopFile& desktop, Owner meter_parent,
              const GenerateOptions& options = {});

class AppGenerator {
 public:
  static constexpr long kMeterSteps = 27;

  AppGenerator(const std::string& name, DesktopFile& desktop, Owner meter_parent,
               const GenerateOptions& options = {});
  ~AppGenerator();
  AppGenerator(const AppGenerator&) = delete;
  AppGenerator& operator=(const AppGenerator&) = delete;

  // The run in its order; the meter is closed on every way out.
  bool Generate();

 private:
  PassContext Context();
  bool WriteModuleDefinition();
  bool WriteMainFile();
  bool WriteFrameFile();
  std::size_t WriteLockFiles(std::int32_t max_users);   // the number of files made
  std::string SkeletonPath(const std::string& key_value) const;

  std::string name_;
  DesktopFile& desktop_;
  Owner meter_parent_;
  std::string source_dir_;
  const GenerationPasses& passes_;
  std::size_t* files_written_;
  std::unique_ptr<Meter> meter_;
  RunMeter run_meter_;
  gen::OutputSet outputs_;
  gen::RunDefinitions definitions_;
  gen::GenerationSession& session_;
  RunOptions options_;
  RunState state_;
};

}  // namespace tq
