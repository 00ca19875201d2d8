/*
 * Encodes and decodes the header, count block and companion copy of the native data file, and
 * checks field lists before they are written. HeaderBytes lays out the same offsets that
 * ParseStatic reads back, so the two must change together. ReadTable tries the file's own header
 * first and turns to the companion only when that fails. The record count has its own checksum
 * outside the header's, which lets it be rewritten alone after an append. The file id ties the
 * count block and the companion to one data file.
 */
#include "drivers/tqc3/tqb.h"

#include <chrono>
#include <cstring>
#include <random>

#include "drivers/common/bytes.h"
#include "drivers/common/file_io.h"

namespace tq::drv::tqc3 {

namespace {

constexpr char kMagic[8] = {'T', 'Q', 'C', '3', 'D', 'A', 'T', 'A'};
constexpr char kCompanionMagic[8] = {'T', 'Q', 'C', '3', 'C', 'O', 'M', 'P'};
constexpr std::uint32_t kCompanionPrefix = 32;

// Everything but the checksum itself and the count block.
std::uint32_t StaticCrc(const std::uint8_t* header, std::uint32_t length) {
  std::uint32_t crc = Crc32(header, 28);
  crc = Crc32(header + kCountOffset + kCountBytes, kPrefix - kCountOffset - kCountBytes, crc);
  // The length must be at least kPrefix or the subtraction wraps; HeaderBytes builds it that way
  // and ParseStatic compares it before calling.
  return Crc32(header + kPrefix, length - kPrefix, crc);
}

// Stops at the first NUL or after n bytes, so an entry that fills its whole slot is still read
// within bounds.
std::string FixedString(const std::uint8_t* p, std::size_t n) {
  std::size_t len = 0;
  while (len < n && p[len] != 0) ++len;
  return std::string(reinterpret_cast<const char*>(p), len);
}

bool Printable(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return false;
  return true;
}

// The layout in a header's first 32 bytes and field table; false when the
// bytes are not a consistent header.
bool ParseStatic(const std::uint8_t* h, std::uint32_t available, Table& t) {
  if (available < kPrefix || std::memcmp(h, kMagic, sizeof kMagic) != 0 ||
      Get16(h + 8) != kFormatVersion) {
    return false;
  }
  const std::uint32_t n = Get16(h + 10);
  t.header_length = Get32(h + 12);
  t.record_length = Get32(h + 16);
  t.file_id = Get64(h + 20);
  // The order matters: the length must match the field count and fit in the available bytes before
  // StaticCrc runs over that many. Three fields need 64 + 64 * 3 = 256 bytes.
  if (n > kMaxFields || t.header_length != kPrefix + kFieldEntry * n ||
      t.header_length > available || t.record_length > kMaxRecordLength ||
      Get32(h + 28) != StaticCrc(h, t.header_length)) {
    return false;
  }
  // ReadTable parses the companion's copy into the same table after a failed first try, which may
  // have left some fields behind.
  t.fields.clear();
  // Byte 0 of a record is the deleted flag, so fields start at 1. Widths 10 and 8 must be stored
  // with offsets 1 and 11 and a record length of 19; a gap, an overlap or a zero width fails the
  // header.
  std::uint32_t offset = 1;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint8_t* e = h + kPrefix + kFieldEntry * i;
    Column s;
    s.name = FixedString(e, kMaxNameLength + 1);
    s.type = static_cast<std::int32_t>(Get32(e + 25));
    s.width = Get16(e + 29);
    s.decimals = e[31];
    s.indexed = e[32] ? 1 : 0;
    s.offset = static_cast<std::int32_t>(Get32(e + 33));
    s.picture = FixedString(e + 37, kMaxPictureLength + 1);
    if (static_cast<std::uint32_t>(s.offset) != offset || s.width == 0) return false;
    offset += s.width;
    t.fields.push_back(std::move(s));
  }
  return offset == t.record_length;
}

// The header copy of the companion file when it belongs to file `id`.
bool CompanionHeader(const std::string& name, std::uint64_t id, std::string& header) {
  std::string bytes;
  if (name.empty() ||
      !ReadSmallFile(name, bytes, kCompanionPrefix + kPrefix + kFieldEntry * kMaxFields)) {
    return false;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kCompanionPrefix || std::memcmp(p, kCompanionMagic, 8) != 0 ||
      Get16(p + 8) != kFormatVersion) {
    return false;
  }
  const std::uint32_t length = Get32(p + 12);
  // The name alone does not prove ownership, since data files in different folders can share one
  // companion name; the id does. The copy must also fill the rest of the file exactly.
  if (Get64(p + 16) != id || length != bytes.size() - kCompanionPrefix) return false;
  std::uint32_t crc = Crc32(p, 24);
  crc = Crc32(p + kCompanionPrefix, length, crc);
  if (crc != Get32(p + 24)) return false;
  header = bytes.substr(kCompanionPrefix);
  return true;
}

}  // namespace

