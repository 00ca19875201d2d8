/*
 * Keeps one record of a table on view, moves among the records and writes edits back. shown_ is
 * the record as it was read and current_ the copy being edited; Save writes the difference between
 * them, while related_ holds the records of other files that are displayed beside it. Moves end in
 * Show or NewRecord, which reset the editing state and report through on_show. Editing holds a
 * record lock, and saving or deleting adds a file lock around the write. SetFile has to come
 * before Bind, which settles for good which fields belong to the view's own table.
 */
#include "dataview.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace tqkit {

namespace {

constexpr const char* kLocked = "File is Locked by Another User\r\n Please Try Again";
constexpr const char* kUnique = "Cannot Save. Unique Field Exists";
constexpr int kDefaultRoom = 1024;

}  // namespace

// Lets an edit take back what the old value did: an amount that was added is subtracted. An
// operation without an opposite gives adjNone, which Adjustments passes over.
ADJUSTOP Inverse(ADJUSTOP op) {
  switch (op) {
    case adjAdd: return adjSub;
    case adjSub: return adjAdd;
    case adjMul: return adjDiv;
    case adjDiv: return adjMul;
    default: return adjNone;
  }
}

DataView::DataView(Catalog& catalog) : catalog_(catalog) { catalog_.Watch(this); }

// The catalog and the lock service know this view by its address, so each of them must let go of
// it before the object is gone.
DataView::~DataView() {
  catalog_.Unwatch(this);
  catalog_.Locks().UnlockAll(this);
  if (catalog_.Source() == this) catalog_.SetSource(nullptr);
}

int DataView::Ask(Box kind, const std::string& text) {
  // The hook replaces the message box when it is set. The qualified name is needed because the
  // member Show hides the free function.
  return ask ? ask(kind, text) : ::tqkit::Show(kind, AppCaption(), text);
}

void DataView::SetFile(int file) {
  file_ = file;
  table_ = catalog_.At(file);
  // A closed table counts as no table, so the other methods need only test HasData.
  if (table_ && !table_->IsOpen()) table_ = nullptr;
  shown_ = current_ = table_ ? table_->Blank() : Record{};
  is_new_ = true;
}

bool DataView::HasData() const { return table_ != nullptr; }

// Returns the position that Text and Set take as vf. A field that cannot be resolved is still
// stored, with field -1, so positions stay in step with the calls; the loops over fields_ pass
// over it.
int DataView::Bind(ViewField f) {
  Table* t = catalog_.At(f.file);
  f.field = t && t->IsOpen() ? t->FieldIndex(f.name) : -1;
  f.own = HasData() && f.file == file_;
  f.link = f.own && catalog_.ParentOf(file_) >= 0 && f.field >= 0 &&
           f.field == catalog_.LinkFieldOf(file_);
  fields_.push_back(std::move(f));
  return static_cast<int>(fields_.size()) - 1;
}

// The test f >= 0 keeps an unknown name from matching a bound field that was itself not found,
// since both carry -1.
int DataView::BoundTo(std::string_view field) const {
  if (!table_) return -1;
  const int f = table_->FieldIndex(field);
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].own && fields_[i].field == f && f >= 0) return static_cast<int>(i);
  return -1;
}

// ---- Values -------------------------------------------------------------------------

std::string DataView::Text(int vf) const {
  const ViewField& f = fields_[static_cast<std::size_t>(vf)];
  if (f.field < 0) return {};
  // Own fields come from current_, so the text includes edits not yet saved.
  if (f.own) return table_->Value(current_, f.field);
  auto it = related_.find(f.file);
  Table* t = catalog_.At(f.file);
  if (it == related_.end() || !t) return {};
  return t->Value(it->second, f.field);
}

// True means that editing may begin. A new record has no number to lock, and a lock already held
// is enough. The lock comes before the second read, because a record read first could change again
// before the lock was granted.
bool DataView::BeginEdit() {
  if (!HasData() || is_new_ || locked_) return true;
  if (catalog_.Locks().LockRecord(file_, shown_.number, this) ==
      LockService::Grant::Refused) {
    Ask(Box::Warning, kLocked);
    return false;
  }
  locked_ = true;
  // Someone may have changed the record since it was shown.
  Record fresh;
  if (table_->Read(shown_.number, fresh) && !table_->SameContent(fresh, shown_)) {
    shown_ = current_ = fresh;
    LoadRelated();
    if (on_show) on_show();
  }
  return true;
}

