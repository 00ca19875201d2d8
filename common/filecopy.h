#pragma once
// File copies. The names avoid the Win32 CopyFile macro, so that a view
// including <windows.h> and this header still reaches these functions.
#include <string>

namespace tq {

// Copies `from` onto `to` (created or truncated) in blocks of 2048 bytes.
// Answers false when either file cannot be opened or a transfer fails.
bool CopyFileOnto(const std::string& from, const std::string& to);
// The same in blocks of 130 bytes.
bool CopyFileOntoSmallBlocks(const std::string& from, const std::string& to);

// The files a new project takes from the source directory.
extern const char kDefaultIconFile[];   // "Default.ico"
extern const char kDefaultMenuFile[];   // "Default.tqm"

struct ExpansionResult {
  bool icon = false;   // "Default.ico" copied
  bool menu = false;   // "Default.tqm" copied
};

// Copies "Default.ico" and "Default.tqm" from `source_dir` into the current
// directory, expanding files compressed by the Windows compression tool and
// copying others unchanged, with the wait cursor shown meanwhile.
ExpansionResult CopyWithExpansion(const std::string& source_dir);

}  // namespace tq