// The table is reset first and may be partly filled when an error is returned, so callers use it
// only after TQ_OK.
std::int32_t ReadTable(TqFile* file, const std::string& companion, Table& table) {
  table = Table{};
  table.file_size = Length(file);
  if (table.file_size < 0) return TQ_ERR_READ_FAULT;
  std::uint8_t prefix[kPrefix];
  // The companion is not tried when the file is too short or lacks the magic: such a file counts
  // as another format, not as a damaged one.
  if (table.file_size < kPrefix || !ReadExact(file, 0, prefix, kPrefix) ||
      std::memcmp(prefix, kMagic, sizeof kMagic) != 0) {
    return TQ_ERR_BAD_FORMAT;
  }
  std::uint32_t length = Get32(prefix + 12);
  bool ok = false;
  // The length is still unchecked here, so it is held to 64..16384 and to the file size before it
  // sizes a buffer.
  if (length >= kPrefix && length <= kPrefix + kFieldEntry * kMaxFields &&
      length <= table.file_size) {
    table.header.resize(length);
    ok = ReadExact(file, 0, table.header.data(), length) &&
         ParseStatic(reinterpret_cast<const std::uint8_t*>(table.header.data()), length, table);
  }
  if (!ok) {
    // A damaged header: the companion's copy stands in when it is this file's.
    std::string copy;
    // The id comes from the damaged header itself, so the copy can stand in only if bytes 20..27
    // survived.
    if (!CompanionHeader(companion, Get64(prefix + 20), copy) ||
        !ParseStatic(reinterpret_cast<const std::uint8_t*>(copy.data()),
                     static_cast<std::uint32_t>(copy.size()), table) ||
        table.header_length > table.file_size) {
      return TQ_ERR_CRC;
    }
    table.header = copy;
    table.from_companion = true;
  }
  // The count is taken from the data file even when the layout came from the companion, whose copy
  // keeps the count of the last header write.
  std::uint8_t dynamic[kCountBytes];
  if (!ReadExact(file, kCountOffset, dynamic, kCountBytes)) return TQ_ERR_READ_FAULT;
  if (!ParseCount(dynamic, table.file_id, table.count)) return TQ_ERR_CRC;
  // The division drops an incomplete last record. With a 128-byte header and 23 stored bytes a
  // record, a file of 184 bytes holds 56 / 23 = 2 records, so a count of 3 is refused. Records
  // beyond the count are accepted.
  const std::int64_t present = (table.file_size - table.header_length) / table.stored_length();
  if (present < table.count) return TQ_ERR_INVALID_DATA;
  return TQ_OK;
}

std::int32_t CheckFields(const std::vector<Column>& columns) {
  if (columns.size() > kMaxFields) return TQ_ERR_INVALID_DATA;
  std::uint32_t record = 1;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& s = columns[i];
    if (s.name.empty() || s.name.size() > kMaxNameLength || !Printable(s.name) ||
        s.name.find_first_of(" ,") != std::string::npos ||
        s.picture.size() > kMaxPictureLength || !Printable(s.picture)) {
      return TQ_ERR_INVALID_DATA;
    }
    // Names that differ only in letter case count as duplicates.
    for (std::size_t k = 0; k < i; ++k)
      if (platform::EqualsNoCase(columns[k].name, s.name)) return TQ_ERR_INVALID_DATA;
    bool ok = false;
    switch (s.type) {
      case TQ_FT_CHAR: ok = s.width >= 1 && s.width <= kMaxCharWidth; break;
      case TQ_FT_NUMERIC:
        // Decimals need room for the point and one digit before it: width 5 with 3 decimals
        // passes, width 4 with 3 does not.
        ok = s.width >= 1 && s.width <= kMaxNumericWidth && s.decimals <= kMaxDecimals &&
             (s.decimals == 0 || s.decimals + 2 <= s.width);
        break;
      case TQ_FT_LOGICAL: ok = s.width == 1; break;
      case TQ_FT_DATE: ok = s.width == 8; break;
      case TQ_FT_TIME: ok = s.width == 6; break;
      case TQ_FT_MEMO: ok = s.width == kMemoWidth; break;
      default: ok = false;
    }
    if (!ok || (s.type != TQ_FT_NUMERIC && s.decimals != 0)) return TQ_ERR_INVALID_DATA;
    // The sum cannot overflow: at most 255 fields of at most 4000 bytes each were let through.
    record += s.width;
  }
  return record <= kMaxRecordLength ? TQ_OK : TQ_ERR_INVALID_DATA;
}

