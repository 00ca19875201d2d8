// The shared objects of a generation run: output names, declared files,
// window numbers, the run's options and its resources.
#include "generator/pass_context.h"

#include <algorithm>

#include "common/paths.h"
#include "desktop/desktop_file.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/file_header.h"

namespace tq {

std::string NameSix(const std::string& name) { return name.substr(0, 6); }
std::string NameEight(const std::string& name) { return name.substr(0, 8); }

OutputNames FormOutputNames(const std::string& n) {
  const std::string n6 = NameSix(n);
  OutputNames o;
  o.frame = n6 + "MM.cpp";
  o.main = n + ".cpp";
  o.db = n + ".db";
  o.stb = n + ".stb";
  o.dialog_h = n6 + "DD" + ".h";
  o.dialog_hpp = n6 + "DD" + ".hpp";
  o.dialog_cpp = n6 + "DD" + ".cpp";
  o.id_header = n + ".h";
  o.app_hpp = n + ".hpp";
  o.men = n + ".men";
  o.lnk = n + ".lnk";
  o.dlg = n + ".dlg";
  o.rc = n + ".rc";
  o.in = n + ".in";
  o.db0 = n + ".db" + "0";
  return o;
}

void DeclaredFiles::Add(DeclaredFile record, bool root) {
  std::vector<DeclaredFile>& list = root ? roots_ : children_;
  // The first record of a name stands for it, a root before any child.
  const auto [at, added] = by_name_.try_emplace(record.file, root, list.size());
  if (!added && root && !at->second.first) at->second = {true, list.size()};
  list.push_back(std::move(record));
}

void DeclaredFiles::Clear() {
  roots_.clear();
  children_.clear();
  by_name_.clear();
}

const DeclaredFile* DeclaredFiles::Find(const std::string& file) const {
  const auto it = by_name_.find(file);
  if (it == by_name_.end()) return nullptr;
  return &(it->second.first ? roots_ : children_)[it->second.second];
}

int WindowNumbers::Number(const std::string& window_file) {
  const std::string key = PathWithoutExtension(window_file);
  const auto it = std::find(names_.begin(), names_.end(), key);
  if (it != names_.end()) return static_cast<int>(it - names_.begin()) + 1;
  if (names_.size() >= kMax) return 0;
  names_.push_back(key);
  return static_cast<int>(names_.size());
}

std::string WindowNumbers::Identifier(const std::string& name) {
  const std::string key = gen::UpperText(name);
  if (const auto it = identifiers_.find(key); it != identifiers_.end()) return it->second;
  const std::string base = gen::IdentifierText(key);
  std::string part = base;
  for (int n = 2; taken_.count(part); ++n) part = base + "_" + std::to_string(n);
  taken_.insert(part);
  identifiers_.emplace(key, part);
  return part;
}

RunOptions RunOptionsFor(const std::string& name, DesktopFile& desktop,
                         const gen::GenerationSession& session) {
  RunOptions o;
  o.name = name;
  o.names = FormOutputNames(name);
  o.header_date = gen::HeaderDate(session.header_date);
  o.wireless_option = desktop.WirelessOption();
  o.multi_user = desktop.MaxUsers() == 1 ? "FALSE" : "TRUE";
  o.max_records = desktop.MaxRecords();
  // The include list is walked from its first entry, wherever its cursor
  // was left.
  if (desktop.IncludeCursor() != 0)
    while (!desktop.NextInclude().empty()) {
    }
  for (std::string include = desktop.NextInclude(); !include.empty();
       include = desktop.NextInclude())
    o.includes.push_back(include);
  return o;
}

std::string ResourceName(const std::string& file, const char* suffix) {
  if (file.empty()) return std::string();
  // A resource name is a bare word in the script: a file name character
  // such as "-" or "(" would break it, so those become "_", and a name
  // that starts with a digit (the script would read a number) gets a "_"
  // in front.
  std::string name = gen::IdentifierText(gen::UpperText(BareName(file)));
  if (!name.empty() && name[0] >= '0' && name[0] <= '9') name.insert(0, 1, '_');
  return name + suffix;
}

bool AddResourceOnce(const RunOptions& options, RunState& state, gen::OutputSet& outputs,
                     const std::string& name, const char* type, const std::string& file,
                     const char* extension) {
  if (name.empty() || state.resource_names.count(name)) return true;
  gen::OutputFile rc;
  if (!gen::AppendOutput(rc, outputs, options.names.rc)) return false;
  gen::Emitter e;
  e.Print("$name$ $type$ \"$path$\"\n\n",
          {gen::Emitter::Identifier("name", name), gen::Emitter::Identifier("type", type),
           gen::Emitter::RcPath("path", PathWithoutExtension(file) + extension)});
  rc.Write(e.Text());
  state.resource_names.insert(name);
  return rc.Close();
}

}  // namespace tq