void DataView::Set(int vf, const std::string& value, const std::string& invalid) {
  ViewField& f = fields_[static_cast<std::size_t>(vf)];
  if (!f.own || f.field < 0) return;
  // Assigned first so that a good value clears an earlier complaint. A bad one leaves current_ to
  // its old value but still marks the view modified, so Save reaches its first check and reports
  // it.
  f.invalid = invalid;
  if (invalid.empty() && !table_->SetValue(current_, f.field, value))
    f.invalid = "The Value Does Not Fit: " + Trim(value);
  modified_ = true;
}

// ---- Browsing -----------------------------------------------------------------------

void DataView::UpdateFollow() {
  // follow_value_ is a copy of the parent's value. It has to be renewed before stepping or
  // starting a new record, or the view would go on filtering by a parent record already left.
  following_ = HasData() && catalog_.FollowValue(file_, follow_value_);
}

bool DataView::Accept(const Record& r) const {
  if (r.deleted && !show_deleted_) return false;
  if (!following_) return true;
  const int lf = catalog_.LinkFieldOf(file_);
  const Table* parent = catalog_.At(catalog_.ParentOf(file_));
  const int pf = catalog_.ParentFieldOf(file_);
  // Without a usable link there is nothing to compare, so the record passes.
  if (lf < 0 || !parent || pf < 0) return true;
  return Catalog::SameValue(table_->Fields()[static_cast<std::size_t>(lf)], table_->Value(r, lf),
                            parent->Fields()[static_cast<std::size_t>(pf)], follow_value_);
}

int DataView::LinkIndex() const {
  const int lf = catalog_.LinkFieldOf(file_);
  return lf < 0 ? -1 : table_->IndexOfField(table_->Fields()[static_cast<std::size_t>(lf)].name);
}

// Picks the route: the chosen index, the run of one parent's key, or plain record numbers. When it
// returns false, out may hold a record that was read and rejected, so callers must not use it.
bool DataView::Step(bool forward, bool from_start, Record& out) {
  if (!HasData()) return false;
  if (order_ >= 0 && order_ < table_->IndexCount()) return StepIndex(forward, from_start, out);
  // A child's records in natural order are the entries of one key of the
  // link field's index: its entries of a key stand in record order.
  if (following_ && !show_deleted_ && LinkIndex() >= 0) return StepRun(forward, from_start, out);
  return StepNatural(forward, from_start, out);
}

bool DataView::StepNatural(bool forward, bool from_start, Record& out) {
  const std::int32_t count = table_->Count();
  if (count <= 0) return false;
  // A new record has no place of its own, so stepping goes on from the record that was shown
  // before it.
  const std::int32_t at = is_new_ ? previous_ : shown_.number;
  // With 10 records and number 4 shown, forward begins at 5 and backward at 3; without a place,
  // they begin at 1 and 10.
  std::int32_t n = from_start || at < 1 ? (forward ? 1 : count) : (forward ? at + 1 : at - 1);
  for (; n >= 1 && n <= count; n += forward ? 1 : -1)
    if (table_->Read(n, out) && Accept(out)) return true;
  return false;
}

// Walks only the index entries whose key equals the parent's value, which spares reading the other
// parents' records. Leaving that key means the end of the run, not a failure.
bool DataView::StepRun(bool forward, bool from_start, Record& out) {
  const int li = LinkIndex();
  const std::string key = table_->KeyFor(li, follow_value_);
  const std::int32_t at = is_new_ ? previous_ : shown_.number;
  std::int32_t record = 0;
  std::string k;
  if (from_start || at < 1) {
    if (!table_->IndexSeek(li, key, record)) return false;
    if (!forward) {
      // The last entry of the key: on to the end of its run.
      std::int32_t last = 0;
      while (record > 0 && table_->Read(record, out) && table_->Key(li, out) == key) {
        last = record;
        if (!table_->IndexStep(li, key, record, true, k, record) || k != key) break;
      }
      // The walk may have moved record past the run, so the last entry that matched is put back; 0
      // means that none did.
      record = last;
      if (record < 1) return false;
    }
  } else {
    // The key and the record number together mark the place, since all entries of the run share
    // the same key.
    if (!table_->IndexStep(li, key, at, forward, k, record) || k != key) return false;
  }
  // The count bounds the loop, so it ends even if the index entries led round in a circle.
  for (int guard = 0; record > 0 && guard < 1000000; ++guard) {
    if (!table_->Read(record, out)) return false;
    if (table_->Key(li, out) != key) return false;
    if (Accept(out)) return true;
    if (!table_->IndexStep(li, key, record, forward, k, record) || k != key) return false;
  }
  return false;
}

