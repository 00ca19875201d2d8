#pragma once
#include "common/string_numbers.h"
// File-name rules. Each rule answers 0 when the name is acceptable, or the
// number of the message that reports the fault; every such message takes the
// tested name as its one argument.
#include <string>

namespace tq {

// An 8.3 file name: the part after the last directory separator must have at
// most one dot, at most 3 characters after it, 1 to 8 before it, and only
// letters, digits and ! # $ % & ' ( ) - . @ ^ _.
int CheckFileName(const std::string& name);

// The file-name rule, then the extension: `extension` includes its dot
// (".ICO"). A name with an extension must carry this one (letter case
// ignored); a name without one gets it appended.
int CheckFileNameExtension(std::string& name, const std::string& extension);

// A C identifier: not empty, a letter first, then letters, digits and '_'.
int CheckIdentifier(const std::string& name);

}  // namespace tq
