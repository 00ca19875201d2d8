#pragma once
// DataFile: the program's only way into a data file. It loads the driver of
// the file's type, reads the header into a field list, lets the designer
// edit that list and writes it back, re-creates the file empty, keeps the
// file's indexes and re-indexes its records; the import program and tqdata
// also read and append records through it.
//
// Files are open only during an operation (or a batch, see BeginBatch), so
// that another program may work on them in between. Every failure is shown
// to the user where it happens and leaves its code in LastError().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "dataaccess/app_lock_files.h"
#include "dataaccess/data_file_cache.h"
#include "dataaccess/driver_abi.h"
#include "dataaccess/field_values.h"
#include "dataaccess/file_access_driver.h"
#include "dataaccess/index_handle.h"
#include "datafile/key_filter.h"
#include "platform/fs.h"

namespace tq {

// The descriptor parts that decide a file's structure: number, type, width,
// decimals, name, picture and the indexed flag.
bool SameStructure(const std::vector<FieldInfo>& a, const std::vector<FieldInfo>& b);

// One index of the file, on one indexed field.
// Its keys are made as the application makes them: under the key filter the
// file's definition declares (a segmented key is text, whatever the field's
// type).
struct DataFileIndex {
  std::string file_name;      // at most 81 characters
  std::string field_name;
  int key_length = 0;         // the field's width, at most 40
  int key_kind = TQ_KEY_STRING;
  int field_position = 0;     // 0-based, in the field list the index was opened with
  keyfilter::Filter filter = keyfilter::Filter::None;
  std::vector<int> segment_fields;   // positions; -1 for a field the file lacks
  std::vector<int> segment_sizes;
  std::unique_ptr<IndexHandle> handle;
};

// A record as a caller holds it, beside the file's current record: the
// run-time library of generated programs keeps one per window.
struct DataRecord {
  std::vector<char> raw;            // deleted flag, the fields at their offsets, a NUL
  std::vector<std::string> memos;   // the text of each memo field (by field position)
  std::int32_t number = 0;          // 0: not in the file (yet)
  bool deleted = false;
};

// Where a program makes the keys of its indexes itself (the generated
// programs' key filter functions) instead of from the filters the file's
// definition declares.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Whether the index on this field holds text keys whatever the field's
  // type (a key made of several fields).
  virtual bool TextKey(const FieldInfo& field) const = 0;
  // The key of the record in this index (key_length characters).
  virtual std::string Key(const DataFileIndex& index, const DataRecord& record) const = 0;
};

class DataFile {
 public:
  enum Order : int { kNaturalOrder = 0, kIndexOrder = 2 };
  static constexpr std::size_t kMaxPath = TQ_MAX_PATH - 1;   // 79 characters

  // Loads the driver and reads the file; a file that does not exist is
  // created empty. With indexes, every indexed field's index file is opened,
  // or created and filled. LastError() tells whether the object is usable.
  // With a key source (not owned), its keys instead of the definition's.
  DataFile(const std::string& library, const std::string& path, bool with_indexes,
           Owner owner = 0, const KeySource* keys = nullptr);
  ~DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  std::int32_t LastError() const { return last_error_; }
  bool Usable() const { return last_error_ == 0; }
  const FileCaps& Capabilities() const { return caps_; }
  const std::string& LibraryName() const { return library_; }
  const std::string& Path() const { return path_; }
  const std::string& MemoFileName() const { return memo_path_; }
  bool HasMemo() const { return has_memo_; }
  bool SeparateMemo() const { return separate_memo_; }
  const FileAccessDriver& Driver() const { return driver_; }

  // ---- The field list ----
  bool FirstField();
  // False after the last field (the current field stays the last one).
  bool NextField();
  int FieldCount() const { return field_count_; }
  // Makes the named field current (letter case ignored); false when absent,
  // the current field then unchanged.
  bool FindField(std::string_view name);
  // The current field; empty info when the list is empty.
  FieldInfo CurrentField() const;
  std::vector<FieldInfo> Fields() const;
  // The 0-based position of the named field, or -1.
  int FieldIndex(std::string_view name) const;
  // Adds at the end and renumbers all fields 1..n.
  bool AppendField(const FieldInfo& field);
  // Overwrites the field at a 1-based position.
  bool ReplaceField(int position, const FieldInfo& field);
  // Unlinks and frees the named field; false when absent.
  bool RemoveField(std::string_view name);

