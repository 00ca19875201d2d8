#pragma once
// The five-line header at the top of every generated source file:
//   // APP.rc
//   // 03/07/25
//   // Author: <UserName setting>
//   // Company: <CompanyName setting>
//   // Revisions:
//   (blank line)
#include <string>

#include "generator/output_file.h"

namespace tq::gen {

// Writes the header at the current position of `out`; `title` is normally
// the output file's own name, `date` what HeaderDate gave.
void WriteFileHeader(OutputFile& out, const std::string& title, const std::string& date);

// The date of the headers: `fixed` when it is given, otherwise today as
// MM/DD/YY.
std::string HeaderDate(const std::string& fixed);

}  // namespace tq::gen