// Walks the chosen index until Accept takes a record. For First on a reverse key, forward is true
// and stored_forward false, so the walk begins at the last stored entry and goes down.
bool DataView::StepIndex(bool forward, bool from_start, Record& out) {
  const int i = order_;
  // A reverse key filter browses the stored order backwards.
  const bool stored_forward = forward != table_->IndexReverse(i);
  std::string key;
  std::int32_t record = 0;
  bool more;
  if (from_start || (is_new_ && previous_ < 1)) {
    more = table_->IndexEnd(i, !stored_forward, key, record);
  } else {
    // The place is computed from shown_, not current_, so a key being edited does not shift it.
    // For a new record the previous one is read again to get its key.
    Record from = shown_;
    if (is_new_ && !table_->Read(previous_, from)) return false;
    more = table_->IndexStep(i, table_->Key(i, from), from.number, stored_forward, key, record);
  }
  for (int guard = 0; more && guard < 10000000; ++guard) {
    if (table_->Read(record, out) && Accept(out)) return true;
    more = table_->IndexStep(i, key, record, stored_forward, key, record);
  }
  return false;
}

// Goes by shown_.number, so it must run before shown_ is given another record; otherwise the wrong
// lock would be released and the old one kept.
void DataView::Unlock() {
  if (locked_) catalog_.Locks().UnlockRecord(file_, shown_.number, this);
  locked_ = false;
}

// Loads one record per foreign file, however many fields display it. The link is followed from
// current_, so an edited link value already brings up its new partner. A view without a table of
// its own takes the catalog's current record of each file instead.
void DataView::LoadRelated() {
  related_.clear();
  for (const ViewField& f : fields_) {
    if (f.own || f.field < 0 || related_.count(f.file)) continue;
    Table* t = catalog_.At(f.file);
    Record r = t->Blank();
    const std::int32_t n = HasData() ? catalog_.Related(file_, current_, f.file)
                                     : catalog_.Current(f.file);
    // A partner that cannot be read shows as blank.
    if (n > 0 && !t->Read(n, r)) r = t->Blank();
    related_[f.file] = r;
  }
}

void DataView::Show(const Record& r) {
  Unlock();
  shown_ = current_ = r;
  is_new_ = false;
  modified_ = false;
  for (ViewField& f : fields_) f.invalid.clear();
  LoadRelated();
  catalog_.SetCurrent(file_, r.number, this);
  if (on_show) on_show();
}

void DataView::NewRecord() {
  Unlock();
  // Only a real record is remembered, so a second new record in a row still leads back to the last
  // one shown.
  if (!is_new_) previous_ = shown_.number;
  shown_ = current_ = table_ ? table_->Blank() : Record{};
  is_new_ = true;
  modified_ = false;
  for (ViewField& f : fields_) f.invalid.clear();
  if (HasData()) {
    // Filling in the parent's value and the defaults leaves modified_ false, so a new record in
    // which nothing was typed can be left without being saved.
    if (following_) table_->SetValue(current_, catalog_.LinkFieldOf(file_), follow_value_);
    const long records = table_->Count();
    SourceScope scope(this);
    for (ViewField& f : fields_) {
      if (!f.own || f.link || f.field < 0 || !f.default_fn) continue;
      std::vector<char> buffer(kDefaultRoom, '\0');
      // The function gets the number of records, with 0 for an unknown count, and writes its text
      // into the buffer. The last byte is then zeroed so that the text ends even if it filled the
      // buffer; an empty text leaves the field blank.
      f.default_fn(buffer.data(), records < 0 ? 0 : records);
      buffer.back() = '\0';
      if (buffer[0]) table_->SetValue(current_, f.field, buffer.data());
    }
  }
  LoadRelated();
  if (on_show) on_show();
}

