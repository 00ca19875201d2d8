/*
 * Answers the header and record calls for a table format, using the RecordFormat function pointers
 * for the steps that touch the file's bytes. A HeaderData in the caller's block carries the layout
 * from call to call, and a record call without a matching block reads it from the file. Reads rely
 * on the carried count until a number exceeds it, while changes first ask the file for its count.
 * The last functions are steps for writing a header, meant to run in the order take the list, find
 * present records, put the bytes, answer.
 */
#include "drivers/common/record_file.h"

#include "drivers/common/file_io.h"

namespace tq::drv {

namespace {

// The layout of the open file: from the caller's header data block when it
// is the format's, else from the file.
std::int32_t Layout(const RecordFormat& f, TqFile* file, void** header_data, HeaderData& hd) {
  // A missing block is no error, it only costs reading the layout again. The layout read here
  // stays local until the caller of this function stores it.
  if (LoadHeaderData(header_data, f.tag, hd)) return TQ_OK;
  return f.read_layout(file, hd);
}

// The start of every record call: its arguments checked (`needs_buffer`:
// the call reads or writes the record buffer) and the layout of the open
// file.
std::int32_t StartRecordCall(const RecordFormat& f, const RecordCall& c, bool needs_buffer,
                             HeaderData& hd) {
  // header_data is not tested, because loading and storing both accept a null block.
  if (!Usable(c.file) || !c.record_number || !c.record_length || !c.count || !c.deleted ||
      (needs_buffer && !c.buffer)) {
    return TQ_ERR_BAD_POINTER;
  }
  return Layout(f, c.file, c.header_data, hd);
}

// The start of a call that changes a record: also the record count the file
// holds now.
std::int32_t StartChange(const RecordFormat& f, const RecordCall& c, bool needs_buffer,
                         HeaderData& hd, std::uint32_t& count) {
  const std::int32_t rc = StartRecordCall(f, c, needs_buffer, hd);
  // The final true tells the format that a change follows, so it can apply its stricter checks
  // before anything is written.
  return rc == TQ_OK ? f.current_count(c.file, hd, count, true) : rc;
}

}  // namespace

std::int32_t GetNumberofRecordsOf(const RecordFormat& f, TqFile* file, std::int32_t* count) {
  if (!Usable(file) || !count) return TQ_ERR_BAD_POINTER;
  HeaderData hd;
  // This call gets no header data block, so the count comes from the file each time.
  std::int32_t rc = f.read_layout(file, hd);
  if (rc == TQ_OK) *count = static_cast<std::int32_t>(hd.count);
  return rc;
}

std::int32_t ReadHeaderOf(const RecordFormat& f, TqFile* file, const char* file_name,
                          FieldNode** fields, std::int32_t* record_length, void** header_data,
                          std::int32_t* count, TqAllocator allocator) {
  if (!Usable(file) || !fields || !record_length || !header_data || !count || !allocator) {
    return TQ_ERR_BAD_POINTER;
  }
  *fields = nullptr;
  HeaderData hd;
  std::vector<Column> columns;
  std::int32_t rc = f.read_columns(file, file_name, hd, columns);
  if (rc != TQ_OK) return rc;
  // Comes after the columns are read, so a file the format refuses allocates nothing here. If the
  // field list fails below, the block stays with the caller, already filled.
  if (!EnsureHeaderData(header_data, allocator)) return TQ_ERR_NOT_ENOUGH_MEMORY;
  StoreHeaderData(header_data, hd);
  rc = BuildFieldList(columns, allocator, fields);
  if (rc != TQ_OK) return rc;
  *record_length = static_cast<std::int32_t>(hd.record_length);
  *count = static_cast<std::int32_t>(hd.count);
  return TQ_OK;
}

std::int32_t ReadRecordOf(const RecordFormat& f, const RecordCall& c) {
  HeaderData hd;
  std::int32_t rc = StartRecordCall(f, c, true, hd);
  if (rc != TQ_OK) return rc;
  // Numbers below 1 are answered before the count and the record length are filled in.
  if (*c.record_number < 1) return TQ_NO_RECORD;
  const auto wanted = static_cast<std::uint32_t>(*c.record_number);
  if (wanted > hd.count) {
    // Another writer may have added records since the layout was taken.
    std::uint32_t now = 0;
    rc = f.current_count(c.file, hd, now, false);
    if (rc != TQ_OK) return rc;
    hd.count = now;
    // Stored even when the record is still missing, so the next call starts from the newer count.
    StoreHeaderData(c.header_data, hd);
  }
  *c.count = static_cast<std::int32_t>(hd.count);
  *c.record_length = static_cast<std::int32_t>(hd.record_length);
  // The caller has the count by now: with 10 carried, 11 in the file and 12 wanted, the answer is
  // no record and a count of 11.
  if (wanted > hd.count) return TQ_NO_RECORD;
  // The deleted flag is the first byte of the record, so it can be taken from the buffer once this
  // has filled it.
  rc = f.read_record(c.file, hd, wanted, c.buffer);
  if (rc != TQ_OK) return rc;
  *c.deleted = c.buffer[0] == '*' ? 1 : 0;
  return TQ_OK;
}

std::int32_t WriteRecordOf(const RecordFormat& f, const RecordCall& c) {
  HeaderData hd;
  std::uint32_t n = 0;
  std::int32_t rc = StartChange(f, c, true, hd, n);
  if (rc != TQ_OK) return rc;
  // The caller's deleted argument decides the flag byte and replaces what the buffer held there.
  c.buffer[0] = *c.deleted ? '*' : ' ';
  const std::int32_t number = *c.record_number;
  // With n = 5, the numbers 0 and 6 append, 1 to 5 overwrite, and 7 or -1 is refused. The sum is
  // made in 64 bits so that it cannot wrap.
  if (number == 0 || static_cast<std::int64_t>(number) == n + 1ll) {
    // The new number goes back as a signed 32-bit value, so the last one possible is 0x7FFFFFFF.
    if (n >= 0x7FFFFFFFu) return TQ_ERR_BAD_POINTER;
    // The record first, then the count that makes it part of the file.
    rc = f.write_record(c.file, hd, n + 1, c.buffer, true);
    if (rc != TQ_OK) return rc;
    // If this fails, the caller's record number, count and header data block keep their old
    // values, since n and hd are local.
    rc = f.write_count(c.file, hd, n + 1);
    if (rc != TQ_OK) return rc;
    ++n;
    *c.record_number = static_cast<std::int32_t>(n);
  } else if (number >= 1 && static_cast<std::uint32_t>(number) <= n) {
    rc = f.write_record(c.file, hd, static_cast<std::uint32_t>(number), c.buffer, false);
    if (rc != TQ_OK) return rc;
  } else {
    return TQ_ERR_BAD_POINTER;
  }
  hd.count = n;
  // Stores the new count, so a read of the appended record need not ask the file again.
  StoreHeaderData(c.header_data, hd);
  *c.count = static_cast<std::int32_t>(n);
  *c.record_length = static_cast<std::int32_t>(hd.record_length);
  return TQ_OK;
}

std::int32_t SetDeletedOf(const RecordFormat& f, const RecordCall& c, bool on) {
  HeaderData hd;
  std::uint32_t n = 0;
  // No buffer is required, as only the flag byte changes in the file.
  std::int32_t rc = StartChange(f, c, false, hd, n);
  if (rc != TQ_OK) return rc;
  *c.count = static_cast<std::int32_t>(n);
  // Unlike a write, 0 is no append here; the number must name an existing record. The count has
  // been answered even when it does not.
  if (*c.record_number < 1 || static_cast<std::uint32_t>(*c.record_number) > n) {
    return TQ_ERR_BAD_POINTER;
  }
  const char flag = on ? '*' : ' ';
  rc = f.write_flag(c.file, hd, static_cast<std::uint32_t>(*c.record_number), flag);
  if (rc != TQ_OK) return rc;
  // Keeps a buffer the caller did pass in step with the file, so writing it back later starts from
  // the same flag.
  if (c.buffer) c.buffer[0] = flag;
  *c.deleted = on ? 1 : 0;
  *c.record_length = static_cast<std::int32_t>(hd.record_length);
  return TQ_OK;
}

std::int32_t ByteOffsetToRecordNumberOf(const RecordFormat& f, void** header_data,
                                        std::int32_t* offset, std::int32_t* record_number) {
  HeaderData hd;
  // There is no file to fall back on, so a block of this format is required.
  if (!offset || !record_number || !LoadHeaderData(header_data, f.tag, hd)) {
    return TQ_ERR_BAD_POINTER;
  }
  // Offsets within the header belong to no record. Past it, each byte of a record gives its
  // number: with a header of 97 and 20 bytes a record, 117 and 136 both give 2. The count is not
  // consulted, so the result may lie past the last record.
  if (*offset < static_cast<std::int32_t>(hd.header_length)) return TQ_ERR_BAD_POINTER;
  *record_number = static_cast<std::int32_t>((*offset - hd.header_length) / hd.stored_length + 1);
  return TQ_OK;
}

std::int32_t RecordNumberToByteOffsetOf(const RecordFormat& f, void** header_data,
                                        std::int32_t* offset, std::int32_t* record_number) {
  HeaderData hd;
  if (!offset || !record_number || !LoadHeaderData(header_data, f.tag, hd) || *record_number < 1) {
    return TQ_ERR_BAD_POINTER;
  }
  // Computed in 64 bits and refused below when it exceeds a signed 32-bit offset. With a header of
  // 97 and 20 bytes a record, record 3 starts at 137.
  const std::int64_t at = RecordAt(hd, static_cast<std::uint32_t>(*record_number));
  if (at > 0x7FFFFFFF) return TQ_ERR_BAD_POINTER;
  *offset = static_cast<std::int32_t>(at);
  return TQ_OK;
}

// ---- Pieces of WriteHeader ---------------------------------------------------

std::int32_t TakeFieldList(TqFile* file, FieldNode** fields, std::int32_t* record_length,
                           std::int32_t* count, std::size_t list_limit,
                           std::vector<Column>& columns) {
  if (!Usable(file) || !fields || !record_length || !count) return TQ_ERR_BAD_POINTER;
  return ReadFieldList(*fields, columns, list_limit) ? TQ_OK : TQ_ERR_BAD_POINTER;
}

std::int32_t FindPresentRecords(const RecordFormat& f, TqFile* file, std::uint32_t header_length,
                                std::uint32_t record_length, std::int32_t wanted,
                                PresentRecords& out) {
  // The reset leaves an empty file with a layout of zeros, so HasRecords is false for it.
  out = PresentRecords{};
  out.size = Length(file);
  if (out.size < 0) return TQ_ERR_READ_FAULT;
  if (out.size > 0) {
    const std::int32_t rc = f.read_layout(file, out.layout);
    if (rc != TQ_OK) return rc;
    // A file without records may change its layout freely, as nothing has to match the new header.
    if (out.HasRecords() && (out.layout.header_length != header_length ||
                             out.layout.record_length != record_length)) {
      return TQ_ERR_INVALID_DATA;   // the records would no longer fit their header
    }
  }
  // A negative count is taken as 0. With 4 records present, a wish for 10 gives 4 and a wish for 2
  // gives 2; an empty file gives 0.
  out.count = wanted > 0 ? static_cast<std::uint32_t>(wanted) : 0;
  if (out.count > out.layout.count) out.count = out.layout.count;
  return TQ_OK;
}

bool PutHeaderBytes(TqFile* file, const std::string& bytes, const PresentRecords& present) {
  const auto length = static_cast<std::int64_t>(bytes.size());
  if (!WriteExact(file, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()))) return false;
  // Truncates only a file without records that is longer than the new header, which removes the
  // rest of a longer old one. With records present the tail is kept, because they lie there.
  return present.HasRecords() || present.size <= length ||
         file->truncate(file->context, length) == 0;
}

void AnswerWrittenHeader(FieldNode* fields, const std::vector<Column>& columns,
                         const HeaderData& hd, std::int32_t* record_length, void** header_data,
                         std::int32_t* count) {
  StoreOffsets(fields, columns);
  *record_length = static_cast<std::int32_t>(hd.record_length);
  *count = static_cast<std::int32_t>(hd.count);
  // Fills a block the caller already has; without one this does nothing, as no block is allocated
  // here.
  StoreHeaderData(header_data, hd);
}

}  // namespace tq::drv
