#include "table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/paths.h"
#include "common/text_rules.h"
#include "dataaccess/file_locks.h"
#include "dataaccess/restructure_journal.h"
#include "locks.h"
#include "notify.h"
#include "picture.h"
#include "platform/fs.h"

namespace tqkit {

namespace {

// The extension of a data file's name, with its dot; empty without one.
std::string Extension(const std::string& path) {
  return path.substr(tq::PathWithoutExtension(path).size());
}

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

FileLock::~FileLock() {
  if (held_ && locks_) locks_->UnlockFile(file_, exclusive_);
}

// ---- The table -----------------------------------------------------------------------

Table::Table(int number, std::string file, std::string library, std::string link_field,
             std::string parent, std::string parent_field, int link_type, bool multi_user)
    : number_(number), file_(std::move(file)), library_(std::move(library)),
      link_field_(std::move(link_field)), parent_(std::move(parent)),
      parent_field_(std::move(parent_field)), link_type_(link_type), multi_user_(multi_user) {}

Table::~Table() { Close(); }

IndexDecl& Table::Decl(std::string_view field) {
  for (IndexDecl& d : decls_)
    if (tq::textrules::EqualsNoCase(d.field, field)) return d;
  decls_.push_back(IndexDecl{});
  decls_.back().field = std::string(field);
  return decls_.back();
}

const IndexDecl* Table::FindDecl(std::string_view field) const {
  for (const IndexDecl& d : decls_)
    if (tq::textrules::EqualsNoCase(d.field, field)) return &d;
  return nullptr;
}

bool Table::Fail(const char* operation, std::int32_t code) {
  ShowDriverError(operation, code);
  return false;
}

bool Table::Open(LockService* locks) {
  if (open_) return true;
  locks_ = locks;
  if (int code = driver_.Load(library_)) {
    ShowDriverError(library_, TQ_LOAD_ERROR_BASE + code);
    return false;
  }
  if (driver_.GetFileCaps(&caps_) != TQ_OK)
    return Fail("GetFileCaps", TQ_ERR_INVALID_FUNCTION);
  if (file_.empty() || file_.size() >= TQ_MAX_PATH) return Fail("CreateFile", TQ_ERR_BAD_POINTER);
  // A restructure that was cut short is undone before anything is read.
  switch (tq::RecoverRestructure(file_)) {
    case tq::Recovery::None:
      break;
    case tq::Recovery::Restored:
      Show(Box::Warning, file_,
           "Restructure Of " + file_ + " Was Interrupted - Its Records Are Restored");
      break;
    case tq::Recovery::Failed:
      return Fail("ReOpenDataFile", TQ_ERR_INVALID_DATA);
    case tq::Recovery::Busy:
      return Fail("ReOpenDataFile", TQ_ERR_LOCKED);
  }
  if (!tq::platform::FileExists(file_)) {
    // A data file handed out without records comes as its template file.
    const std::string model = tq::CompanionName(file_, 'K');
    if (model.empty() || !tq::platform::FileExists(model) ||
        !tq::platform::CopyFileBytes(model, file_)) {
      Show(Box::Error, AppCaption(), "Data File Not Found: " + file_);
      return false;
    }
  }
  if (!data_.Open(file_, tq::platform::File::ReadWrite) &&
      !data_.Open(file_, tq::platform::File::ReadOnly))
    return Fail("ReOpenDataFile", tq::platform::FileExists(file_) ? 5 : 2);
  {
    FileLock lock(locks_, number_, false);
    if (!lock.Held()) return Fail("ReadHeader", TQ_ERR_LOCKED);
    const std::int32_t rc = driver_.ReadHeader(data_.get(), file_.c_str(), &nodes_, &record_length_,
                                               &header_data_, &count_, &tq::AllocateForDriver);
    if (rc != TQ_OK) {
      data_.Close();
      return Fail("ReadHeader", rc);
    }
  }
  fields_.clear();
  int n = 0;
  for (FieldNode* node = nodes_; node && n < tq::kMaxFieldListLength; node = node->next, ++n) {
    Field f = tq::InfoOf(node);
    if (f.offset < 0 || f.offset + f.width > record_length_) f.width = 0;
    fields_.push_back(f);
  }
  // The memo file.
  has_memo_ = separate_memo_ = false;
  memo_path_ = file_;
  if (std::any_of(fields_.begin(), fields_.end(),
                  [](const Field& f) { return f.type == TQ_FT_MEMO; }) &&
      driver_.MemoFileNameOf(file_, memo_path_)) {
    has_memo_ = true;
    separate_memo_ = memo_path_ != file_;
  }
  if (separate_memo_) {
    std::int32_t rc = TQ_OK;
    if (tq::platform::FileExists(memo_path_)) {
      if (!memo_.Open(memo_path_, tq::platform::File::ReadWrite) &&
          !memo_.Open(memo_path_, tq::platform::File::ReadOnly))
        return Fail("ReOpenMemoFile", 5);
      if (driver_.Entries().MemoFileReadHeader)
        rc = driver_.MemoFileReadHeader(memo_.get(), memo_path_.c_str());
      if (rc != TQ_OK) return Fail("MemoFileReadHeader", rc);
    } else {
      if (!memo_.Create(memo_path_)) return Fail("CreateMemoFile", 5);
      if (driver_.Entries().MemoFileWriteHeader)
        rc = driver_.MemoFileWriteHeader(memo_.get(), memo_path_.c_str());
      if (rc != TQ_OK) return Fail("MemoFileWriteHeader", rc);
    }
  }
  open_ = true;
  if (!OpenIndexes()) {
    Close();
    return false;
  }
  // A driver with record locks of its own (a database server's) takes them
  // with the program's.
  if (locks_ && driver_.HasRecordLocks()) {
    locks_->SetRecordGuard(number_, [this](std::int32_t record, bool lock) {
      return driver_.LockRecord(data_.get(), record, lock) == TQ_OK;
    });
  }
  return true;
}

void Table::Close() {
  if (locks_) locks_->SetRecordGuard(number_, nullptr);
  CloseIndexes();
  data_.Close();
  memo_.Close();
  tq::FreeFieldNodes(nodes_);
  nodes_ = nullptr;
  std::free(header_data_);
  header_data_ = nullptr;
  fields_.clear();
  driver_.Free();
  open_ = false;
}

Table::AccessLock::AccessLock(Table& table) : table_(table) {
  if (table_.access_depth_++ > 0) {
    held_ = true;
    return;
  }
  held_ = table_.access_.Lock(table_.file_, tq::kDataAccessLockByte, true, kAccessWaitMs);
  if (!held_) table_.access_depth_ = 0;
}

Table::AccessLock::~AccessLock() {
  if (held_ && --table_.access_depth_ == 0) table_.access_.Unlock();
}

bool Table::OpenIndexes() {
  CloseIndexes();
  bool any = false;
  for (const Field& f : fields_) any = any || f.indexed;
  if (!any) return true;
  // Checking and rebuilding the indexes is a change: the file alone.
  const AccessLock access(*this);
  if (!access.Held()) return Fail("CreateIndex", TQ_ERR_LOCKED);
  bool fresh_any = false;
  Record blank = Blank();
  for (std::size_t pos = 0; pos < fields_.size(); ++pos) {
    const Field& f = fields_[pos];
    if (!f.indexed || f.width <= 0 || f.type == TQ_FT_MEMO) continue;
    Index ix;
    ix.field = f.name;
    ix.field_pos = static_cast<int>(pos);
    ix.key_length = std::clamp(f.width, 1, TQ_MAX_KEY_LENGTH);
    const IndexDecl* decl = FindDecl(f.name);
    ix.filter = decl ? decl->filter : nullptr;
    ix.unique = decl && decl->unique;
    // A segmented key is text made of several fields, whatever the type of
    // the field that carries it.
    ix.key_kind = ix.filter == &KfSegmentedKey ? TQ_KEY_STRING : tq::KeyKindOf(f.type);
    ix.file_name = driver_.IndexFileName(file_, f);
    bool fresh = !tq::platform::FileExists(ix.file_name);
    ix.handle = std::make_unique<tq::IndexHandle>(driver_);
    if (!ix.handle->Create(ix.file_name, ix.key_length, ix.key_kind, fresh))
      return Fail("CreateIndex", TQ_ERR_NOT_ENOUGH_MEMORY);
    std::int32_t error = ix.handle->GetKeyError();
    if (!fresh && (error == TQ_ERR_INDEX_VERSION || error == TQ_ERR_INDEX_READ ||
                   error == TQ_ERR_INDEX_NOT_FOUND)) {
      // Another key length or kind, or damage: made anew and filled below.
      fresh = true;
      if (!ix.handle->Create(ix.file_name, ix.key_length, ix.key_kind, true))
        return Fail("CreateIndex", TQ_ERR_NOT_ENOUGH_MEMORY);
      error = ix.handle->GetKeyError();
    }
    if (error != 0) {
      ShowDriverError("CreateIndex", error);
      ix.handle->SetKeyError(0);
    }
    ix.handle->SetKeyDupes(true);
    // An index that does not match the records (a kill between the data
    // file and its indexes, a structural lie) is rebuilt before it is read.
    if (!fresh && error == 0 && !rebuilding_ && ix.handle->CanCheck() &&
        ix.handle->Check(Count(), true) != TQ_OK) {
      Show(Box::Warning, ix.file_name,
           "Index " + ix.file_name + " Does Not Match Its Data File - Rebuilding");
      ix.handle->SetKeyError(0);
      fresh = true;
    }
    if (ix.filter) {
      std::string key(static_cast<std::size_t>(ix.key_length), ' ');
      KEYREQUEST request{key.data(), ix.key_length, api_, ix.field.c_str(), &blank};
      ix.reverse = (ix.filter(&request) & KF_REVERSE) != 0;
    }
    fresh_any = fresh_any || fresh;
    indexes_.push_back(std::move(ix));
  }
  return !fresh_any || Reindex();
}

void Table::CloseIndexes() { indexes_.clear(); }

// ---- Fields and values ---------------------------------------------------------------

int Table::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (tq::textrules::EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

Record Table::Blank() const {
  Record r;
  r.raw.assign(static_cast<std::size_t>(std::max(record_length_, 1)) + 1, ' ');
  r.raw.back() = '\0';
  r.memos.assign(fields_.size(), std::string());
  return r;
}

std::string Table::Value(const Record& r, int field) const {
  if (field < 0 || field >= static_cast<int>(fields_.size())) return {};
  const Field& f = fields_[static_cast<std::size_t>(field)];
  if (f.type == TQ_FT_MEMO)
    return static_cast<std::size_t>(field) < r.memos.size() ? r.memos[static_cast<std::size_t>(field)]
                                                            : std::string();
  std::string value = driver_.FieldValue(r.raw.data(), static_cast<std::int32_t>(r.raw.size()),
                                         f.offset, f.width, f.type);
  for (char& c : value)
    if (c == '\0') c = ' ';
  return value;
}

bool Table::SetValue(Record& r, int field, std::string_view value) const {
  if (field < 0 || field >= static_cast<int>(fields_.size())) return false;
  const Field& f = fields_[static_cast<std::size_t>(field)];
  if (f.type == TQ_FT_MEMO) {
    if (r.memos.size() < fields_.size()) r.memos.resize(fields_.size());
    r.memos[static_cast<std::size_t>(field)] =
        std::string(value.substr(0, TQ_MEMO_BUFFER_SIZE - 1));
    return true;
  }
  std::int32_t refused = TQ_OK;
  return driver_.StoreFieldValue(r.raw.data(), static_cast<std::int32_t>(r.raw.size()), f.offset,
                                 f.width, f.type, f.decimals, value, refused);
}

bool Table::SameContent(const Record& a, const Record& b) const {
  if (a.raw.size() != b.raw.size() || a.deleted != b.deleted) return false;
  if (!std::equal(a.raw.begin() + 1, a.raw.end(), b.raw.begin() + 1)) return false;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].type != TQ_FT_MEMO) continue;
    const std::string empty;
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
  if (!lock.Held()) return Fail("GetNumberofRecords", TQ_ERR_LOCKED) ? 0 : -1;
  std::int32_t n = 0;
  const std::int32_t rc = driver_.GetNumberofRecords(data_.get(), &n);
  if (rc != TQ_OK) return Fail("GetNumberofRecords", rc) ? 0 : -1;
  count_ = n;
  return n;
}

bool Table::ReadMemos(Record& r) {
  r.memos.assign(fields_.size(), std::string());
  if (!has_memo_ || !driver_.Entries().ReadMemo) return true;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    if (f.type != TQ_FT_MEMO || f.width <= 0) continue;
    const std::int32_t rc =
        driver_.MemoText(MemoIo(), r.raw.data() + f.offset, f.width, r.memos[i]);
    if (rc != TQ_OK) return Fail("ReadMemo", rc);
  }
  return true;
}

