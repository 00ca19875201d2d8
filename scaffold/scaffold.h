#pragma once
// New Desktop From Data Files: a whole first application made in one step
// from data files that already exist. The data files are copied into a new
// project folder (the originals are only read); each copy gets a definition
// file from its header, a window laid out field by field, and the project a
// menu from the default template, the guessed links and the desktop file.
//
// It runs in two steps so that the user can look at the guessed links first:
// Survey copies the files into a staging folder beside the project and reads
// them there; Build writes every definition into the staging folder and then
// moves it into place. Nothing is written into the source folder at any
// moment, and a failed build leaves no half project behind.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ui.h"

namespace tq::scaffold {

// One field of a data file as the scaffold sees it.
struct SourceField {
  std::string name;
  std::int32_t type = 0;   // TQ_FT_ code
  int width = 0;
  int decimals = 0;
  bool indexed = false;    // the driver keeps an index on it
  bool usable = true;      // false: the generator cannot take its name
};

// One data file taken into the project.
struct SourceFile {
  std::string source_path;   // where it was found
  std::string name;          // upper-case file name with extension: CLIENTS.DBF
  std::string base;          // CLIENTS
  std::string library;       // the driver that reads it
  std::vector<SourceField> fields;
  std::string key;           // its single-field unique key, or empty
  bool has_definitions = false;   // the source brought its own definition file
  std::int32_t records = 0;
};

// A link guessed from the fields: the parent's unique key appears with the
// same name and type in the child.
struct LinkGuess {
  std::string parent;
  std::string field;
  std::string child;
  bool accepted = true;
};

struct Plan {
  std::string name;          // the application's name: 8 characters, upper case
  std::string project_dir;   // the folder the project goes to
  std::string staging_dir;   // where Survey copied the files
  std::vector<SourceFile> files;
  std::vector<LinkGuess> links;
  // What was left out or changed, one sentence each; the rest went on.
  std::vector<std::string> notes;
};

// The application name made from what the user typed: letters, digits and
// underscores kept, upper case, at most 8 characters; empty when nothing of
// it is left.
std::string ApplicationName(const std::string& typed);

// True when the generated program can use the field name: a C-style name
// (letters, digits, underscores, not starting with a digit) of at most 24
// characters that is no C++ keyword.
bool UsableFieldName(const std::string& name);

// The data files of a folder: every file whose extension has a driver in the
// registry, sorted by name.
std::vector<std::string> DataFilesIn(const std::string& folder);

// Copies `sources` into a staging folder beside `project_dir` and reads them
// there: fields, keys and link guesses. A file no driver can read, a second
// file with the same base name, a field the generator cannot use: each gets
// a note and the rest goes on. False (with a message shown) when the name is
// unusable, the project folder exists already, or no file could be taken.
bool Survey(const std::vector<std::string>& sources, const std::string& name,
            const std::string& project_dir, Plan& plan, Owner owner = 0);

// Writes the definitions, windows, menu, links and desktop into the staging
// folder and moves it to the project folder. `kit_dir` is the source
// directory with Default.ico and Default.tqm. Writes the paths of the files
// it made (relative to the project folder) into `written`. False after a
// message; the staging folder is then removed.
bool Build(Plan& plan, const std::string& kit_dir, std::vector<std::string>& written,
           Owner owner = 0);

// Removes the staging folder of a plan that will not be built.
void Abandon(Plan& plan);

// The desktop file of a built plan: project folder / NAME.TQN.
std::string DesktopPath(const Plan& plan);

}  // namespace tq::scaffold
