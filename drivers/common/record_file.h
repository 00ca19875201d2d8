#pragma once
// The record entry points as both drivers answer them. What the calls check,
// when they refresh the record count and how they tell an append from an
// overwrite is the interface's business and lives here; a format brings the
// few steps that touch its bytes (RecordFormat).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "drivers/common/field_list.h"
#include "drivers/common/header_data.h"

namespace tq::drv {

struct RecordFormat {
  std::uint32_t tag;   // of the header data blocks the format makes
  // The layout from the file's own header.
  std::int32_t (*read_layout)(TqFile* file, HeaderData& hd);
  // The record count the file holds now, after checking that the file still
  // has the layout `hd`; `to_write` before a change.
  std::int32_t (*current_count)(TqFile* file, const HeaderData& hd, std::uint32_t& count,
                                bool to_write);
  // Record `number` (within the count) into `buffer`: record length bytes
  // and a NUL.
  std::int32_t (*read_record)(TqFile* file, const HeaderData& hd, std::uint32_t number,
                              char* buffer);
  // Writes record `number`; `append` when it is the record after the last.
  std::int32_t (*write_record)(TqFile* file, const HeaderData& hd, std::uint32_t number,
                               const char* buffer, bool append);
  // Records `count` as the file's record count (after an append).
  std::int32_t (*write_count)(TqFile* file, const HeaderData& hd, std::uint32_t count);
  // Sets the deleted flag of record `number` (within the count) to `flag`.
  std::int32_t (*write_flag)(TqFile* file, const HeaderData& hd, std::uint32_t number,
                             char flag);
  // The fields of the file for ReadHeader, with its layout. `file_name` may
  // be null or empty.
  std::int32_t (*read_columns)(TqFile* file, const char* file_name, HeaderData& hd,
                               std::vector<Column>& columns);
};

// Where record `number` (from 1) starts in the file.
inline std::int64_t RecordAt(const HeaderData& hd, std::uint32_t number) {
  return hd.header_length + static_cast<std::int64_t>(number - 1) * hd.stored_length;
}

// The entry points of the same names.
std::int32_t GetNumberofRecordsOf(const RecordFormat& f, TqFile* file, std::int32_t* count);
std::int32_t ReadHeaderOf(const RecordFormat& f, TqFile* file, const char* file_name,
                          FieldNode** fields, std::int32_t* record_length, void** header_data,
                          std::int32_t* count, TqAllocator allocator);

// The arguments of a record entry point (TqRecordFn) as the caller gave them.
struct RecordCall {
  TqFile* file;
  std::int32_t* record_number;
  char* buffer;
  std::int32_t* record_length;
  void** header_data;
  std::int32_t* count;
  std::int32_t* deleted;
};
std::int32_t ReadRecordOf(const RecordFormat& f, const RecordCall& c);
std::int32_t WriteRecordOf(const RecordFormat& f, const RecordCall& c);
// DeleteRecord (`on`) and UndeleteRecord.
std::int32_t SetDeletedOf(const RecordFormat& f, const RecordCall& c, bool on);

std::int32_t ByteOffsetToRecordNumberOf(const RecordFormat& f, void** header_data,
                                        std::int32_t* offset, std::int32_t* record_number);
std::int32_t RecordNumberToByteOffsetOf(const RecordFormat& f, void** header_data,
                                        std::int32_t* offset, std::int32_t* record_number);

// ---- Pieces of WriteHeader ----

// The WriteHeader arguments that every format needs, and a copy of the
// caller's field list (see ReadFieldList for `list_limit`);
// TQ_ERR_BAD_POINTER when they are not usable.
std::int32_t TakeFieldList(TqFile* file, FieldNode** fields, std::int32_t* record_length,
                           std::int32_t* count, std::size_t list_limit,
                           std::vector<Column>& columns);

// What a new header finds in the file.
struct PresentRecords {
  std::int64_t size = 0;    // the file's length
  HeaderData layout;        // the layout of the file there is (nothing when size is 0)
  std::uint32_t count = 0;  // the count to write: the caller's, at most the records there are
  bool HasRecords() const { return layout.count > 0; }
};

// Reads what is in the file before a header of `header_length` and
// `record_length` is written over it: records that would no longer fit
// their header refuse it (TQ_ERR_INVALID_DATA).
std::int32_t FindPresentRecords(const RecordFormat& f, TqFile* file, std::uint32_t header_length,
                                std::uint32_t record_length, std::int32_t wanted,
                                PresentRecords& out);

// Writes the header bytes at the start of the file; a file without records
// ends after them. False when that fails.
bool PutHeaderBytes(TqFile* file, const std::string& bytes, const PresentRecords& present);

// The results of WriteHeader: the offsets into the caller's nodes, the
// record length, the count and the header data block of layout `hd`.
void AnswerWrittenHeader(FieldNode* fields, const std::vector<Column>& columns,
                         const HeaderData& hd, std::int32_t* record_length, void** header_data,
                         std::int32_t* count);

}  // namespace tq::drv
