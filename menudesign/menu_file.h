#pragma once
// The one reader of menu files (.TQM, described in menu_definition.h): the
// records as plain data, five lines each, the empty lines between them (and
// before the first) passed over, and each line cut into its parts. The menu
// definition and the generator's menu pass read menu files through it and
// put their own rules on the parts: the designer cuts the texts to the
// lengths its dialogs hold and checks the words, the generator takes the
// texts as they stand.
#include <array>
#include <string>
#include <string_view>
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

// A line of a record cut at the first of the characters `ends`: what comes
// before it and what comes after it, as written (nothing is cut to a length
// or checked here). Without any of them the whole line is the head.
struct MenuLineParts {
  std::string_view head;
  std::string_view tail;
  bool split = false;
};
MenuLineParts SplitMenuLine(std::string_view line, std::string_view ends);

// The records of an open file up to its end. A record cut short by the end
// of the file is the last one.
std::vector<MenuFileRecord> ReadMenuRecords(LineReader& in);

// The same for the file at `path`; false, with no records, when it cannot
// be opened.
bool ReadMenuFile(const std::string& path, std::vector<MenuFileRecord>& out);

}  // namespace tq
