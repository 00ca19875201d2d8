#pragma once
// dBASE III PLUS tables: reading the header of any table that format allows
// (and of the usual variations of other writers), and the bytes of the
// header our driver writes.
#include <cstdint>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "drivers/common/field_list.h"

namespace tq::drv::qxb {

constexpr std::uint8_t kVersionPlain = 0x03;
constexpr std::uint8_t kVersionMemo = 0x83;
constexpr std::uint8_t kHeaderEnd = 0x0D;
constexpr std::uint8_t kEndOfFile = 0x1A;
constexpr std::uint32_t kMaxFields = 128;
constexpr std::uint32_t kMaxRecordLength = 4000;
constexpr std::uint32_t kMaxNameLength = 10;
constexpr std::uint32_t kMaxCharWidth = 254;
constexpr std::uint32_t kMaxNumericWidth = 19;
constexpr std::uint32_t kMaxDecimals = 15;
constexpr std::uint32_t kMemoWidth = 10;
constexpr std::uint32_t kTimeWidth = 6;

struct DbfField {
  std::string name;       // as written, up to its first NUL
  char letter = 'C';      // C N L D M (F read as N)
  std::uint8_t length = 0;
  std::uint8_t decimals = 0;
};

struct DbfTable {
  std::uint8_t version = 0;
  std::uint32_t declared_count = 0;   // the header's record count
  std::uint32_t count = 0;            // records actually in the file
  std::uint32_t header_length = 0;
  std::uint32_t record_length = 0;
  std::int64_t file_size = 0;
  std::vector<DbfField> fields;
};

// Reads and checks the header: TQ_OK, TQ_ERR_BAD_FORMAT (not a table of this
// kind, or damaged) or TQ_ERR_READ_FAULT.
std::int32_t ReadTable(TqFile* file, DbfTable& table);

// The field type of the program for a descriptor letter.
std::int32_t TypeOfLetter(char letter);

// A signature of the table's structure (names, letters, lengths, decimals).
std::uint32_t Signature(const std::vector<DbfField>& fields);

// Checks the program's fields against the format and gives their
// descriptors (a time field becomes C(6)). TQ_OK or TQ_ERR_INVALID_DATA.
std::int32_t ToDescriptors(const std::vector<Column>& columns, std::vector<DbfField>& out);

// The header bytes (descriptors and terminator included) for `count` records.
std::string HeaderBytes(const std::vector<DbfField>& fields, std::uint32_t count);

// The record count and update date as they stand at bytes 1 to 7.
void CountBytes(std::uint32_t count, std::uint8_t out[7]);

}  // namespace tq::drv::qxb
