// The xBase driver: dBASE III PLUS tables (.DBF) with .DBT memo files.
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
#include "drivers/qxb/dbf.h"
#include "drivers/qxb/dbt.h"
#include "drivers/qxb/meta.h"

using namespace tq::drv;
using namespace tq::drv::qxb;

namespace {

constexpr std::uint32_t kTag = 0x31425851;   // "QXB1"

HeaderData DataOf(const DbfTable& t) {
  HeaderData hd;
  hd.tag = kTag;
  hd.header_length = t.header_length;
  hd.record_length = t.record_length;
  hd.stored_length = t.record_length;
  hd.count = t.count;
  hd.fields = static_cast<std::uint32_t>(t.fields.size());
  return hd;
}

// The layout of the open table: from the caller's header data block when it
// is ours, else from the file.
std::int32_t Layout(TqFile* file, void** header_data, HeaderData& hd) {
  if (LoadHeaderData(header_data, kTag, hd)) return TQ_OK;
  DbfTable t;
  std::int32_t rc = ReadTable(file, t);
  if (rc != TQ_OK) return rc;
  hd = DataOf(t);
  return TQ_OK;
}

// The record count as the file has it now (another writer may have added
// records), checked against the layout: TQ_ERR_BAD_FORMAT when the header
// changed under us.
std::int32_t CurrentCount(TqFile* file, const HeaderData& hd, std::uint32_t& count) {
  std::uint8_t head[12];
  if (!ReadExact(file, 0, head, sizeof head)) return TQ_ERR_READ_FAULT;
  if (Get16(head + 8) != hd.header_length || Get16(head + 10) != hd.record_length) {
    return TQ_ERR_BAD_FORMAT;
  }
  std::int64_t size = Length(file);
  if (size < 0) return TQ_ERR_READ_FAULT;
  std::int64_t present = size >= hd.header_length
                             ? (size - hd.header_length) / hd.record_length
                             : 0;
  count = Get32(head + 4);
  if (present < count) count = static_cast<std::uint32_t>(present);
  return TQ_OK;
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
  if (rc == TQ_OK) rc = CurrentCount(file, hd, n);
  if (rc != TQ_OK) return rc;
  *count = static_cast<std::int32_t>(n);
  if (*record_number < 1 || static_cast<std::uint32_t>(*record_number) > n) {
    return TQ_ERR_BAD_POINTER;
  }
  const char flag = on ? '*' : ' ';
  const std::int64_t at =
      hd.header_length + static_cast<std::int64_t>(*record_number - 1) * hd.record_length;
  if (!WriteExact(file, at, &flag, 1)) return TQ_ERR_WRITE_FAULT;
  if (buffer) buffer[0] = flag;
  *deleted = on ? 1 : 0;
  *record_length = static_cast<std::int32_t>(hd.record_length);
  return TQ_OK;
}

std::string ReplaceExtension(const std::string& name, const char* upper, const char* lower) {
  std::size_t dot = ExtensionDot(name);
  bool small = dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] >= 'a' &&
               name[dot + 1] <= 'z';
  return name.substr(0, dot) + (small ? lower : upper);
}

}  // namespace

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetFileCaps(FileCaps* caps) {
  if (!caps) return TQ_ERR_BAD_POINTER;
  std::memset(caps, 0, sizeof *caps);
  std::memcpy(caps->format_name, "XBASE", 5);
  caps->max_fields = kMaxFields;
  caps->max_record_length = kMaxRecordLength;
  caps->max_name_length = kMaxNameLength;
  caps->field_types =
      TQ_FT_CHAR | TQ_FT_NUMERIC | TQ_FT_LOGICAL | TQ_FT_DATE | TQ_FT_TIME | TQ_FT_MEMO;
  std::memcpy(caps->default_extension, ".DBF", 5);
  caps->max_decimals = kMaxDecimals;
  caps->max_key_length = TQ_MAX_KEY_LENGTH;
  caps->key_kinds = 3;
  caps->max_numeric_width = kMaxNumericWidth;
  caps->date_width = 8;
  caps->time_width = kTimeWidth;
  caps->logical_width = 1;
  caps->max_char_width = kMaxCharWidth;
  caps->max_records = 0x7FFFFFFF;
  caps->memo_ref_width = kMemoWidth;
  caps->max_memo_length = TQ_MEMO_BUFFER_SIZE - 1;
  caps->flags = TQ_CAPS_DELETED_FLAGS | TQ_CAPS_SEPARATE_MEMO | TQ_CAPS_COMPANION;
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetNumberofRecords(TqFile* file, int32_t* count) {
  if (!Usable(file) || !count) return TQ_ERR_BAD_POINTER;
  DbfTable t;
  std::int32_t rc = ReadTable(file, t);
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
  DbfTable t;
  std::int32_t rc = ReadTable(file, t);
  if (rc != TQ_OK) return rc;

  std::vector<MetaEntry> meta;
  if (file_name && *file_name) meta = ReadMeta(MetaFileName(file_name));
  const MetaEntry* mine = FindMeta(meta, Signature(t.fields), t.fields.size());

  std::vector<Column> columns;
  std::int32_t offset = 1;
  for (std::size_t i = 0; i < t.fields.size(); ++i) {
    const DbfField& f = t.fields[i];
    Column s;
    s.name = f.name;
    s.type = TypeOfLetter(f.letter);
    s.width = f.length;
    s.decimals = f.decimals;
    s.offset = offset;
    offset += f.length;
    if (mine) {
      const FieldMeta& m = mine->fields[i];
      if (m.type == TQ_FT_TIME && f.letter == 'C' && f.length == kTimeWidth) s.type = TQ_FT_TIME;
      s.indexed = m.indexed;
      s.picture = m.picture;
    }
    if (s.picture.empty()) s.picture = DefaultPicture(s.type, s.width, s.decimals);
    columns.push_back(std::move(s));
  }
  if (!EnsureHeaderData(header_data, allocator)) return TQ_ERR_NOT_ENOUGH_MEMORY;
  StoreHeaderData(header_data, DataOf(t));
  rc = BuildFieldList(columns, allocator, fields);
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
  std::vector<DbfField> descriptors;
  std::int32_t rc = ToDescriptors(columns, descriptors);
  if (rc != TQ_OK) return rc;
  const std::int32_t length = LayOut(columns);
  const auto header_length = static_cast<std::uint32_t>(32 + 32 * descriptors.size() + 1);

  // What is there now: a table we can read, or nothing.
  const std::int64_t size = Length(file);
  if (size < 0) return TQ_ERR_READ_FAULT;
  DbfTable old;
  bool has_records = false;
  if (size > 0) {
    rc = ReadTable(file, old);
    if (rc != TQ_OK) return rc;
    has_records = old.count > 0;
    if (has_records && (old.header_length != header_length ||
                        old.record_length != static_cast<std::uint32_t>(length))) {
      return TQ_ERR_INVALID_DATA;   // the records would no longer fit their header
    }
  }
  std::uint32_t n = *count > 0 ? static_cast<std::uint32_t>(*count) : 0;
  if (n > old.count) n = old.count;

  // The program's types and pictures, beside the table.
  if (file_name && *file_name) {
    const std::string meta_name = MetaFileName(file_name);
    std::vector<MetaEntry> entries = ReadMeta(meta_name);
    MetaEntry mine;
    mine.signature = Signature(descriptors);
    bool plain = true;
    for (const Column& s : columns) {
      FieldMeta m{s.type, s.indexed, s.picture};
      plain = plain && s.type != TQ_FT_TIME && !s.indexed &&
              (s.picture.empty() || s.picture == DefaultPicture(s.type, s.width, s.decimals));
      mine.fields.push_back(std::move(m));
    }
    if (!plain || !entries.empty()) {
      std::vector<MetaEntry> kept{mine};
      for (MetaEntry& e : entries)
        if (e.signature != mine.signature && kept.size() < kMaxMetaEntries)
          kept.push_back(std::move(e));
      if (!WriteFileSafely(meta_name, MetaBytes(kept))) return TQ_ERR_WRITE_FAULT;
    }
  }

  std::string bytes = HeaderBytes(descriptors, n);
  if (!has_records) bytes += static_cast<char>(kEndOfFile);
  if (!WriteExact(file, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) {
    return TQ_ERR_WRITE_FAULT;
  }
  if (!has_records && size > static_cast<std::int64_t>(bytes.size()) &&
      file->truncate(file->context, static_cast<std::int64_t>(bytes.size())) != 0) {
    return TQ_ERR_WRITE_FAULT;
  }
  StoreOffsets(*fields, columns);
  *record_length = length;
  *count = static_cast<std::int32_t>(n);
  HeaderData hd;
  hd.tag = kTag;
  hd.header_length = header_length;
  hd.record_length = static_cast<std::uint32_t>(length);
  hd.stored_length = hd.record_length;
  hd.count = n;
  hd.fields = static_cast<std::uint32_t>(descriptors.size());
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
    rc = CurrentCount(file, hd, hd.count);
    if (rc != TQ_OK) return rc;
    StoreHeaderData(header_data, hd);
  }
  *count = static_cast<std::int32_t>(hd.count);
  *record_length = static_cast<std::int32_t>(hd.record_length);
  if (wanted > hd.count) return TQ_NO_RECORD;
  const std::int64_t at = hd.header_length + static_cast<std::int64_t>(wanted - 1) * hd.record_length;
  if (!ReadExact(file, at, buffer, hd.record_length)) return TQ_NO_RECORD;
  buffer[hd.record_length] = '\0';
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
  if (rc == TQ_OK) rc = CurrentCount(file, hd, n);
  if (rc != TQ_OK) return rc;
  buffer[0] = *deleted ? '*' : ' ';
  const std::int64_t record = hd.record_length;
  if (*record_number == 0 || static_cast<std::int64_t>(*record_number) == n + 1ll) {
    if (n >= 0x7FFFFFFFu) return TQ_ERR_BAD_POINTER;
    // The record and the end-of-file mark, then the count and the date.
    std::vector<char> bytes(buffer, buffer + record);
    bytes.push_back(static_cast<char>(kEndOfFile));
    if (!WriteExact(file, hd.header_length + n * record, bytes.data(),
                    static_cast<std::uint32_t>(bytes.size()))) {
      return TQ_ERR_WRITE_FAULT;
    }
    std::uint8_t stamp[7];
    CountBytes(n + 1, stamp);
    if (!WriteExact(file, 1, stamp, sizeof stamp)) return TQ_ERR_WRITE_FAULT;
    ++n;
    *record_number = static_cast<std::int32_t>(n);
  } else if (*record_number >= 1 && static_cast<std::uint32_t>(*record_number) <= n) {
    if (!WriteExact(file, hd.header_length + (*record_number - 1) * record, buffer,
                    hd.record_length)) {
      return TQ_ERR_WRITE_FAULT;
    }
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
  *record_number = static_cast<std::int32_t>((*offset - hd.header_length) / hd.record_length + 1);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RecordNumberToByteOffset(void** header_data,
                                                                 int32_t* offset,
                                                                 int32_t* record_number) {
  HeaderData hd;
  if (!offset || !record_number || !LoadHeaderData(header_data, kTag, hd) || *record_number < 1) {
    return TQ_ERR_BAD_POINTER;
  }
  std::int64_t at = hd.header_length + static_cast<std::int64_t>(*record_number - 1) * hd.record_length;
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
  // dBASE III PLUS does not reuse memo blocks: the reference goes, the blocks stay.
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
  // Same base name, the extension in the same letter case: X.DBF + X.DBT.
  std::string memo = ReplaceExtension(name, ".DBT", ".dbt");
  if (memo.size() >= TQ_MAX_PATH) return TQ_ERR_BAD_POINTER;
  std::memcpy(name, memo.c_str(), memo.size() + 1);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetIndexFileName(char* buffer, const char* data_file_name,
                                                         const char* field_name) {
  if (!buffer || !data_file_name || !field_name || !*field_name) return 0;
  // CUSTOMER.DBF, field NAME: CUSTOMER_NAME.QXI, so that an index follows its
  // field when fields are inserted or moved.
  std::string data = data_file_name;
  std::size_t dot = ExtensionDot(data);
  std::string index = ReplaceExtension(data.substr(0, dot) + "_" + field_name +
                                           (dot == std::string::npos ? "" : data.substr(dot)),
                                       ".QXI", ".qxi");
  if (index.size() >= TQ_MAX_INDEX_NAME) return 0;
  std::memcpy(buffer, index.c_str(), index.size() + 1);
  return 1;
}

TQ_FILE_ENTRY_POINTS(TQ_CHECK_ENTRY)
