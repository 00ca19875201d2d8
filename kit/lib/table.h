#pragma once
// One data file of the application, worked on through the file-access
// driver of its type: its fields, its records and its indexes with their
// key filters. The files stay open (shared with other programs) while the
// application runs; every read happens under the file's shared lock and
// every write under its exclusive one (LockService), so that running copies
// see each other's changes whole.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DataBase.Hpp"
#include "dataaccess/driver_abi.h"
#include "dataaccess/field_values.h"
#include "dataaccess/file_access_driver.h"
#include "dataaccess/index_handle.h"
#include "platform/fs.h"

namespace tqkit {

class LockService;

// A field as the data-access layer describes it.
using Field = tq::FieldInfo;

// One record as the driver stores it.
struct Record {
  std::vector<char> raw;            // deleted flag, the fields at their offsets, a NUL
  std::vector<std::string> memos;   // the text of each memo field (by field)
  std::int32_t number = 0;          // 0: not in the file (yet)
  bool deleted = false;
};

// What the declarations say about the index of one field.
struct IndexDecl {
  std::string field;
  bool unique = false;
  KEYFUNC filter = nullptr;
  int segment_file = -1;
  std::vector<std::string> segment_fields;
  std::vector<int> segment_sizes;
};

class Table {
 public:
  Table(int number, std::string file, std::string library, std::string link_field,
        std::string parent, std::string parent_field, int link_type, bool multi_user);
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // ---- Declarations ----
  IndexDecl& Decl(std::string_view field);
  const IndexDecl* FindDecl(std::string_view field) const;
  void EnableWireless() { wireless_ = true; }
  bool Wireless() const { return wireless_; }
  DataBaseFile* Api() const { return api_; }
  void SetApi(DataBaseFile* api) { api_ = api; }

  int Number() const { return number_; }
  const std::string& Name() const { return file_; }
  const std::string& LibraryName() const { return library_; }
  const std::string& LinkField() const { return link_field_; }
  const std::string& ParentName() const { return parent_; }
  const std::string& ParentField() const { return parent_field_; }
  int LinkType() const { return link_type_; }
  bool MultiUser() const { return multi_user_; }

  // ---- Opening ----
  // Loads the driver, reads the header (a missing data file is made from
  // its template file), opens the memo file and the indexes, and re-indexes
  // when an index had to be made anew. Failures are shown.
  bool Open(LockService* locks);
  void Close();
  bool IsOpen() const { return open_; }

  // ---- Fields and values ----
  const std::vector<Field>& Fields() const { return fields_; }
  int FieldIndex(std::string_view name) const;   // letter case ignored; -1
  Record Blank() const;
  // A field's value in the program's form (fixed width); a memo's text.
  std::string Value(const Record& r, int field) const;
  // Stores a value (numbers with the field's decimals); false when it does
  // not fit the field.
  bool SetValue(Record& r, int field, std::string_view value) const;
  bool SameContent(const Record& a, const Record& b) const;

  // ---- Records ----
  std::int32_t Count();                          // deleted records included; -1 on failure
  // False when there is no record with that number, or after a failure
  // (shown).
  bool Read(std::int32_t number, Record& out);
  // The writes keep the indexes right. The caller may hold the exclusive
  // lock around several of them.
  bool Append(Record& r);
  bool Rewrite(const Record& before, Record& after);
  bool Delete(Record& r);
  bool Undelete(Record& r);

  // ---- Indexes ----
  int IndexCount() const { return static_cast<int>(indexes_.size()); }
  const std::string& IndexField(int i) const { return indexes_[static_cast<std::size_t>(i)].field; }
  int IndexOfField(std::string_view field) const;   // -1
  bool IndexReverse(int i) const { return indexes_[static_cast<std::size_t>(i)].reverse; }
  bool IndexUnique(int i) const { return indexes_[static_cast<std::size_t>(i)].unique; }
  int KeyLength(int i) const { return indexes_[static_cast<std::size_t>(i)].key_length; }
  const std::string& IndexFile(int i) const {
    return indexes_[static_cast<std::size_t>(i)].file_name;
  }
  // The key of a record in index i (filtered), and the key of a record whose
  // field holds `value` and is blank elsewhere.
  std::string Key(int i, const Record& r) const;
  std::string KeyFor(int i, std::string_view value) const;
  // Whether another record than `except` has this key in index i.
  bool KeyTaken(int i, const std::string& key, std::int32_t except);
  // Walking index i in its stored order: first or last entry; the entry
  // after or before a given (key, record) entry; the record of the first
  // entry at or after a key. False at the end.
  bool IndexEnd(int i, bool last, std::string& key, std::int32_t& record);
  bool IndexStep(int i, const std::string& from_key, std::int32_t from_record, bool forward,
                 std::string& key, std::int32_t& record);
  bool IndexSeek(int i, const std::string& key, std::int32_t& record);

