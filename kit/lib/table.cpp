/*
 * Puts file locks and declared key filters around the data-access layer's DataFile. Open must
 * succeed first: it creates file_, the cached field list and the index directions, and Close drops
 * them again. Record operations hold a scoped FileLock, shared for reading and exclusive for
 * writing, pass the call to file_, and after a successful write call Bump while the lock is still
 * held. Keys run the other way: file_ gets this table as its key source, and Key builds the text
 * with the filter declared for the field.
 */
#include "table.h"

#include <algorithm>
#include <cstring>

#include "common/paths.h"
#include "common/text_rules.h"
#include "locks.h"
#include "notify.h"
#include "platform/fs.h"

namespace tqkit {

namespace {

using tq::textrules::EqualsNoCase;

std::string Padded(const char* text, int length) {
  std::string s(text, strnlen(text, static_cast<std::size_t>(length)));
  s.resize(static_cast<std::size_t>(length), ' ');
  return s;
}

}  // namespace

// ---- Locks ---------------------------------------------------------------------------

FileLock::FileLock(LockService* locks, int file, bool exclusive)
    : locks_(locks), file_(file), exclusive_(exclusive),
      held_(!locks || locks->LockFile(file, exclusive)) {}

// Without a lock service held_ is true as well, so locks_ must be tested too.
FileLock::~FileLock() {
  if (held_ && locks_) locks_->UnlockFile(file_, exclusive_);
}

// ---- The table -----------------------------------------------------------------------

Table::Table(int number, std::string file, std::string library, std::string link_field,
             std::string parent, std::string parent_field, int link_type, bool multi_user)
    : number_(number), file_name_(std::move(file)), library_(std::move(library)),
      link_field_(std::move(link_field)), parent_(std::move(parent)),
      parent_field_(std::move(parent_field)), link_type_(link_type), multi_user_(multi_user) {}

Table::~Table() { Close(); }

// Finds the declaration, ignoring letter case, or adds an empty one. The reference points into
// decls_, so it is good only until a later call adds another field.
IndexDecl& Table::Decl(std::string_view field) {
  for (IndexDecl& d : decls_)
    if (EqualsNoCase(d.field, field)) return d;
  decls_.push_back(IndexDecl{});
  decls_.back().field = std::string(field);
  return decls_.back();
}

const IndexDecl* Table::FindDecl(std::string_view field) const {
  for (const IndexDecl& d : decls_)
    if (EqualsNoCase(d.field, field)) return &d;
  return nullptr;
}

// The result is false whatever the code, so callers can return it directly.
bool Table::Fail(const char* operation, std::int32_t code) {
  ShowDriverError(operation, code);
  return false;
}

bool Table::Open(LockService* locks) {
  if (open_) return true;
  locks_ = locks;
  if (!file_name_.empty() && !tq::platform::FileExists(file_name_)) {
    // A data file handed out without records comes as its template file.
    const std::string model = tq::CompanionName(file_name_, 'K');
    if (model.empty() || !tq::platform::FileExists(model) ||
        !tq::platform::CopyFileBytes(model, file_name_)) {
      Show(Box::Error, AppCaption(), "Data File Not Found: " + file_name_);
      return false;
    }
  }
  {
    // The shared lock covers only the making of the DataFile; it ends with this block, before
    // OpenIndexes, which may need the exclusive one.
    FileLock lock(locks_, number_, false);
    if (!lock.Held()) return Fail("ReadHeader", TQ_ERR_LOCKED);
    // KeySource is a private base, so the conversion is made here in a member; make_unique could
    // not make it.
    const tq::KeySource* keys = this;
    file_ = std::make_unique<tq::DataFile>(library_, file_name_, false, 0, keys);
  }
  if (!file_->Usable()) {
    file_.reset();
    return false;
  }
  // The program works on the file until it ends: its files stay open, and
  // each call takes only the lock.
  file_->KeepOpen(true);
  fields_ = file_->Fields();
  open_ = true;
  // The indexes are checked beside other readers and rebuilt under the
  // file's own exclusive lock (DataFile), as every program does.
  if (!file_->OpenIndexes()) {
    Close();
    return false;
  }
  // The direction of each index, as its filter tells for a blank record.
  reverse_.assign(file_->Indexes().size(), false);
  const Record blank = Blank();
  for (std::size_t i = 0; i < reverse_.size(); ++i) {
    const IndexDecl* decl = FindDecl(IndexAt(static_cast<int>(i)).field_name);
    if (!decl || !decl->filter) continue;
    const tq::DataFileIndex& ix = IndexAt(static_cast<int>(i));
    std::string key(static_cast<std::size_t>(ix.key_length), ' ');
    // Only the returned flags count here; the key left in the buffer is dropped. The filter
    // receives api_ as it stands, so SetApi has to come before Open if the filter needs it.
    KEYREQUEST request{key.data(), ix.key_length, api_, ix.field_name.c_str(), &blank};
    reverse_[i] = (decl->filter(&request) & KF_REVERSE) != 0;
  }
  // A driver with record locks of its own (a database server's) takes them
  // with the program's.
  if (locks_ && file_->HasRecordLocks()) {
    locks_->SetRecordGuard(number_, [this](std::int32_t record, bool lock) {
      return file_->LockRecord(record, lock);
    });
  }
  return true;
}

void Table::Close() {
  // The guard set in Open calls through file_, so it is withdrawn before file_ is released.
  if (locks_) locks_->SetRecordGuard(number_, nullptr);
  file_.reset();
  fields_.clear();
  reverse_.clear();
  open_ = false;
}

// ---- Fields and values ---------------------------------------------------------------

int Table::FieldIndex(std::string_view name) const { return file_ ? file_->FieldIndex(name) : -1; }

Record Table::Blank() const {
  if (file_) return file_->Blank();
  Record r;
  r.raw.assign(2, ' ');
  r.raw.back() = '\0';
  return r;
}

// Zero bytes come back as blanks, so the length stays the same; a closed table gives an empty
// string.
std::string Table::Value(const Record& r, int field) const {
  if (!file_) return {};
  std::string value = file_->Value(r, field);
  for (char& c : value)
    if (c == '\0') c = ' ';
  return value;
}

bool Table::SetValue(Record& r, int field, std::string_view value) const {
  return file_ && file_->SetValue(r, field, value);
}

bool Table::SameContent(const Record& a, const Record& b) const {
  if (a.raw.size() != b.raw.size() || a.deleted != b.deleted) return false;
  // Byte 0 is left out, as the deleted flags are compared above. Record numbers are not compared,
  // so records with different numbers can have the same content.
  if (!std::equal(a.raw.begin() + 1, a.raw.end(), b.raw.begin() + 1)) return false;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].type != TQ_FT_MEMO) continue;
    const std::string empty;
    // A memo list that ends before this field counts as holding an empty text there.
    const std::string& x = i < a.memos.size() ? a.memos[i] : empty;
    const std::string& y = i < b.memos.size() ? b.memos[i] : empty;
    if (x != y) return false;
  }
  return true;
}

