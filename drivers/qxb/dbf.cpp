/*
 * Translates between the header bytes of a dBASE III PLUS table and a list of field descriptors.
 * On the way in, ReadTable validates the header against itself and the file size, and Signature
 * condenses the resulting fields into a checksum of the structure. On the way out, ToDescriptors
 * checks the program's columns and HeaderBytes lays out the accepted ones, with CountBytes
 * supplying the date and count. HeaderBytes makes no checks of its own, so its fields must already
 * satisfy the format's limits. Nothing is kept between calls.
 */
#include "drivers/qxb/dbf.h"

#include <cstring>

#include "drivers/common/bytes.h"
#include "drivers/common/file_io.h"

namespace tq::drv::qxb {

namespace {

bool KnownLetter(char c) {
  return c == 'C' || c == 'N' || c == 'L' || c == 'D' || c == 'M' || c == 'F';
}

// Applied only to names about to be written; ReadTable takes any name that is not empty.
bool NameCharacter(char c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return !first && ((c >= '0' && c <= '9') || c == '_');
}

}  // namespace

// `table` is reset first and filled as checks pass, so after an error it may be partly filled.
std::int32_t ReadTable(TqFile* file, DbfTable& table) {
  table = DbfTable{};
  table.file_size = Length(file);
  if (table.file_size < 0) return TQ_ERR_READ_FAULT;
  std::uint8_t head[32];
  if (table.file_size < 32 || !ReadExact(file, 0, head, sizeof head)) return TQ_ERR_BAD_FORMAT;
  table.version = head[0];
  if (table.version != kVersionPlain && table.version != kVersionMemo) return TQ_ERR_BAD_FORMAT;
  table.declared_count = Get32(head + 4);
  table.header_length = Get16(head + 8);
  table.record_length = Get16(head + 10);
  // These bounds protect later arithmetic: the unsigned `header_length - 32` cannot wrap, and the
  // division by `record_length` cannot be by zero.
  if (table.header_length < 32 || table.record_length < 1 ||
      table.header_length > table.file_size) {
    return TQ_ERR_BAD_FORMAT;
  }

  std::vector<std::uint8_t> descriptors(table.header_length - 32);
  if (!ReadExact(file, 32, descriptors.data(), static_cast<std::uint32_t>(descriptors.size()))) {
    return TQ_ERR_READ_FAULT;
  }
  // Descriptors until the terminator or the end of the header, whichever
  // comes first: some writers leave out the terminator, others put bytes
  // after it.
  std::uint32_t sum = 1;
  // Only whole descriptors are taken. A 97-byte header leaves 65 bytes here: descriptors at 0 and
  // 32, then a last byte too short to be one.
  for (std::size_t pos = 0; pos + 32 <= descriptors.size() && descriptors[pos] != kHeaderEnd;
       pos += 32) {
    const std::uint8_t* d = descriptors.data() + pos;
    DbfField f;
    // A name may fill all 11 bytes without a NUL, so the scan needs its own limit.
    std::size_t n = 0;
    while (n < 11 && d[n] != 0) ++n;
    f.name.assign(reinterpret_cast<const char*>(d), n);
    f.letter = static_cast<char>(d[11]);
    f.length = d[16];
    f.decimals = (f.letter == 'N' || f.letter == 'F') ? d[17] : 0;
    if (f.name.empty() || !KnownLetter(f.letter) || f.length == 0) return TQ_ERR_BAD_FORMAT;
    // Folded after the check, so that Signature and TypeOfLetter see F and N as the same.
    if (f.letter == 'F') f.letter = 'N';
    sum += f.length;
    table.fields.push_back(std::move(f));
  }
  // The sum started at 1 for the deleted flag: fields of 20 and 8 bytes require a record length of
  // 29.
  if (sum != table.record_length) return TQ_ERR_BAD_FORMAT;
  // Integer division drops a partial last record and a trailing end mark. With 1000 bytes, a
  // 97-byte header and 50-byte records, 903 / 50 gives 18, even if the header declares 20.
  const std::int64_t present = (table.file_size - table.header_length) / table.record_length;
  table.count = present < table.declared_count ? static_cast<std::uint32_t>(present)
                                               : table.declared_count;
  return TQ_OK;
}

std::int32_t TypeOfLetter(char letter) {
  switch (letter) {
    case 'N': return TQ_FT_NUMERIC;
    case 'L': return TQ_FT_LOGICAL;
    case 'D': return TQ_FT_DATE;
    case 'M': return TQ_FT_MEMO;
    default: return TQ_FT_CHAR;
  }
}

// Field order counts, letter case in names does not. Stored meta entries are found by this value,
// so changing the bytes fed in would orphan them.
std::uint32_t Signature(const std::vector<DbfField>& fields) {
  std::string bytes;
  for (const DbfField& f : fields) {
    bytes += platform::UpperCase(f.name);
    bytes += '\0';
    bytes += f.letter;
    bytes += static_cast<char>(f.length);
    bytes += static_cast<char>(f.decimals);
  }
  return Crc32(bytes.data(), bytes.size());
}

std::int32_t ToDescriptors(const std::vector<Column>& columns, std::vector<DbfField>& out) {
  out.clear();
  if (columns.size() > kMaxFields) return TQ_ERR_INVALID_DATA;
  std::uint32_t record = 1;
  for (const Column& s : columns) {
    if (s.name.empty() || s.name.size() > kMaxNameLength) return TQ_ERR_INVALID_DATA;
    for (std::size_t i = 0; i < s.name.size(); ++i)
      if (!NameCharacter(s.name[i], i == 0)) return TQ_ERR_INVALID_DATA;
    // Names are stored in upper case, so two that differ only in case would become duplicates.
    for (const DbfField& other : out)
      if (platform::EqualsNoCase(other.name, s.name)) return TQ_ERR_INVALID_DATA;
    DbfField f;
    f.name = platform::UpperCase(s.name);
    // The narrowing comes before the width checks, but every width accepted below fits in a byte.
    f.length = static_cast<std::uint8_t>(s.width);
    bool ok = true;
    switch (s.type) {
      case TQ_FT_CHAR:
        f.letter = 'C';
        ok = s.width >= 1 && s.width <= kMaxCharWidth;
        break;
      case TQ_FT_NUMERIC:
        f.letter = 'N';
        f.decimals = s.decimals;
        // Decimals need room for the point and one whole digit: width 5 allows at most 3, as in
        // 9.999.
        ok = s.width >= 1 && s.width <= kMaxNumericWidth && s.decimals <= kMaxDecimals &&
             (s.decimals == 0 || s.decimals + 2 <= s.width);
        break;
      case TQ_FT_LOGICAL:
        f.letter = 'L';
        ok = s.width == 1;
        break;
      case TQ_FT_DATE:
        f.letter = 'D';
        ok = s.width == 8;
        break;
      case TQ_FT_TIME:
        f.letter = 'C';
        ok = s.width == kTimeWidth;
        break;
      case TQ_FT_MEMO:
        f.letter = 'M';
        ok = s.width == kMemoWidth;
        break;
      default:
        ok = false;
    }
    if (!ok) return TQ_ERR_INVALID_DATA;
    record += s.width;
    out.push_back(std::move(f));
  }
  return record <= kMaxRecordLength ? TQ_OK : TQ_ERR_INVALID_DATA;
}

void CountBytes(std::uint32_t count, std::uint8_t out[7]) {
  int year = 0, month = 0, day = 0;
  Today(year, month, day);
  // One byte holds years since 1900, so 2024 is stored as 124.
  out[0] = static_cast<std::uint8_t>(year - 1900);
  out[1] = static_cast<std::uint8_t>(month);
  out[2] = static_cast<std::uint8_t>(day);
  Put32(out + 3, count);
}

std::string HeaderBytes(const std::vector<DbfField>& fields, std::uint32_t count) {
  const std::uint32_t n = static_cast<std::uint32_t>(fields.size());
  // Two fields give 32 + 64 + 1 = 97 bytes. The zero fill also supplies the bytes not set below.
  std::string bytes(32 + 32 * n + 1, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  bool memo = false;
  std::uint32_t record = 1;
  for (const DbfField& f : fields) {
    memo = memo || f.letter == 'M';
    record += f.length;
  }
  p[0] = memo ? kVersionMemo : kVersionPlain;
  CountBytes(count, p + 1);
  Put16(p + 8, 32 + 32 * n + 1);
  // Includes the flag byte, as ReadTable demands when it compares this with its own sum.
  Put16(p + 10, record);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint8_t* d = p + 32 + 32 * i;
    // No NUL is copied: names of at most 10 characters leave a zero byte before the letter at 11.
    std::memcpy(d, fields[i].name.data(), fields[i].name.size());
    d[11] = static_cast<std::uint8_t>(fields[i].letter);
    d[16] = fields[i].length;
    d[17] = fields[i].decimals;
  }
  p[32 + 32 * n] = kHeaderEnd;
  return bytes;
}

}  // namespace tq::drv::qxb