  // ---- The file ----
  // GetNumberofRecords on the file opened read-only; -1 after a failure.
  std::int32_t RecordCount();
  // The header from the field list, on the file opened read-write.
  bool WriteHeader();
  // Deletes the file, clears the indexes, re-creates a separate memo file and
  // creates the file anew with the header of the field list.
  bool ReCreate();
  void ClearIndexes();
  // Fills every index from the records, with the "Re-Indexing DataFile"
  // meter; cancelling it leaves every index empty and answers false.
  bool ReIndex();

  // ---- Indexes ----
  // Opens (or creates and fills) the index of every indexed field, as the
  // constructor does with indexes; an index that does not match the records
  // is rebuilt first. False when one could not be made or filled.
  bool OpenIndexes();
  const std::vector<DataFileIndex>& Indexes() const { return indexes_; }
  // True when opening made an index file anew and filled it from the records.
  bool IndexesFilledOnOpen() const { return filled_on_open_; }
  // 0, or the error of an index that could not be opened or filled when the
  // file was opened (it was shown; the object stays usable without it).
  std::int32_t IndexError() const { return index_error_; }
  // The name of the index file of a field: the driver's, or the data file
  // path with the field's number as extension.
  std::string IndexFileName(const FieldInfo& field) const;
  // The index on the named field, or -1.
  int IndexOf(std::string_view field_name) const;
  Order CurrentOrder() const { return order_; }
  // Index order follows the chosen index (the first one unless set).
  void SetOrder(Order order, int index = 0);

  // ---- Records ----
  // Keeps the data and memo files open across record calls (read-write when
  // `write`) until EndBatch, which answers false when writing back failed.
  // A writing batch also batches the keys of its appends: they go into the
  // indexes, in key order, at EndBatch (or earlier, when an index is read),
  // after the records have reached their file; an index error there is
  // shown and answers false.
  bool BeginBatch(bool write);
  bool EndBatch();
  // Ends a writing batch by undoing it: the data and memo files get back
  // the bytes they had at BeginBatch (their record count with them) and the
  // indexes never take the batch's keys. False when the files could not be
  // put back (shown; the indexes are then rebuilt by the next open).
  bool UndoBatch();

  std::int32_t CurrentRecord() const { return current_; }
  bool CurrentDeleted() const { return deleted_; }
  // Reads record n with its memos; false when there is none (or it failed).
  bool ReadRecord(std::int32_t record);
  // The first and the next record of the current order, deleted ones
  // skipped; false at the end, and false with LastError set when a damaged
  // index cut the walk short.
  bool First();
  bool Next();

  // A field's value in the program's form (fixed width, as the driver gives
  // it); a memo field's value is its text.
  std::string Value(int field) const;
  // The same into `value`, whose storage is reused from call to call.
  void Value(int field, std::string& value) const;
  // Stores a value into the record buffer (a memo's text into its buffer).
  // Numbers are written with exactly the field's decimals; `stored` says a
  // number is already in the field's stored form (as ValueFromCsv gives it)
  // and is taken as it is. False when the value does not fit the field (a
  // number too wide for it).
  bool SetValue(int field, std::string_view value, bool stored = false);
  // A record of blanks, no memos, not deleted, no current record number.
  void BlankRecord();
  // Appends the record buffer as a new record (`deleted`: marked deleted,
  // as a copied record may be), its memos and its keys; the new record
  // becomes current. False (and LastError set) also when the record went in
  // but one of its keys did not: the index is then marked to be rebuilt by
  // the next open.
  bool Append(bool deleted = false);
  // Shows and resets the error each index reports (a bulk load reports its
  // errors here); true when none had one.
  bool CheckIndexes();