  // The value of a field of the record a key request is made from.
  bool KeyField(const KEYREQUEST* request, std::string_view field, std::string& value) const;

  // ---- Upkeep ----
  bool Reindex();
  // Writes the live records into a new file that then replaces the old one.
  bool Pack();
  // Records of the file in the order of index i (-1: natural order),
  // deleted ones left out.
  template <typename Fn>
  bool ForEach(int index, Fn fn);

 private:
  struct Index {
    std::string field;
    int field_pos = 0;
    int key_length = 1;
    int key_kind = TQ_KEY_STRING;
    std::string file_name;
    std::unique_ptr<tq::IndexHandle> handle;
    KEYFUNC filter = nullptr;
    bool reverse = false;
    bool unique = false;
  };
  bool OpenIndexes();
  void CloseIndexes();
  bool ReadMemos(Record& r);
  bool WriteMemos(Record& r, const Record* before);
  bool AddKeys(const Record& r);
  // The record count index i is true to (IndexHandle::DeclareRecords).
  void DeclareRecords(std::size_t i, std::int32_t count);
  void RemoveKeys(const Record& r);
  bool Fail(const char* operation, std::int32_t code);
  TqFile* MemoIo() { return separate_memo_ ? memo_.get() : data_.get(); }

  int number_;
  std::string file_, library_, link_field_, parent_, parent_field_;
  int link_type_;
  bool multi_user_;
  bool wireless_ = false;
  std::vector<IndexDecl> decls_;
  DataBaseFile* api_ = nullptr;

  LockService* locks_ = nullptr;
  bool open_ = false;
  bool rebuilding_ = false;   // Pack: the indexes are remade right after opening
  // The data file's own lock (dataaccess/file_locks.h), which tqdata and the
  // designer take too: exclusive while records or indexes change, counted so
  // that one operation inside another takes it once.
  class AccessLock {
   public:
    explicit AccessLock(Table& table);
    ~AccessLock();
    bool Held() const { return held_; }

   private:
    Table& table_;
    bool held_ = false;
  };
  static constexpr unsigned kAccessWaitMs = 10000;
  tq::platform::RangeLock access_;
  int access_depth_ = 0;
  tq::FileAccessDriver driver_;
  FileCaps caps_{};
  tq::DriverFile data_;
  tq::DriverFile memo_;
  std::string memo_path_;
  bool has_memo_ = false;
  bool separate_memo_ = false;
  FieldNode* nodes_ = nullptr;
  void* header_data_ = nullptr;
  std::int32_t record_length_ = 0;
  std::int32_t count_ = 0;
  std::vector<Field> fields_;
  std::vector<Index> indexes_;
};

// The file's lock held for a scope (nothing in a single-user application).
class FileLock {
 public:
  FileLock(LockService* locks, int file, bool exclusive);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return held_; }

 private:
  LockService* locks_;
  int file_;
  bool exclusive_;
  bool held_;
};

template <typename Fn>
bool Table::ForEach(int index, Fn fn) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  Record r;
  if (index < 0) {
    const std::int32_t n = Count();
    for (std::int32_t i = 1; i <= n; ++i)
      if (Read(i, r) && !r.deleted && !fn(r)) break;
    return true;
  }
  std::string key;
  std::int32_t record = 0;
  const bool reverse = IndexReverse(index);
  bool more = IndexEnd(index, reverse, key, record);
  while (more) {
    if (Read(record, r) && !r.deleted && !fn(r)) break;
    std::string next;
    std::int32_t next_record = 0;
    more = IndexStep(index, key, record, !reverse, next, next_record);
    key = next;
    record = next_record;
  }
  return true;
}

}  // namespace tqkit
