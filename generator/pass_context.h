#pragma once
// What the passes of one generation run share, each part an object of its
// own, so that a pass's signature shows what it reads and what it writes:
//   RunOptions      what the desktop and the run fix before the first pass
//                   (read only)
//   RunState        what the passes gather for the steps after them
//   OutputSet       the files of the run, in memory until it ends well
//   RunDefinitions  the definition files of the run, each read once
//   GenerationSession  what a program carries from one run to the next
//   RunMeter        the run's meter: a pass advances it and stops when the
//                   user has cancelled
// The run (AppGenerator) owns them all and hands a PassContext to each pass.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/ui.h"
#include "generator/generation_session.h"
#include "generator/output_file.h"
#include "generator/run_definitions.h"

namespace tq {

class DesktopFile;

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
  // Records a declared file among the roots or the children.
  void Add(DeclaredFile record, bool root);
  // Forgets the declared files.
  void Clear();
  const std::vector<DeclaredFile>& Roots() const { return roots_; }
  const std::vector<DeclaredFile>& Children() const { return children_; }

  bool root_written = false;   // the first root file has been declared
  bool written = false;        // N.db of this run has been written
  // Data files that could not be declared (no driver entry): each is
  // reported once, and the run fails at its end.
  std::set<std::string> undeclared;

  // The number of declared data files (roots and children).
  int Count() const { return static_cast<int>(roots_.size() + children_.size()); }
  // The declared file of that name (roots first), or null. Every field of
  // every window asks, so the records are found by name in a table.
  const DeclaredFile* Find(const std::string& file) const;

 private:
  std::vector<DeclaredFile> roots_;
  std::vector<DeclaredFile> children_;
  // The name of each record: whether it is a root, and where it stands.
  std::unordered_map<std::string, std::pair<bool, std::size_t>> by_name_;
};

// The numbers of the windows that menu items and push buttons open, and
// the identifiers their names make in generated code.
class WindowNumbers {
 public:
  static constexpr std::size_t kMax = 49;
  // The number of a window definition (file name taken without its
  // extension): the first name 1, each new name the next number, a name met
  // before its old number; beyond 49 names a new name gets 0.
  int Number(const std::string& window_file);
  // The names numbered so far, the first with number 1.
  const std::vector<std::string>& Names() const { return names_; }

  // A window name (without directory or extension) as a part of the
  // identifiers of its code: upper case, every character an identifier
  // cannot hold made "_". Two names that would make the same part ("A-B"
  // and "A_B") would give two windows the same functions, so a name met
  // later gets "_2", "_3", ... after its part; a name met before (letter
  // case aside) gets its part again.
  std::string Identifier(const std::string& name);

 private:
  std::vector<std::string> names_;
  std::map<std::string, std::string> identifiers_;   // upper-case name -> part
  std::set<std::string> taken_;                      // the parts given
};

// What the desktop and the run fix for the whole run: set before the first
// pass, only read by the passes.
struct RunOptions {
  std::string name;                   // N, the application name
  OutputNames names;                  // the output files of N
  std::string header_date;            // the date of every file header of the run
  std::int16_t wireless_option = 0;   // the desktop's WirelessOption
  std::string multi_user;             // "FALSE" for MaxUsers 1, else "TRUE"
  std::int32_t max_records = 0;       // the desktop's MaxRecords
  std::vector<std::string> includes;  // the desktop's include files, in their order
};

// The options of a run of application `name` from `desktop`, with headers
// dated as `session` fixes (today when it fixes no date).
RunOptions RunOptionsFor(const std::string& name, DesktopFile& desktop,
                         const gen::GenerationSession& session);

// What the passes of one run gather for the steps after them. Each part has
// one pass that writes it:
//   menu pass      item_list, menu_security, the first of window_work_set
//   window pass    the rest of window_work_set, caller_id_used,
//                  window_security
//   database pass  declared
// and whichever pass writes a window opener or a resource numbers the
// window or names the resource.
struct RunState {
  bool caller_id_used = false;              // a field is the caller-id field
  std::int64_t menu_security = 0;           // sum of the menu items' security levels
  std::int64_t window_security = 0;         // sum of the window items' two security levels
  std::string item_list;                    // the menu item list, embedded in the frame file
  std::set<std::string> window_work_set;    // windows still to generate
  DeclaredFiles declared;                   // the data files declared in this run
  WindowNumbers window_numbers;             // the windows opened so far, numbered
  std::set<std::string> resource_names;     // ICON and BITMAP resources written

  // The sum of every security level met in the menu and in the windows:
  // the generated program uses security when it is not 0.
  std::int64_t SecuritySum() const { return menu_security + window_security; }
};

// The run's meter as the passes see it; without a meter nothing is ever
// cancelled.
class RunMeter {
 public:
  explicit RunMeter(Meter* meter = nullptr) : meter_(meter) {}
  void Attach(Meter* meter) { meter_ = meter; }
  // Advances the meter; false when it has been cancelled (stop the run).
  bool Check() { return !meter_ || !meter_->Step(); }
  // Advances the meter without stopping.
  void Advance() {
    if (meter_) meter_->Step();
  }

 private:
  Meter* meter_;
};

// What one pass is given.
struct PassContext {
  const RunOptions& options;
  RunState& state;
  gen::OutputSet& outputs;
  gen::RunDefinitions& definitions;
  gen::GenerationSession& session;
  RunMeter& meter;
};

// The resource name of an icon or bitmap file: its base name in upper case
// with `suffix` ("_ICON", "_BITMAP") after it; characters that a resource
// name cannot hold become "_". Empty for an empty file name.
std::string ResourceName(const std::string& file, const char* suffix);

// Appends "NAME TYPE "PATH"" and a blank line to the resource script of
// the run unless the name has been written in this run. PATH is the file
// with its extension replaced by `extension` (".ICO", ".BMP"). An empty
// name writes nothing. False when the script has not been made.
bool AddResourceOnce(const RunOptions& options, RunState& state, gen::OutputSet& outputs,
                     const std::string& name, const char* type, const std::string& file,
                     const char* extension);

}  // namespace tq
