#include "dataaccess/data_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/messages.h"
#include "dataaccess/file_locks.h"
#include "dataaccess/restructure_journal.h"
#include "dataaccess/strings_dataaccess.h"
#include "common/text_rules.h"
#include "datafile/aux_file.h"
#include "datafile/index_declaration.h"
#include "platform/fs.h"

namespace tq {
namespace {

char* CopyText(std::string_view text) {
  auto* p = static_cast<char*>(std::malloc(text.size() + 1));
  if (!p) return nullptr;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

// Field names are compared without regard to letter case.
bool SameName(std::string_view a, std::string_view b) { return textrules::EqualsNoCase(a, b); }

bool FillDescriptor(FieldDescriptor& d, const FieldInfo& f) {
  char* name = CopyText(f.name);
  char* picture = CopyText(f.picture);
  if (!name || !picture) {
    std::free(name);
    std::free(picture);
    return false;
  }
  std::free(d.name);
  std::free(d.picture);
  d.name = name;
  d.picture = picture;
  d.type = f.type;
  d.width = static_cast<std::uint16_t>(std::clamp(f.width, 0, 0xFFFF));
  d.decimals = static_cast<std::uint8_t>(std::clamp(f.decimals, 0, 0xFF));
  d.indexed = f.indexed ? 1 : 0;
  return true;
}

// The error code of a file that could not be opened or created.
std::int32_t OpenFailure(const std::string& name) {
  return platform::FileExists(name) ? 5 : 2;   // access denied, file not found
}

std::int32_t CreateFailure(const std::string& name) {
  std::string dir = name.substr(0, name.find_last_of("\\/") == std::string::npos
                                       ? 0
                                       : name.find_last_of("\\/"));
  return dir.empty() || platform::DirectoryExists(dir) ? 5 : 3;   // access denied, path not found
}

// Creates a memo file and starts it with the driver's header. A failure is
// shown, kept in `last_error` and answers false.
bool StartMemoFile(const FileAccessDriver& driver, CachedFile& file, const std::string& path,
                   std::int32_t& last_error) {
  if (!file.Create(path)) {
    last_error = CreateFailure(path);
    ShowDriverError("CreateMemoFile", last_error);
    return false;
  }
  std::int32_t rc = driver.MemoFileWriteHeader(file.get(), path.c_str());
  const bool closed = file.Close();
  if (rc != TQ_OK) {
    last_error = rc;
    ShowOperationFailed("MemoFileWriteHeader");
    return false;
  }
  if (!closed) {
    last_error = TQ_ERR_WRITE_FAULT;
    ShowOperationFailed("CloseMemoFile");
    return false;
  }
  return true;
}

}  // namespace

bool SameStructure(const std::vector<FieldInfo>& a, const std::vector<FieldInfo>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const FieldInfo& x = a[i];
    const FieldInfo& y = b[i];
    if (x.number != y.number || x.type != y.type || x.width != y.width ||
        x.decimals != y.decimals || !SameName(x.name, y.name) || x.picture != y.picture ||
        x.indexed != y.indexed)
      return false;
  }
  return true;
}

// ---- Construction ----------------------------------------------------------

DataFile::DataFile(const std::string& library, const std::string& path, bool with_indexes,
                   Owner owner)
    : owner_(owner), library_(library), path_(path), memo_path_(path) {
  // 1. The driver.
  if (int code = driver_.Load(library)) {
    last_error_ = TQ_LOAD_ERROR_BASE + code;
    MessageDriverError(library.c_str(), ErrorText(last_error_).c_str());
    return;
  }
  // 2. Names and the capability record.
  if (path.empty() || path.size() > kMaxPath) {
    Fail("CreateFile", TQ_ERR_BAD_POINTER);
    return;
  }
  order_ = kNaturalOrder;
  // A restructure that was cut short is undone before anything is read.
  switch (RecoverRestructure(path_)) {
    case Recovery::None:
      break;
    case Recovery::Restored:
      DataAccessWarning(kStrRestructureRestored, path_, owner_);
      break;
    case Recovery::Failed:
      DataAccessWarning(kStrUnableToReconfigure, owner_);
      last_error_ = TQ_ERR_INVALID_DATA;
      return;
    case Recovery::Busy:
      Fail("LockFile", TQ_ERR_LOCKED);
      return;
  }
  if (std::int32_t rc = driver_.GetFileCaps(&caps_)) {
    Fail("GetFileCaps", rc);
    return;
  }
  // 3. The header, or an empty file.
  if (platform::FileExists(path_)) {
    if (!data_file_.Open(path_, platform::File::ReadOnly)) {
      Fail("ReOpenDataFile", OpenFailure(path_));
      return;
    }
    std::int32_t rc = driver_.ReadHeader(data_file_.get(), path_.c_str(), &fields_,
                                         &record_length_, &header_data_, &count_, &AllocateForDriver);
    data_file_.Close();
    if (rc != TQ_OK) {
      Fail("ReadHeader", rc);
      return;
    }
    Renumber();
    SizeBuffers();
  } else {
    if (!data_file_.Create(path_)) {
      Fail("CreateFile", CreateFailure(path_));
      return;
    }
    if (!data_file_.Close()) {
      Fail("CloseFile", TQ_ERR_WRITE_FAULT);
      return;
    }
  }
  // 4. The memo file.
  SetUpMemo();
  if (has_memo_ && !PrepareMemoFile()) return;
  // 5. The first field is current.
  current_field_ = fields_;
  // 6. The indexes.
  if (with_indexes) OpenIndexes();
}

DataFile::~DataFile() {
  // Records a driver holds back for the batch are written, as a file's are.
  if (batch_ == 2) driver_.EndRecordBatch(data_file_.get());
  batch_ = 0;
  data_file_.Close();
  memo_file_.Close();
  indexes_.clear();   // DeleteIndex for each
  FreeFieldList();
  std::free(header_data_);
}

bool DataFile::Fail(const char* operation, std::int32_t code) {
  last_error_ = code;
  ShowDriverError(operation, code);
  return false;
}

void DataFile::FreeFieldList() {
  FreeFieldNodes(fields_);
  fields_ = current_field_ = nullptr;
  field_count_ = 0;
}

void DataFile::Renumber() {
  int n = 0;
  FieldNode* last = nullptr;
  for (FieldNode* node = fields_; node && n < kMaxFieldListLength; node = node->next) {
    node->prev = last;
    last = node;
    ++n;
    if (node->field) node->field->number = n;
  }
  if (last && n >= kMaxFieldListLength) last->next = nullptr;   // a cycle ends here
  field_count_ = n;
}

void DataFile::SizeBuffers() {
  const auto size = static_cast<std::size_t>(std::max(record_length_, 1)) + 1;
  record_.assign(size, ' ');
  record_[size - 1] = '\0';
  saved_record_ = record_;
  memos_.assign(static_cast<std::size_t>(field_count_), std::string());
  memo_reference_.assign(static_cast<std::size_t>(caps_.memo_ref_width) + 1, '\0');
}

void DataFile::SetUpMemo() {
  has_memo_ = separate_memo_ = false;
  memo_path_ = path_;
  bool memo_field = false;
  for (FieldNode* n = fields_; n; n = n->next)
    if (n->field && n->field->type == TQ_FT_MEMO) memo_field = true;
  if (!memo_field || !driver_.MemoFileNameOf(path_, memo_path_)) return;
  has_memo_ = true;
  separate_memo_ = memo_path_ != path_;
}

bool DataFile::PrepareMemoFile() {
  const bool exists = !separate_memo_ || platform::FileExists(memo_path_);
  CachedFile& file = separate_memo_ ? memo_file_ : data_file_;
  if (exists) {
    if (!file.Open(memo_path_, platform::File::ReadOnly))
      return Fail(separate_memo_ ? "ReOpenMemoFile" : "ReOpenDataFile", OpenFailure(memo_path_));
    std::int32_t rc = driver_.MemoFileReadHeader(file.get(), memo_path_.c_str());
    file.Close();
    if (rc != TQ_OK) {
      last_error_ = rc;
      ShowOperationFailed("MemoFileReadHeader");
      return false;
    }
    return true;
  }
  return StartMemoFile(driver_, file, memo_path_, last_error_);
}

bool DataFile::OpenIndexes() {
  // Indexes that tell the truth are read beside other readers; making or
  // rebuilding one is a change, and nobody reads meanwhile (the check is
  // made again under that lock: another program may have rebuilt it).
  IndexPass pass = IndexPass::kFailed;
  {
    const LockScope lock(*this, false);
    if (!lock.Held()) return false;
    pass = OpenIndexesLocked(false);
  }
  if (pass != IndexPass::kChange) return pass == IndexPass::kDone;
  const LockScope lock(*this, true);
  if (!lock.Held()) return false;
  return OpenIndexesLocked(true) == IndexPass::kDone;
}

DataFile::IndexPass DataFile::OpenIndexesLocked(bool may_change) {
  indexes_.clear();
  // The count the indexes must match, read under the lock.
  const std::int32_t records = RecordCount();
  bool created = false;
  int position = 0;
  AuxDocument doc;
  const bool has_definition = AuxFile::LoadDocument(path_, doc) == AuxFile::Lookup::Found;
  for (FieldNode* n = fields_; n; n = n->next, ++position) {
    const FieldDescriptor* d = n->field;
    if (!d || !d->indexed || !d->name) continue;
    DataFileIndex entry;
    entry.file_name = IndexFileName(InfoOf(n));
    entry.field_name = d->name;
    entry.field_position = position;
    entry.key_length = std::min<int>(d->width, TQ_MAX_KEY_LENGTH);
    if (entry.key_length < 1) entry.key_length = 1;
    entry.key_kind = KeyKindOf(d->type);
    if (has_definition) {
      const IndexDeclaration decl = DeclarationOf(doc, d->name);
      entry.filter = decl.filter;
      for (const std::string& name : decl.segment_fields)
        entry.segment_fields.push_back(FieldIndex(name));
      entry.segment_sizes = decl.segment_sizes;
      if (entry.filter == keyfilter::Filter::Segmented) entry.key_kind = TQ_KEY_STRING;
    }
    entry.handle = std::make_unique<IndexHandle>(driver_);
    bool fresh = !platform::FileExists(entry.file_name);
    if (fresh && !may_change) return IndexPass::kChange;
    if (!entry.handle->Create(entry.file_name, entry.key_length, entry.key_kind, fresh)) {
      last_error_ = TQ_ERR_NOT_ENOUGH_MEMORY;
      ShowIndexError(TQ_ERR_NOT_ENOUGH_MEMORY);
      return IndexPass::kFailed;
    }
    std::int32_t error = entry.handle->GetKeyError();
    // A file of another version (or damaged beyond reading) is replaced by a
    // new one, which the re-index below fills again.
    if (!fresh && (error == TQ_ERR_INDEX_VERSION || error == TQ_ERR_INDEX_READ)) {
      if (!may_change) return IndexPass::kChange;
      if (error == TQ_ERR_INDEX_READ) ShowIndexError(error);
      fresh = entry.handle->Create(entry.file_name, entry.key_length, entry.key_kind, true);
      error = entry.handle->GetKeyError();
    }
    if (error != 0) {
      ShowIndexError(error);
      entry.handle->SetKeyError(0);
      index_error_ = error;
    }
    // Every record keeps its key, also where two have the same value.
    entry.handle->SetKeyDupes(true);
    // An index left in the middle of a change, or not matching the records
    // (a kill between the data file and its indexes, a file of an older
    // engine, a structural lie), is rebuilt before anyone reads it.
    if (!fresh && error == 0) {
      const std::int32_t verdict = entry.handle->Check(records, true);
      if (verdict != TQ_OK) {
        if (!may_change) return IndexPass::kChange;
        DataAccessWarning(kStrIndexRebuilt, entry.file_name, owner_);
        entry.handle->SetKeyError(0);
        fresh = true;
      }
    }
    created = created || fresh;
    indexes_.push_back(std::move(entry));
    order_ = kIndexOrder;
  }
  if (!created) return IndexPass::kDone;
  filled_on_open_ = ReIndex();
  if (!filled_on_open_ && index_error_ == 0) index_error_ = last_error_ ? last_error_ : TQ_ERR_INDEX_READ;
  return filled_on_open_ ? IndexPass::kDone : IndexPass::kFailed;
}

// ---- The field list --------------------------------------------------------

bool DataFile::FirstField() {
  current_field_ = fields_;
  return current_field_ != nullptr;
}

bool DataFile::NextField() {
  if (!current_field_ || !current_field_->next) return false;
  current_field_ = current_field_->next;
  return true;
}

bool DataFile::FindField(std::string_view name) {
  for (FieldNode* n = fields_; n; n = n->next) {
    if (n->field && n->field->name && SameName(n->field->name, name)) {
      current_field_ = n;
      return true;
    }
  }
  return false;
}

FieldInfo DataFile::CurrentField() const {
  return current_field_ ? InfoOf(current_field_) : FieldInfo{};
}

std::vector<FieldInfo> DataFile::Fields() const {
  std::vector<FieldInfo> out;
  for (FieldNode* n = fields_; n; n = n->next) out.push_back(InfoOf(n));
  return out;
}

int DataFile::FieldIndex(std::string_view name) const {
  int i = 0;
  for (FieldNode* n = fields_; n; n = n->next, ++i)
    if (n->field && n->field->name && SameName(n->field->name, name)) return i;
  return -1;
}

FieldNode* DataFile::NodeAt(int index) const {
  FieldNode* n = fields_;
  for (int i = 0; n && i < index; ++i) n = n->next;
  return index >= 0 ? n : nullptr;
}

bool DataFile::AppendField(const FieldInfo& field) {
  auto* node = static_cast<FieldNode*>(AllocateForDriver(TQ_ALLOC_NODE, 0));
  auto* d = static_cast<FieldDescriptor*>(AllocateForDriver(TQ_ALLOC_DESCRIPTOR, 0));
  if (!node || !d || !FillDescriptor(*d, field)) {
    std::free(node);
    std::free(d);
    ShowDriverError("AppendField", TQ_ERR_NOT_ENOUGH_MEMORY);
    return false;
  }
  node->field = d;
  FieldNode* last = fields_;
  while (last && last->next) last = last->next;
  if (last)
    last->next = node;
  else
    fields_ = node;
  node->prev = last;
  if (!current_field_) current_field_ = node;
  Renumber();
  memos_.resize(static_cast<std::size_t>(field_count_));
  return true;
}

bool DataFile::ReplaceField(int position, const FieldInfo& field) {
  FieldNode* n = NodeAt(position - 1);
  if (!n || !n->field) return false;
  if (!FillDescriptor(*n->field, field)) {
    ShowDriverError("ReplaceField", TQ_ERR_NOT_ENOUGH_MEMORY);
    return false;
  }
  n->field->number = position;
  return true;
}

bool DataFile::RemoveField(std::string_view name) {
  for (FieldNode* n = fields_; n; n = n->next) {
    if (!n->field || !n->field->name || !SameName(n->field->name, name)) continue;
    if (n->prev)
      n->prev->next = n->next;
    else
      fields_ = n->next;
    if (n->next) n->next->prev = n->prev;
    if (current_field_ == n) current_field_ = n->next ? n->next : n->prev;
    FreeFieldNode(n);
    int count = 0;
    for (FieldNode* m = fields_; m; m = m->next) ++count;
    field_count_ = count;
    memos_.resize(static_cast<std::size_t>(field_count_));
    return true;
  }
  return false;
}

// ---- Files ------------------------------------------------------------------

// ---- Sharing the file ---------------------------------------------------------

int DataFile::lock_wait_ms_ = 10000;
bool DataFile::application_locks_ = false;

bool DataFile::Lock(bool exclusive) {
  if (lock_depth_ > 0 && (lock_exclusive_ || !exclusive)) {
    ++lock_depth_;
    return true;
  }
  // A file that is not there has nothing to share; opening it fails on its own.
  if (!platform::FileExists(path_)) {
    ++lock_depth_;
    return true;
  }
  // The application's lock files first, as its running copies take them.
  if (application_locks_ && !app_locks_.Take(path_, exclusive, lock_wait_ms_)) {
    if (lock_depth_ == 0) app_locks_.Release();
    return Fail("LockFile", TQ_ERR_LOCKED);
  }
  if (!lock_.Lock(path_, kDataAccessLockByte, exclusive, lock_wait_ms_)) {
    if (lock_depth_ == 0) {
      lock_.Unlock();
      app_locks_.Release();
    }
    return Fail("LockFile", TQ_ERR_LOCKED);
  }
  lock_exclusive_ = exclusive;
  ++lock_depth_;
  return true;
}

void DataFile::Unlock() {
  if (lock_depth_ > 0 && --lock_depth_ == 0) {
    lock_.Unlock();
    app_locks_.Release(lock_exclusive_);
    lock_exclusive_ = false;
  }
}

bool DataFile::WithoutUsers(std::shared_ptr<ApplicationLocks::NoUsers>& hold) {
  if (!application_locks_) return true;
  hold = ApplicationLocks::WithoutUsers(path_, lock_wait_ms_);
  return hold ? true : Fail("LockFile", TQ_ERR_LOCKED);
}

DataFile::LockScope::LockScope(DataFile& file, bool exclusive)
    : file_(file), held_(file.Lock(exclusive)) {}

DataFile::LockScope::~LockScope() {
  if (held_) file_.Unlock();
}

bool DataFile::OpenFile(bool write) {
  if (batch_ && (batch_ == 2 || !write)) return true;
  if (!Lock(write)) return false;
  const auto mode = write ? platform::File::ReadWrite : platform::File::ReadOnly;
  if (!data_file_.Open(path_, mode)) {
    Unlock();
    return Fail("ReOpenDataFile", OpenFailure(path_));
  }
  if (has_memo_ && separate_memo_ && !memo_file_.Open(memo_path_, mode)) {
    data_file_.Close();
    Unlock();
    return Fail("ReOpenMemoFile", OpenFailure(memo_path_));
  }
  open_for_write_ = write;
  return true;
}

bool DataFile::CloseFile() {
  if (batch_) return true;
  const struct Release {
    DataFile& f;
    ~Release() { f.Unlock(); }
  } release{*this};
  bool ok = true;
  if (!data_file_.Close()) ok = Fail("CloseFile", TQ_ERR_WRITE_FAULT);
  if (!memo_file_.Close()) {
    last_error_ = TQ_ERR_WRITE_FAULT;
    ShowOperationFailed("CloseMemoFile");
    ok = false;
  }
  return ok;
}

bool DataFile::BeginBatch(bool write) {
  if (batch_) return false;
  if (!OpenFile(write)) return false;
  if (write) {
    const std::int32_t rc = driver_.BeginRecordBatch(data_file_.get());
    if (rc != TQ_OK) {
      Fail("BeginRecordBatch", rc);
      CloseFile();
      return false;
    }
  }
  batch_ = write ? 2 : 1;
  // Reading in index order lands all over the file: from a view of it in
  // memory that costs no call per record (the batch's lock keeps the file
  // as it is meanwhile).
  if (!write && order_ == kIndexOrder) data_file_.MapForReading();
  // The keys of the appends go into the indexes together, at the end.
  if (write) {
    for (DataFileIndex& index : indexes_) index.handle->Batch(1);
    data_file_.KeepUndo();
    memo_file_.KeepUndo();
    batch_count_ = count_;
  }
  return true;
}

bool DataFile::UndoBatch() {
  if (batch_ != 2) return false;
  batch_ = 0;
  // The files as they were, their record count with them; the indexes
  // never saw the batch's keys.
  bool ok = data_file_.Undo();
  if (memo_file_.IsOpen() && !memo_file_.Undo()) ok = false;
  for (DataFileIndex& index : indexes_) index.handle->Batch(-1);
  count_ = batch_count_;
  current_ = 0;
  if (!CloseFile()) ok = false;
  if (!ok) {
    // What could not be put back leaves the indexes unknown: rebuilt by the
    // next open.
    DeclareRecords(-1);
    Fail("CloseFile", TQ_ERR_WRITE_FAULT);
  }
  return ok;
}

bool DataFile::EndBatch() {
  if (!batch_) return true;
  const bool wrote = batch_ == 2;
  // The lock stays until the keys are in: no reader sees the records
  // without their keys, and no opener finds the indexes behind the records
  // and rebuilds them under the commit.
  const LockScope lock(*this, wrote);
  bool ok = true;
  if (wrote) {
    const std::int32_t rc = driver_.EndRecordBatch(data_file_.get());
    if (rc != TQ_OK) ok = Fail("EndRecordBatch", rc);
  }
  batch_ = 0;
  // The records reach their file first, then their keys the indexes.
  if (!CloseFile()) ok = false;
  if (wrote) {
    for (DataFileIndex& index : indexes_) {
      std::int32_t rc = index.handle->Batch(0);
      if (rc == TQ_OK) rc = index.handle->GetKeyError();
      if (rc != TQ_OK) {
        ShowIndexError(rc);
        index.handle->SetKeyError(0);
        index.handle->DeclareRecords(-1);   // found stale, and rebuilt, by the next open
        last_error_ = rc;
        ok = false;
      }
    }
  }
  return ok;
}

std::int32_t DataFile::RecordCount() {
  if (!OpenFile(false)) return -1;
  std::int32_t count = 0;
  std::int32_t rc = TQ_OK;
  if (record_length_ > 0 || platform::FileSize(path_) > 0)
    rc = driver_.GetNumberofRecords(data_file_.get(), &count);
  CloseFile();
  if (rc != TQ_OK) {
    Fail("GetNumberofRecords", rc);
    return -1;
  }
  count_ = count;
  return count;
}

bool DataFile::WriteHeader() {
  if (!fields_) return Fail("WriteHeader", TQ_ERR_BAD_POINTER);
  if (!header_data_) {
    header_data_ = AllocateForDriver(TQ_ALLOC_BLOCK, TQ_HEADER_DATA_SIZE);
    if (!header_data_) return Fail("WriteHeader", TQ_ERR_NOT_ENOUGH_MEMORY);
  }
  // A new header under running copies of the application would change
  // the file under their feet.
  std::shared_ptr<ApplicationLocks::NoUsers> no_users;
  if (platform::FileSize(path_) > 0 && !WithoutUsers(no_users)) return false;
  if (!OpenFile(true)) return false;
  std::int32_t count = 0;
  std::int32_t rc = TQ_OK;
  if (data_file_.get()->size(data_file_.get()->context) > 0)
    rc = driver_.GetNumberofRecords(data_file_.get(), &count);
  if (rc == TQ_OK)
    rc = driver_.WriteHeader(data_file_.get(), path_.c_str(), &fields_, &record_length_,
                             &header_data_, &count);
  const bool closed = CloseFile();
  if (rc != TQ_OK) return Fail("WriteHeader", rc);
  if (!closed) return false;
  count_ = count;
  Renumber();
  SizeBuffers();
  // A file with memo fields gets its memo file now, so that the file is
  // whole for every reader.
  SetUpMemo();
  if (has_memo_ && separate_memo_ && !platform::FileExists(memo_path_)) return PrepareMemoFile();
  return true;
}

bool DataFile::ReCreate() {
  std::shared_ptr<ApplicationLocks::NoUsers> no_users;
  if (!WithoutUsers(no_users)) return false;
  if (platform::FileExists(path_) && !platform::RemoveFile(path_)) {
    ShowOperationFailed("DeleteFile");
    return false;
  }
  ClearIndexes();
  SetUpMemo();
  if (has_memo_ && separate_memo_ && !StartMemoFile(driver_, memo_file_, memo_path_, last_error_)) {
    return false;
  }
  if (!data_file_.Create(path_)) return Fail("CreateFile", CreateFailure(path_));
  if (!data_file_.Close()) return Fail("CloseFile", TQ_ERR_WRITE_FAULT);
  count_ = 0;
  current_ = 0;
  return WriteHeader();
}

void DataFile::ClearIndexes() {
  for (DataFileIndex& index : indexes_) index.handle->ClearKeyFile();
}

void DataFile::DeclareRecords(std::int32_t count) {
  for (DataFileIndex& index : indexes_) index.handle->DeclareRecords(count);
}

std::string DataFile::IndexFileName(const FieldInfo& field) const {
  return driver_.IndexFileName(path_, field);
}

int DataFile::IndexOf(std::string_view field_name) const {
  for (std::size_t i = 0; i < indexes_.size(); ++i)
    if (SameName(indexes_[i].field_name, field_name)) return static_cast<int>(i);
  return -1;
}

void DataFile::SetOrder(Order order, int index) {
  order_ = order == kIndexOrder && !indexes_.empty() ? kIndexOrder : kNaturalOrder;
  order_index_ = index >= 0 && index < static_cast<int>(indexes_.size()) ? index : 0;
}

std::string DataFile::KeyOf(const DataFileIndex& index) const {
  using keyfilter::Filter;
  if (index.filter == Filter::Segmented && !index.segment_fields.empty()) {
    std::vector<std::string> values;
    for (int field : index.segment_fields) {
      std::string value = field < 0 ? std::string() : Value(field);
      std::replace(value.begin(), value.end(), '\0', ' ');
      values.push_back(std::move(value));
    }
    const std::string segmented = keyfilter::SegmentedKey(values, index.segment_sizes);
    return keyfilter::IndexKey(index.filter, Value(index.field_position), index.key_length,
                               &segmented);
  }
  if (index.filter == Filter::None) {
    std::string key = Value(index.field_position);
    if (static_cast<int>(key.size()) > index.key_length)
      key.resize(static_cast<std::size_t>(index.key_length));
    return key;
  }
  return keyfilter::IndexKey(index.filter, Value(index.field_position), index.key_length);
}

bool DataFile::AddKeys(std::int32_t record) {
  bool ok = true;
  for (DataFileIndex& index : indexes_) {
    const std::string key = KeyOf(index);
    // The record is in the file already: the index matches it once this
    // key is in.
    index.handle->DeclareRecords(count_);
    // (Keys collected for a bulk build report their errors from CheckIndexes.)
    const std::int32_t rc = index.handle->AddKey(key.c_str(), record);
    if (rc != TQ_OK) {
      ShowIndexError(rc);
      index.handle->SetKeyError(0);
      index.handle->DeclareRecords(-1);   // found stale, and rebuilt, by the next open
      last_error_ = rc;
      ok = false;
    }
  }
  return ok;
}

bool DataFile::IndexWalkEnded(DataFileIndex& index) {
  // The end of the walk, or a damaged page that cut it short.
  if (std::int32_t error = index.handle->GetKeyError()) {
    ShowIndexError(error);
    index.handle->SetKeyError(0);
    last_error_ = error;
  }
  return false;
}

bool DataFile::CheckIndexes() {
  bool ok = true;
  for (DataFileIndex& index : indexes_) {
    if (std::int32_t error = index.handle->GetKeyError()) {
      ShowIndexError(error);
      index.handle->SetKeyError(0);
      ok = false;
    }
  }
  return ok;
}

bool DataFile::ReIndex() {
  const LockScope lock(*this, true);
  if (!lock.Held()) return false;
  const std::int32_t count = RecordCount();
  if (count < 0) return false;
  const Order order = order_;
  order_ = kNaturalOrder;
  ClearIndexes();
  // The new trees match the records counted now; one that cannot be filled
  // is declared unknown again below, so that the next open rebuilds it.
  DeclareRecords(count);
  if (count == 0) {
    const bool ok = CheckIndexes();
    order_ = order;
    current_ = 0;
    return ok;
  }
  if (!OpenFile(false)) {
    order_ = order;
    return false;
  }
  std::unique_ptr<Meter> meter =
      UI().OpenMeter(owner_, count, std::string(StringText(kStrReIndexing)), 1);
  bool ok = true;
  for (std::int32_t n = 1; n <= count; ++n) {
    std::int32_t number = n;
    std::int32_t deleted = 0;
    std::int32_t rc = driver_.ReadRecord(data_file_.get(), &number, record_.data(), &record_length_,
                                         &header_data_, &count_, &deleted);
    if (rc == TQ_OK && !deleted) {
      if (has_memo_ && !ReadMemos()) {
        ok = false;
        break;
      }
      for (DataFileIndex& index : indexes_) {
        const std::string key = KeyOf(index);
        if (std::int32_t krc = index.handle->AddKey(key.c_str(), n)) {
          ShowIndexError(krc);
          index.handle->SetKeyError(0);
          index.handle->DeclareRecords(-1);
          ok = false;
        }
      }
    } else if (rc != TQ_OK && rc != TQ_NO_RECORD) {
      ok = Fail("ReadRecord", rc);
      break;
    }
    if (meter && meter->Step()) {
      ok = false;
      break;
    }
  }
  meter.reset();
  if (!ok) ClearIndexes();   // and found stale by the next open
  if (!CheckIndexes()) ok = false;
  CloseFile();
  order_ = order;
  current_ = 0;
  if (ok) First();
  return ok;
}

// ---- Records ----------------------------------------------------------------

bool DataFile::ReadMemos() {
  TqFile* memo = separate_memo_ ? memo_file_.get() : data_file_.get();
  int i = 0;
  for (FieldNode* n = fields_; n; n = n->next, ++i) {
    if (!n->field || n->field->type != TQ_FT_MEMO) continue;
    std::int32_t rc = driver_.MemoText(memo, record_.data() + n->offset, n->field->width,
                                       memos_[static_cast<std::size_t>(i)]);
    if (rc != TQ_OK) return Fail("ReadMemo", rc);
  }
  return true;
}

bool DataFile::ReadRecord(std::int32_t record) {
  if (!Usable() || record_length_ <= 0 || !header_data_ || record < 1) return false;
  if (!OpenFile(false)) return false;
  std::int32_t number = record;
  std::int32_t deleted = 0;
  std::int32_t rc = driver_.ReadRecord(data_file_.get(), &number, record_.data(), &record_length_,
                                       &header_data_, &count_, &deleted);
  bool ok = rc == TQ_OK;
  if (rc != TQ_OK && rc != TQ_NO_RECORD) Fail("ReadRecord", rc);
  if (ok && has_memo_) ok = ReadMemos();
  CloseFile();
  if (!ok) return false;
  current_ = number;
  deleted_ = deleted != 0;
  saved_record_ = record_;
  return true;
}

void DataFile::WalkAhead(DataFileIndex& index) {
  while (walk_count_ < kWalkAhead && !walk_ended_) {
    std::int32_t record = 0;
    if (!index.handle->NextKey(walk_key_.data(), record)) {
      walk_ended_ = true;   // its fault, if any, is told when the reads get there
      break;
    }
    walk_ahead_[(walk_first_ + walk_count_++) % kWalkAhead] = record;
    std::int32_t offset = 0;
    if (driver_.RecordNumberToByteOffset(&header_data_, &offset, &record) == TQ_OK)
      data_file_.Prefetch(offset, static_cast<std::uint32_t>(record_length_));
  }
}

bool DataFile::WalkNext(DataFileIndex& index, std::int32_t& record) {
  if (!data_file_.Mapped() && walk_count_ == 0) return index.handle->NextKey(walk_key_.data(), record);
  WalkAhead(index);
  if (walk_count_ == 0) return false;
  record = walk_ahead_[walk_first_];
  walk_first_ = (walk_first_ + 1) % kWalkAhead;
  --walk_count_;
  return true;
}

bool DataFile::First() {
  current_ = 0;
  // The entry and its record under one lock: no commit comes between.
  const LockScope lock(*this, false);
  if (!lock.Held()) return false;
  if (order_ == kIndexOrder && !indexes_.empty()) {
    DataFileIndex& index = indexes_[static_cast<std::size_t>(order_index_)];
    walk_key_.assign(static_cast<std::size_t>(index.key_length) + 1, '\0');
    walk_first_ = walk_count_ = 0;
    walk_ended_ = false;
    std::int32_t record = 0;
    if (!index.handle->FirstKey(walk_key_.data(), record)) return IndexWalkEnded(index);
    if (data_file_.Mapped()) WalkAhead(index);
    if (ReadRecord(record) && !deleted_) return true;
    return Next();
  }
  if (RecordCount() < 0) return false;
  for (std::int32_t n = 1; n <= count_; ++n)
    if (ReadRecord(n) && !deleted_) return true;
  if (last_error_ == 0) current_ = 0;
  return false;
}

bool DataFile::Next() {
  const LockScope lock(*this, false);
  if (!lock.Held()) return false;
  if (order_ == kIndexOrder && !indexes_.empty()) {
    DataFileIndex& index = indexes_[static_cast<std::size_t>(order_index_)];
    walk_key_.resize(static_cast<std::size_t>(index.key_length) + 1);
    std::int32_t record = 0;
    while (WalkNext(index, record)) {
      if (ReadRecord(record) && !deleted_) return true;
      if (last_error_ != 0) return false;
    }
    return IndexWalkEnded(index);
  }
  for (std::int32_t n = current_ + 1; n <= count_; ++n) {
    if (ReadRecord(n) && !deleted_) return true;
    if (last_error_ != 0) return false;
  }
  return false;
}

std::string DataFile::Value(int field) const {
  std::string value;
  Value(field, value);
  return value;
}

void DataFile::Value(int field, std::string& value) const {
  const FieldNode* n = NodeAt(field);
  if (!n || !n->field) {
    value.clear();
  } else if (n->field->type == TQ_FT_MEMO) {
    value = memos_[static_cast<std::size_t>(field)];
  } else {
    driver_.FieldValue(record_.data(), record_length_, n->offset, n->field->width, n->field->type,
                       value);
  }
}

bool DataFile::SetValue(int field, std::string_view value, bool stored) {
  FieldNode* n = NodeAt(field);
  if (!n || !n->field) return false;
  if (n->field->type == TQ_FT_MEMO) {
    memos_[static_cast<std::size_t>(field)] = value.substr(0, TQ_MEMO_BUFFER_SIZE - 1);
    return true;
  }
  std::int32_t rc = TQ_OK;
  if (driver_.StoreFieldValue(record_.data(), record_length_, n->offset, n->field->width,
                              n->field->type, n->field->decimals, value, rc, stored))
    return true;
  return rc != TQ_OK ? Fail("ProcessFieldWrite", rc) : false;
}

void DataFile::BlankRecord() {
  if (record_.empty()) SizeBuffers();
  std::fill(record_.begin(), record_.end() - 1, ' ');
  record_.back() = '\0';
  for (std::string& m : memos_) m.clear();
  current_ = 0;
  deleted_ = false;
}

bool DataFile::Append(bool deleted_mark) {
  if (!Usable() || record_length_ <= 0 || !header_data_) return false;
  // The record and its keys under one lock: no reader sees one without the other.
  const LockScope lock(*this, true);
  if (!lock.Held()) return false;
  if (!OpenFile(true)) return false;
  bool ok = true;
  if (has_memo_) {
    TqFile* memo = separate_memo_ ? memo_file_.get() : data_file_.get();
    int i = 0;
    for (FieldNode* n = fields_; n && ok; n = n->next, ++i) {
      if (!n->field || n->field->type != TQ_FT_MEMO) continue;
      const std::string& text = memos_[static_cast<std::size_t>(i)];
      std::int32_t rc = driver_.WriteMemo(memo, text.c_str(), record_.data() + n->offset,
                                          n->field->width);
      if (rc != TQ_OK) ok = Fail("WriteMemo", rc);
    }
  }
  std::int32_t number = 0;
  std::int32_t deleted = deleted_mark ? 1 : 0;
  if (ok) {
    std::int32_t rc = driver_.WriteRecord(data_file_.get(), &number, record_.data(),
                                          &record_length_, &header_data_, &count_, &deleted);
    if (rc != TQ_OK) ok = Fail("WriteRecord", rc);
  }
  if (!CloseFile()) ok = false;
  if (!ok) return false;
  current_ = number;
  deleted_ = deleted_mark;
  saved_record_ = record_;
  // A record whose keys did not all go in is not reported as appended.
  return AddKeys(number);
}

}  // namespace tq
