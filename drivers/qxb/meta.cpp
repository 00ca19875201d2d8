/*
 * Reads and writes the small text file that keeps field types, index flags and pictures beside a
 * table. ReadMeta splits the bytes into lines and parses entry by entry, FindMeta picks the one
 * for a structure, and MetaBytes produces the text that ReadMeta accepts. A change to the line
 * format must therefore be made on both sides.
 */
#include "drivers/qxb/meta.h"

#include <cstdio>
#include <cstdlib>

#include "drivers/common/file_io.h"

namespace tq::drv::qxb {

namespace {

constexpr char kFirstLine[] = "TQXB 1";
constexpr std::size_t kMaxMetaFile = 64 * 1024;
constexpr std::size_t kMaxPicture = 64;

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) break;   // a last line without line end is not taken
    std::size_t stop = end;
    // Dropping the CR lets files with either kind of line end compare equal to kFirstLine.
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

// "F type indexed picture": false when the line is not one.
bool ParseField(const std::string& line, FieldMeta& out) {
  // MetaBytes writes the space even before an empty picture, so its shortest line, "F 1 1 ", has
  // six characters.
  if (line.size() < 6 || line[0] != 'F' || line[1] != ' ') return false;
  const char* p = line.c_str() + 2;
  char* end = nullptr;
  long type = std::strtol(p, &end, 10);
  if (end == p || *end != ' ') return false;
  p = end + 1;
  long indexed = std::strtol(p, &end, 10);
  if (end == p || (*end != ' ' && *end != '\0') || (indexed != 0 && indexed != 1)) return false;
  out.type = static_cast<std::int32_t>(type);
  out.indexed = static_cast<std::int16_t>(indexed);
  out.picture = *end == ' ' ? std::string(end + 1) : std::string();
  return out.picture.size() <= kMaxPicture;
}

}  // namespace

std::string MetaFileName(const std::string& data_file_name) {
  std::size_t dot = ExtensionDot(data_file_name);
  // CUSTOMER and CUSTOMER. both give CUSTOMER.QX, as there is no extension letter to keep.
  if (dot == std::string::npos || dot + 1 >= data_file_name.size()) {
    return data_file_name.substr(0, dot) + ".QX";
  }
  char first = data_file_name[dot + 1];
  // The first letter sets the case: customer.dbf gives customer.dqx.
  bool lower = first >= 'a' && first <= 'z';
  return data_file_name.substr(0, dot + 2) + (lower ? "qx" : "QX");
}

std::vector<MetaEntry> ReadMeta(const std::string& name) {
  std::vector<MetaEntry> entries;
  std::string bytes;
  if (!ReadSmallFile(name, bytes, kMaxMetaFile)) return entries;
  std::vector<std::string> lines = Lines(bytes);
  if (lines.empty() || lines[0] != kFirstLine) return entries;
  std::size_t i = 1;
  while (i < lines.size() && entries.size() < kMaxMetaEntries) {
    unsigned signature = 0, count = 0;
    char tail = 0;
    // The %c catches anything after the count: "S 1A2B3C4D 3x" converts three values, not two, and
    // is refused.
    if (std::sscanf(lines[i].c_str(), "S %8X %u%c", &signature, &count, &tail) != 2 ||
        count > 1024) {
      break;
    }
    MetaEntry e;
    e.signature = signature;
    bool ok = true;
    for (unsigned k = 0; ok && k < count; ++k) {
      FieldMeta f;
      ok = i + 1 + k < lines.size() && ParseField(lines[i + 1 + k], f);
      if (ok) e.fields.push_back(std::move(f));
    }
    // A damaged entry ends the reading, since the start of the next one is no longer certain; the
    // entries before it are kept.
    if (!ok) break;
    entries.push_back(std::move(e));
    i += 1 + count;
  }
  return entries;
}

// The result points into entries and holds only while that vector is unchanged. Comparing the
// field count lets the caller index the entry's fields alongside the table's.
const MetaEntry* FindMeta(const std::vector<MetaEntry>& entries, std::uint32_t signature,
                          std::size_t field_count) {
  for (const MetaEntry& e : entries)
    if (e.signature == signature && e.fields.size() == field_count) return &e;
  return nullptr;
}

std::string MetaBytes(const std::vector<MetaEntry>& entries) {
  std::string out = std::string(kFirstLine) + "\r\n";
  char line[96];
  for (const MetaEntry& e : entries) {
    std::snprintf(line, sizeof line, "S %08X %u\r\n", static_cast<unsigned>(e.signature),
                  static_cast<unsigned>(e.fields.size()));
    out += line;
    for (const FieldMeta& f : e.fields) {
      std::snprintf(line, sizeof line, "F %ld %d ", static_cast<long>(f.type),
                    static_cast<int>(f.indexed));
      out += line;
      // A line break inside a picture would split the line, and one over 64 characters would make
      // ParseField refuse it. The picture bypasses the fixed line buffer.
      for (char c : f.picture.substr(0, kMaxPicture)) out += (c == '\r' || c == '\n') ? ' ' : c;
      out += "\r\n";
    }
  }
  return out;
}

}  // namespace tq::drv::qxb
