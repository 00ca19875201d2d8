#pragma once
// The one reader of menu files (.TQM, described in menu_definition.h): the
// records as plain data, five lines each, the empty lines between them (and
// before the first) passed over. The menu definition and the generator's
// menu pass read menu files through it and interpret the lines they need.
#include <array>
#include <string>
#include <vector>

#include "common/linefile.h"

namespace tq {

struct MenuFileRecord {
  // Text and depth; action and parameter; security and appearance; help;
  // options. Lines missing at the end of the file are empty.
  std::array<std::string, 5> lines;
  int present = 0;   // how many of the five lines the file held (1 to 5)
  bool Complete() const { return present == 5; }
};

// The records of an open file up to its end. A record cut short by the end
// of the file is the last one.
std::vector<MenuFileRecord> ReadMenuRecords(LineReader& in);

// The same for the file at `path`; false, with no records, when it cannot
// be opened.
bool ReadMenuFile(const std::string& path, std::vector<MenuFileRecord>& out);

}  // namespace tq
