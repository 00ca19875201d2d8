#pragma once
// The declared data files of the application together: their numbers and
// links, the record each file shows last (which its child files follow),
// adjustments of one file by another, the values of cross-references, and
// the windows that show records (so that a change reaches all of them).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DataBase.Hpp"
#include "locks.h"
#include "table.h"

namespace tqkit {

// Someone who shows records of the files: told when a record changed under
// it or when the parent record it follows moved.
class RecordWatcher {
 public:
  virtual ~RecordWatcher() = default;
  virtual void RecordChanged(int file, std::int32_t record) = 0;
  virtual void ParentMoved(int parent) = 0;
};

// Where FIELD() finds the values of a window being worked on.
class ValueSource {
 public:
  virtual ~ValueSource() = default;
  // False when the source does not show that file.
  virtual bool FieldText(int file, std::string_view field, std::string& text,
                         std::int32_t& type) = 0;
};

class Catalog {
 public:
  Catalog();
  ~Catalog();
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  int Add(const std::string& file, const std::string& library, const std::string& link_field,
          const std::string& parent, const std::string& parent_field, int link_type,
          bool multi_user);
  int Count() const { return static_cast<int>(tables_.size()); }
  Table* At(int n) const;
  DataBaseFile* Api(int n);
  int NumberOf(std::string_view file) const;   // -1
  // How the running copies of the application share its files: whether
  // several users work with them (MULTIUSER in the application's
  // identifier header) and how many may work at once (USERS_ALLOWED; 0 or
  // less: any number). The flag of each declaration does not decide it.
  void SetSharing(bool multi_user, int users_allowed);
  bool MultiUser() const { return multi_user_; }
  // Forgets every file (the declarations run again).
  void Clear();

  // Opens every file; false when one could not be opened (shown).
  bool OpenAll();
  void CloseAll();
  LockService& Locks() { return locks_; }

  unsigned long max_records = 100000;
  std::string max_records_message = "Record Limit Reached, Unable To Add More Records";

  // ---- Links ----
  // The number of the file's parent, or -1 for a root.
  int ParentOf(int n) const;
  // The field of child n that holds its parent's key, and the parent's
  // field it holds (-1 when the file has no such field).
  int LinkFieldOf(int n) const;
  int ParentFieldOf(int n) const;
  // Whether two values of fields are the same value (numbers as numbers).
  static bool SameValue(const Field& a, std::string_view va, const Field& b, std::string_view vb);

  // ---- The records shown ----
  void SetCurrent(int n, std::int32_t record, const void* source);
  std::int32_t Current(int n) const;
  // The value of the parent's field that the records of child n must hold
  // to follow the parent's current record; false when there is none.
  bool FollowValue(int child, std::string& value);
  // The record of `target` that belongs with record r of file n: the parent
  // it links to when target is n's parent, else target's current record; 0
  // for none.
  std::int32_t Related(int n, const Record& r, int target);
  // The first record of file n whose field holds the value; 0 for none.
  std::int32_t FindRecord(int n, int field, const std::string& value);

  // ---- Changes ----
  // Applies an adjustment to a field of a record of `target`; false when
  // the record cannot be written (shown).
  bool Adjust(int target, std::int32_t record, int field, ADJUSTOP op, double value,
              const void* source);
  void Watch(RecordWatcher* w);
  void Unwatch(RecordWatcher* w);
  void RecordChanged(int n, std::int32_t record, const void* source);

  // The values of a field of file n for a cross-reference: each once, in the
  // order of the field's index when it has one; blank values left out.
  std::vector<std::string> Values(int n, std::string_view field);
  // The values a selection of a combo box stands for: those of the field it
  // names when it is a cross-reference "CrossRef( n, FIELD)" (true), else
  // none (false).
  bool CrossRefValues(const char* selection, std::vector<std::string>& values);

  // ---- FIELD() ----
  void SetSource(ValueSource* source) { source_ = source; }
  ValueSource* Source() const { return source_; }
  bool Lookup(int file, std::string_view field, std::string& text, std::int32_t& type);

 private:
  std::vector<std::unique_ptr<Table>> tables_;
  std::vector<std::unique_ptr<DataBaseFile>> apis_;
  std::unique_ptr<DataBaseFile> spare_;
  std::unique_ptr<Table> spare_table_;
  std::vector<std::int32_t> current_;
  std::vector<RecordWatcher*> watchers_;
  LockService locks_;
  bool multi_user_ = false;
  ValueSource* source_ = nullptr;
};

Catalog& TheCatalog();

// Makes a window the source of FIELD() values for a scope.
class SourceScope {
 public:
  explicit SourceScope(ValueSource* source)
      : old_(TheCatalog().Source()) {
    TheCatalog().SetSource(source);
  }
  ~SourceScope() { TheCatalog().SetSource(old_); }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;

 private:
  ValueSource* old_;
};

// A number as text with up to `decimals` places (no exponent).
std::string NumberText(double value, int decimals);
// The number a field value spells (blank is 0).
double NumberValue(std::string_view text);
std::string Trim(std::string_view text);

}  // namespace tqkit
