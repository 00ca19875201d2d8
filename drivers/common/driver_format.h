#pragma once
// What a driver library brings to the entry points both drivers export alike
// (shared_exports.cpp): its capabilities, its record and memo formats and the
// name of its memo file. Each driver library defines ThisDriver() for its own
// format.
#include <cstdint>
#include <string>
#include <type_traits>

#include "drivers/common/export.h"
#include "drivers/common/memo_blocks.h"
#include "drivers/common/record_file.h"

namespace tq::drv {

// The capabilities that are the format's own; the rest every driver of ours
// has alike (GetFileCapsOf).
struct FormatCaps {
  const char* format_name;
  const char* default_extension;
  std::uint16_t max_fields;
  std::uint16_t max_record_length;
  std::uint8_t max_name_length;
  std::uint8_t max_decimals;
  std::uint8_t max_numeric_width;
  std::uint16_t max_char_width;
  std::uint8_t memo_ref_width;
  std::uint8_t flags;
};

struct DriverFormat {
  FormatCaps caps;
  RecordFormat records;
  const MemoFormat* memos;
  // The memo file's name for a data file's name.
  std::string (*memo_file_name)(const std::string& data_file_name);
};

const DriverFormat& ThisDriver();

// The capability record: the format's own values, and what every driver of
// ours has alike (the field types and stored widths of field_text.h, the key
// limits of the shared index engine, record numbers and memo lengths as the
// interface allows them).
std::int32_t GetFileCapsOf(const FormatCaps& format, FileCaps* caps);

}  // namespace tq::drv

// The entry points each driver defines for itself.
TQ_DRIVER_EXPORT std::remove_pointer_t<TqWriteHeaderFn> WriteHeader;
TQ_DRIVER_EXPORT std::remove_pointer_t<TqGetIndexFileNameFn> GetIndexFileName;
