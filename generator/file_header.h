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
// the output file's own name.
void WriteFileHeader(OutputFile& out, const std::string& title);

// Today as MM/DD/YY, or the fixed date set below.
std::string HeaderDate();
// Fixes the date of the headers (for output that must not change from one
// day to the next); an empty text goes back to today.
void SetHeaderDate(const std::string& date);
// The date set by SetHeaderDate; empty when the headers show today.
const std::string& FixedHeaderDate();

}  // namespace tq::gen