// Returns true with the first acceptable record on view, and false after falling back to a new
// one.
bool DataView::Start() {
  if (!HasData()) {
    LoadRelated();
    if (on_show) on_show();
    return false;
  }
  stale_ = false;
  UpdateFollow();
  Record r;
  // Clears the place, so that a NewRecord below does not take the record of the former parent for
  // the previous one.
  is_new_ = true;
  previous_ = 0;
  if (Step(true, true, r)) {
    Show(r);
    return true;
  }
  NewRecord();
  return false;
}

bool DataView::Go(Move move) {
  if (!HasData()) return false;
  // A save that is refused keeps the view where it is, with the edits intact.
  if (modified_ && !Save(false)) return false;
  // A stale view stands among the records of a parent already left, so it starts again under the
  // present one instead of stepping from the old place.
  if (stale_) {
    Start();
    return true;
  }
  UpdateFollow();
  Record r;
  bool found = false;
  switch (move) {
    case Move::First: found = Step(true, true, r); break;
    case Move::Last: found = Step(false, true, r); break;
    case Move::Next: found = Step(true, false, r); break;
    case Move::Previous: found = Step(false, false, r); break;
  }
  if (!found) return false;
  Show(r);
  return true;
}

// ---- Saving ---------------------------------------------------------------------------

std::vector<std::pair<int, std::int32_t>> DataView::AdjustTargets(const Record* before,
                                                                  const Record* after) {
  // A set, because several fields, or the old and the new version, may lead to the same record,
  // which is to be touched just once.
  std::set<std::pair<int, std::int32_t>> targets;
  for (const ViewField& f : fields_) {
    if (!f.own || f.adjust_file < 0 || f.field < 0) continue;
    for (const Record* r : {before, after}) {
      if (!r) continue;
      const std::int32_t n = catalog_.Related(file_, *r, f.adjust_file);
      // A record that would adjust itself is left out here and in Adjustments alike; the two
      // conditions must agree.
      if (n > 0 && !(f.adjust_file == file_ && n == r->number)) targets.insert({f.adjust_file, n});
    }
  }
  return {targets.begin(), targets.end()};
}

// The arguments select the case: both records for an edit, only after with add for a new or
// undeleted record, only before with remove for a deletion. The caller has already touched the
// targets.
bool DataView::Adjustments(const Record* before, const Record* after, bool add, bool remove) {
  bool ok = true;
  for (const ViewField& f : fields_) {
    if (!f.own || f.adjust_file < 0 || f.field < 0) continue;
    Table* target = catalog_.At(f.adjust_file);
    const int tf = target ? target->FieldIndex(f.adjust_field) : -1;
    if (tf < 0) continue;
    auto apply = [&](const Record& r, ADJUSTOP op) {
      const std::int32_t n = catalog_.Related(file_, r, f.adjust_file);
      if (n < 1 || op == adjNone || (f.adjust_file == file_ && n == r.number)) return;
      // Adjust stands before ok so that one failure does not keep the remaining adjustments from
      // being made.
      ok = catalog_.Adjust(f.adjust_file, n, tf, op, NumberValue(table_->Value(r, f.field)), this) &&
           ok;
    };
    if (before && after) {
      // An edit takes the old value back from the record it went to and
      // gives the new one to the record it goes to now.
      const bool same = catalog_.Related(file_, *before, f.adjust_file) ==
                            catalog_.Related(file_, *after, f.adjust_file) &&
                        NumberValue(table_->Value(*before, f.field)) ==
                            NumberValue(table_->Value(*after, f.field));
      // With adjAdd, an edit from 5 to 8 takes 5 off and puts 8 on, 3 more in all. If the link
      // changed too, the old target loses 5 and the new one gains 8.
      if (!same) {
        apply(*before, Inverse(f.on_add));
        apply(*after, f.on_add);
      }
    } else if (after && add) {
      apply(*after, f.on_add);
    } else if (before && remove) {
      apply(*before, f.on_delete);
    }
  }
  return ok;
}