  // ---- Records the caller holds ----
  // Each call is one operation under the file's lock (shared to read,
  // exclusive to write), and keeps the indexes true to the records.
  DataRecord Blank() const;
  // False when there is no record with that number, or after a failure
  // (shown).
  bool Read(std::int32_t record, DataRecord& out);
  std::string Value(const DataRecord& record, int field) const;
  void Value(const DataRecord& record, int field, std::string& value) const;
  // As SetValue, without a message: the caller says why a value does not fit.
  bool SetValue(DataRecord& record, int field, std::string_view value) const;
  // Appends the record with its memos and keys and gives it its number;
  // false also when a key did not go in (the record is in when its number
  // is set).
  bool Append(DataRecord& record);
  // Writes `after` over the record `before` was read as: memos that did not
  // change keep their place, and only the keys that changed move.
  bool Rewrite(const DataRecord& before, DataRecord& after);
  bool Delete(DataRecord& record);
  bool Undelete(DataRecord& record);
  // The key of a record in index i.
  std::string Key(int i, const DataRecord& record) const;
  // Whether a record other than `except` has this key in index i.
  bool KeyTaken(int i, const std::string& key, std::int32_t except);
  // Walking index i in its stored order: its first or last entry; the
  // entry after or before a (key, record) entry, also when that entry is
  // gone meanwhile; the record of the first entry at or after a key. False
  // at the end.
  bool IndexEnd(int i, bool last, std::string& key, std::int32_t& record);
  bool IndexStep(int i, const std::string& from_key, std::int32_t from_record, bool forward,
                 std::string& key, std::int32_t& record);
  bool IndexSeek(int i, const std::string& key, std::int32_t& record);
  // Writes the live records into a new file that replaces the old one (its
  // memo and companion files with it), then fills the indexes again.
  bool Pack();
  // A record lock of the driver's own (a database server's), held on a
  // handle of the file that stays open while locks are held; true without
  // such locks.
  bool HasRecordLocks() const { return driver_.HasRecordLocks(); }
  bool LockRecord(std::int32_t record, bool lock);

  // How long an operation waits for another program's lock on the file
  // before it says "File is Locked by Another User" and fails.
  static void SetLockWait(int milliseconds) { lock_wait_ms_ = milliseconds; }
  static int LockWait() { return lock_wait_ms_; }
  // The maintenance programs (tqdata, the designer, the import program)
  // also take the lock files of a multi-user application beside the file
  // (ApplicationLocks): every lock of the file takes the words of Locks.NET
  // too, and what rewrites the file (a new header, a re-creation) waits
  // until no copy of the application works. Off by default: a generated
  // program keeps those files through its own lock service.
  static void RespectApplicationLocks(bool on) { application_locks_ = on; }
  static bool ApplicationLocksRespected() { return application_locks_; }

  // For a program that works on the file the whole time it runs (the
  // generated programs' tables): the data and memo files stay open between
  // calls, rather than opened and closed by each. Every call still takes
  // the file's lock (on the open handle), and what the file holds is read
  // afresh each time the lock is taken, so nothing another program changed
  // meanwhile is missed. Off, the files are closed (they are between calls).
  void KeepOpen(bool keep);

 private:
  // The file's lock (dataaccess/file_locks.h), counted: shared while records
  // are read, exclusive while records or indexes change.
  bool Lock(bool exclusive);
  // For what rewrites the file: no copy of a multi-user application works
  // meanwhile. False (shown) when one does.
  bool WithoutUsers(std::shared_ptr<ApplicationLocks::NoUsers>& hold);
  void Unlock();
  class LockScope {
   public:
    LockScope(DataFile& file, bool exclusive);
    ~LockScope();
    bool Held() const { return held_; }

   private:
    DataFile& file_;
    bool held_;
  };

