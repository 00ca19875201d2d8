// The native driver: .TQB data files with checksums, a .Q3C companion in the
// current directory, and memo files of its own. The entry points that work
// alike in both drivers are in common/shared_exports.cpp, over the format
// steps below.
#include <cstring>
#include <string>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/driver_format.h"
#include "drivers/common/field_list.h"
#include "drivers/common/file_io.h"
#include "drivers/common/header_data.h"
#include "drivers/tqc3/memo.h"
#include "drivers/tqc3/tqb.h"

using namespace tq::drv;
using namespace tq::drv::tqc3;

namespace {

constexpr std::uint32_t kTag = 0x33435154;   // "TQC3"

HeaderData DataOf(const Table& t) {
  HeaderData hd;
  hd.tag = kTag;
  hd.header_length = t.header_length;
  hd.record_length = t.record_length;
  hd.stored_length = t.stored_length();
  hd.count = t.count;
  hd.fields = static_cast<std::uint32_t>(t.fields.size());
  hd.file_id = t.file_id;
  hd.flags = t.from_companion ? kReadOnlyLayout : 0;
  return hd;
}

std::int32_t ReadLayout(TqFile* file, HeaderData& hd) {
  Table t;
  std::int32_t rc = ReadTable(file, std::string(), t);
  if (rc != TQ_OK) return rc;
  hd = DataOf(t);
  return TQ_OK;
}

// The record count as the file has it now, after checking that the file is
// still the one the layout describes; before a write, that the layout is the
// file's own.
std::int32_t CurrentCount(TqFile* file, const HeaderData& hd, std::uint32_t& count,
                          bool to_write) {
  if (to_write && (hd.flags & kReadOnlyLayout)) return TQ_ERR_CRC;
  std::uint8_t head[kCountOffset + kCountBytes];
  if (!ReadExact(file, 0, head, sizeof head)) return TQ_ERR_READ_FAULT;
  if (Get32(head + 12) != hd.header_length || Get32(head + 16) != hd.record_length ||
      Get64(head + 20) != hd.file_id) {
    return TQ_ERR_CRC;
  }
  if (!ParseCount(head + kCountOffset, hd.file_id, count)) return TQ_ERR_CRC;
  const std::int64_t size = Length(file);
  if (size < 0) return TQ_ERR_READ_FAULT;
  const std::int64_t present = (size - hd.header_length) / hd.stored_length;
  return present < count ? TQ_ERR_INVALID_DATA : TQ_OK;
}

// Reads record `number` with its checksum into `buffer` (record length + 1 bytes).
std::int32_t ReadChecked(TqFile* file, const HeaderData& hd, std::uint32_t number, char* buffer) {
  std::vector<std::uint8_t> bytes(hd.stored_length);
  if (!ReadExact(file, RecordAt(hd, number), bytes.data(), hd.stored_length)) return TQ_NO_RECORD;
  if (Get32(bytes.data() + hd.record_length) != RecordCrc(bytes.data(), hd.record_length, number)) {
    return TQ_ERR_CRC;
  }
  std::memcpy(buffer, bytes.data(), hd.record_length);
  buffer[hd.record_length] = '\0';
  return TQ_OK;
}

std::int32_t WriteChecked(TqFile* file, const HeaderData& hd, std::uint32_t number,
                          const char* buffer, bool /*append*/) {
  std::vector<std::uint8_t> bytes(hd.stored_length);
  std::memcpy(bytes.data(), buffer, hd.record_length);
  Put32(bytes.data() + hd.record_length, RecordCrc(bytes.data(), hd.record_length, number));
  return WriteExact(file, RecordAt(hd, number), bytes.data(), hd.stored_length)
             ? TQ_OK
             : TQ_ERR_WRITE_FAULT;
}

std::int32_t WriteCount(TqFile* file, const HeaderData& hd, std::uint32_t count) {
  std::uint8_t stamp[kCountBytes];
  CountBytes(count, hd.file_id, stamp);
  return WriteExact(file, kCountOffset, stamp, sizeof stamp) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

// The flag is covered by the record's checksum: the whole record is written
// again.
std::int32_t WriteFlag(TqFile* file, const HeaderData& hd, std::uint32_t number, char flag) {
  std::vector<char> record(hd.record_length + 1);
  std::int32_t rc = ReadChecked(file, hd, number, record.data());
  if (rc != TQ_OK) return rc;
  record[0] = flag;
  return WriteChecked(file, hd, number, record.data(), false);
}

std::int32_t ReadColumns(TqFile* file, const char* file_name, HeaderData& hd,
                         std::vector<Column>& columns) {
  Table t;
  std::int32_t rc =
      ReadTable(file, file_name && *file_name ? CompanionName(file_name) : std::string(), t);
  if (rc != TQ_OK) return rc;
  hd = DataOf(t);
  columns = std::move(t.fields);
  return TQ_OK;
}

// CUSTOMER.TQB: CUSTOMER.MQB.
std::string MemoFileName(const std::string& name) {
  std::size_t dot = ExtensionDot(name);
  if (dot == std::string::npos || dot + 1 >= name.size()) return name.substr(0, dot) + ".MQB";
  std::string out = name;
  char c = out[dot + 1];
  out[dot + 1] = (c >= 'a' && c <= 'z') ? 'm' : 'M';
  return out;
}

}  // namespace

const DriverFormat& tq::drv::ThisDriver() {
  static constexpr DriverFormat kFormat{
      {"NATIVE", ".TQB", kMaxFields, kMaxRecordLength, kMaxNameLength, kMaxDecimals,
       kMaxNumericWidth, kMaxCharWidth, kMemoWidth,
       TQ_CAPS_DELETED_FLAGS | TQ_CAPS_SEPARATE_MEMO | TQ_CAPS_CHECKSUMS | TQ_CAPS_COMPANION},
      {kTag, ReadLayout, CurrentCount, ReadChecked, WriteChecked, WriteCount, WriteFlag,
       ReadColumns},
      &kMemoFormat,
      MemoFileName};
  return kFormat;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteHeader(TqFile* file, const char* file_name,
                                                    FieldNode** fields, int32_t* record_length,
                                                    void** header_data, int32_t* count) {
  std::vector<Column> columns;
  std::int32_t rc = TakeFieldList(file, fields, record_length, count, kMaxFields + 1, columns);
  if (rc != TQ_OK) return rc;
  rc = CheckFields(columns);
  if (rc != TQ_OK) return rc;
  const auto length = static_cast<std::uint32_t>(LayOut(columns));

  PresentRecords present;
  rc = FindPresentRecords(ThisDriver().records, file,
                          static_cast<std::uint32_t>(kPrefix + kFieldEntry * columns.size()),
                          length, *count, present);
  if (rc != TQ_OK) return rc;
  const std::uint64_t id = present.size > 0 ? present.layout.file_id : NewFileId();
  const std::string header = HeaderBytes(columns, length, id, present.count);
  if (!PutHeaderBytes(file, header, present)) return TQ_ERR_WRITE_FAULT;
  // The companion is a spare copy of the header: a failure to write it does
  // not fail the header.
  if (file_name && *file_name) WriteFileSafely(CompanionName(file_name), CompanionBytes(header, id));

  HeaderData hd;
  hd.tag = kTag;
  hd.header_length = static_cast<std::uint32_t>(header.size());
  hd.record_length = length;
  hd.stored_length = length + 4;
  hd.count = present.count;
  hd.fields = static_cast<std::uint32_t>(columns.size());
  hd.file_id = id;
  AnswerWrittenHeader(*fields, columns, hd, record_length, header_data, count);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetIndexFileName(char* /*buffer*/,
                                                         const char* /*data_file_name*/,
                                                         const char* /*field_name*/) {
  // The program's own naming (the field's number as extension) serves.
  return 0;
}