// The refusals come before the first write, so a false from any check leaves the table unchanged
// and the edits in current_. With force, a new record is written even though nothing was typed;
// otherwise an unmodified view counts as saved.
bool DataView::Save(bool force) {
  if (!HasData()) return true;
  if (!modified_ && !(is_new_ && force)) return true;
  // 1. What was typed must be a value.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].invalid.empty()) continue;
    Ask(Box::Warning, fields_[i].invalid);
    if (on_focus) on_focus(static_cast<int>(i));
    return false;
  }
  // 2. The validations of the fields.
  {
    SourceScope scope(this);
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      ViewField& f = fields_[i];
      if (!f.own || f.field < 0 || !f.valid_fn) continue;
      const std::string value = Trim(table_->Value(current_, f.field));
      // The function receives a writable copy with room to spare: 256 bytes at least, or 364 for a
      // value of 300. What it writes there does not go back into the record.
      std::vector<char> buffer(std::max<std::size_t>(256, value.size() + 64), '\0');
      std::memcpy(buffer.data(), value.data(), value.size());
      if (!f.valid_fn(buffer.data())) {
        if (on_focus) on_focus(static_cast<int>(i));
        return false;
      }
    }
  }
  // 3. The record limit.
  if (is_new_ && table_->Count() >= 0 &&
      static_cast<unsigned long>(table_->Count()) >= catalog_.max_records) {
    Ask(Box::Warning, catalog_.max_records_message);
    return false;
  }
  // Covers an edit that did not pass through BeginEdit.
  if (!is_new_ && !locked_) {
    if (catalog_.Locks().LockRecord(file_, shown_.number, this) == LockService::Grant::Refused) {
      Ask(Box::Warning, kLocked);
      return false;
    }
    locked_ = true;
  }
  LockService& locks = catalog_.Locks();
  Record fresh;
  Record after;
  std::vector<std::pair<int, std::int32_t>> touched;
  bool ok = true;
  {
    // Held from the key check through the write, so that another user who takes the same lock
    // cannot add an equal key in between.
    FileLock lock(&locks, file_, true);
    if (!lock.Held()) {
      Ask(Box::Warning, kLocked);
      return false;
    }
    if (is_new_) {
      after = current_;
      // No record has the number 0, so the unique check below exempts none.
      after.number = 0;
    } else {
      if (!table_->Read(shown_.number, fresh)) return false;
      // Only the fields changed here are written: what others changed in the
      // record meanwhile stays.
      after = fresh;
      const std::vector<Field>& fields = table_->Fields();
      // If A was changed here from 1 to 5 and someone else changed B from 2 to 7, the record
      // written has A 5 and B 7. Memos are compared apart, as their text is not in the raw bytes.
      for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field& f = fields[k];
        if (f.type == TQ_FT_MEMO) {
          if (current_.memos[k] != shown_.memos[k]) after.memos[k] = current_.memos[k];
        } else if (f.width > 0 &&
                   std::memcmp(current_.raw.data() + f.offset, shown_.raw.data() + f.offset,
                               static_cast<std::size_t>(f.width)) != 0) {
          std::memcpy(after.raw.data() + f.offset, current_.raw.data() + f.offset,
                      static_cast<std::size_t>(f.width));
        }
      }
    }
    // 4. Unique keys.
    for (int i = 0; i < table_->IndexCount(); ++i) {
      if (!table_->IndexUnique(i)) continue;
      const std::string key = table_->Key(i, after);
      if (!is_new_ && key == table_->Key(i, fresh)) continue;
      if (table_->KeyTaken(i, key, after.number)) {
        Ask(Box::Warning, kUnique);
        // The field of the index may not be on view; then the message alone has to do.
        const int vf = BoundTo(table_->IndexField(i));
        if (vf >= 0 && on_focus) on_focus(vf);
        return false;
      }
    }
    // 5. The records adjusted must be free.
    for (const auto& t : AdjustTargets(is_new_ ? nullptr : &fresh, &after)) {
      if (!locks.TouchRecord(t.first, t.second)) {
        // All targets or none: one that is busy releases those already touched, and nothing has
        // been written yet.
        for (const auto& u : touched) locks.UntouchRecord(u.first, u.second);
        Ask(Box::Warning, kLocked);
        return false;
      }
      touched.push_back(t);
    }
    // 6. The record and the adjustments.
    ok = is_new_ ? table_->Append(after) : table_->Rewrite(fresh, after);
    // Adjustments follow only a successful write, so a record that was not stored does not change
    // the amounts elsewhere.
    if (ok) Adjustments(is_new_ ? nullptr : &fresh, &after, is_new_, false);
  }
  for (const auto& u : touched) locks.UntouchRecord(u.first, u.second);
  if (!ok) return false;
  Unlock();
  shown_ = current_ = after;
  is_new_ = false;
  modified_ = false;
  previous_ = 0;
  // The defaults see the values saved (a default of the previous record
  // remembers them).
  for (ViewField& f : fields_) {
    if (!f.own || f.field < 0 || !f.default_fn) continue;
    // The generated function keeps the value in a buffer of the picture's
    // length and one byte more: a longer value is cut to it.
    std::string value = Trim(table_->Value(after, f.field));
    if (static_cast<int>(value.size()) > f.room) value.resize(static_cast<std::size_t>(std::max(f.room, 0)));
    std::vector<char> buffer(std::max<std::size_t>(kDefaultRoom, value.size() + 1), '\0');
    std::memcpy(buffer.data(), value.data(), value.size());
    // Here -1 marks a value being handed over; NewRecord passes 0 or more when it asks for one.
    f.default_fn(buffer.data(), -1);
  }
  catalog_.SetCurrent(file_, after.number, this);
  catalog_.RecordChanged(file_, after.number, this);
  // The parent moved on during the edit, so the saved record may no longer belong in this view.
  if (stale_) {
    Start();
    return true;
  }
  LoadRelated();
  if (on_show) on_show();
  return true;
}

