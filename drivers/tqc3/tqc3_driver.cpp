// The native driver: .TQB data files with checksums, a .Q3C companion in the
// current directory, and memo files of its own.
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/export.h"
#include "drivers/common/field_list.h"
#include "drivers/common/field_text.h"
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

std::int32_t Layout(TqFile* file, void** header_data, HeaderData& hd) {
  if (LoadHeaderData(header_data, kTag, hd)) return TQ_OK;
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

std::int64_t RecordAt(const HeaderData& hd, std::uint32_t number) {
  return hd.header_length + static_cast<std::int64_t>(number - 1) * hd.stored_length;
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
                          const char* buffer) {
  std::vector<std::uint8_t> bytes(hd.stored_length);
  std::memcpy(bytes.data(), buffer, hd.record_length);
  Put32(bytes.data() + hd.record_length, RecordCrc(bytes.data(), hd.record_length, number));
  return WriteExact(file, RecordAt(hd, number), bytes.data(), hd.stored_length)
             ? TQ_OK
             : TQ_ERR_WRITE_FAULT;
}

bool RecordArgs(TqFile* file, std::int32_t* record_number, std::int32_t* record_length,
                std::int32_t* count, std::int32_t* deleted) {
  return Usable(file) && record_number && record_length && count && deleted;
}

std::int32_t SetFlag(TqFile* file, std::int32_t* record_number, char* buffer,
                     std::int32_t* record_length, void** header_data, std::int32_t* count,
                     std::int32_t* deleted, bool on) {
  if (!RecordArgs(file, record_number, record_length, count, deleted)) return TQ_ERR_BAD_POINTER;
  HeaderData hd;
  std::int32_t rc = Layout(file, header_data, hd);
  std::uint32_t n = 0;
  if (rc == TQ_OK) rc = CurrentCount(file, hd, n, true);
  if (rc != TQ_OK) return rc;
  *count = static_cast<std::int32_t>(n);
  if (*record_number < 1 || static_cast<std::uint32_t>(*record_number) > n) {
    return TQ_ERR_BAD_POINTER;
  }
  std::vector<char> record(hd.record_length + 1);
  const auto number = static_cast<std::uint32_t>(*record_number);
  rc = ReadChecked(file, hd, number, record.data());
  if (rc != TQ_OK) return rc;
  record[0] = on ? '*' : ' ';
  rc = WriteChecked(file, hd, number, record.data());
  if (rc != TQ_OK) return rc;
  if (buffer) buffer[0] = record[0];
  *deleted = on ? 1 : 0;
  *record_length = static_cast<std::int32_t>(hd.record_length);
  return TQ_OK;
}

std::string ReplaceFirstOfExtension(const std::string& name, char upper, char lower,
                                    const char* whole) {
  std::size_t dot = ExtensionDot(name);
  if (dot == std::string::npos || dot + 1 >= name.size()) return name.substr(0, dot) + whole;
  std::string out = name;
  char c = out[dot + 1];
  out[dot + 1] = (c >= 'a' && c <= 'z') ? lower : upper;
  return out;
}

}  // namespace

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetFileCaps(FileCaps* caps) {
  if (!caps) return TQ_ERR_BAD_POINTER;
  std::memset(caps, 0, sizeof *caps);
  std::memcpy(caps->format_name, "NATIVE", 6);
  caps->max_fields = kMaxFields;
  caps->max_record_length = kMaxRecordLength;
  caps->max_name_length = kMaxNameLength;
  caps->field_types =
      TQ_FT_CHAR | TQ_FT_NUMERIC | TQ_FT_LOGICAL | TQ_FT_DATE | TQ_FT_TIME | TQ_FT_MEMO;
  std::memcpy(caps->default_extension, ".TQB", 5);
  caps->max_decimals = kMaxDecimals;
  caps->max_key_length = TQ_MAX_KEY_LENGTH;
  caps->key_kinds = 3;
  caps->max_numeric_width = kMaxNumericWidth;
  caps->date_width = 8;
  caps->time_width = 6;
  caps->logical_width = 1;
  caps->max_char_width = kMaxCharWidth;
  caps->max_records = 0x7FFFFFFF;
  caps->memo_ref_width = kMemoWidth;
  caps->max_memo_length = TQ_MEMO_BUFFER_SIZE - 1;
  caps->flags = TQ_CAPS_DELETED_FLAGS | TQ_CAPS_SEPARATE_MEMO | TQ_CAPS_CHECKSUMS |
                TQ_CAPS_COMPANION;
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetNumberofRecords(TqFile* file, int32_t* count) {
  if (!Usable(file) || !count) return TQ_ERR_BAD_POINTER;
  Table t;
  std::int32_t rc = ReadTable(file, std::string(), t);
  if (rc == TQ_OK) *count = static_cast<std::int32_t>(t.count);
  return rc;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadHeader(TqFile* file, const char* file_name,
                                                   FieldNode** fields, int32_t* record_length,
                                                   void** header_data, int32_t* count,
                                                   TqAllocator allocator) {
  if (!Usable(file) || !fields || !record_length || !header_data || !count || !allocator) {
    return TQ_ERR_BAD_POINTER;
  }
  *fields = nullptr;
  Table t;
  std::int32_t rc =
      ReadTable(file, file_name && *file_name ? CompanionName(file_name) : std::string(), t);
  if (rc != TQ_OK) return rc;
  if (!EnsureHeaderData(header_data, allocator)) return TQ_ERR_NOT_ENOUGH_MEMORY;
  StoreHeaderData(header_data, DataOf(t));
  rc = BuildFieldList(t.fields, allocator, fields);
  if (rc != TQ_OK) return rc;
  *record_length = static_cast<std::int32_t>(t.record_length);
  *count = static_cast<std::int32_t>(t.count);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteHeader(TqFile* file, const char* file_name,
                                                    FieldNode** fields, int32_t* record_length,
                                                    void** header_data, int32_t* count) {
  if (!Usable(file) || !fields || !record_length || !count) return TQ_ERR_BAD_POINTER;
  std::vector<Column> columns;
  if (!ReadFieldList(*fields, columns, kMaxFields + 1)) return TQ_ERR_BAD_POINTER;
  std::int32_t rc = CheckFields(columns);
  if (rc != TQ_OK) return rc;
  const auto length = static_cast<std::uint32_t>(LayOut(columns));

  const std::int64_t size = Length(file);
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::uint64_t id = 0;
  std::uint32_t present = 0;
  if (size > 0) {
    Table old;
    rc = ReadTable(file, std::string(), old);
    if (rc != TQ_OK) return rc;
    id = old.file_id;
    present = old.count;
    if (present > 0 && (old.header_length != kPrefix + kFieldEntry * columns.size() ||
                        old.record_length != length)) {
      return TQ_ERR_INVALID_DATA;   // the records would no longer fit their header
    }
  } else {
    id = NewFileId();
  }
  std::uint32_t n = *count > 0 ? static_cast<std::uint32_t>(*count) : 0;
  if (n > present) n = present;

  const std::string header = HeaderBytes(columns, length, id, n);
  if (!WriteExact(file, 0, header.data(), static_cast<std::uint32_t>(header.size()))) {
    return TQ_ERR_WRITE_FAULT;
  }
  if (present == 0 && size > static_cast<std::int64_t>(header.size()) &&
      file->truncate(file->context, static_cast<std::int64_t>(header.size())) != 0) {
    return TQ_ERR_WRITE_FAULT;
  }
  // The companion is a spare copy of the header: a failure to write it does
  // not fail the header.
  if (file_name && *file_name) WriteFileSafely(CompanionName(file_name), CompanionBytes(header, id));

  StoreOffsets(*fields, columns);
  *record_length = static_cast<std::int32_t>(length);
  *count = static_cast<std::int32_t>(n);
  HeaderData hd;
  hd.tag = kTag;
  hd.header_length = static_cast<std::uint32_t>(header.size());
  hd.record_length = length;
  hd.stored_length = length + 4;
  hd.count = n;
  hd.fields = static_cast<std::uint32_t>(columns.size());
  hd.file_id = id;
  StoreHeaderData(header_data, hd);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadRecord(TqFile* file, int32_t* record_number,
                                                   char* buffer, int32_t* record_length,
                                                   void** header_data, int32_t* count,
                                                   int32_t* deleted) {
  if (!RecordArgs(file, record_number, record_length, count, deleted) || !buffer) {
    return TQ_ERR_BAD_POINTER;
  }
  HeaderData hd;
  std::int32_t rc = Layout(file, header_data, hd);
  if (rc != TQ_OK) return rc;
  if (*record_number < 1) return TQ_NO_RECORD;
  auto wanted = static_cast<std::uint32_t>(*record_number);
  if (wanted > hd.count) {
    rc = CurrentCount(file, hd, hd.count, false);
    if (rc != TQ_OK) return rc;
    StoreHeaderData(header_data, hd);
  }
  *count = static_cast<std::int32_t>(hd.count);
  *record_length = static_cast<std::int32_t>(hd.record_length);
  if (wanted > hd.count) return TQ_NO_RECORD;
  rc = ReadChecked(file, hd, wanted, buffer);
  if (rc != TQ_OK) return rc;
  *deleted = buffer[0] == '*' ? 1 : 0;
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteRecord(TqFile* file, int32_t* record_number,
                                                    char* buffer, int32_t* record_length,
                                                    void** header_data, int32_t* count,
                                                    int32_t* deleted) {
  if (!RecordArgs(file, record_number, record_length, count, deleted) || !buffer) {
    return TQ_ERR_BAD_POINTER;
  }
  HeaderData hd;
  std::int32_t rc = Layout(file, header_data, hd);
  std::uint32_t n = 0;
  if (rc == TQ_OK) rc = CurrentCount(file, hd, n, true);
  if (rc != TQ_OK) return rc;
  buffer[0] = *deleted ? '*' : ' ';
  if (*record_number == 0 || static_cast<std::int64_t>(*record_number) == n + 1ll) {
    if (n >= 0x7FFFFFFFu) return TQ_ERR_BAD_POINTER;
    // The record first, then the count that makes it part of the file.
    rc = WriteChecked(file, hd, n + 1, buffer);
    if (rc != TQ_OK) return rc;
    std::uint8_t stamp[kCountBytes];
    CountBytes(n + 1, hd.file_id, stamp);
    if (!WriteExact(file, kCountOffset, stamp, sizeof stamp)) return TQ_ERR_WRITE_FAULT;
    ++n;
    *record_number = static_cast<std::int32_t>(n);
  } else if (*record_number >= 1 && static_cast<std::uint32_t>(*record_number) <= n) {
    rc = WriteChecked(file, hd, static_cast<std::uint32_t>(*record_number), buffer);
    if (rc != TQ_OK) return rc;
  } else {
    return TQ_ERR_BAD_POINTER;
  }
  hd.count = n;
  StoreHeaderData(header_data, hd);
  *count = static_cast<std::int32_t>(n);
  *record_length = static_cast<std::int32_t>(hd.record_length);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL DeleteRecord(TqFile* file, int32_t* record_number,
                                                     char* buffer, int32_t* record_length,
                                                     void** header_data, int32_t* count,
                                                     int32_t* deleted) {
  return SetFlag(file, record_number, buffer, record_length, header_data, count, deleted, true);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL UndeleteRecord(TqFile* file, int32_t* record_number,
                                                       char* buffer, int32_t* record_length,
                                                       void** header_data, int32_t* count,
                                                       int32_t* deleted) {
  return SetFlag(file, record_number, buffer, record_length, header_data, count, deleted, false);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ByteOffsetToRecordNumber(void** header_data,
                                                                 int32_t* offset,
                                                                 int32_t* record_number) {
  HeaderData hd;
  if (!offset || !record_number || !LoadHeaderData(header_data, kTag, hd)) {
    return TQ_ERR_BAD_POINTER;
  }
  if (*offset < static_cast<std::int32_t>(hd.header_length)) return TQ_ERR_BAD_POINTER;
  *record_number = static_cast<std::int32_t>((*offset - hd.header_length) / hd.stored_length + 1);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RecordNumberToByteOffset(void** header_data,
                                                                 int32_t* offset,
                                                                 int32_t* record_number) {
  HeaderData hd;
  if (!offset || !record_number || !LoadHeaderData(header_data, kTag, hd) || *record_number < 1) {
    return TQ_ERR_BAD_POINTER;
  }
  std::int64_t at = RecordAt(hd, static_cast<std::uint32_t>(*record_number));
  if (at > 0x7FFFFFFF) return TQ_ERR_BAD_POINTER;
  *offset = static_cast<std::int32_t>(at);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ProcessFieldRead(char* value, int32_t width, int32_t type) {
  return FieldToProgram(value, width, type);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ProcessFieldWrite(char* value, int32_t width,
                                                          int32_t type) {
  return FieldToStored(value, width, type);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RemoveMemo(TqFile* /*memo*/, char* reference,
                                                   char* /*unused*/, int32_t width) {
  if (!reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::memset(reference, ' ', static_cast<std::size_t>(width));
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadMemo(TqFile* memo, char* buffer,
                                                 const char* reference, int32_t width) {
  return MemoRead(memo, buffer, reference, width);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteMemo(TqFile* memo, const char* text, char* reference,
                                                  int32_t width) {
  return MemoWrite(memo, text, reference, width);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL MemoFileReadHeader(TqFile* memo,
                                                           const char* /*memo_file_name*/) {
  return MemoReadHeader(memo);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL MemoFileWriteHeader(TqFile* memo,
                                                            const char* /*memo_file_name*/) {
  return MemoWriteHeader(memo);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetMemoFileName(char* name) {
  if (!name) return TQ_ERR_BAD_POINTER;
  // CUSTOMER.TQB: CUSTOMER.MQB.
  std::string memo = ReplaceFirstOfExtension(name, 'M', 'm', ".MQB");
  if (memo.size() >= TQ_MAX_PATH) return TQ_ERR_BAD_POINTER;
  std::memcpy(name, memo.c_str(), memo.size() + 1);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetIndexFileName(char* /*buffer*/,
                                                         const char* /*data_file_name*/,
                                                         const char* /*field_name*/) {
  // The program's own naming (the field's number as extension) serves.
  return 0;
}

TQ_FILE_ENTRY_POINTS(TQ_CHECK_ENTRY)
