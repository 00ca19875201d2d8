#include "dataaccess/data_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/messages.h"
#include "common/paths.h"
#include "dataaccess/file_locks.h"
#include "dataaccess/restructure_journal.h"
#include "dataaccess/strings_dataaccess.h"
#include "common/text_rules.h"
#include "datafile/aux_file.h"
#include "datafile/index_declaration.h"
#include "platform/fs.h"

namespace tq {
namespace {

// Uses malloc, not new, because these texts hang in descriptors whose strings are released with
// std::free.
char* CopyText(std::string_view text) {
  auto* p = static_cast<char*>(std::malloc(text.size() + 1));
  if (!p) return nullptr;
  std::memcpy(p, text.data(), text.size());
  p[text.size()] = '\0';
  return p;
}

// Field names are compared without regard to letter case.
bool SameName(std::string_view a, std::string_view b) { return textrules::EqualsNoCase(a, b); }

// Both texts are copied before the old ones are freed, so a failure leaves the descriptor as it
// was. Out-of-range sizes are clamped, a width of 70000 to 65535. The field number is not set
// here; callers do that through Renumber or directly.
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
  // The folder is what stands before the last separator: "data/CUST.DBF" gives "data". A bare file
  // name gives an empty folder, which counts as present and so answers 5.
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
  // Closed before the driver's answer is looked at, so that a failed header does not leave the
  // file open. When both fail, the driver's error is the one reported.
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

// Fields are compared pairwise in list order, so the same fields in another order count as a
// different structure. Offsets are not compared.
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
                   Owner owner, const KeySource* keys)
    : owner_(owner), library_(library), path_(path), memo_path_(path), key_source_(keys) {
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
  const auto undo_made = [this](const std::string& made, const std::string& kept) {
    driver_.DropReplacedFile(made, kept);
  };
  switch (RecoverRestructure(path_, undo_made)) {
    case Recovery::None:
    case Recovery::Finished:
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
    auto read_header = [this]() -> std::int32_t {
      if (!data_file_.Open(path_, platform::File::ReadOnly)) return -1;
      const std::int32_t read = driver_.ReadHeader(data_file_.get(), path_.c_str(), &fields_,
                                                   &record_length_, &header_data_, &count_,
                                                   &AllocateForDriver);
      data_file_.Close();
      return read;
    };
    // The header is read without the file's lock, so that a file another
    // program holds opens all the same. A read that met a commit of another
    // program half way (a record count ahead of the records on disk, say)
    // is made again under the shared lock, which waits for the commit.
    std::int32_t rc = read_header();
    if (rc != TQ_OK && rc != -1) {
      const LockScope lock(*this, false);
      if (lock.Held()) rc = read_header();
    }
    if (rc == -1) {
      Fail("ReOpenDataFile", OpenFailure(path_));
      return;
    }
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
  data_written_ = data_written_ || follow_at_close_;
  IndexesFollowData();
  indexes_.clear();   // DeleteIndex for each
  FreeFieldList();
  std::free(header_data_);
}

// Records and shows the error, and answers false so that callers can return it directly.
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
  record_.raw.assign(size, ' ');
  record_.raw[size - 1] = '\0';
  saved_record_ = record_.raw;
  record_.memos.assign(static_cast<std::size_t>(field_count_), std::string());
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
  // Memos kept in the data file need no file of their own, so that case is taken as existing and
  // is never created here.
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
  const bool has_definition =
      !key_source_ && AuxFile::LoadDocument(path_, doc) == AuxFile::Lookup::Found;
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
    if (key_source_ && key_source_->TextKey(InfoOf(n))) entry.key_kind = TQ_KEY_STRING;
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
    if (!fresh && (error == TQ_ERR_INDEX_VERSION || error == TQ_ERR_INDEX_READ ||
                   error == TQ_ERR_INDEX_NOT_FOUND)) {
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
      std::int32_t verdict = entry.handle->Check(records, true);
      // Changed in place by another program: the count can be the same.
      if (verdict == TQ_OK && DataNewerThan(entry.file_name)) verdict = TQ_ERR_INDEX_STALE;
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

// Takes a zero-based index; a negative one or one past the end gives null. Field numbers start at
// 1, which is why ReplaceField passes position - 1.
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
  record_.memos.resize(static_cast<std::size_t>(field_count_));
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
    record_.memos.resize(static_cast<std::size_t>(field_count_));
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
  // A file kept open takes its lock on its own handle: no handle to open.
  const bool on_handle = lock_depth_ > 0 ? lock_on_handle_ : keep_open_ && data_file_.IsOpen();
  // A file that is not there has nothing to share; opening it fails on its own.
  if (!on_handle && !platform::FileExists(path_)) {
    ++lock_depth_;
    return true;
  }
  // The application's lock files first, as its running copies take them.
  if (application_locks_ && !app_locks_.Take(path_, exclusive, lock_wait_ms_)) {
    if (lock_depth_ == 0) app_locks_.Release();
    return Fail("LockFile", TQ_ERR_LOCKED);
  }
  const bool locked = on_handle
                          ? data_file_.LockByte(kDataAccessLockByte, exclusive, lock_wait_ms_)
                          : lock_.Lock(path_, kDataAccessLockByte, exclusive, lock_wait_ms_);
  if (!locked) {
    if (lock_depth_ == 0) {
      if (!on_handle) lock_.Unlock();
      app_locks_.Release();
    }
    return Fail("LockFile", TQ_ERR_LOCKED);
  }
  if (lock_depth_ == 0 && on_handle) {
    // Another program may have written since this one held the lock.
    bool fresh = data_file_.Refresh();
    if (memo_file_.IsOpen() && !memo_file_.Refresh()) fresh = false;
    if (!fresh) {
      data_file_.UnlockByte(kDataAccessLockByte);
      app_locks_.Release();
      return Fail("ReOpenDataFile", TQ_ERR_READ_FAULT);
    }
  }
  lock_on_handle_ = on_handle;
  lock_exclusive_ = exclusive;
  ++lock_depth_;
  return true;
}

void DataFile::Unlock() {
  if (lock_depth_ > 0 && --lock_depth_ == 0) {
    if (lock_on_handle_)
      data_file_.UnlockByte(kDataAccessLockByte);
    else
      lock_.Unlock();
    lock_on_handle_ = false;
    app_locks_.Release(lock_exclusive_);
    lock_exclusive_ = false;
  }
}

void DataFile::KeepOpen(bool keep) {
  keep_open_ = keep;
  if (!keep) LetGo();
}

void DataFile::LetGo() {
  if (batch_ || lock_depth_ > 0) return;
  if (!data_file_.Close()) Fail("CloseFile", TQ_ERR_WRITE_FAULT);
  if (!memo_file_.Close()) {
    last_error_ = TQ_ERR_WRITE_FAULT;
    ShowOperationFailed("CloseMemoFile");
  }
  data_written_ = data_written_ || follow_at_close_;
  IndexesFollowData();
}

namespace {

bool WriteTime(const std::string& name, std::filesystem::file_time_type& time) {
  std::error_code ec;
  time = std::filesystem::last_write_time(platform::NativePath(name), ec);
  return !ec;
}

}  // namespace

void DataFile::IndexesFollowData() {
  if (!data_written_) return;
  data_written_ = false;
  // A system may set the time of a file kept open when its handle closes:
  // the indexes follow once more then.
  follow_at_close_ = keep_open_ && data_file_.IsOpen();
  if (!(caps_.flags & TQ_CAPS_SHARED_FORMAT)) return;
  std::vector<std::string> names;
  for (const DataFileIndex& index : indexes_) names.push_back(index.file_name);
  FollowData(names);
}

void DataFile::FollowData(const std::vector<std::string>& index_files) const {
  std::filesystem::file_time_type data;
  if (index_files.empty() || !WriteTime(path_, data)) return;
  for (const std::string& index_file : index_files) {
    const std::string name = platform::NativePath(index_file);
    // Where the system keeps coarser times than it gives (whole or even
    // seconds), the time set comes back earlier: a second on, then another.
    std::filesystem::file_time_type time, wanted = data;
    for (int tries = 0; tries < 3 && WriteTime(name, time) && time < data; ++tries) {
      std::error_code ec;
      std::filesystem::last_write_time(name, wanted, ec);
      if (ec) break;
      wanted += std::chrono::seconds(1);
    }
  }
}

bool DataFile::DataNewerThan(const std::string& index_file) const {
  if (!(caps_.flags & TQ_CAPS_SHARED_FORMAT)) return false;
  std::filesystem::file_time_type data, index;
  return WriteTime(path_, data) && WriteTime(index_file, index) && data > index;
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
  if (write) data_written_ = true;
  if (keep_open_ && data_file_.IsOpen()) {
    if (write && !open_for_write_) {
      // Kept open for reading only: the system refused more.
      Unlock();
      return Fail("ReOpenDataFile", TQ_ERR_ACCESS_DENIED);
    }
    // The memo file goes by itself when its header is read again.
    if (has_memo_ && separate_memo_ && !memo_file_.IsOpen() &&
        !memo_file_.Open(memo_path_, open_for_write_ ? platform::File::ReadWrite
                                                     : platform::File::ReadOnly)) {
      Unlock();
      return Fail("ReOpenMemoFile", OpenFailure(memo_path_));
    }
    return true;
  }
  // A file kept open is opened for writing as well where it may be, for
  // the writes to come (the lock is then on that handle).
  auto mode = write || keep_open_ ? platform::File::ReadWrite : platform::File::ReadOnly;
  bool opened = data_file_.Open(path_, mode);
  if (!opened && !write && keep_open_) {
    mode = platform::File::ReadOnly;
    opened = data_file_.Open(path_, mode);
  }
  if (!opened) {
    Unlock();
    return Fail("ReOpenDataFile", OpenFailure(path_));
  }
  if (has_memo_ && separate_memo_ && !memo_file_.Open(memo_path_, mode)) {
    data_file_.Close();
    Unlock();
    return Fail("ReOpenMemoFile", OpenFailure(memo_path_));
  }
  open_for_write_ = mode != platform::File::ReadOnly;
  return true;
}

bool DataFile::CloseFile() {
  if (batch_) return true;
  const struct Release {
    DataFile& f;
    ~Release() { f.Unlock(); }
  } release{*this};
  bool ok = true;
  if (keep_open_) {
    // What changed reaches the file before the lock goes.
    if (!data_file_.Flush()) ok = Fail("CloseFile", TQ_ERR_WRITE_FAULT);
    if (!memo_file_.Flush()) {
      last_error_ = TQ_ERR_WRITE_FAULT;
      ShowOperationFailed("CloseMemoFile");
      ok = false;
    }
    IndexesFollowData();
    return ok;
  }
  if (!data_file_.Close()) ok = Fail("CloseFile", TQ_ERR_WRITE_FAULT);
  if (!memo_file_.Close()) {
    last_error_ = TQ_ERR_WRITE_FAULT;
    ShowOperationFailed("CloseMemoFile");
    ok = false;
  }
  IndexesFollowData();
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
        KeyFailed(index, rc);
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
  // A newly created file has neither record length nor content, so it counts 0 records without
  // asking the driver to read a header that is not there.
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
  // The index files of a file opened without them stay as true as they
  // were: the header keeps the records (a file whose records change shape
  // is restructured). Those the data file was not newer than follow it.
  std::vector<std::string> current_indexes;
  if (indexes_.empty() && (caps_.flags & TQ_CAPS_SHARED_FORMAT)) {
    for (FieldNode* n = fields_; n; n = n->next) {
      if (!n->field || !n->field->indexed || !n->field->name) continue;
      const std::string name = IndexFileName(InfoOf(n));
      if (platform::FileExists(name) && !DataNewerThan(name)) current_indexes.push_back(name);
    }
  }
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
  FollowData(current_indexes);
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
  LetGo();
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
  // Index order without an open index falls back to natural order, and an index number out of
  // range selects the first.
  order_ = order == kIndexOrder && !indexes_.empty() ? kIndexOrder : kNaturalOrder;
  order_index_ = index >= 0 && index < static_cast<int>(indexes_.size()) ? index : 0;
}

std::string DataFile::KeyOf(const DataFileIndex& index, const DataRecord& record) const {
  using keyfilter::Filter;
  if (key_source_) return key_source_->Key(index, record);
  if (index.filter == Filter::Segmented && !index.segment_fields.empty()) {
    std::vector<std::string> values;
    for (int field : index.segment_fields) {
      std::string value = field < 0 ? std::string() : Value(record, field);
      std::replace(value.begin(), value.end(), '\0', ' ');
      values.push_back(std::move(value));
    }
    const std::string segmented = keyfilter::SegmentedKey(values, index.segment_sizes);
    return keyfilter::IndexKey(index.filter, Value(record, index.field_position), index.key_length,
                               &segmented);
  }
  if (index.filter == Filter::None) {
    std::string key = Value(record, index.field_position);
    if (static_cast<int>(key.size()) > index.key_length)
      key.resize(static_cast<std::size_t>(index.key_length));
    return key;
  }
  return keyfilter::IndexKey(index.filter, Value(record, index.field_position), index.key_length);
}

std::string DataFile::Key(int i, const DataRecord& record) const {
  return KeyOf(indexes_[static_cast<std::size_t>(i)], record);
}

bool DataFile::AddKeys(const DataRecord& record) {
  bool ok = true;
  for (DataFileIndex& index : indexes_) {
    const std::string key = KeyOf(index, record);
    // The record is in the file already: the index matches it once this
    // key is in.
    index.handle->DeclareRecords(count_);
    // (Keys collected for a bulk build report their errors from CheckIndexes.)
    const std::int32_t rc = index.handle->AddKey(key.c_str(), record.number);
    if (rc != TQ_OK) {
      KeyFailed(index, rc);
      last_error_ = rc;
      ok = false;
    }
  }
  return ok;
}

void DataFile::RemoveKeys(const DataRecord& record) {
  for (DataFileIndex& index : indexes_) {
    const std::string key = KeyOf(index, record);
    index.handle->DeclareRecords(count_);
    index.handle->RemoveKey(key.c_str(), record.number);
    index.handle->SetKeyError(0);
  }
}

// A key that did not go in: the error shown, and the index declared stale,
// so the next open finds it so and rebuilds it.
void DataFile::KeyFailed(DataFileIndex& index, std::int32_t rc) {
  ShowIndexError(rc);
  index.handle->SetKeyError(0);
  index.handle->DeclareRecords(-1);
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
  // An index whose keys are its field's values as stored the driver may
  // make itself (a server driver where the records are); the keys of the
  // others come from the records read here.
  std::vector<DataFileIndex*> to_fill;
  for (DataFileIndex& index : indexes_) {
    if (key_source_ || index.filter != keyfilter::Filter::None ||
        index.handle->FillFromField() != TQ_OK) {
      to_fill.push_back(&index);
    }
  }
  if (to_fill.empty()) {
    const bool ok = CheckIndexes();
    CloseFile();
    order_ = order;
    current_ = 0;
    if (ok) First();
    return ok;
  }
  std::unique_ptr<Meter> meter =
      UI().OpenMeter(owner_, count, std::string(StringText(kStrReIndexing)), 1);
  bool ok = true;
  for (std::int32_t n = 1; n <= count; ++n) {
    std::int32_t number = n;
    std::int32_t deleted = 0;
    std::int32_t rc = driver_.ReadRecord(data_file_.get(), &number, record_.raw.data(),
                                         &record_length_, &header_data_, &count_, &deleted);
    if (rc == TQ_OK && !deleted) {
      record_.number = n;
      if (has_memo_ && !ReadMemos(record_)) {
        ok = false;
        break;
      }
      for (DataFileIndex* index : to_fill) {
        const std::string key = KeyOf(*index, record_);
        if (std::int32_t krc = index->handle->AddKey(key.c_str(), n)) {
          KeyFailed(*index, krc);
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

bool DataFile::ReadMemos(DataRecord& record) {
  TqFile* memo = separate_memo_ ? memo_file_.get() : data_file_.get();
  record.memos.resize(static_cast<std::size_t>(field_count_));
  int i = 0;
  for (FieldNode* n = fields_; n; n = n->next, ++i) {
    if (!n->field || n->field->type != TQ_FT_MEMO || n->field->width == 0) continue;
    std::int32_t rc = driver_.MemoText(memo, record.raw.data() + n->offset, n->field->width,
                                       record.memos[static_cast<std::size_t>(i)]);
    if (rc != TQ_OK) return Fail("ReadMemo", rc);
  }
  return true;
}

bool DataFile::WriteMemos(DataRecord& record, const DataRecord* before) {
  if (!has_memo_) return true;
  TqFile* memo = separate_memo_ ? memo_file_.get() : data_file_.get();
  record.memos.resize(static_cast<std::size_t>(field_count_));
  int i = 0;
  for (FieldNode* n = fields_; n; n = n->next, ++i) {
    if (!n->field || n->field->type != TQ_FT_MEMO || n->field->width == 0) continue;
    const auto at = static_cast<std::size_t>(i);
    const std::string& text = record.memos[at];
    if (before && at < before->memos.size() && before->memos[at] == text &&
        before->raw.size() >= static_cast<std::size_t>(n->offset + n->field->width)) {
      // Unchanged: the record keeps its reference.
      std::memcpy(record.raw.data() + n->offset, before->raw.data() + n->offset, n->field->width);
      continue;
    }
    std::int32_t rc = driver_.WriteMemo(memo, text.c_str(), record.raw.data() + n->offset,
                                        n->field->width);
    if (rc != TQ_OK) return Fail("WriteMemo", rc);
  }
  return true;
}

DataRecord DataFile::Blank() const {
  DataRecord r;
  r.raw.assign(static_cast<std::size_t>(std::max(record_length_, 1)) + 1, ' ');
  r.raw.back() = '\0';
  r.memos.assign(static_cast<std::size_t>(field_count_), std::string());
  return r;
}

bool DataFile::Read(std::int32_t record, DataRecord& out) {
  if (!Usable() || record_length_ <= 0 || !header_data_ || record < 1) return false;
  if (!OpenFile(false)) return false;
  out.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  std::int32_t number = record;
  std::int32_t deleted = 0;
  std::int32_t rc = driver_.ReadRecord(data_file_.get(), &number, out.raw.data(), &record_length_,
                                       &header_data_, &count_, &deleted);
  bool ok = rc == TQ_OK;
  if (rc != TQ_OK && rc != TQ_NO_RECORD) Fail("ReadRecord", rc);
  if (ok && has_memo_) ok = ReadMemos(out);
  CloseFile();
  if (!ok) return false;
  out.raw.back() = '\0';
  out.memos.resize(static_cast<std::size_t>(field_count_));
  out.number = number;
  out.deleted = deleted != 0;
  return true;
}

bool DataFile::ReadRecord(std::int32_t record) {
  if (!Read(record, record_)) return false;
  current_ = record_.number;
  deleted_ = record_.deleted;
  saved_record_ = record_.raw;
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

std::string DataFile::Value(int field) const { return Value(record_, field); }

void DataFile::Value(int field, std::string& value) const { Value(record_, field, value); }

std::string DataFile::Value(const DataRecord& record, int field) const {
  std::string value;
  Value(record, field, value);
  return value;
}

void DataFile::Value(const DataRecord& record, int field, std::string& value) const {
  const FieldNode* n = NodeAt(field);
  if (!n || !n->field) {
    value.clear();
  } else if (n->field->type == TQ_FT_MEMO) {
    const auto at = static_cast<std::size_t>(field);
    if (at < record.memos.size())
      value = record.memos[at];
    else
      value.clear();
  } else {
    const auto length =
        std::min<std::int32_t>(record_length_, static_cast<std::int32_t>(record.raw.size()));
    driver_.FieldValue(record.raw.data(), length, n->offset, n->field->width, n->field->type,
                       value);
  }
}

bool DataFile::SetValue(DataRecord& record, int field, std::string_view value) const {
  const FieldNode* n = NodeAt(field);
  if (!n || !n->field) return false;
  if (n->field->type == TQ_FT_MEMO) {
    record.memos.resize(std::max(record.memos.size(), static_cast<std::size_t>(field_count_)));
    record.memos[static_cast<std::size_t>(field)] = value.substr(0, TQ_MEMO_BUFFER_SIZE - 1);
    return true;
  }
  if (record.raw.size() < static_cast<std::size_t>(record_length_) + 1)
    record.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  std::int32_t refused = TQ_OK;
  return driver_.StoreFieldValue(record.raw.data(), record_length_, n->offset, n->field->width,
                                 n->field->type, n->field->decimals, value, refused);
}

bool DataFile::SetValue(int field, std::string_view value, bool stored) {
  FieldNode* n = NodeAt(field);
  if (!n || !n->field) return false;
  if (n->field->type == TQ_FT_MEMO) {
    record_.memos[static_cast<std::size_t>(field)] = value.substr(0, TQ_MEMO_BUFFER_SIZE - 1);
    return true;
  }
  std::int32_t rc = TQ_OK;
  if (driver_.StoreFieldValue(record_.raw.data(), record_length_, n->offset, n->field->width,
                              n->field->type, n->field->decimals, value, rc, stored))
    return true;
  return rc != TQ_OK ? Fail("ProcessFieldWrite", rc) : false;
}

void DataFile::BlankRecord() {
  if (record_.raw.empty()) SizeBuffers();
  std::fill(record_.raw.begin(), record_.raw.end() - 1, ' ');
  record_.raw.back() = '\0';
  for (std::string& m : record_.memos) m.clear();
  record_.number = 0;
  record_.deleted = false;
  current_ = 0;
  deleted_ = false;
}

bool DataFile::Append(bool deleted_mark) {
  record_.deleted = deleted_mark;
  const bool ok = Append(record_);
  if (record_.number == 0) return false;
  current_ = record_.number;
  deleted_ = deleted_mark;
  saved_record_ = record_.raw;
  return ok;
}

bool DataFile::Append(DataRecord& record) {
  if (!Usable() || record_length_ <= 0 || !header_data_) return false;
  // The record and its keys under one lock: no reader sees one without the other.
  const LockScope lock(*this, true);
  if (!lock.Held()) return false;
  if (!OpenFile(true)) return false;
  record.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  record.raw.back() = '\0';
  bool ok = WriteMemos(record, nullptr);
  std::int32_t number = 0;
  std::int32_t deleted = record.deleted ? 1 : 0;
  if (ok) {
    std::int32_t rc = driver_.WriteRecord(data_file_.get(), &number, record.raw.data(),
                                          &record_length_, &header_data_, &count_, &deleted);
    if (rc != TQ_OK) ok = Fail("WriteRecord", rc);
  }
  if (!CloseFile()) ok = false;
  if (!ok) return false;
  record.number = number;
  // A record whose keys did not all go in is not reported as appended.
  return AddKeys(record);
}

bool DataFile::Rewrite(const DataRecord& before, DataRecord& after) {
  if (!Usable() || record_length_ <= 0 || !header_data_ || before.number < 1) return false;
  const LockScope lock(*this, true);
  if (!lock.Held()) return false;
  if (!OpenFile(true)) return false;
  after.number = before.number;
  after.deleted = before.deleted;
  after.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  after.raw.back() = '\0';
  bool ok = WriteMemos(after, &before);
  // Indexes whose key changes are marked unknown before the record changes:
  // a kill before their keys are moved finds them stale.
  std::vector<bool> moves(indexes_.size(), false);
  for (std::size_t i = 0; ok && !before.deleted && i < indexes_.size(); ++i) {
    moves[i] = KeyOf(indexes_[i], before) != KeyOf(indexes_[i], after);
    if (moves[i]) indexes_[i].handle->DeclareRecords(-1);
  }
  if (ok) {
    std::int32_t number = before.number;
    std::int32_t deleted = before.deleted ? 1 : 0;
    std::int32_t rc = driver_.WriteRecord(data_file_.get(), &number, after.raw.data(),
                                          &record_length_, &header_data_, &count_, &deleted);
    if (rc != TQ_OK) ok = Fail("WriteRecord", rc);
  }
  if (!CloseFile()) ok = false;
  if (!ok) return false;
  for (std::size_t i = 0; i < indexes_.size(); ++i) {
    if (!moves[i]) continue;
    DataFileIndex& index = indexes_[i];
    index.handle->RemoveKey(KeyOf(index, before).c_str(), before.number);
    index.handle->SetKeyError(0);
    index.handle->DeclareRecords(count_);
    if (const std::int32_t rc = index.handle->AddKey(KeyOf(index, after).c_str(), before.number)) {
      KeyFailed(index, rc);
    }
  }
  return true;
}

bool DataFile::Delete(DataRecord& record) { return !record.deleted && Mark(record, true); }

bool DataFile::Undelete(DataRecord& record) { return record.deleted && Mark(record, false); }

bool DataFile::Mark(DataRecord& record, bool deleted_mark) {
  if (!Usable() || record.number < 1) return false;
  const LockScope lock(*this, true);
  if (!lock.Held()) return false;
  if (!OpenFile(true)) return false;
  std::int32_t number = record.number;
  std::int32_t deleted = deleted_mark ? 1 : 0;
  std::vector<char> buffer = record.raw;
  buffer.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  // Unknown until the keys follow the record.
  DeclareRecords(-1);
  const std::int32_t rc =
      deleted_mark ? driver_.DeleteRecord(data_file_.get(), &number, buffer.data(),
                                          &record_length_, &header_data_, &count_, &deleted)
                   : driver_.UndeleteRecord(data_file_.get(), &number, buffer.data(),
                                            &record_length_, &header_data_, &count_, &deleted);
  bool ok = rc == TQ_OK || Fail(deleted_mark ? "DeleteRecord" : "UndeleteRecord", rc);
  if (!CloseFile()) ok = false;
  if (!ok) return false;
  record.deleted = deleted_mark;
  if (deleted_mark)
    RemoveKeys(record);
  else
    AddKeys(record);
  return true;
}

// ---- Walking an index ---------------------------------------------------------

namespace {

std::string Padded(const char* text, int length) {
  std::string s(text, strnlen(text, static_cast<std::size_t>(length)));
  s.resize(static_cast<std::size_t>(length), ' ');
  return s;
}

}  // namespace

bool DataFile::KeyTaken(int i, const std::string& key, std::int32_t except) {
  const LockScope lock(*this, false);
  if (!lock.Held()) return false;
  DataFileIndex& index = indexes_[static_cast<std::size_t>(i)];
  std::int32_t record = 0;
  if (!index.handle->SearchKey(key.c_str(), record) || record < 1) return false;
  // The first entry found begins with the key; whether it is the key itself
  // its record tells.
  DataRecord r;
  if (!Read(record, r) || KeyOf(index, r) != key) return false;
  std::vector<char> buffer(static_cast<std::size_t>(index.key_length) + 1, '\0');
  index.handle->SearchExactKey(key.c_str(), record);
  for (;;) {
    if (record != except) return true;
    if (!index.handle->NextKey(buffer.data(), record)) return false;
    if (Padded(buffer.data(), index.key_length) != key) return false;
  }
}

bool DataFile::IndexEnd(int i, bool last, std::string& key, std::int32_t& record) {
  const LockScope lock(*this, false);
  if (!lock.Held()) return false;
  DataFileIndex& index = indexes_[static_cast<std::size_t>(i)];
  std::vector<char> buffer(static_cast<std::size_t>(index.key_length) + 1, '\0');
  record = 0;
  const bool found = last ? index.handle->LastKey(buffer.data(), record)
                          : index.handle->FirstKey(buffer.data(), record);
  if (!found) return false;
  key = Padded(buffer.data(), index.key_length);
  return true;
}

bool DataFile::IndexStep(int i, const std::string& from_key, std::int32_t from_record,
                         bool forward, std::string& key, std::int32_t& record) {
  const LockScope lock(*this, false);
  if (!lock.Held()) return false;
  DataFileIndex& index = indexes_[static_cast<std::size_t>(i)];
  std::vector<char> buffer(static_cast<std::size_t>(index.key_length) + 1, '\0');
  record = 0;
  if (index.handle->SearchExactKey(from_key.c_str(), from_record)) {
    const bool found = forward ? index.handle->NextKey(buffer.data(), record)
                               : index.handle->PreviousKey(buffer.data(), record);
    if (!found) return false;
    key = Padded(buffer.data(), index.key_length);
    return true;
  }
  // The entry is gone (its record changed meanwhile): go on from where its
  // key would stand.
  std::int32_t at = 0;
  index.handle->SearchKey(from_key.c_str(), at);
  if (forward) {
    if (at < 1) return false;
    DataRecord r;
    if (!Read(at, r)) return false;
    record = at;
    key = KeyOf(index, r);
    return true;
  }
  const bool found = at < 1 ? index.handle->LastKey(buffer.data(), record)
                            : index.handle->PreviousKey(buffer.data(), record);
  if (!found) return false;
  key = Padded(buffer.data(), index.key_length);
  return true;
}

bool DataFile::IndexSeek(int i, const std::string& key, std::int32_t& record) {
  const LockScope lock(*this, false);
  if (!lock.Held()) return false;
  record = 0;
  indexes_[static_cast<std::size_t>(i)].handle->SearchKey(key.c_str(), record);
  return record > 0;
}

// ---- Packing ------------------------------------------------------------------

bool DataFile::ReadHeaderAgain() {
  if (!OpenFile(false)) return false;
  FieldNode* fields = nullptr;
  std::free(header_data_);
  header_data_ = nullptr;
  const std::int32_t rc = driver_.ReadHeader(data_file_.get(), path_.c_str(), &fields,
                                             &record_length_, &header_data_, &count_,
                                             &AllocateForDriver);
  const bool closed = CloseFile();
  if (rc != TQ_OK) {
    FreeFieldNodes(fields);
    return Fail("ReadHeader", rc);
  }
  FreeFieldList();
  fields_ = current_field_ = fields;
  Renumber();
  SizeBuffers();
  return closed && (!has_memo_ || PrepareMemoFile());
}

bool DataFile::Pack() {
  if (!Usable() || record_length_ <= 0 || !header_data_) return false;
  std::string temp;
  const std::string extension = path_.substr(PathWithoutExtension(path_).size());
  if (!platform::MakeTempName("PACKXXXX", temp, extension)) return Fail("PackFile", 5);
  std::string temp_memo;
  bool ok = true;
  {
    // The copy is made under the file's lock; the lock's own handle on the
    // file must be gone before the copy can take the file's place.
    const LockScope lock(*this, true);
    if (!lock.Held()) return false;
    DriverFile out;
    DriverFile out_memo;
    void* header = AllocateForDriver(TQ_ALLOC_BLOCK, TQ_HEADER_DATA_SIZE);
    std::int32_t length = 0, count = 0;
    ok = header && out.Open(temp, platform::File::ReadWrite) &&
         driver_.WriteHeader(out.get(), temp.c_str(), &fields_, &length, &header, &count) ==
             TQ_OK &&
         length == record_length_;
    if (ok && separate_memo_) {
      ok = driver_.MemoFileNameOf(temp, temp_memo) && temp_memo != temp &&
           out_memo.Create(temp_memo) &&
           driver_.MemoFileWriteHeader(out_memo.get(), temp_memo.c_str()) == TQ_OK;
    }
    TqFile* memo_io = separate_memo_ ? out_memo.get() : out.get();
    const std::int32_t records = ok ? RecordCount() : 0;
    DataRecord r;
    for (std::int32_t n = 1; ok && n <= records; ++n) {
      // A record that cannot be read stops the packing: nothing is lost.
      ok = Read(n, r);
      if (!ok || r.deleted) continue;
      int i = 0;
      for (FieldNode* f = fields_; ok && has_memo_ && f; f = f->next, ++i) {
        if (!f->field || f->field->type != TQ_FT_MEMO || f->field->width == 0) continue;
        ok = driver_.WriteMemo(memo_io, r.memos[static_cast<std::size_t>(i)].c_str(),
                               r.raw.data() + f->offset, f->field->width) == TQ_OK;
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
    platform::RemoveFile(temp);
    if (!temp_memo.empty()) platform::RemoveFile(temp_memo);
    for (const std::string& companion : CompanionFileNames(library_, temp))
      platform::RemoveFile(companion);
    return Fail("PackFile", TQ_ERR_WRITE_FAULT);
  }
  // The new files take the places of the old ones, the files the driver
  // keeps beside the packed copy too; then the indexes are made again from
  // the renumbered records.
  LetGo();
  ok = platform::ReplaceFile(temp, path_);
  if (ok && separate_memo_) ok = platform::ReplaceFile(temp_memo, memo_path_);
  const std::vector<std::string> companions = CompanionFileNames(library_, path_);
  const std::vector<std::string> made = CompanionFileNames(library_, temp);
  for (std::size_t i = 0; i < made.size() && i < companions.size(); ++i)
    if (platform::FileExists(made[i])) platform::ReplaceFile(made[i], companions[i]);
  if (!ok) Fail("PackFile", TQ_ERR_WRITE_FAULT);
  if (!ReadHeaderAgain()) return false;
  return ReIndex() && ok;
}

bool DataFile::LockRecord(std::int32_t record, bool lock) {
  if (!driver_.HasRecordLocks()) return true;
  if (!record_locks_.IsOpen() && !record_locks_.Open(path_, platform::File::ReadWrite) &&
      !record_locks_.Open(path_, platform::File::ReadOnly))
    return false;
  return driver_.LockRecord(record_locks_.get(), record, lock) == TQ_OK;
}

}  // namespace tq