// Drops the edits by loading a record afresh: the one before for a new record, the same one for an
// edit, or the first one if the parent has moved.
void DataView::Cancel() {
  if (!HasData()) return;
  for (ViewField& f : fields_) f.invalid.clear();
  if (stale_) {
    Unlock();
    Start();
    return;
  }
  if (is_new_) {
    Record r;
    // The earlier record may have been deleted meanwhile, or have gone to another parent, so it
    // has to pass the filter again.
    if (previous_ > 0 && table_->Read(previous_, r) && Accept(r)) {
      Show(r);
      return;
    }
    Start();
    return;
  }
  Refresh();
}

void DataView::Refresh() {
  if (!HasData() || is_new_) return;
  Record r;
  // Show copies the stored record over both copies, which discards edits and releases the lock.
  if (table_->Read(shown_.number, r))
    Show(r);
  else
    Start();
}

bool DataView::Add() {
  if (!HasData()) return false;
  if (modified_ && !Save(false)) return false;
  const std::int32_t count = table_->Count();
  // Save tests the limit again, because others may add records while this one is being filled in.
  if (count >= 0 && static_cast<unsigned long>(count) >= catalog_.max_records) {
    Ask(Box::Warning, catalog_.max_records_message);
    return false;
  }
  UpdateFollow();
  NewRecord();
  return true;
}

bool DataView::DeleteOrUndelete() {
  if (!HasData()) return false;
  if (is_new_) {
    // A new record is not in the file yet, so deleting it just abandons it.
    Cancel();
    return true;
  }
  const bool undelete = shown_.deleted;
  if (Ask(Box::Question, undelete ? "Undelete This Record?" : "Delete This Record?") !=
      kReplyYes)
    return false;
  if (!locked_) {
    if (catalog_.Locks().LockRecord(file_, shown_.number, this) == LockService::Grant::Refused) {
      Ask(Box::Warning, kLocked);
      return false;
    }
    locked_ = true;
  }
  LockService& locks = catalog_.Locks();
  Record r;
  std::vector<std::pair<int, std::int32_t>> touched;
  bool ok = false;
  {
    FileLock lock(&locks, file_, true);
    // Someone may have deleted or restored the record while the question was open; the state must
    // still be the one the user was asked about.
    if (lock.Held() && table_->Read(shown_.number, r) && r.deleted == undelete) {
      ok = true;
      for (const auto& t : AdjustTargets(&r, nullptr)) {
        if (!locks.TouchRecord(t.first, t.second)) {
          ok = false;
          break;
        }
        touched.push_back(t);
      }
      if (!ok) Ask(Box::Warning, kLocked);
      if (ok) ok = undelete ? table_->Undelete(r) : table_->Delete(r);
      // Restoring counts as adding and applies on_add; deleting applies on_delete, which need not
      // be its opposite.
      if (ok) Adjustments(undelete ? nullptr : &r, undelete ? &r : nullptr, undelete, !undelete);
    }
  }
  for (const auto& u : touched) locks.UntouchRecord(u.first, u.second);
  Unlock();
  if (!ok) {
    Refresh();
    return false;
  }
  catalog_.RecordChanged(file_, r.number, this);
  if (undelete || show_deleted_) {
    Show(r);
    return true;
  }
  // On to the next record, or the one before, or a new one.
  shown_ = r;
  modified_ = false;
  Record next;
  UpdateFollow();
  if (Step(true, false, next) || Step(false, false, next))
    Show(next);
  else
    NewRecord();
  return true;
}

