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
// The passes plug into the run through GenerationPasses; each works on the
// AppGenerator, which holds everything the passes share during one run.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/ui.h"
#include "desktop/desktop_file.h"
#include "generator/generation_session.h"
#include "generator/output_file.h"
#include "generator/run_definitions.h"
#include "windowdesign/appearance_lines.h"

namespace tq {

// The names of the output files of application N (N6: its first six
// characters), in the order the run keeps them.
struct OutputNames {
  std::string frame;        // N6 + "MM.cpp"   frame file, from the frame skeleton
  std::string main;         // N + ".cpp"      main application file, from the main skeleton
  std::string db;           // N + ".db"       database declarations
  std::string stb;          // N + ".stb"      string table of menu and field help texts
  std::string dialog_h;     // N6 + "DD.h"     never written: the base of APPDLG in makefiles
  std::string dialog_hpp;   // N6 + "DD.hpp"   prototypes of the window initialisers
  std::string dialog_cpp;   // N6 + "DD.cpp"   window initialisers
  std::string id_header;    // N + ".h"        identifiers of menu commands and controls
  std::string app_hpp;      // N + ".hpp"      not written
  std::string men;          // N + ".men"      menu command dispatch fragment
  std::string lnk;          // N + ".lnk"      links between data files (read)
  std::string dlg;          // N + ".dlg"      not written
  std::string rc;           // N + ".rc"       resource script
  std::string in;           // N + ".in"       field functions
  std::string db0;          // N + ".db0"      record limit declarations
};
OutputNames FormOutputNames(const std::string& name);

// The first six characters of an application name, and its first eight.
std::string NameSix(const std::string& name);
std::string NameEight(const std::string& name);

// A data file declared to the generated program's database object. The
// number is the count of files declared before it.
struct DeclaredFile {
  std::string file;
  std::string parent;       // "ROOT" for a root, else the parent file's name
  std::string link_type;    // "LT_ROOT" ... "LT_NONE"
  std::string link_field;   // the child's linking field; empty for a root
  std::int16_t number = 0;
};

// The data files the database pass declared in this run: the window pass,
// the formulas and the frame find them here.
struct DeclaredFiles {
  std::vector<DeclaredFile> roots;
  std::vector<DeclaredFile> children;
  bool root_written = false;   // the first root file has been declared
  bool written = false;        // N.db of this run has been written
  // Data files that could not be declared (no driver entry): each is
  // reported once, and the run fails at its end.
  std::set<std::string> undeclared;

  // The number of declared data files (roots and children).
  int Count() const { return static_cast<int>(roots.size() + children.size()); }
  // The declared file of that name (roots first), or null.
  const DeclaredFile* Find(const std::string& file) const;
};

// What the desktop fixes for one run: read by the passes, set by the run
// before the first of them.
struct RunOptions {
  std::int16_t wireless_option = 0;   // the desktop's WirelessOption
  std::string multi_user;             // "FALSE" for MaxUsers 1, else "TRUE"
};

// What the passes of one run gather for the steps after them: the menu pass
// fills the item list and the window work set, the window pass works the
// set off and marks the caller-id field, the database pass declares the
// data files; the main and frame files are written from what is left here.
struct RunState {
  bool caller_id_used = false;              // a field is the caller-id field
  std::int32_t security_sum = 0;            // sum of the security levels met
  std::string item_list;                    // the menu item list, embedded in the frame file
  std::set<std::string> window_work_set;    // windows still to generate
  DeclaredFiles declared;                   // the data files declared in this run
};

class AppGenerator;

// The passes of a run. An empty hook is a pass this build does not have
// yet: the run goes on without it.
struct GenerationPasses {
  // Writes the record limits and the database declarations of the linked
  // data files (N.db0, N.db) and numbers them, before any pass asks for a
  // file number. False fails the run.
  std::function<bool(AppGenerator&)> databases;
  // Writes the menu resource, the command identifiers, the dispatch
  // fragment, the item list and the menu help strings, and fills the window
  // work set. Arguments: the menu definition file (with ".TQM"), the
  // desktop's Icon, MaxUsers. False fails the run.
  std::function<bool(AppGenerator&, const std::string& menu_file, const std::string& icon,
                     std::int32_t max_users)>
      menu;
  // Writes the field function file, the database declarations (unless the
  // databases hook has written them in this run) and every window
  // initialiser; the declared files are left in State().declared.
  // False fails the run.
  std::function<bool(AppGenerator&)> windows;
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
  static constexpr std::size_t kMaxWindowNumbers = 49;

