// The xBase driver: dBASE III PLUS tables (.DBF) with .DBT memo files. The
// entry points that work alike in both drivers are in common/shared_exports.cpp,
// over the format steps below.
#include <cstring>
#include <string>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/driver_format.h"
#include "drivers/common/field_list.h"
#include "drivers/common/file_io.h"
#include "drivers/common/header_data.h"
#include "drivers/qxb/dbf.h"
#include "drivers/qxb/dbt.h"
#include "drivers/qxb/meta.h"

using namespace tq::drv;
using namespace tq::drv::qxb;

namespace {

// DataOf, WriteHeader and kFormat share this one value, so header data from reading and from
// writing carries the tag the format names.
constexpr std::uint32_t kTag = 0x31425851;   // "QXB1"

// The stored length equals the record length because a record has the same bytes in the file as in
// the program's buffer.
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

std::int32_t ReadLayout(TqFile* file, HeaderData& hd) {
  DbfTable t;
  std::int32_t rc = ReadTable(file, t);
  if (rc != TQ_OK) return rc;
  // Set only after ReadTable accepted the header, so on failure the caller's hd stays as it was.
  hd = DataOf(t);
  return TQ_OK;
}

// The record count as the file has it now (another writer may have added
// records), checked against the layout: TQ_ERR_BAD_FORMAT when the header
// changed under us.
std::int32_t CurrentCount(TqFile* file, const HeaderData& hd, std::uint32_t& count,
                          bool /*to_write*/) {
  // Twelve bytes reach just far enough: the count at 4, the header length at 8 and the record
  // length at 10.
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
  // The same rule as in ReadTable: the smaller of the declared count and the whole records
  // present, so a partly written last record is not counted.
  if (present < count) count = static_cast<std::uint32_t>(present);
  return TQ_OK;
}

std::int32_t ReadPlain(TqFile* file, const HeaderData& hd, std::uint32_t number, char* buffer) {
  // The buffer needs record_length + 1 bytes, because the NUL goes after the record. A read that
  // fails or comes up short is answered as no such record.
  if (!ReadExact(file, RecordAt(hd, number), buffer, hd.record_length)) return TQ_NO_RECORD;
  buffer[hd.record_length] = '\0';
  return TQ_OK;
}

std::int32_t WritePlain(TqFile* file, const HeaderData& hd, std::uint32_t number,
                        const char* buffer, bool append) {
  // A record in the middle must be written without the mark: the extra byte would land on the
  // deletion flag of the record after it.
  if (!append) {
    return WriteExact(file, RecordAt(hd, number), buffer, hd.record_length) ? TQ_OK
                                                                             : TQ_ERR_WRITE_FAULT;
  }
  // A new last record carries the end-of-file mark after it.
  std::vector<char> bytes(buffer, buffer + hd.record_length);
  bytes.push_back(static_cast<char>(kEndOfFile));
  return WriteExact(file, RecordAt(hd, number), bytes.data(),
                    static_cast<std::uint32_t>(bytes.size()))
             ? TQ_OK
             : TQ_ERR_WRITE_FAULT;
}

// The count and the date of the last change.
std::int32_t WriteCount(TqFile* file, const HeaderData& /*hd*/, std::uint32_t count) {
  // Written from byte 1 on, the seven bytes cover the date and the count and leave the version
  // byte before them and the header length after them alone.
  std::uint8_t stamp[7];
  CountBytes(count, stamp);
  return WriteExact(file, 1, stamp, sizeof stamp) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

// The flag is the first byte of a record, which is why field offsets start at 1.
std::int32_t WriteFlag(TqFile* file, const HeaderData& hd, std::uint32_t number, char flag) {
  return WriteExact(file, RecordAt(hd, number), &flag, 1) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

// The fields with the program's types and pictures from the meta file when
// it has an entry for this structure.
std::int32_t ReadColumns(TqFile* file, const char* file_name, HeaderData& hd,
                         std::vector<Column>& columns) {
  DbfTable t;
  std::int32_t rc = ReadTable(file, t);
  if (rc != TQ_OK) return rc;

  std::vector<MetaEntry> meta;
  if (file_name && *file_name) meta = ReadMeta(MetaFileName(file_name));
  // Points into meta, so that vector has to outlive the loop below. It is null when there is no
  // entry for this structure, and the fields then come from the table alone.
  const MetaEntry* mine = FindMeta(meta, Signature(t.fields), t.fields.size());

  // Offset 0 is the deletion flag: C(20) followed by N(8) gives offsets 1 and 21.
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
      // Time is the only type taken from the entry, and only for a C(6) field. Any other type
      // there is ignored, so the meta file cannot contradict the table.
      if (m.type == TQ_FT_TIME && f.letter == 'C' && f.length == kTimeWidth) s.type = TQ_FT_TIME;
      s.indexed = m.indexed;
      s.picture = m.picture;
    }
    // Covers both a table without an entry and an entry whose picture was left blank.
    if (s.picture.empty()) s.picture = DefaultPicture(s.type, s.width, s.decimals);
    columns.push_back(std::move(s));
  }
  hd = DataOf(t);
  return TQ_OK;
}

// Same base name, the extension in the same letter case: X.DBF + X.DBT.
std::string MemoFileName(const std::string& data_file_name) {
  return ReplaceExtension(data_file_name, ".DBT", ".dbt");
}

// The program's types and pictures, beside the table, when they say more
// than the table does or an earlier entry is there to keep up to date.
bool WriteMetaFor(const std::string& file_name, const std::vector<Column>& columns,
                  const std::vector<DbfField>& descriptors) {
  const std::string meta_name = MetaFileName(file_name);
  std::vector<MetaEntry> entries = ReadMeta(meta_name);
  MetaEntry mine;
  mine.signature = Signature(descriptors);
  bool plain = true;
  for (const Column& s : columns) {
    FieldMeta m{s.type, s.indexed, s.picture};
    // One field that is a time, is indexed or has a picture other than its default makes the whole
    // entry worth keeping.
    plain = plain && s.type != TQ_FT_TIME && !s.indexed &&
            (s.picture.empty() || s.picture == DefaultPicture(s.type, s.width, s.decimals));
    mine.fields.push_back(std::move(m));
  }
  // Entries already there force a write even for a plain table. A time field changed to C(6) keeps
  // the same signature, so the old entry would otherwise turn it back into a time field.
  if (plain && entries.empty()) return true;
  std::vector<MetaEntry> kept{mine};
  for (MetaEntry& e : entries) {
    // The new entry stands first and replaces the one with its signature. The others keep their
    // order, and with eight entries in place the last ones fall away.
    if (e.signature != mine.signature && kept.size() < kMaxMetaEntries) {
      kept.push_back(std::move(e));
    }
  }
  return WriteFileSafely(meta_name, MetaBytes(kept));
}

}  // namespace

