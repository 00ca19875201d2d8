#include "generator/link_list.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/messages.h"
#include "datafile/aux_file.h"
#include "common/replacing_writer.h"
#include "platform/fs.h"

namespace tq {
namespace {

using namespace std::string_view_literals;

// The position of a name is its link type number, so the order must match the LT_ values; both
// lookups below rely on it.
constexpr std::array<std::string_view, kLinkTypeCount> kLinkTypeNames = {
    "LT_ROOT"sv, "LT_ONEMANY"sv, "LT_ONEONE"sv, "LT_MANYONE"sv, "LT_MANYMANY"sv, "LT_NONE"sv,
};

// The blank-separated words of a line, each cut to the word limit.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // An overlong word is shortened, not split: i already stands past its end, so the cut-off rest
    // never turns into a second word.
    if (i > start) words.emplace_back(line.substr(start, std::min(i - start, kLinkWordMax)));
  }
  return words;
}

// The file's lines without their line ends, each cut to the line limit; a
// last line without a line feed counts too.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  platform::File in;
  if (!in.Open(path, platform::File::ReadOnly)) return false;
  std::string bytes;
  char buf[8192];
  for (;;) {
    const long n = in.Read(buf, sizeof buf);
    // The end of the file and a read error both stop here, so after an error the lines read so far
    // still count as a success.
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line.substr(0, kLinkLineMax));
    start = end + 1;
  }
  return true;
}

bool KnownLinkType(std::string_view name) {
  return std::find(kLinkTypeNames.begin(), kLinkTypeNames.end(), name) != kLinkTypeNames.end();
}

// The older grouped layout only when the whole file has it: a group line
// ("[" and exactly a parent file and field) before any child line, and every
// other line blank or a child (file, field, and a known link type or none).
// A file that mixes in anything else is read in the current layout.
bool IsGroupedLayout(const std::vector<std::string>& lines) {
  bool in_group = false;
  for (const std::string& line : lines) {
    if (!line.empty() && line.front() == '[') {
      if (Words(std::string_view(line).substr(1)).size() != 2) return false;
      in_group = true;
      continue;
    }
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (!in_group || words.size() < 2 || words.size() > 3) return false;
    if (words.size() == 3 && !KnownLinkType(words[2])) return false;
  }
  return in_group;
}

}  // namespace

std::string_view LinkTypeName(int type) {
  if (type < 0 || type >= kLinkTypeCount) return kLinkTypeNames[LT_ROOT];
  return kLinkTypeNames[static_cast<std::size_t>(type)];
}

// The match is exact, case included; an unknown name gives LT_ROOT, as an out-of-range number does
// in LinkTypeName.
int LinkTypeNumber(std::string_view name) {
  for (int i = 0; i < kLinkTypeCount; ++i)
    if (kLinkTypeNames[static_cast<std::size_t>(i)] == name) return i;
  return LT_ROOT;
}

LinkType LinkList::Classify(const std::string& parent_file, const std::string& parent_field,
                            const std::string& child_file, const std::string& child_field,
                            bool quiet, Owner owner) {
  return Classify(parent_file, parent_field, child_file, child_field, quiet, owner,
                  [owner](const std::string& file, const std::string& field) {
                    return AuxFile::IsIndexedAndUnique(file, field, owner);
                  });
}

LinkType LinkList::Classify(const std::string& parent_file, const std::string& parent_field,
                            const std::string& child_file, const std::string& child_field,
                            bool quiet, Owner owner, const UniqueTest& unique) {
  const bool parent_unique = unique(parent_file, parent_field);
  const bool child_unique = unique(child_file, child_field);
  if (parent_unique) return child_unique ? LT_ONEONE : LT_ONEMANY;
  if (child_unique) return LT_MANYONE;
  if (!quiet) MessageWarning2(kStrManyToManyLink, parent_file.c_str(), child_file.c_str(), owner);
  return LT_MANYMANY;
}

void LinkList::Load(const std::string& path, bool quiet, Owner owner) {
  Load(path, quiet, owner, [owner](const std::string& file, const std::string& field) {
    return AuxFile::IsIndexedAndUnique(file, field, owner);
  });
}