// A save that fails and any reply other than yes or no both keep the view open.
bool DataView::CanClose() {
  if (!HasData() || !modified_) return true;
  switch (Ask(Box::QuestionCancel, "Save The Changes To This Record?")) {
    case kReplyYes: return Save(false);
    case kReplyNo:
      Unlock();
      modified_ = false;
      return true;
    default: return false;
  }
}

// ---- Orders -----------------------------------------------------------------------------

bool DataView::UseIndex(int index) {
  if (!HasData() || index < 0 || index >= table_->IndexCount()) return false;
  order_ = index;
  // An index order and the display of deleted records exclude each other: choosing either one here
  // or in ShowDeleted switches the other off.
  if (show_deleted_) show_deleted_ = false;
  return true;
}

void DataView::UseNatural() { order_ = -1; }

void DataView::ShowDeleted(bool on) {
  show_deleted_ = on;
  if (on) order_ = -1;
  // The record on view has just become hidden, so the view moves to a neighbour, or starts over if
  // there is none.
  if (!on && HasData() && !is_new_ && shown_.deleted && !Go(Move::Next) && !Go(Move::Previous))
    Start();
}

bool DataView::Find(int index, const std::string& value) {
  if (!HasData() || index < 0 || index >= table_->IndexCount()) return false;
  if (modified_ && !Save(false)) return false;
  // The order stays on this index afterwards, even when nothing is found, so Next and Previous
  // follow it from then on.
  UseIndex(index);
  UpdateFollow();
  std::string key = table_->KeyFor(index, value);
  // Text keys are found by their beginning.
  while (!key.empty() && key.back() == ' ') key.pop_back();
  std::int32_t record = 0;
  if (!table_->IndexSeek(index, key, record)) return false;
  Record r;
  for (int guard = 0; record > 0 && guard < 10000000; ++guard) {
    if (!table_->Read(record, r)) return false;
    if (Accept(r)) {
      Show(r);
      return true;
    }
    std::string k;
    if (!table_->IndexStep(index, table_->Key(index, r), record, true, k, record)) return false;
  }
  return false;
}

// ---- Watching -----------------------------------------------------------------------------

void DataView::RecordChanged(int file, std::int32_t record) {
  if (!HasData()) return;
  // A record being edited or locked is not reloaded, since that would discard the edits and give
  // up the lock; Save merges the other user's changes instead.
  if (file == file_ && !is_new_ && record == shown_.number && !modified_ && !locked_) {
    Refresh();
    return;
  }
  // Reloading the partners leaves current_ alone, so it may happen in the middle of an edit.
  if (related_.count(file)) {
    LoadRelated();
    if (on_show) on_show();
  }
}

void DataView::ParentMoved(int parent) {
  if (!HasData() || catalog_.ParentOf(file_) != parent) {
    // The file that moved is not this view's parent but may still supply fields shown here.
    if (related_.count(parent)) {
      LoadRelated();
      if (on_show) on_show();
    }
    return;
  }
  if (modified_) {
    // Starting now would lose what was typed, so the restart waits until Save or Cancel finds the
    // mark.
    stale_ = true;
    return;
  }
  Start();
}

// Gives the value as it stands in the edit, not as stored. Other files answer only if a bound
// field has loaded their record; on false, text and type are left as they were.
bool DataView::FieldText(int file, std::string_view field, std::string& text,
                         std::int32_t& type) {
  Table* t = catalog_.At(file);
  if (!t || !t->IsOpen()) return false;
  const int f = t->FieldIndex(field);
  if (f < 0) return false;
  if (HasData() && file == file_) {
    text = t->Value(current_, f);
  } else {
    auto it = related_.find(file);
    if (it == related_.end()) return false;
    text = t->Value(it->second, f);
  }
  type = t->Fields()[static_cast<std::size_t>(f)].type;
  return true;
}

}  // namespace tqkit