bool Table::WriteMemos(Record& r, const Record* before) {
  if (!has_memo_ || !driver_.Entries().WriteMemo) return true;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    if (f.type != TQ_FT_MEMO || f.width <= 0) continue;
    const std::string text = i < r.memos.size() ? r.memos[i] : std::string();
    if (before && i < before->memos.size() && before->memos[i] == text) {
      // Unchanged: the record keeps its reference.
      std::memcpy(r.raw.data() + f.offset, before->raw.data() + f.offset,
                  static_cast<std::size_t>(f.width));
      continue;
    }
    const std::int32_t rc =
        driver_.WriteMemo(MemoIo(), text.c_str(), r.raw.data() + f.offset, f.width);
    if (rc != TQ_OK) return Fail("WriteMemo", rc);
  }
  return true;
}

bool Table::Read(std::int32_t number, Record& out) {
  if (!open_ || number < 1 || record_length_ <= 0 || !driver_.Entries().ReadRecord) return false;
  FileLock lock(locks_, number_, false);
  if (!lock.Held()) return Fail("ReadRecord", TQ_ERR_LOCKED);
  out.raw.assign(static_cast<std::size_t>(record_length_) + 1, ' ');
  out.raw.back() = '\0';
  std::int32_t n = number;
  std::int32_t deleted = 0;
  const std::int32_t rc = driver_.ReadRecord(data_.get(), &n, out.raw.data(), &record_length_,
                                                  &header_data_, &count_, &deleted);
  if (rc == TQ_NO_RECORD) return false;
  if (rc != TQ_OK) return Fail("ReadRecord", rc);
  out.raw.back() = '\0';
  out.number = n;
  out.deleted = deleted != 0;
  return ReadMemos(out);
}