void LinkList::Load(const std::string& path, bool quiet, Owner owner, const UniqueTest& unique) {
  path_ = path;
  records_.clear();
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return;
  if (IsGroupedLayout(lines)) {
    std::string parent_file, parent_field;
    for (const std::string& line : lines) {
      if (!line.empty() && line.front() == '[') {
        const std::vector<std::string> words = Words(std::string_view(line).substr(1));
        parent_file = words[0];
        parent_field = words[1];
        continue;
      }
      const std::vector<std::string> words = Words(line);
      if (words.empty()) continue;
      // A child line without a type has its link classified anew.
      const std::string type =
          words.size() == 3 ? words[2]
                            : std::string(LinkTypeName(
                                  Classify(parent_file, parent_field, words[0], words[1], quiet, owner, unique)));
      records_.push_back({parent_file, parent_field, words[0], words[1], type});
    }
    return;
  }
  for (const std::string& line : lines) {
    const std::vector<std::string> words = Words(line);
    if (words.size() < 4) continue;
    const LinkType type = Classify(words[0], words[1], words[2], words[3], quiet, owner, unique);
    records_.push_back(
        {words[0], words[1], words[2], words[3], std::string(LinkTypeName(type))});
  }
}

// Works in layers: B-C, A-B becomes A-B, B-C, because A is nobody's child and B is reached through
// A.
void LinkList::OrderParentFirst(Owner owner) {
  std::set<std::string> children;
  for (const LinkRecord& r : records_) children.insert(r.child_file);

  Records ordered;
  for (auto it = records_.begin(); it != records_.end();) {
    // The successor is taken first, since splice moves the node into another list.
    auto next = std::next(it);
    if (!children.count(it->parent_file)) ordered.splice(ordered.end(), records_, it);
    it = next;
  }
  for (;;) {
    Records batch;
    for (const LinkRecord& placed : ordered) {
      for (auto it = records_.begin(); it != records_.end();) {
        auto next = std::next(it);
        if (it->parent_file == placed.child_file) batch.splice(batch.end(), records_, it);
        it = next;
      }
    }
    if (batch.empty()) break;
    ordered.splice(ordered.end(), batch);
  }
  // What remains hangs on a cycle and is kept at the end, so no link is lost. The warning comes
  // only when no root exists at all.
  if (!records_.empty()) {
    if (ordered.empty()) MessageWarning(kStrBadLinksNoRoot, owner);
    ordered.splice(ordered.end(), records_);
  }
  records_.swap(ordered);
}

bool LinkList::Save(Owner owner) {
  OrderParentFirst(owner);
  ReplacingLineWriter out;
  if (out.Create(path_)) {
    for (const LinkRecord& r : records_)
      out.WriteLine(r.parent_file + " " + r.parent_field + " " + r.child_file + " " +
                    r.child_field + " " + r.link_type);
    if (out.Commit()) return true;
  }
  MessageWarning(kStrUnableToCreateFile, path_.c_str(), owner);
  return false;
}

void LinkList::AddLink(const std::string& parent_file, const std::string& parent_field,
                       const std::string& child_file, const std::string& child_field, int type) {
  records_.push_back(
      {parent_file, parent_field, child_file, child_field, std::string(LinkTypeName(type))});
}

// Removes only the first match; files joined by several field pairs need one call per pair.
bool LinkList::RemoveLink(std::string_view parent_file, std::string_view child_file) {
  auto it = std::find_if(records_.begin(), records_.end(), [&](const LinkRecord& r) {
    return r.parent_file == parent_file && r.child_file == child_file;
  });
  if (it == records_.end()) return false;
  records_.erase(it);
  return true;
}

// Counts from 1 over records, not distinct files: a parent linked by two field pairs takes two
// numbers.
bool LinkList::NthParent(std::string_view child_file, int n, std::string& parent_file) const {
  if (n < 1) return false;
  for (const LinkRecord& r : records_) {
    if (r.child_file != child_file) continue;
    if (--n == 0) {
      parent_file = r.parent_file;
      return true;
    }
  }
  return false;
}

bool LinkList::TakeFirst(LinkRecord& record) {
  if (records_.empty()) return false;
  record = std::move(records_.front());
  records_.pop_front();
  return true;
}

std::vector<std::string> LinkList::ChildrenOf(std::string_view parent_file) const {
  std::vector<std::string> children;
  for (const LinkRecord& r : records_)
    if (r.parent_file == parent_file &&
        std::find(children.begin(), children.end(), r.child_file) == children.end())
      children.push_back(r.child_file);
  return children;
}

std::vector<std::pair<std::string, std::string>> LinkList::FieldPairs(
    std::string_view parent_file, std::string_view child_file) const {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const LinkRecord& r : records_)
    if (r.parent_file == parent_file && r.child_file == child_file)
      pairs.emplace_back(r.parent_field, r.child_field);
  return pairs;
}

}  // namespace tq
