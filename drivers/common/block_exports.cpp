// The memo and index entry points of the drivers that keep their data in
// files on disk: memos in blocks of a memo file (the format's MemoFormat) and
// each index a file of the shared index engine.
#include <cstring>
#include <new>
#include <type_traits>

#include "drivers/common/btree_index.h"
#include "drivers/common/driver_format.h"
#include "drivers/common/export.h"

using namespace tq::drv;

// ---- Memo entry points -------------------------------------------------------

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RemoveMemo(TqFile* /*memo*/, char* reference,
                                                   char* /*unused*/, int32_t width) {
  // Memo blocks are not reused: the reference goes, the blocks stay.
  if (!reference || width < 1) return TQ_ERR_BAD_POINTER;
  // Exactly width bytes are blanked and no terminator is written: a width of 10 gives ten spaces.
  std::memset(reference, ' ', static_cast<std::size_t>(width));
  return TQ_OK;
}

// The memos pointer of ThisDriver() is dereferenced unchecked here and in the three calls below,
// so it must be set before the first of them.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadMemo(TqFile* memo, char* buffer,
                                                 const char* reference, int32_t width) {
  return ReadMemoOf(*ThisDriver().memos, memo, buffer, reference, width);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteMemo(TqFile* memo, const char* text, char* reference,
                                                  int32_t width) {
  return WriteMemoOf(*ThisDriver().memos, memo, text, reference, width);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL MemoFileReadHeader(TqFile* memo,
                                                           const char* /*memo_file_name*/) {
  return MemoFileReadHeaderOf(*ThisDriver().memos, memo);
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL MemoFileWriteHeader(TqFile* memo,
                                                            const char* /*memo_file_name*/) {
  return MemoFileWriteHeaderOf(*ThisDriver().memos, memo);
}

// ---- Index entry points ------------------------------------------------------

struct TqIndex {
  BTreeIndex engine;
};

// A failed open still returns a handle: the caller learns of it from GetKeyError and must still
// pass the handle to DeleteIndex. Null means only that the handle could not be allocated.
TQ_DRIVER_EXPORT TqIndex* TQ_DRIVER_CALL CreateIndex(const char* file_name, int32_t key_length,
                                                    int32_t key_kind, int32_t /*key_parts*/,
                                                    int32_t create) {
  auto* index = new (std::nothrow) TqIndex;
  if (!index) return nullptr;
  if (!file_name) {
    // Open takes a std::string, which must not be built from a null pointer.
    index->engine.SetError(TQ_ERR_BAD_POINTER);
  } else {
    index->engine.Open(file_name, key_length, key_kind, create != 0);
  }
  return index;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL DeleteIndex(TqIndex* index) {
  if (!index) return TQ_ERR_BAD_POINTER;
  // Closing can still build a collected tree, apply a batch or stamp the record count, so the
  // error is read after it and before the delete.
  index->engine.Close();
  std::int32_t rc = index->engine.Error();
  delete index;
  // Other leftover errors, such as TQ_ERR_UNIQUE, are dropped here; the handle is gone in either
  // case.
  return rc == TQ_ERR_WRITE_FAULT ? rc : TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL AddKey(TqIndex* index, const char* key,
                                               int32_t record_number) {
  // After ClearKeyFile, or in a batch that allows duplicates, the key is only collected.
  // Otherwise, with duplicates off, adding "AB" for record 7 twice gives TQ_OK, but "AB" for
  // record 9 then gives TQ_ERR_UNIQUE.
  return index ? index->engine.Add(key, record_number) : TQ_ERR_BAD_POINTER;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RemoveKey(TqIndex* index, const char* key,
                                                  int32_t record_number) {
  return index ? index->engine.Remove(key, record_number) : TQ_ERR_BAD_POINTER;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SearchKey(TqIndex* index, const char* key,
                                                  int32_t* record_number) {
  // Text keys match on their leading bytes. On a miss the next higher entry still becomes current
  // and its record is stored: with ADAM and BAKER, searching "AZ" returns 0 and BAKER's record.
  return index && index->engine.Search(key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SearchExactKey(TqIndex* index, const char* key,
                                                       int32_t record_number) {
  return index && index->engine.SearchExact(key, record_number) ? 1 : 0;
}

// A non-null key buffer needs the key length plus one byte, for the terminator.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL FirstKey(TqIndex* index, char* key,
                                                 int32_t* record_number) {
  return index && index->engine.First(key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL LastKey(TqIndex* index, char* key,
                                                int32_t* record_number) {
  return index && index->engine.Last(key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL NextKey(TqIndex* index, char* key,
                                                int32_t* record_number) {
  return index && index->engine.Next(key, record_number) ? 1 : 0;
}

// Once NextKey has run past the end, this returns the last entry again.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL PreviousKey(TqIndex* index, char* key,
                                                    int32_t* record_number) {
  return index && index->engine.Previous(key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ClearKeyFile(TqIndex* index) {
  // This also forgets the declared record count, so SetKeyRecords must come after it.
  return index ? index->engine.Clear() : TQ_ERR_BAD_POINTER;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetKeyError(TqIndex* index) {
  // Not a plain getter: it ends a collection begun by ClearKeyFile and builds the tree, which is
  // when duplicates among the collected keys show up.
  return index ? index->engine.Error() : TQ_ERR_BAD_POINTER;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetKeyError(TqIndex* index, int32_t code) {
  if (!index) return TQ_ERR_BAD_POINTER;
  index->engine.SetError(code);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetKeyDupes(TqIndex* index, int32_t flag) {
  if (!index) return TQ_ERR_BAD_POINTER;
  // Keys still waiting are written under the old setting first.
  index->engine.SetDupes(flag != 0);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetKeyRecords(TqIndex* index, int32_t record_count) {
  if (!index) return TQ_ERR_BAD_POINTER;
  // A negative count means unknown and clears an existing stamp at once, unless keys are being
  // collected; other counts wait for the next clean header.
  index->engine.SetRecords(record_count);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL CheckKeyFile(TqIndex* index, int32_t record_count,
                                                     int32_t deep) {
  // A stamp of 100 against a record_count of 101 is reported as stale before any deep walk.
  return index ? index->engine.Check(record_count, deep != 0) : TQ_ERR_BAD_POINTER;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL BatchKeys(TqIndex* index, int32_t on) {
  // The sign matters, so the value is passed as it is: positive starts a batch, zero commits it,
  // negative drops it.
  return index ? index->engine.SetBatch(on) : TQ_ERR_BAD_POINTER;
}

TQ_CHECK_ENTRY(RemoveMemo, TqRemoveMemoFn)
TQ_CHECK_ENTRY(ReadMemo, TqReadMemoFn)
TQ_CHECK_ENTRY(WriteMemo, TqWriteMemoFn)
TQ_CHECK_ENTRY(MemoFileReadHeader, TqMemoFileReadHeaderFn)
TQ_CHECK_ENTRY(MemoFileWriteHeader, TqMemoFileWriteHeaderFn)
TQ_INDEX_ENTRY_POINTS(TQ_CHECK_ENTRY)
TQ_INDEX_EXTENSION_POINTS(TQ_CHECK_ENTRY)
TQ_INDEX_BATCH_POINTS(TQ_CHECK_ENTRY)