  AppGenerator(const std::string& name, DesktopFile& desktop, Owner meter_parent,
               const GenerateOptions& options = {});
  ~AppGenerator();
  AppGenerator(const AppGenerator&) = delete;
  AppGenerator& operator=(const AppGenerator&) = delete;

  // The run in its order; the meter is closed on every way out.
  bool Generate();

  // ---- What the passes use ----

  const std::string& Name() const { return name_; }      // N
  const std::string& Name6() const { return name6_; }    // N6
  const OutputNames& Names() const { return names_; }
  DesktopFile& Desktop() { return desktop_; }
  Owner MeterParent() const { return meter_parent_; }
  const std::string& SourceDir() const { return source_dir_; }
  // The files of this run, written to disk when the run ends well.
  gen::OutputSet& Outputs() { return outputs_; }
  // The definition files of this run, each read once.
  gen::RunDefinitions& Definitions() { return definitions_; }
  // What this run carries on from the runs before it and leaves to the next.
  gen::GenerationSession& Session() { return session_; }
  // The date of every file header of this run, taken once when it starts.
  const std::string& HeaderDate() const { return header_date_; }

  // Advances the meter; false when it has been cancelled (stop the run).
  bool Check();
  // Advances the meter without stopping.
  void Advance();

  // The number of a window definition (file name taken without its
  // extension): the first name 1, each new name the next number, a name met
  // before its old number; beyond 49 names a new name gets 0.
  int WindowNumber(const std::string& window_file);
  // The names numbered so far, the first with number 1.
  const std::vector<std::string>& WindowNumbers() const { return window_numbers_; }

  // The resource name of an icon or bitmap file: its base name in upper
  // case with `suffix` ("_ICON", "_BITMAP") after it; characters that a
  // resource name cannot hold become "_". Empty for an empty file name.
  static std::string ResourceName(const std::string& file, const char* suffix);
  // Appends "NAME TYPE "PATH"" and a blank line to the resource script
  // unless the name has been written in this run. PATH is the file with
  // its extension replaced by `extension` (".ICO", ".BMP"). An empty name
  // writes nothing. False when the script has not been made.
  bool AddResourceOnce(const std::string& name, const char* type, const std::string& file,
                       const char* extension);

  // What the desktop fixes for the whole run, set before the first pass.
  RunOptions& Options() { return options_; }
  const RunOptions& Options() const { return options_; }
  // What the passes gather and leave to the later steps of the run.
  RunState& State() { return state_; }
  const RunState& State() const { return state_; }
  int DataFileCount() const { return state_.declared.Count(); }
  const DeclaredFile* FindDeclared(const std::string& file) const { return state_.declared.Find(file); }

  // Copies a skeleton to `output` line by line, putting the next of
  // `replacements` in place of every line that starts with "@" until they
  // are used up; each replacement is written followed by CR LF. The meter
  // advances after each replaced line; with `stop_on_cancel` a cancel
  // fails the copy. False when the skeleton cannot be opened ("Unable To
  // Open File") or the output not created ("Unable To Create File").
  bool ExpandSkeleton(const std::string& skeleton, const std::string& output,
                      const std::vector<std::string>& replacements, bool stop_on_cancel);

 private:
  bool WriteModuleDefinition();
  bool WriteMainFile();
  bool WriteFrameFile();
  std::size_t WriteLockFiles(std::int32_t max_users);   // the number of files made
  std::string SkeletonPath(const std::string& key_value) const;

  std::string name_;
  std::string name6_;
  OutputNames names_;
  DesktopFile& desktop_;
  Owner meter_parent_;
  std::string source_dir_;
  const GenerationPasses& passes_;
  std::size_t* files_written_;
  std::unique_ptr<Meter> meter_;
  gen::OutputSet outputs_;
  gen::RunDefinitions definitions_;
  gen::GenerationSession& session_;
  std::set<std::string> resource_names_;
  RunOptions options_;
  RunState state_;
  std::vector<std::string> window_numbers_;   // names numbered by WindowNumber   // ICON and BITMAP resources written
  std::string header_date_;
};

}  // namespace tq