const DriverFormat& tq::drv::ThisDriver() {
  static constexpr DriverFormat kFormat{
      {"XBASE", ".DBF", kMaxFields, kMaxRecordLength, kMaxNameLength, kMaxDecimals,
       kMaxNumericWidth, kMaxCharWidth, kMemoWidth,
       TQ_CAPS_DELETED_FLAGS | TQ_CAPS_SEPARATE_MEMO | TQ_CAPS_COMPANION |
           TQ_CAPS_SHARED_FORMAT},
      {kTag, ReadLayout, CurrentCount, ReadPlain, WritePlain, WriteCount, WriteFlag,
       ReadColumns},
      &kDbtFormat,
      MemoFileName};
  return kFormat;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteHeader(TqFile* file, const char* file_name,
                                                    FieldNode** fields, int32_t* record_length,
                                                    void** header_data, int32_t* count) {
  std::vector<Column> columns;
  // The limit passed is one above kMaxFields; ToDescriptors is the step that refuses a 129th
  // field.
  std::int32_t rc = TakeFieldList(file, fields, record_length, count, kMaxFields + 1, columns);
  if (rc != TQ_OK) return rc;
  std::vector<DbfField> descriptors;
  // The fields are checked before anything is written, so a refused structure leaves both the
  // table and its meta file as they were.
  rc = ToDescriptors(columns, descriptors);
  if (rc != TQ_OK) return rc;
  const auto length = static_cast<std::uint32_t>(LayOut(columns));
  // Must agree with the size HeaderBytes builds: 32 bytes, 32 for each field and the terminator,
  // so 97 for two fields.
  const auto header_length = static_cast<std::uint32_t>(32 + 32 * descriptors.size() + 1);

  PresentRecords present;
  rc = FindPresentRecords(ThisDriver().records, file, header_length, length, *count, present);
  if (rc != TQ_OK) return rc;
  // The meta file goes first, and a failure here stops before the table's header is touched. If
  // the header write fails afterwards, the new entry does not apply to a table whose structure has
  // another signature.
  if (file_name && *file_name && !WriteMetaFor(file_name, columns, descriptors)) {
    return TQ_ERR_WRITE_FAULT;
  }
  std::string bytes = HeaderBytes(descriptors, present.count);
  // Only an empty table gets the mark here. With records present, the byte after the header is the
  // first record's deletion flag.
  if (!present.HasRecords()) bytes += static_cast<char>(kEndOfFile);
  if (!PutHeaderBytes(file, bytes, present)) return TQ_ERR_WRITE_FAULT;

  HeaderData hd;
  // These values must match what DataOf would give on reading the new header back.
  hd.tag = kTag;
  hd.header_length = header_length;
  hd.record_length = length;
  hd.stored_length = length;
  hd.count = present.count;
  hd.fields = static_cast<std::uint32_t>(descriptors.size());
  AnswerWrittenHeader(*fields, columns, hd, record_length, header_data, count);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetIndexFileName(char* buffer, const char* data_file_name,
                                                         const char* field_name) {
  // This call answers 1 or 0, not a TQ_ code.
  if (!buffer || !data_file_name || !field_name || !*field_name) return 0;
  // CUSTOMER.DBF, field NAME: CUSTOMER_NAME.QXI, so that an index follows its
  // field when fields are inserted or moved.
  std::string data = data_file_name;
  std::size_t dot = ExtensionDot(data);
  // The old extension is put back after the field name so that ReplaceExtension can see its letter
  // case: customer.dbf with NAME becomes customer_NAME.dbf, then customer_NAME.qxi.
  std::string index = ReplaceExtension(data.substr(0, dot) + "_" + field_name +
                                           (dot == std::string::npos ? "" : data.substr(dot)),
                                       ".QXI", ".qxi");
  // An equal length is refused as well, since the NUL copied below needs the last byte; the buffer
  // is then left untouched.
  if (index.size() >= TQ_MAX_INDEX_NAME) return 0;
  std::memcpy(buffer, index.c_str(), index.size() + 1);
  return 1;
}