  struct Node;
  bool OpenFile(bool write);
  bool CloseFile();
  // The files kept open (KeepOpen) are closed, for what replaces or
  // removes them (Windows refuses that of an open file).
  void LetGo();
  // Another program that changes the data file (a dBASE tool, say) knows
  // nothing of our index files, and an edit in place keeps the record
  // count that their stamp holds. So every index file is kept at least as
  // new as the data file whenever this object has written it, and a data
  // file found newer than an index on open was changed by someone else.
  // Only for drivers whose format other programs write (TQ_CAPS_SHARED_FORMAT).
  void IndexesFollowData();
  void FollowData(const std::vector<std::string>& index_files) const;   // the times only
  bool DataNewerThan(const std::string& index_file) const;
  // One pass of OpenIndexes under the lock it holds. Without `may_change`
  // (the shared lock) it only opens and checks, and answers kChange as soon
  // as an index would have to be made or rebuilt.
  enum class IndexPass { kDone, kFailed, kChange };
  IndexPass OpenIndexesLocked(bool may_change);
  void SetUpMemo();
  bool PrepareMemoFile();
  void FreeFieldList();
  void Renumber();
  void SizeBuffers();
  FieldNode* NodeAt(int index) const;
  std::string KeyOf(const DataFileIndex& index, const DataRecord& record) const;
  bool ReadMemos(DataRecord& record);
  bool WriteMemos(DataRecord& record, const DataRecord* before);
  bool AddKeys(const DataRecord& record);
  void RemoveKeys(const DataRecord& record);
  // Delete and Undelete: the mark, and the keys after it.
  bool Mark(DataRecord& record, bool deleted);
  bool ReadHeaderAgain();
  void DeclareRecords(std::int32_t count);
  bool IndexWalkEnded(DataFileIndex& index);
  void KeyFailed(DataFileIndex& index, std::int32_t rc);
  // The next record number of the index walk. From a mapped file (a read
  // batch in index order) the walk runs kWalkAhead keys ahead of the reads,
  // and the records of those keys are fetched into the processor's cache
  // meanwhile, so that reading them does not wait for memory.
  bool WalkNext(DataFileIndex& index, std::int32_t& record);
  void WalkAhead(DataFileIndex& index);
  bool Fail(const char* operation, std::int32_t code);

  FileAccessDriver driver_;
  Owner owner_ = 0;
  std::string library_;
  std::string path_;
  std::string memo_path_;
  FileCaps caps_{};
  FieldNode* fields_ = nullptr;
  FieldNode* current_field_ = nullptr;
  int field_count_ = 0;
  void* header_data_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t record_length_ = 0;
  std::int32_t current_ = 0;
  bool deleted_ = false;
  DataRecord record_;   // the current record (its number and mark in current_, deleted_)
  std::vector<char> saved_record_;
  Order order_ = kNaturalOrder;
  int order_index_ = 0;
  std::vector<char> memo_reference_;
  std::vector<DataFileIndex> indexes_;
  static constexpr std::size_t kWalkAhead = 32;
  std::vector<char> walk_key_;                 // the key buffer of the index walk
  std::int32_t walk_ahead_[kWalkAhead] = {};   // record numbers walked, not yet read
  std::size_t walk_first_ = 0, walk_count_ = 0;
  bool walk_ended_ = false;                    // the walk found its end (or a fault)
  bool has_memo_ = false;
  bool separate_memo_ = false;
  bool filled_on_open_ = false;
  std::int32_t index_error_ = 0;
  std::int32_t last_error_ = 0;

  std::int32_t batch_count_ = 0;   // the record count when a writing batch began
  CachedFile data_file_;
  CachedFile memo_file_;
  int batch_ = 0;                      // 0 none, 1 read, 2 read-write
  platform::RangeLock lock_;
  int lock_depth_ = 0;
  bool lock_exclusive_ = false;
  static int lock_wait_ms_;
  static bool application_locks_;
  ApplicationLocks app_locks_;
  bool open_for_write_ = false;
  bool keep_open_ = false;
  bool data_written_ = false;     // opened for writing since the indexes last followed it
  bool follow_at_close_ = false;  // and the handle kept open since then wrote
  bool lock_on_handle_ = false;   // the lock is on data_file_'s handle, not lock_'s
  const KeySource* key_source_ = nullptr;
  DriverFile record_locks_;   // open while the driver's record locks are used
};

}  // namespace tq
