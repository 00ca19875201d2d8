#include "menudesign/menu_file.h"

namespace tq {
namespace {

bool SkipEmptyLines(LineReader& in) {
  while (in.ReadLine())
    if (!in.LineView().empty()) return true;
  return false;
}

}  // namespace

MenuLineParts SplitMenuLine(std::string_view line, std::string_view ends) {
  MenuLineParts parts;
  const std::size_t at = line.find_first_of(ends);
  parts.head = line.substr(0, at);
  if (at != std::string_view::npos) {
    parts.tail = line.substr(at + 1);
    parts.split = true;
  }
  return parts;
}

std::vector<MenuFileRecord> ReadMenuRecords(LineReader& in) {
  std::vector<MenuFileRecord> records;
  bool more = SkipEmptyLines(in);
  while (more) {
    MenuFileRecord r;
    r.lines[0] = std::string(in.LineView());
    r.present = 1;
    while (r.present < 5 && in.ReadLine()) r.lines[static_cast<std::size_t>(r.present++)] = in.LineView();
    records.push_back(std::move(r));
    if (!records.back().Complete()) break;
    more = SkipEmptyLines(in);
  }
  return records;
}

bool ReadMenuFile(const std::string& path, std::vector<MenuFileRecord>& out) {
  out.clear();
  LineReader in;
  if (!in.Open(path)) return false;
  out = ReadMenuRecords(in);
  in.Close();
  return true;
}

}  // namespace tq
