#pragma once
// The native data file (.TQB). Little-endian throughout.
//
//   0   "TQC3DATA"
//   8   format version (16 bits), field count (16 bits)
//   12  header length = 64 + 64 * fields, record length (deleted flag included)
//   20  file id (64 bits, made when the header is first written)
//   28  CRC-32 of bytes 0..27, 44..63 and the field table
//   32  record count, date of the last change (YYYYMMDD as a number),
//       CRC-32 of those 8 bytes chained on the file id's low word
//   44  zero up to 64
//   64  the field table, 64 bytes a field: name (24 + NUL), type (32 bits),
//       width (16), decimals (8), indexed (8), offset (32), picture (24 + NUL)
//   H   the records, each followed by the CRC-32 of its bytes chained on the
//       record number, so a damaged or misplaced record is recognised
//
// The companion file (.Q3C, in the current directory) holds a copy of the
// header as it was last written; when the header of the data file is damaged
// and the copy belongs to the same file (same file id) the layout is taken
// from the copy.
#include <cstdint>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "drivers/common/field_list.h"

namespace tq::drv::tqc3 {

constexpr std::uint16_t kFormatVersion = 1;
constexpr std::uint32_t kPrefix = 64;
constexpr std::uint32_t kFieldEntry = 64;
constexpr std::uint32_t kMaxFields = 255;
constexpr std::uint32_t kMaxRecordLength = 32000;
constexpr std::uint32_t kMaxNameLength = 24;
constexpr std::uint32_t kMaxPictureLength = 24;
constexpr std::uint32_t kMaxCharWidth = 4000;
constexpr std::uint32_t kMaxNumericWidth = 19;
constexpr std::uint32_t kMaxDecimals = 15;
constexpr std::uint32_t kMemoWidth = 10;
constexpr std::uint32_t kCountOffset = 32;
constexpr std::uint32_t kCountBytes = 12;   // count, date, CRC

struct Table {
  std::uint32_t header_length = 0;
  std::uint32_t record_length = 0;
  std::uint64_t file_id = 0;
  std::uint32_t count = 0;
  std::int64_t file_size = 0;
  std::vector<Column> fields;
  std::string header;   // bytes 0 .. header length, as read
  bool from_companion = false;   // the data file's own header is damaged
  std::uint32_t stored_length() const { return record_length + 4; }
};

// Reads and checks the data file: TQ_OK, TQ_ERR_BAD_FORMAT (not ours),
// TQ_ERR_CRC (damaged, and no companion copy to stand in),
// TQ_ERR_INVALID_DATA (shorter than its records) or TQ_ERR_READ_FAULT.
std::int32_t ReadTable(TqFile* file, const std::string& companion, Table& table);

// The fields checked against the format: TQ_OK or TQ_ERR_INVALID_DATA.
std::int32_t CheckFields(const std::vector<Column>& columns);

// The header bytes for laid-out fields.
std::string HeaderBytes(const std::vector<Column>& columns, std::uint32_t record_length,
                        std::uint64_t file_id, std::uint32_t count);
// The 12 bytes at kCountOffset.
void CountBytes(std::uint32_t count, std::uint64_t file_id, std::uint8_t out[kCountBytes]);
// The count from those bytes; false when their CRC does not match.
bool ParseCount(const std::uint8_t bytes[kCountBytes], std::uint64_t file_id, std::uint32_t& count);

std::uint32_t RecordCrc(const void* record, std::uint32_t length, std::uint32_t number);

// The companion's name: the data file's base name with ".Q3C", in the
// current directory.
std::string CompanionName(const std::string& data_file_name);
std::string CompanionBytes(const std::string& header, std::uint64_t file_id);

std::uint64_t NewFileId();

}  // namespace tq::drv::tqc3
