#pragma once
// What a data-entry window does with its records, apart from the window
// itself: the record shown and the changes made to it, browsing in natural
// or index order, following the parent record, finding, adding, saving with
// the validations, the record limit, unique keys and the adjustments of
// other files, deleting and undeleting, and the record locks that keep two
// users (or two windows) from editing one record at once.
//
// The window binds its controls to fields (Bind) and shows Text(); it
// forwards the user's changes (BeginEdit before the first one, then Set)
// and commands. Values are the fields' values as Table::Value gives them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DataBase.Hpp"
#include "catalog.h"
#include "notify.h"
#include "table.h"

namespace tqkit {

// A control bound to a field.
struct ViewField {
  int file = -1;            // the control's file number
  std::string name;         // its field
  int room = 0;             // length of its expanded picture: the most a default remembers
  std::function<void(char* buffer, long records)> default_fn;
  std::function<bool(char* value)> valid_fn;
  int adjust_file = -1;
  std::string adjust_field;
  ADJUSTOP on_add = adjNone;
  ADJUSTOP on_delete = adjNone;

  // Filled in by Bind.
  int field = -1;           // in its file; -1 when the file has no such field
  bool own = false;         // of the window's file (else shown from a related record)
  bool link = false;        // the link field of a child window: set from the parent
  std::string invalid;      // why the text typed is no value, when it is none
};

class DataView : public RecordWatcher, public ValueSource {
 public:
  explicit DataView(Catalog& catalog);
  ~DataView() override;
  DataView(const DataView&) = delete;
  DataView& operator=(const DataView&) = delete;

  // The window's file (that of its first data-bound control); then the
  // controls.
  void SetFile(int file);
  int Bind(ViewField field);
  bool HasData() const;
  int File() const { return file_; }
  Table* table() const { return table_; }
  const ViewField& Bound(int vf) const { return fields_[static_cast<std::size_t>(vf)]; }
  int BoundCount() const { return static_cast<int>(fields_.size()); }
  // The bound control of a field of the window's file, or -1.
  int BoundTo(std::string_view field) const;

  bool IsNew() const { return is_new_; }
  bool Modified() const { return modified_; }
  bool Deleted() const { return !is_new_ && shown_.deleted; }
  bool Editing() const { return locked_; }
  std::int32_t Number() const { return is_new_ ? 0 : shown_.number; }
  int Order() const { return order_; }
  bool ShowingDeleted() const { return show_deleted_; }
  bool Following() const { return following_; }

  // ---- Values ----
  std::string Text(int vf) const;
  // The user is about to change the shown record: takes its lock and shows
  // its latest content. False (after telling the user) when someone else
  // edits it.
  bool BeginEdit();
  // A changed value; `invalid` says why the typed text is no value.
  void Set(int vf, const std::string& value, const std::string& invalid = {});

  // ---- Records ----
  // The first record of the order (of the parent's record's children in a
  // child window), or a new one when there is none.
  bool Start();
  enum class Move { First, Last, Next, Previous };
  // Saves a changed record first; false when the save fails or there is no
  // record to go to (the record stays).
  bool Go(Move move);
  // Validates and writes the record; `force` writes a new record that was
  // not changed as well.
  bool Save(bool force);
  // Forgets the changes (a new record: back to the record shown before).
  void Cancel();
  bool Add();
  // Deletes the record, or undeletes a deleted one, after asking.
  bool DeleteOrUndelete();
  // Asks whether to save a changed record; false when the user cancels.
  bool CanClose();
  void Refresh();

  // ---- Orders ----
  bool UseIndex(int index);
  void UseNatural();
  void ShowDeleted(bool on);
  // Index order on `index`, at the first record whose key is at or after
  // the value's; false when there is none.
  bool Find(int index, const std::string& value);

  // ---- To the window ----
  std::function<void()> on_show;          // the values may all have changed
  std::function<void(int vf)> on_focus;   // the field the user must look at
  // A question (or a message): answered with a Reply.
  std::function<int(Box kind, const std::string& text)> ask;

  void RecordChanged(int file, std::int32_t record) override;
  void ParentMoved(int parent) override;
  bool FieldText(int file, std::string_view field, std::string& text,
                 std::int32_t& type) override;

 private:
  bool Accept(const Record& r) const;
  void UpdateFollow();
  int LinkIndex() const;
  bool Step(bool forward, bool from_start, Record& out);
  bool StepNatural(bool forward, bool from_start, Record& out);
  bool StepRun(bool forward, bool from_start, Record& out);
  bool StepIndex(bool forward, bool from_start, Record& out);
  void Show(const Record& r);
  void NewRecord();
  void Unlock();
  void LoadRelated();
  int Ask(Box kind, const std::string& text);
  bool Adjustments(const Record* before, const Record* after, bool add, bool remove);
  std::vector<std::pair<int, std::int32_t>> AdjustTargets(const Record* before,
                                                          const Record* after);

  Catalog& catalog_;
  int file_ = -1;
  Table* table_ = nullptr;
  std::vector<ViewField> fields_;
  Record shown_;      // the record as the file holds it (blank for a new one)
  Record current_;    // with the user's changes
  bool is_new_ = false;
  bool modified_ = false;
  bool locked_ = false;
  std::int32_t previous_ = 0;   // shown before Add
  int order_ = -1;              // -1 natural order, else an index
  bool show_deleted_ = false;
  bool following_ = false;
  std::string follow_value_;
  bool stale_ = false;          // the parent moved while the record was being changed
  std::map<int, Record> related_;
};

ADJUSTOP Inverse(ADJUSTOP op);

}  // namespace tqkit