// ---- Records -------------------------------------------------------------------------

std::int32_t Table::Count() {
  if (!open_) return -1;
  FileLock lock(locks_, number_, false);
  // Fail returns false, so the result here is -1, the same as for a closed table.
  if (!lock.Held()) return Fail("GetNumberofRecords", TQ_ERR_LOCKED) ? 0 : -1;
  return file_->RecordCount();
}

bool Table::Read(std::int32_t number, Record& out) {
  if (!open_ || number < 1) return false;
  FileLock lock(locks_, number_, false);
  if (!lock.Held()) return Fail("ReadRecord", TQ_ERR_LOCKED);
  return file_->Read(number, out);
}

bool Table::Append(Record& r) {
  if (!open_) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  // Zeroed so that the number test below tells success: a record copied from number 12 would
  // otherwise seem stored even if the write failed.
  r.number = 0;
  r.deleted = false;
  file_->Append(r);
  // A key that did not go in was shown; its index is rebuilt by the next
  // open, and the record is in.
  if (r.number < 1) return false;
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Rewrite(const Record& before, Record& after) {
  if (!open_ || before.number < 1) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  if (!file_->Rewrite(before, after)) return false;
  if (locks_) locks_->Bump(number_);
  return true;
}

// A record already marked deleted is refused before locking, so no Bump follows a call that
// changes nothing. The test goes by the caller's copy, not by the file.
bool Table::Delete(Record& r) {
  if (!open_ || r.number < 1 || r.deleted) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("DeleteRecord", TQ_ERR_LOCKED);
  if (!file_->Delete(r)) return false;
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Undelete(Record& r) {
  if (!open_ || r.number < 1 || !r.deleted) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("UndeleteRecord", TQ_ERR_LOCKED);
  if (!file_->Undelete(r)) return false;
  if (locks_) locks_->Bump(number_);
  return true;
}

// ---- Indexes -------------------------------------------------------------------------

int Table::IndexOfField(std::string_view field) const {
  return file_ ? file_->IndexOf(field) : -1;
}

bool Table::IndexUnique(int i) const {
  const IndexDecl* decl = FindDecl(IndexAt(i).field_name);
  return decl && decl->unique;
}

bool Table::TextKey(const Field& field) const {
  // A segmented key is text made of several fields, whatever the type of
  // the field that carries it.
  const IndexDecl* decl = FindDecl(field.name);
  return decl && decl->filter == &KfSegmentedKey;
}

// The field's value is cut or filled to the key length, then the filter rewrites that buffer in
// place. What it leaves is read up to the first zero byte and filled again: with a length of 6,
// "AB" and a zero become "AB" and four blanks. The filter's flags are ignored here, since Open has
// taken the direction from them.
std::string Table::Key(const tq::DataFileIndex& ix, const Record& r) const {
  std::string key = Value(r, ix.field_position);
  key.resize(static_cast<std::size_t>(ix.key_length), ' ');
  const IndexDecl* decl = FindDecl(ix.field_name);
  if (decl && decl->filter) {
    KEYREQUEST request{key.data(), ix.key_length, api_, ix.field_name.c_str(), &r};
    decl->filter(&request);
    key = Padded(key.c_str(), ix.key_length);
  }
  for (char& c : key)
    if (c == '\0') c = ' ';
  return key;
}

std::string Table::Key(int i, const Record& r) const { return file_->Key(i, r); }

std::string Table::KeyFor(int i, std::string_view value) const {
  const tq::DataFileIndex& ix = IndexAt(i);
  Record r = Blank();
  int target = ix.field_position;
  const IndexDecl* d = FindDecl(ix.field_name);
  if (d && d->filter == &KfSegmentedKey) {
    // A segmented key begins with its first segment's value.
    const int first = !d->segment_fields.empty() ? FieldIndex(d->segment_fields[0]) : -1;
    // With segments CITY and NAME the value goes into CITY; without segments, or when the first
    // names no field, it goes into the index's own field.
    if (first >= 0) target = first;
  }
  SetValue(r, target, value);
  return Key(i, r);
}

// The request's lpRecord has to point to a Record, as it does in the requests made by Open and
// Key. On false, value is left as it was.
bool Table::KeyField(const KEYREQUEST* request, std::string_view field, std::string& value) const {
  const int f = FieldIndex(field);
  if (f < 0 || !request || !request->lpRecord) return false;
  value = Value(*static_cast<const Record*>(request->lpRecord), f);
  return true;
}

bool Table::KeyTaken(int i, const std::string& key, std::int32_t except) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  return file_->KeyTaken(i, key, except);
}

bool Table::IndexEnd(int i, bool last, std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  return file_->IndexEnd(i, last, key, record);
}

// Both parts of the starting entry are needed, since the record number tells equal keys apart. A
// walk feeds the returned key and record back in, as ForEach does.
bool Table::IndexStep(int i, const std::string& from_key, std::int32_t from_record, bool forward,
                      std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  return file_->IndexStep(i, from_key, from_record, forward, key, record);
}

bool Table::IndexSeek(int i, const std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  return file_->IndexSeek(i, key, record);
}

// ---- Upkeep --------------------------------------------------------------------------

bool Table::Reindex() {
  if (!open_) return false;
  // With no indexes there is nothing to rebuild, so neither the lock nor Bump is needed.
  if (file_->Indexes().empty()) return true;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("ReIndex", TQ_ERR_LOCKED);
  const bool ok = file_->ReIndex();
  // Called even when the rebuild failed, unlike after the record writes.
  if (locks_) locks_->Bump(number_);
  return ok;
}

bool Table::Pack() {
  if (!open_) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("PackFile", TQ_ERR_LOCKED);
  const bool ok = file_->Pack();
  // The cached list is taken anew from file_ whatever the result, so Fields and SameContent go on
  // with the current description.
  fields_ = file_->Fields();
  if (locks_) locks_->Bump(number_);
  return ok;
}

}  // namespace tqkit