void Table::DeclareRecords(std::size_t i, std::int32_t count) {
  indexes_[i].handle->DeclareRecords(count);
}

bool Table::AddKeys(const Record& r) {
  bool ok = true;
  for (std::size_t i = 0; i < indexes_.size(); ++i) {
    const std::string key = Key(static_cast<int>(i), r);
    DeclareRecords(i, count_);
    const std::int32_t rc = indexes_[i].handle->AddKey(key.c_str(), r.number);
    if (rc != TQ_OK) {
      ShowDriverError("AddKey", rc);
      indexes_[i].handle->SetKeyError(0);
      DeclareRecords(i, -1);   // rebuilt by the next open
      ok = false;
    }
  }
  return ok;
}

void Table::RemoveKeys(const Record& r) {
  for (std::size_t i = 0; i < indexes_.size(); ++i) {
    const std::string key = Key(static_cast<int>(i), r);
    DeclareRecords(i, count_);
    indexes_[i].handle->RemoveKey(key.c_str(), r.number);
    indexes_[i].handle->SetKeyError(0);
  }
}

bool Table::Append(Record& r) {
  if (!open_ || !driver_.Entries().WriteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  const AccessLock access(*this);
  if (!access.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  r.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  r.raw.back() = '\0';
  if (!WriteMemos(r, nullptr)) return false;
  std::int32_t n = 0;
  std::int32_t deleted = 0;
  const std::int32_t rc = driver_.WriteRecord(data_.get(), &n, r.raw.data(), &record_length_,
                                                   &header_data_, &count_, &deleted);
  if (rc != TQ_OK) return Fail("WriteRecord", rc);
  r.number = n;
  r.deleted = false;
  AddKeys(r);
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Rewrite(const Record& before, Record& after) {
  if (!open_ || before.number < 1 || !driver_.Entries().WriteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  const AccessLock access(*this);
  if (!access.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  after.number = before.number;
  after.deleted = before.deleted;
  after.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  after.raw.back() = '\0';
  if (!WriteMemos(after, &before)) return false;
  // Indexes whose key changes are marked unknown before the record changes:
  // a kill before their keys are moved finds them stale.
  std::vector<bool> moves(indexes_.size(), false);
  for (std::size_t i = 0; !before.deleted && i < indexes_.size(); ++i) {
    moves[i] = Key(static_cast<int>(i), before) != Key(static_cast<int>(i), after);
    if (moves[i]) DeclareRecords(i, -1);
  }
  std::int32_t n = before.number;
  std::int32_t deleted = before.deleted ? 1 : 0;
  const std::int32_t rc = driver_.WriteRecord(data_.get(), &n, after.raw.data(),
                                                   &record_length_, &header_data_, &count_,
                                                   &deleted);
  if (rc != TQ_OK) return Fail("WriteRecord", rc);
  if (!before.deleted) {
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
      const std::string old_key = Key(static_cast<int>(i), before);
      const std::string new_key = Key(static_cast<int>(i), after);
      if (!moves[i]) continue;
      indexes_[i].handle->RemoveKey(old_key.c_str(), n);
      indexes_[i].handle->SetKeyError(0);
      DeclareRecords(i, count_);
      const std::int32_t krc = indexes_[i].handle->AddKey(new_key.c_str(), n);
      if (krc != TQ_OK) {
        ShowDriverError("AddKey", krc);
        indexes_[i].handle->SetKeyError(0);
      }
    }
  }
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Delete(Record& r) {
  if (!open_ || r.number < 1 || r.deleted || !driver_.Entries().DeleteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("DeleteRecord", TQ_ERR_LOCKED);
  const AccessLock access(*this);
  if (!access.Held()) return Fail("DeleteRecord", TQ_ERR_LOCKED);
  std::int32_t n = r.number;
  std::int32_t deleted = 1;
  std::vector<char> buffer = r.raw;
  for (std::size_t i = 0; i < indexes_.size(); ++i) DeclareRecords(i, -1);
  const std::int32_t rc = driver_.DeleteRecord(data_.get(), &n, buffer.data(), &record_length_,
                                                    &header_data_, &count_, &deleted);
  if (rc != TQ_OK) return Fail("DeleteRecord", rc);
  RemoveKeys(r);
  r.deleted = true;
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Undelete(Record& r) {
  if (!open_ || r.number < 1 || !r.deleted || !driver_.Entries().UndeleteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("UndeleteRecord", TQ_ERR_LOCKED);
  const AccessLock access(*this);
  if (!access.Held()) return Fail("UndeleteRecord", TQ_ERR_LOCKED);
  std::int32_t n = r.number;
  std::int32_t deleted = 0;
  std::vector<char> buffer = r.raw;
  for (std::size_t i = 0; i < indexes_.size(); ++i) DeclareRecords(i, -1);
  const std::int32_t rc = driver_.UndeleteRecord(data_.get(), &n, buffer.data(),
                                                      &record_length_, &header_data_, &count_,
                                                      &deleted);
  if (rc != TQ_OK) return Fail("UndeleteRecord", rc);
  r.deleted = false;
  AddKeys(r);
  if (locks_) locks_->Bump(number_);
  return true;
}

// ---- Indexes -------------------------------------------------------------------------

int Table::IndexOfField(std::string_view field) const {
  for (std::size_t i = 0; i < indexes_.size(); ++i)
    if (tq::textrules::EqualsNoCase(indexes_[i].field, field)) return static_cast<int>(i);
  return -1;
}

std::string Table::Key(int i, const Record& r) const {
  const Index& ix = indexes_[static_cast<std::size_t>(i)];
  std::string key = Value(r, ix.field_pos);
  key.resize(static_cast<std::size_t>(ix.key_length), ' ');
  if (ix.filter) {
    KEYREQUEST request{key.data(), ix.key_length, api_, ix.field.c_str(), &r};
    ix.filter(&request);
    key = Padded(key.c_str(), ix.key_length);
  }
  for (char& c : key)
    if (c == '\0') c = ' ';
  return key;
}

std::string Table::KeyFor(int i, std::string_view value) const {
  const Index& ix = indexes_[static_cast<std::size_t>(i)];
  Record r = Blank();
  int target = ix.field_pos;
  if (ix.filter == &KfSegmentedKey) {
    // A segmented key begins with its first segment's value.
    const IndexDecl* d = FindDecl(ix.field);
    const int first = d && !d->segment_fields.empty() ? FieldIndex(d->segment_fields[0]) : -1;
    if (first >= 0) target = first;
  }
  SetValue(r, target, value);
  return Key(i, r);
}

bool Table::KeyField(const KEYREQUEST* request, std::string_view field, std::string& value) const {
  const int f = FieldIndex(field);
  if (f < 0 || !request || !request->lpRecord) return false;
  value = Value(*static_cast<const Record*>(request->lpRecord), f);
  return true;
}

bool Table::KeyTaken(int i, const std::string& key, std::int32_t except) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  const Index& ix = indexes_[static_cast<std::size_t>(i)];
  std::int32_t record = 0;
  if (!ix.handle->SearchKey(key.c_str(), record) || record < 1) return false;
  // The first entry found begins with the key; whether it is the key itself
  // its record tells.
  Record r;
  if (!Read(record, r) || Key(i, r) != key) return false;
  std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
  ix.handle->SearchExactKey(key.c_str(), record);
  for (;;) {
    if (record != except) return true;
    if (!ix.handle->NextKey(buffer.data(), record)) return false;
    if (Padded(buffer.data(), ix.key_length) != key) return false;
  }
}

bool Table::IndexEnd(int i, bool last, std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  const Index& ix = indexes_[static_cast<std::size_t>(i)];
  std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
  record = 0;
  const int found = last ? ix.handle->LastKey(buffer.data(), record)
                         : ix.handle->FirstKey(buffer.data(), record);
  if (!found) return false;
  key = Padded(buffer.data(), ix.key_length);
  return true;
}

bool Table::IndexStep(int i, const std::string& from_key, std::int32_t from_record, bool forward,
                      std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  const Index& ix = indexes_[static_cast<std::size_t>(i)];
  std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
  record = 0;
  if (ix.handle->SearchExactKey(from_key.c_str(), from_record)) {
    const int found = forward ? ix.handle->NextKey(buffer.data(), record)
                              : ix.handle->PreviousKey(buffer.data(), record);
    if (!found) return false;
    key = Padded(buffer.data(), ix.key_length);
    return true;
  }
  // The entry is gone (its record changed meanwhile): go on from where its
  // key would stand.
  std::int32_t at = 0;
  ix.handle->SearchKey(from_key.c_str(), at);
  if (forward) {
    if (at < 1) return false;
    Record r;
    if (!Read(at, r)) return false;
    record = at;
    key = Key(i, r);
    return true;
  }
  const int found = at < 1 ? ix.handle->LastKey(buffer.data(), record)
                           : ix.handle->PreviousKey(buffer.data(), record);
  if (!found) return false;
  key = Padded(buffer.data(), ix.key_length);
  return true;
}

bool Table::IndexSeek(int i, const std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  record = 0;
  indexes_[static_cast<std::size_t>(i)].handle->SearchKey(key.c_str(), record);
  return record > 0;
}

// ---- Upkeep --------------------------------------------------------------------------

bool Table::Reindex() {
  if (!open_) return false;
  if (indexes_.empty()) return true;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("ReIndex", TQ_ERR_LOCKED);
  const AccessLock access(*this);
  if (!access.Held()) return Fail("ReIndex", TQ_ERR_LOCKED);
  for (Index& ix : indexes_) ix.handle->ClearKeyFile();
  const std::int32_t count = Count();
  for (std::size_t i = 0; i < indexes_.size(); ++i) DeclareRecords(i, count);
  Record r = Blank();
  for (std::int32_t n = 1; n <= count; ++n) {
    std::int32_t number = n;
    std::int32_t deleted = 0;
    const std::int32_t rc = driver_.ReadRecord(data_.get(), &number, r.raw.data(),
                                                    &record_length_, &header_data_, &count_,
                                                    &deleted);
    if (rc == TQ_NO_RECORD || (rc == TQ_OK && deleted)) continue;
    if (rc != TQ_OK) return Fail("ReadRecord", rc);
    r.number = number;
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
      const std::string key = Key(static_cast<int>(i), r);
      indexes_[i].handle->AddKey(key.c_str(), number);
    }
  }
  bool ok = true;
  for (Index& ix : indexes_) {
    // The tree is built by the next call; its errors come from there.
    std::int32_t record = 0;
    std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
    ix.handle->FirstKey(buffer.data(), record);
    if (const std::int32_t error = ix.handle->GetKeyError()) {
      if (error != TQ_ERR_UNIQUE) {
        ShowDriverError("ReIndex", error);
        ok = false;
      }
      ix.handle->SetKeyError(0);
    }
  }
  if (locks_) locks_->Bump(number_);
  return ok;
}

bool Table::Pack() {
  if (!open_) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("PackFile", TQ_ERR_LOCKED);
  std::string temp;
  if (!tq::platform::MakeTempName("PACKXXXX", temp, Extension(file_))) return Fail("PackFile", 5);
  std::string temp_memo;
  bool ok = true;
  {
    tq::DriverFile out;
    tq::DriverFile out_memo;
    void* header = std::calloc(1, TQ_HEADER_DATA_SIZE);
    std::int32_t length = 0, count = 0;
    ok = header && out.Open(temp, tq::platform::File::ReadWrite) &&
         driver_.WriteHeader(out.get(), temp.c_str(), &nodes_, &length, &header, &count) == TQ_OK &&
         length == record_length_;
    if (ok && separate_memo_) {
      ok = driver_.MemoFileNameOf(temp, temp_memo) && temp_memo != temp &&
           out_memo.Create(temp_memo) &&
           driver_.MemoFileWriteHeader(out_memo.get(), temp_memo.c_str()) == TQ_OK;
    }
    TqFile* memo_io = separate_memo_ ? out_memo.get() : out.get();
    const std::int32_t records = ok ? Count() : 0;
    Record r;
    for (std::int32_t n = 1; ok && n <= records; ++n) {
      // A record that cannot be read stops the packing: nothing is lost.
      ok = Read(n, r);
      if (!ok || r.deleted) continue;
      for (std::size_t i = 0; ok && has_memo_ && i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.type != TQ_FT_MEMO || f.width <= 0) continue;
        ok = driver_.WriteMemo(memo_io, r.memos[i].c_str(), r.raw.data() + f.offset, f.width) ==
             TQ_OK;
      }
      std::int32_t number = 0, deleted = 0;
      ok = ok && driver_.WriteRecord(out.get(), &number, r.raw.data(), &length, &header, &count,
                                     &deleted) == TQ_OK;
    }
    std::free(header);
    ok = out.Close() && ok;
    if (separate_memo_) ok = out_memo.Close() && ok;
  }
  if (!ok) {
    tq::platform::RemoveFile(temp);
    if (!temp_memo.empty()) tq::platform::RemoveFile(temp_memo);
    for (const std::string& companion : tq::CompanionFileNames(library_, temp))
      tq::platform::RemoveFile(companion);
    return Fail("PackFile", TQ_ERR_WRITE_FAULT);
  }
  // The new files take the places of the old ones; then the indexes are
  // made again from the renumbered records.
  LockService* locks = locks_;
  CloseIndexes();
  data_.Close();
  memo_.Close();
  ok = tq::platform::ReplaceFile(temp, file_);
  if (ok && separate_memo_) ok = tq::platform::ReplaceFile(temp_memo, memo_path_);
  // The files the driver keeps beside the packed copy take the places of
  // the old ones too.
  const std::vector<std::string> companions = tq::CompanionFileNames(library_, file_);
  const std::vector<std::string> made = tq::CompanionFileNames(library_, temp);
  for (std::size_t i = 0; i < made.size() && i < companions.size(); ++i)
    if (tq::platform::FileExists(made[i])) tq::platform::ReplaceFile(made[i], companions[i]);
  Close();
  if (!ok) ShowDriverError("PackFile", TQ_ERR_WRITE_FAULT);
  // The indexes are made again at once: no need to find them stale first.
  rebuilding_ = true;
  const bool opened = Open(locks);
  rebuilding_ = false;
  if (!opened) return false;
  return Reindex() && ok;
}

}  // namespace tqkit
