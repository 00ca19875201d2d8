// The entry points every driver exports alike: the record and header entry
// points over the driver's format (ThisDriver) and the version entry of
// native libraries. Drivers of files on disk add block_exports.cpp (memo
// blocks and the index engine).
#include <cstring>
#include <type_traits>

#include "drivers/common/driver_format.h"
#include "drivers/common/export.h"
#include "drivers/common/field_text.h"

using namespace tq::drv;

// ---- File entry points -----------------------------------------------------

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetFileCaps(FileCaps* caps) {
  // The capabilities come from the same ThisDriver() description that supplies `records` to the
  // calls below, so no format detail is decided here.
  return GetFileCapsOf(ThisDriver().caps, caps);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetNumberofRecords(TqFile* file, int32_t* count) {
  // No header data block is passed, so this count cannot depend on an earlier ReadHeader.
  return GetNumberofRecordsOf(ThisDriver().records, file, count);
}

// This has to come before the record calls: it obtains the block at `header_data` from the
// caller's allocator, and LoadHeaderData accepts a block only with the driver's own tag and
// plausible lengths.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadHeader(TqFile* file, const char* file_name,
                                                   FieldNode** fields, int32_t* record_length,
                                                   void** header_data, int32_t* count,
                                                   TqAllocator allocator) {
  return ReadHeaderOf(ThisDriver().records, file, file_name, fields, record_length, header_data,
                      count, allocator);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadRecord(TqFile* file, int32_t* record_number,
                                                   char* buffer, int32_t* record_length,
                                                   void** header_data, int32_t* count,
                                                   int32_t* deleted) {
  // The braces fill RecordCall by position. Four of its members are int32_t pointers, so swapping
  // two of them would still compile and would silently mix up, say, `count` and `deleted`.
  return ReadRecordOf(ThisDriver().records,
                      {file, record_number, buffer, record_length, header_data, count, deleted});
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteRecord(TqFile* file, int32_t* record_number,
                                                    char* buffer, int32_t* record_length,
                                                    void** header_data, int32_t* count,
                                                    int32_t* deleted) {
  // Append and overwrite share this entry. In a file of 5 records, number 6 is an append, which
  // also needs the stored count raised, while number 3 is an overwrite.
  return WriteRecordOf(ThisDriver().records,
                       {file, record_number, buffer, record_length, header_data, count, deleted});
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL DeleteRecord(TqFile* file, int32_t* record_number,
                                                     char* buffer, int32_t* record_length,
                                                     void** header_data, int32_t* count,
                                                     int32_t* deleted) {
  // Deleting goes through the format's write_flag, which changes the record's flag and not its
  // position, so the numbers of later records stay valid.
  return SetDeletedOf(ThisDriver().records,
                      {file, record_number, buffer, record_length, header_data, count, deleted},
                      true);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL UndeleteRecord(TqFile* file, int32_t* record_number,
                                                       char* buffer, int32_t* record_length,
                                                       void** header_data, int32_t* count,
                                                       int32_t* deleted) {
  return SetDeletedOf(ThisDriver().records,
                      {file, record_number, buffer, record_length, header_data, count, deleted},
                      false);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ByteOffsetToRecordNumber(void** header_data,
                                                                 int32_t* offset,
                                                                 int32_t* record_number) {
  // No file is passed, so the layout must come from the header data block that ReadHeader filled.
  return ByteOffsetToRecordNumberOf(ThisDriver().records, header_data, offset, record_number);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RecordNumberToByteOffset(void** header_data,
                                                                 int32_t* offset,
                                                                 int32_t* record_number) {
  // Record numbers start at 1. With a header of 97 bytes and 50 stored bytes per record, RecordAt
  // places record 3 at 97 + 2 * 50 = 197.
  return RecordNumberToByteOffsetOf(ThisDriver().records, header_data, offset, record_number);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ProcessFieldRead(char* value, int32_t width, int32_t type) {
  // `value` is the only buffer handed over, so the converted text has to fit where the stored text
  // was.
  return FieldToProgram(value, width, type);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ProcessFieldWrite(char* value, int32_t width,
                                                          int32_t type) {
  return FieldToStored(value, width, type);
}

// `name` is both input and output: it holds the table's name on entry, and must have room for
// TQ_MAX_PATH bytes whatever the length of that name.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetMemoFileName(char* name) {
  if (!name) return TQ_ERR_BAD_POINTER;
  const std::string memo = ThisDriver().memo_file_name(name);
  // The comparison is >= because the NUL needs a byte too: the longest accepted name has
  // TQ_MAX_PATH - 1 characters. On refusal the caller's buffer is left unchanged.
  if (memo.size() >= TQ_MAX_PATH) return TQ_ERR_BAD_POINTER;
  std::memcpy(name, memo.c_str(), memo.size() + 1);
  return TQ_OK;
}

// The value is fixed when the driver is built, so it tells which interface version the library was
// compiled with.
TQ_DRIVER_EXPORT uint32_t TQ_DRIVER_CALL TqDriverVersion(void) { return TQ_DRIVER_VERSION; }

// Each export is paired with its function type from the interface; a changed parameter list has to
// be changed in both.
TQ_CHECK_ENTRY(TqDriverVersion, TqDriverVersionFn)
TQ_CHECK_ENTRY(GetFileCaps, TqGetFileCapsFn)
TQ_CHECK_ENTRY(GetNumberofRecords, TqGetNumberofRecordsFn)
TQ_CHECK_ENTRY(ReadHeader, TqReadHeaderFn)
TQ_CHECK_ENTRY(ReadRecord, TqReadRecordFn)
TQ_CHECK_ENTRY(WriteRecord, TqWriteRecordFn)
TQ_CHECK_ENTRY(DeleteRecord, TqDeleteRecordFn)
TQ_CHECK_ENTRY(UndeleteRecord, TqUndeleteRecordFn)
TQ_CHECK_ENTRY(ByteOffsetToRecordNumber, TqByteOffsetToRecordNumberFn)
TQ_CHECK_ENTRY(RecordNumberToByteOffset, TqRecordNumberToByteOffsetFn)
TQ_CHECK_ENTRY(ProcessFieldRead, TqProcessFieldReadFn)
TQ_CHECK_ENTRY(ProcessFieldWrite, TqProcessFieldWriteFn)
TQ_CHECK_ENTRY(GetMemoFileName, TqGetMemoFileNameFn)