// The columns must have passed CheckFields and have their offsets set: names and pictures are
// copied without a length check, and the zero fill supplies their closing NULs.
std::string HeaderBytes(const std::vector<Column>& columns, std::uint32_t record_length,
                        std::uint64_t file_id, std::uint32_t count) {
  const auto n = static_cast<std::uint32_t>(columns.size());
  const std::uint32_t length = kPrefix + kFieldEntry * n;
  std::string bytes(length, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
  std::memcpy(h, kMagic, sizeof kMagic);
  Put16(h + 8, kFormatVersion);
  Put16(h + 10, n);
  Put32(h + 12, length);
  Put32(h + 16, record_length);
  Put64(h + 20, file_id);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint8_t* e = h + kPrefix + kFieldEntry * i;
    const Column& s = columns[i];
    std::memcpy(e, s.name.data(), s.name.size());
    Put32(e + 25, static_cast<std::uint32_t>(s.type));
    Put16(e + 29, s.width);
    e[31] = s.decimals;
    e[32] = s.indexed ? 1 : 0;
    Put32(e + 33, static_cast<std::uint32_t>(s.offset));
    std::memcpy(e + 37, s.picture.data(), s.picture.size());
  }
  // Computed once the prefix and all entries are in place. The count block can follow because
  // StaticCrc skips it.
  Put32(h + 28, StaticCrc(h, length));
  CountBytes(count, file_id, h + kCountOffset);
  return bytes;
}

void CountBytes(std::uint32_t count, std::uint64_t file_id, std::uint8_t out[kCountBytes]) {
  int year = 0, month = 0, day = 0;
  Today(year, month, day);
  Put32(out, count);
  Put32(out + 4, static_cast<std::uint32_t>(year * 10000 + month * 100 + day));
  // The cast keeps the low 32 bits of the id as the starting value, so a count block copied from
  // another file normally fails ParseCount.
  Put32(out + 8, Crc32(out, 8, static_cast<std::uint32_t>(file_id)));
}

bool ParseCount(const std::uint8_t bytes[kCountBytes], std::uint64_t file_id,
                std::uint32_t& count) {
  // On a mismatch the caller's count is left as it was.
  if (Get32(bytes + 8) != Crc32(bytes, 8, static_cast<std::uint32_t>(file_id))) return false;
  count = Get32(bytes);
  return true;
}

std::uint32_t RecordCrc(const void* record, std::uint32_t length, std::uint32_t number) {
  return Crc32(record, length, number);
}

// The folder is dropped, which puts the companion in the current directory. A name without an
// extension is kept whole, since substr up to npos takes everything.
std::string CompanionName(const std::string& data_file_name) {
  std::string base = BaseName(data_file_name);
  std::size_t dot = ExtensionDot(base);
  return base.substr(0, dot) + ".Q3C";
}

std::string CompanionBytes(const std::string& header, std::uint64_t file_id) {
  std::string bytes(kCompanionPrefix, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  std::memcpy(p, kCompanionMagic, 8);
  Put16(p + 8, kFormatVersion);
  Put32(p + 12, static_cast<std::uint32_t>(header.size()));
  Put64(p + 16, file_id);
  // Covers bytes 0..23 and then the header copy, in the order CompanionHeader checks them; the
  // result goes to byte 24, outside the range.
  std::uint32_t crc = Crc32(p, 24);
  crc = Crc32(header.data(), header.size(), crc);
  Put32(p + 24, crc);
  return bytes + header;
}

std::uint64_t NewFileId() {
  std::random_device device;
  std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  id ^= static_cast<std::uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  // Zero is the file_id of an empty Table, so it is never handed out.
  return id == 0 ? 1 : id;
}

}  // namespace tq::drv::tqc3
