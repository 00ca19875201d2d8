#pragma once
// One data file of the application, as the generated code and the windows
// see it: its declarations (key filters, unique keys, links), and its
// fields, records and indexes through the data-access layer's DataFile,
// which keeps the records, memos and indexes for every program alike. Each
// read and write also takes the file's lock of the running copies
// (LockService) in a multi-user application.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DataBase.Hpp"
#include "dataaccess/data_file.h"

namespace tqkit {

class LockService;

// A field as the data-access layer describes it.
using Field = tq::FieldInfo;

// One record as the driver stores it, with its memos' texts.
using Record = tq::DataRecord;

// What the declarations say about the index of one field.
struct IndexDecl {
  std::string field;
  bool unique = false;
  KEYFUNC filter = nullptr;
  int segment_file = -1;
  std::vector<std::string> segment_fields;
  std::vector<int> segment_sizes;
};

class Table : private tq::KeySource {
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
  const std::string& Name() const { return file_name_; }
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
  int IndexCount() const { return open_ ? static_cast<int>(file_->Indexes().size()) : 0; }
  const std::string& IndexField(int i) const { return IndexAt(i).field_name; }
  int IndexOfField(std::string_view field) const;   // -1
  bool IndexReverse(int i) const { return reverse_[static_cast<std::size_t>(i)]; }
  bool IndexUnique(int i) const;
  int KeyLength(int i) const { return IndexAt(i).key_length; }
  const std::string& IndexFile(int i) const { return IndexAt(i).file_name; }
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
  // The keys as the generated code's key filter functions make them.
  bool TextKey(const Field& field) const override;
  std::string Key(const tq::DataFileIndex& index, const Record& record) const override;
  const tq::DataFileIndex& IndexAt(int i) const {
    return file_->Indexes()[static_cast<std::size_t>(i)];
  }
  bool Fail(const char* operation, std::int32_t code);

  int number_;
  std::string file_name_, library_, link_field_, parent_, parent_field_;
  int link_type_;
  bool multi_user_;
  bool wireless_ = false;
  std::vector<IndexDecl> decls_;
  DataBaseFile* api_ = nullptr;

  LockService* locks_ = nullptr;
  bool open_ = false;
  std::unique_ptr<tq::DataFile> file_;
  std::vector<Field> fields_;
  std::vector<bool> reverse_;   // by index: walked from its last entry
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
