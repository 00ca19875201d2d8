#pragma once
// What the xBase driver keeps beyond dBASE III PLUS: for each field the
// program's type (a time field is stored as C(6) holding HHMMSS), whether it
// is indexed, and its picture. The table itself stays a plain dBASE III PLUS
// table; this lives in a small text file beside it, named after the table
// with the extension's first letter followed by "QX" (CUSTOMER.DBF:
// CUSTOMER.DQX):
//
//   TQXB 1
//   S 1A2B3C4D 3          structure signature, field count
//   F 1 1 20X             type code, indexed, picture (to the end of the line)
//   ...
//
// An entry applies only to a table whose structure has its signature, so a
// table changed by another program, or put back from a copy, is read as the
// plain table it is or with the entry of its own structure. The newest
// entries are kept first, a few of them.
#include <cstdint>
#include <string>
#include <vector>

namespace tq::drv::qxb {

struct FieldMeta {
  std::int32_t type = 0;
  std::int16_t indexed = 0;
  std::string picture;
};

struct MetaEntry {
  std::uint32_t signature = 0;
  std::vector<FieldMeta> fields;
};

constexpr std::size_t kMaxMetaEntries = 8;

std::string MetaFileName(const std::string& data_file_name);
// The entries of a meta file; none when it is missing or not one.
std::vector<MetaEntry> ReadMeta(const std::string& name);
const MetaEntry* FindMeta(const std::vector<MetaEntry>& entries, std::uint32_t signature,
                          std::size_t field_count);
std::string MetaBytes(const std::vector<MetaEntry>& entries);

}  // namespace tq::drv::qxb
