#pragma once
// The database declarations of a generated application: every data file is
// declared to the program's database object (`Databases.AddFile`) and gets
// its file number, the count of files declared before it. Files are declared
// in the order of the application's links (N.lnk), parents before the
// children that name them; a file that windows or formulas use but no link
// names is declared when its number is first asked for.
//
// Two fragments are written, both included by the main application file:
//   N.db0  the record limit and its message
//   N.db   one AddFile call per data file, each followed by the index
//          declarations of its fields (unique indexes, key filters, segment
//          blocks, the wireless line)
//
// The declared files are kept in the run state's DeclaredFiles (its Find
// looks them up, roots first).
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/pass_context.h"
#include "generator/translate_formula.h"

namespace tq {

// Writes N.db0 with `max_records` (the desktop's MaxRecords) and N.db with
// the files of the link graph. Runs once per generation run, before the
// menu pass, so that every file number asked for is this run's. False
// when either file cannot be created (the message has been shown); the
// declarations are then missing.
bool DeclareDatabases(PassContext& ctx, std::int32_t max_records);
// The same, under the name the window pass uses.
inline bool DeclareDataFiles(PassContext& ctx, std::int32_t max_records) {
  return DeclareDatabases(ctx, max_records);
}

// The file number of a data file (the name as the window or formula gives
// it, compared byte for byte). A file not declared yet is declared now, as
// a root appended to N.db with its index declarations; -1 when that is not
// possible (no driver registered for its extension: "No DLL Entry For ...";
// N.db cannot be opened: "Unable To Open File"), and a later call tries
// again.
int FileNumber(PassContext& ctx, const std::string& file);

// The run-time key filter of a key filter description: the longest of the
// known descriptions that the text begins with (letter case ignored) gives
// its function ("Date Reverse..." gives "KfDateRev"); empty for "None" and
// for a text that begins with none of them.
std::string KeyFilterFunction(std::string_view description);

}  // namespace tq
