#include "table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "locks.h"
#include "notify.h"
#include "picture.h"

namespace tqkit {

namespace {

void* TQ_DRIVER_CALL Allocate(std::int32_t kind, std::uint32_t size) {
  switch (kind) {
    case TQ_ALLOC_DESCRIPTOR: return std::calloc(1, sizeof(FieldDescriptor));
    case TQ_ALLOC_NODE: return std::calloc(1, sizeof(FieldNode));
    case TQ_ALLOC_BLOCK: return std::calloc(1, size ? size : 1);
    default: return nullptr;
  }
}

// A list longer than this is a driver's mistake (a cycle), not a list.
constexpr int kMaxFields = 65536;

void FreeNodes(FieldNode* node) {
  for (int n = 0; node && n < kMaxFields; ++n) {
    FieldNode* next = node->next;
    if (node->field) {
      std::free(node->field->name);
      std::free(node->field->picture);
      std::free(node->field);
    }
    std::free(node);
    node = next;
  }
}

template <typename Fn>
Fn AsFunction(void* symbol) {
  Fn fn = nullptr;
  static_assert(sizeof fn == sizeof symbol);
  std::memcpy(&fn, &symbol, sizeof fn);
  return fn;
}

char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// A companion of a data file: the first character of its extension
// replaced (K for the template file).
std::string Companion(const std::string& path, char first) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t cut = path.find_last_of("\\/:");
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut) || dot + 1 >= path.size())
    return {};
  std::string out = path;
  out[dot + 1] = first;
  return out;
}

std::string Extension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t cut = path.find_last_of("\\/:");
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return {};
  return path.substr(dot);
}

std::string BaseName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The native driver's companion file: the base name with ".Q3C", in the
// current directory.
std::string NativeCompanion(const std::string& path) {
  std::string base = BaseName(path);
  const std::size_t dot = base.find_last_of('.');
  return (dot == std::string::npos ? base : base.substr(0, dot)) + ".Q3C";
}

int KeyKindOf(std::int32_t type) {
  return type == TQ_FT_NUMERIC || type == TQ_FT_DATE || type == TQ_FT_TIME ? TQ_KEY_NUMERIC
                                                                           : TQ_KEY_STRING;
}

std::string Padded(const char* text, int length) {
  std::string s(text, strnlen(text, static_cast<std::size_t>(length)));
  s.resize(static_cast<std::size_t>(length), ' ');
  return s;
}

}  // namespace

// ---- Files as the driver takes them ------------------------------------------------

DriverFile::DriverFile() {
  io_.context = this;
  io_.read_at = &ReadAt;
  io_.write_at = &WriteAt;
  io_.size = &Size;
  io_.truncate = &Truncate;
}

std::int32_t TQ_DRIVER_CALL DriverFile::ReadAt(void* self, std::int64_t offset, void* buffer,
                                                std::uint32_t count) {
  return static_cast<DriverFile*>(self)->file.ReadAt(offset, buffer, count);
}

std::int32_t TQ_DRIVER_CALL DriverFile::WriteAt(void* self, std::int64_t offset,
                                                 const void* buffer, std::uint32_t count) {
  return static_cast<DriverFile*>(self)->file.WriteAt(offset, buffer, count);
}

std::int64_t TQ_DRIVER_CALL DriverFile::Size(void* self) {
  return static_cast<DriverFile*>(self)->file.Size();
}

std::int32_t TQ_DRIVER_CALL DriverFile::Truncate(void* self, std::int64_t size) {
  return static_cast<DriverFile*>(self)->file.Truncate(size) ? 0 : -1;
}

int Driver::Load(const std::string& name) {
  file = TqFileEntryPoints{};
  index = TqIndexEntryPoints{};
  extensions = TqIndexExtensionPoints{};
  if (!library.Load(name)) return TQ_ERR_FILE_NOT_FOUND;
  std::uint32_t version = 0;
  if (!library.Version(version) || version != TQ_DRIVER_VERSION) {
    library.Free();
    return TQ_ERR_WRONG_VERSION;
  }
  auto bind = [&](const char* entry) {
    void* symbol = library.Symbol(entry);
    if (!symbol) Show(Box::Warning, name, std::string("Can't Find Function ") + entry + " in DLL");
    return symbol;
  };
#define TQ_KIT_BIND_FILE(n, type) file.n = AsFunction<type>(bind(#n));
#define TQ_KIT_BIND_INDEX(n, type) index.n = AsFunction<type>(bind(#n));
  TQ_FILE_ENTRY_POINTS(TQ_KIT_BIND_FILE)
  TQ_INDEX_ENTRY_POINTS(TQ_KIT_BIND_INDEX)
#define TQ_KIT_BIND_EXTENSION(n, type) extensions.n = AsFunction<type>(library.Symbol(#n));
  TQ_INDEX_EXTENSION_POINTS(TQ_KIT_BIND_EXTENSION)
#undef TQ_KIT_BIND_EXTENSION
#undef TQ_KIT_BIND_FILE
#undef TQ_KIT_BIND_INDEX
  return 0;
}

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
    if (SameName(d.field, field)) return d;
  decls_.push_back(IndexDecl{});
  decls_.back().field = std::string(field);
  return decls_.back();
}

const IndexDecl* Table::FindDecl(std::string_view field) const {
  for (const IndexDecl& d : decls_)
    if (SameName(d.field, field)) return &d;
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
  if (!driver_.file.GetFileCaps || driver_.file.GetFileCaps(&caps_) != TQ_OK)
    return Fail("GetFileCaps", TQ_ERR_INVALID_FUNCTION);
  if (file_.empty() || file_.size() >= TQ_MAX_PATH) return Fail("CreateFile", TQ_ERR_BAD_POINTER);
  if (!host::FileExists(file_)) {
    // A data file handed out without records comes as its template file.
    const std::string model = Companion(file_, 'K');
    if (model.empty() || !host::FileExists(model) || !host::CopyOver(model, file_)) {
      Show(Box::Error, AppCaption(), "Data File Not Found: " + file_);
      return false;
    }
  }
  if (!data_.file.Open(file_, true) && !data_.file.Open(file_, false))
    return Fail("ReOpenDataFile", host::FileExists(file_) ? 5 : 2);
  {
    FileLock lock(locks_, number_, false);
    if (!lock.Held()) return Fail("ReadHeader", TQ_ERR_LOCKED);
    if (!driver_.file.ReadHeader) return Fail("ReadHeader", TQ_ERR_INVALID_FUNCTION);
    const std::int32_t rc = driver_.file.ReadHeader(data_.io(), file_.c_str(), &nodes_,
                                                    &record_length_, &header_data_, &count_,
                                                    &Allocate);
    if (rc != TQ_OK) {
      data_.file.Close();
      return Fail("ReadHeader", rc);
    }
  }
  fields_.clear();
  int n = 0;
  for (FieldNode* node = nodes_; node && n < kMaxFields; node = node->next, ++n) {
    Field f;
    if (const FieldDescriptor* d = node->field) {
      f.name = d->name ? d->name : "";
      f.number = d->number;
      f.type = d->type;
      f.width = d->width;
      f.decimals = d->decimals;
      f.indexed = d->indexed != 0;
      f.picture = d->picture ? d->picture : "";
    }
    f.offset = node->offset;
    if (f.offset < 0 || f.offset + f.width > record_length_) f.width = 0;
    fields_.push_back(f);
  }
  // The memo file.
  has_memo_ = separate_memo_ = false;
  memo_path_ = file_;
  if (std::any_of(fields_.begin(), fields_.end(),
                  [](const Field& f) { return f.type == TQ_FT_MEMO; }) &&
      driver_.file.GetMemoFileName) {
    char name[TQ_MAX_PATH] = {};
    std::memcpy(name, file_.c_str(), file_.size());
    if (driver_.file.GetMemoFileName(name) == TQ_OK) {
      name[TQ_MAX_PATH - 1] = '\0';
      has_memo_ = true;
      memo_path_ = name;
      separate_memo_ = memo_path_ != file_;
    }
  }
  if (separate_memo_) {
    std::int32_t rc = TQ_OK;
    if (host::FileExists(memo_path_)) {
      if (!memo_.file.Open(memo_path_, true) && !memo_.file.Open(memo_path_, false))
        return Fail("ReOpenMemoFile", 5);
      if (driver_.file.MemoFileReadHeader)
        rc = driver_.file.MemoFileReadHeader(memo_.io(), memo_path_.c_str());
      if (rc != TQ_OK) return Fail("MemoFileReadHeader", rc);
    } else {
      if (!memo_.file.Create(memo_path_)) return Fail("CreateMemoFile", 5);
      if (driver_.file.MemoFileWriteHeader)
        rc = driver_.file.MemoFileWriteHeader(memo_.io(), memo_path_.c_str());
      if (rc != TQ_OK) return Fail("MemoFileWriteHeader", rc);
    }
  }
  open_ = true;
  if (!OpenIndexes()) {
    Close();
    return false;
  }
  return true;
}

void Table::Close() {
  CloseIndexes();
  data_.file.Close();
  memo_.file.Close();
  FreeNodes(nodes_);
  nodes_ = nullptr;
  std::free(header_data_);
  header_data_ = nullptr;
  fields_.clear();
  driver_.library.Free();
  open_ = false;
}

std::string Table::IndexFileName(const Field& f) const {
  char buffer[TQ_MAX_INDEX_NAME] = {};
  if (driver_.file.GetIndexFileName &&
      driver_.file.GetIndexFileName(buffer, file_.c_str(), f.name.c_str()) != 0) {
    buffer[TQ_MAX_INDEX_NAME - 1] = '\0';
    return buffer;
  }
  // The data file's name with the field's number as extension.
  int number = 1;
  for (const Field& g : fields_) {
    if (&g == &f) break;
    ++number;
  }
  const std::size_t dot = file_.find_last_of('.');
  const std::size_t cut = file_.find_last_of("\\/:");
  const std::size_t end = dot == std::string::npos || (cut != std::string::npos && dot < cut)
                              ? file_.size()
                              : dot;
  return file_.substr(0, end) + "." + std::to_string(number);
}

bool Table::OpenIndexes() {
  CloseIndexes();
  const TqIndexEntryPoints& x = driver_.index;
  bool any = false;
  for (const Field& f : fields_) any = any || f.indexed;
  if (!any) return true;
  if (!x.CreateIndex || !x.DeleteIndex || !x.AddKey || !x.RemoveKey || !x.SearchKey ||
      !x.SearchExactKey || !x.FirstKey || !x.LastKey || !x.NextKey || !x.PreviousKey ||
      !x.ClearKeyFile || !x.GetKeyError || !x.SetKeyError || !x.SetKeyDupes)
    return Fail("CreateIndex", TQ_ERR_INVALID_FUNCTION);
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
    ix.key_kind = ix.filter == &KfSegmentedKey ? TQ_KEY_STRING : KeyKindOf(f.type);
    ix.file_name = IndexFileName(f);
    bool fresh = !host::FileExists(ix.file_name);
    ix.handle = x.CreateIndex(ix.file_name.c_str(), ix.key_length, ix.key_kind, 1, fresh ? 1 : 0);
    if (!ix.handle) return Fail("CreateIndex", TQ_ERR_NOT_ENOUGH_MEMORY);
    std::int32_t error = x.GetKeyError(ix.handle);
    if (!fresh && (error == TQ_ERR_INDEX_VERSION || error == TQ_ERR_INDEX_READ ||
                   error == TQ_ERR_INDEX_NOT_FOUND)) {
      // Another key length or kind, or damage: made anew and filled below.
      x.DeleteIndex(ix.handle);
      fresh = true;
      ix.handle = x.CreateIndex(ix.file_name.c_str(), ix.key_length, ix.key_kind, 1, 1);
      if (!ix.handle) return Fail("CreateIndex", TQ_ERR_NOT_ENOUGH_MEMORY);
      error = x.GetKeyError(ix.handle);
    }
    if (error != 0) {
      ShowDriverError("CreateIndex", error);
      x.SetKeyError(ix.handle, 0);
    }
    x.SetKeyDupes(ix.handle, 1);
    // An index that does not match the records (a kill between the data
    // file and its indexes, a structural lie) is rebuilt before it is read.
    if (!fresh && error == 0 && !rebuilding_ && driver_.extensions.CheckKeyFile &&
        driver_.extensions.CheckKeyFile(ix.handle, Count(), 1) != TQ_OK) {
      Show(Box::Warning, ix.file_name,
           "Index " + ix.file_name + " Does Not Match Its Data File - Rebuilding");
      x.SetKeyError(ix.handle, 0);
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

void Table::CloseIndexes() {
  for (Index& ix : indexes_)
    if (ix.handle && driver_.index.DeleteIndex) driver_.index.DeleteIndex(ix.handle);
  indexes_.clear();
}

// ---- Fields and values ---------------------------------------------------------------

int Table::FieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (SameName(fields_[i].name, name)) return static_cast<int>(i);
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
  if (f.width <= 0 || static_cast<std::size_t>(f.offset + f.width) > r.raw.size()) return {};
  std::string value(r.raw.data() + f.offset, static_cast<std::size_t>(f.width));
  value.push_back('\0');
  if (driver_.file.ProcessFieldRead) driver_.file.ProcessFieldRead(value.data(), f.width, f.type);
  value.resize(static_cast<std::size_t>(f.width));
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
  if (f.width <= 0 || static_cast<std::size_t>(f.offset + f.width) > r.raw.size()) return false;
  std::string text;
  if (f.type == TQ_FT_NUMERIC) {
    if (!pic::StoreNumber(value, f.width, f.decimals, text)) return false;
  } else {
    text = std::string(value.substr(0, static_cast<std::size_t>(f.width)));
  }
  text.resize(static_cast<std::size_t>(f.width) + 1, '\0');
  if (driver_.file.ProcessFieldWrite &&
      driver_.file.ProcessFieldWrite(text.data(), f.width, f.type) != TQ_OK)
    return false;
  std::memcpy(r.raw.data() + f.offset, text.data(), static_cast<std::size_t>(f.width));
  return true;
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
  const std::int32_t rc = driver_.file.GetNumberofRecords
                              ? driver_.file.GetNumberofRecords(data_.io(), &n)
                              : TQ_ERR_INVALID_FUNCTION;
  if (rc != TQ_OK) return Fail("GetNumberofRecords", rc) ? 0 : -1;
  count_ = n;
  return n;
}

bool Table::ReadMemos(Record& r) {
  r.memos.assign(fields_.size(), std::string());
  if (!has_memo_ || !driver_.file.ReadMemo) return true;
  std::vector<char> buffer(TQ_MEMO_BUFFER_SIZE);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const Field& f = fields_[i];
    if (f.type != TQ_FT_MEMO || f.width <= 0) continue;
    buffer[0] = '\0';
    const std::int32_t rc = driver_.file.ReadMemo(MemoIo(), buffer.data(), r.raw.data() + f.offset,
                                                  f.width);
    if (rc != TQ_OK) return Fail("ReadMemo", rc);
    buffer.back() = '\0';
    r.memos[i] = buffer.data();
  }
  return true;
}

bool Table::WriteMemos(Record& r, const Record* before) {
  if (!has_memo_ || !driver_.file.WriteMemo) return true;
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
        driver_.file.WriteMemo(MemoIo(), text.c_str(), r.raw.data() + f.offset, f.width);
    if (rc != TQ_OK) return Fail("WriteMemo", rc);
  }
  return true;
}

bool Table::Read(std::int32_t number, Record& out) {
  if (!open_ || number < 1 || record_length_ <= 0 || !driver_.file.ReadRecord) return false;
  FileLock lock(locks_, number_, false);
  if (!lock.Held()) return Fail("ReadRecord", TQ_ERR_LOCKED);
  out.raw.assign(static_cast<std::size_t>(record_length_) + 1, ' ');
  out.raw.back() = '\0';
  std::int32_t n = number;
  std::int32_t deleted = 0;
  const std::int32_t rc = driver_.file.ReadRecord(data_.io(), &n, out.raw.data(), &record_length_,
                                                  &header_data_, &count_, &deleted);
  if (rc == TQ_NO_RECORD) return false;
  if (rc != TQ_OK) return Fail("ReadRecord", rc);
  out.raw.back() = '\0';
  out.number = n;
  out.deleted = deleted != 0;
  return ReadMemos(out);
}

void Table::DeclareRecords(std::size_t i, std::int32_t count) {
  if (driver_.extensions.SetKeyRecords)
    driver_.extensions.SetKeyRecords(indexes_[i].handle, count);
}

bool Table::AddKeys(const Record& r) {
  bool ok = true;
  for (std::size_t i = 0; i < indexes_.size(); ++i) {
    const std::string key = Key(static_cast<int>(i), r);
    DeclareRecords(i, count_);
    const std::int32_t rc = driver_.index.AddKey(indexes_[i].handle, key.c_str(), r.number);
    if (rc != TQ_OK) {
      ShowDriverError("AddKey", rc);
      driver_.index.SetKeyError(indexes_[i].handle, 0);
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
    driver_.index.RemoveKey(indexes_[i].handle, key.c_str(), r.number);
    driver_.index.SetKeyError(indexes_[i].handle, 0);
  }
}

bool Table::Append(Record& r) {
  if (!open_ || !driver_.file.WriteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
  r.raw.resize(static_cast<std::size_t>(record_length_) + 1, ' ');
  r.raw.back() = '\0';
  if (!WriteMemos(r, nullptr)) return false;
  std::int32_t n = 0;
  std::int32_t deleted = 0;
  const std::int32_t rc = driver_.file.WriteRecord(data_.io(), &n, r.raw.data(), &record_length_,
                                                   &header_data_, &count_, &deleted);
  if (rc != TQ_OK) return Fail("WriteRecord", rc);
  r.number = n;
  r.deleted = false;
  AddKeys(r);
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Rewrite(const Record& before, Record& after) {
  if (!open_ || before.number < 1 || !driver_.file.WriteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("WriteRecord", TQ_ERR_LOCKED);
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
  const std::int32_t rc = driver_.file.WriteRecord(data_.io(), &n, after.raw.data(),
                                                   &record_length_, &header_data_, &count_,
                                                   &deleted);
  if (rc != TQ_OK) return Fail("WriteRecord", rc);
  if (!before.deleted) {
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
      const std::string old_key = Key(static_cast<int>(i), before);
      const std::string new_key = Key(static_cast<int>(i), after);
      if (!moves[i]) continue;
      driver_.index.RemoveKey(indexes_[i].handle, old_key.c_str(), n);
      driver_.index.SetKeyError(indexes_[i].handle, 0);
      DeclareRecords(i, count_);
      const std::int32_t krc = driver_.index.AddKey(indexes_[i].handle, new_key.c_str(), n);
      if (krc != TQ_OK) {
        ShowDriverError("AddKey", krc);
        driver_.index.SetKeyError(indexes_[i].handle, 0);
      }
    }
  }
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Delete(Record& r) {
  if (!open_ || r.number < 1 || r.deleted || !driver_.file.DeleteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("DeleteRecord", TQ_ERR_LOCKED);
  std::int32_t n = r.number;
  std::int32_t deleted = 1;
  std::vector<char> buffer = r.raw;
  for (std::size_t i = 0; i < indexes_.size(); ++i) DeclareRecords(i, -1);
  const std::int32_t rc = driver_.file.DeleteRecord(data_.io(), &n, buffer.data(), &record_length_,
                                                    &header_data_, &count_, &deleted);
  if (rc != TQ_OK) return Fail("DeleteRecord", rc);
  RemoveKeys(r);
  r.deleted = true;
  if (locks_) locks_->Bump(number_);
  return true;
}

bool Table::Undelete(Record& r) {
  if (!open_ || r.number < 1 || !r.deleted || !driver_.file.UndeleteRecord) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("UndeleteRecord", TQ_ERR_LOCKED);
  std::int32_t n = r.number;
  std::int32_t deleted = 0;
  std::vector<char> buffer = r.raw;
  for (std::size_t i = 0; i < indexes_.size(); ++i) DeclareRecords(i, -1);
  const std::int32_t rc = driver_.file.UndeleteRecord(data_.io(), &n, buffer.data(),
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
    if (SameName(indexes_[i].field, field)) return static_cast<int>(i);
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
  if (!driver_.index.SearchKey(ix.handle, key.c_str(), &record) || record < 1) return false;
  // The first entry found begins with the key; whether it is the key itself
  // its record tells.
  Record r;
  if (!Read(record, r) || Key(i, r) != key) return false;
  std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
  driver_.index.SearchExactKey(ix.handle, key.c_str(), record);
  for (;;) {
    if (record != except) return true;
    if (!driver_.index.NextKey(ix.handle, buffer.data(), &record)) return false;
    if (Padded(buffer.data(), ix.key_length) != key) return false;
  }
}

bool Table::IndexEnd(int i, bool last, std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  const Index& ix = indexes_[static_cast<std::size_t>(i)];
  std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
  record = 0;
  const int found = last ? driver_.index.LastKey(ix.handle, buffer.data(), &record)
                         : driver_.index.FirstKey(ix.handle, buffer.data(), &record);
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
  if (driver_.index.SearchExactKey(ix.handle, from_key.c_str(), from_record)) {
    const int found = forward ? driver_.index.NextKey(ix.handle, buffer.data(), &record)
                              : driver_.index.PreviousKey(ix.handle, buffer.data(), &record);
    if (!found) return false;
    key = Padded(buffer.data(), ix.key_length);
    return true;
  }
  // The entry is gone (its record changed meanwhile): go on from where its
  // key would stand.
  std::int32_t at = 0;
  driver_.index.SearchKey(ix.handle, from_key.c_str(), &at);
  if (forward) {
    if (at < 1) return false;
    Record r;
    if (!Read(at, r)) return false;
    record = at;
    key = Key(i, r);
    return true;
  }
  const int found = at < 1 ? driver_.index.LastKey(ix.handle, buffer.data(), &record)
                           : driver_.index.PreviousKey(ix.handle, buffer.data(), &record);
  if (!found) return false;
  key = Padded(buffer.data(), ix.key_length);
  return true;
}

bool Table::IndexSeek(int i, const std::string& key, std::int32_t& record) {
  if (!open_) return false;
  FileLock lock(locks_, number_, false);
  record = 0;
  driver_.index.SearchKey(indexes_[static_cast<std::size_t>(i)].handle, key.c_str(), &record);
  return record > 0;
}

// ---- Upkeep --------------------------------------------------------------------------

bool Table::Reindex() {
  if (!open_) return false;
  if (indexes_.empty()) return true;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("ReIndex", TQ_ERR_LOCKED);
  for (Index& ix : indexes_) driver_.index.ClearKeyFile(ix.handle);
  const std::int32_t count = Count();
  for (std::size_t i = 0; i < indexes_.size(); ++i) DeclareRecords(i, count);
  Record r = Blank();
  for (std::int32_t n = 1; n <= count; ++n) {
    std::int32_t number = n;
    std::int32_t deleted = 0;
    const std::int32_t rc = driver_.file.ReadRecord(data_.io(), &number, r.raw.data(),
                                                    &record_length_, &header_data_, &count_,
                                                    &deleted);
    if (rc == TQ_NO_RECORD || (rc == TQ_OK && deleted)) continue;
    if (rc != TQ_OK) return Fail("ReadRecord", rc);
    r.number = number;
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
      const std::string key = Key(static_cast<int>(i), r);
      driver_.index.AddKey(indexes_[i].handle, key.c_str(), number);
    }
  }
  bool ok = true;
  for (Index& ix : indexes_) {
    // The tree is built by the next call; its errors come from there.
    std::int32_t record = 0;
    std::vector<char> buffer(static_cast<std::size_t>(ix.key_length) + 1, '\0');
    driver_.index.FirstKey(ix.handle, buffer.data(), &record);
    if (const std::int32_t error = driver_.index.GetKeyError(ix.handle)) {
      if (error != TQ_ERR_UNIQUE) {
        ShowDriverError("ReIndex", error);
        ok = false;
      }
      driver_.index.SetKeyError(ix.handle, 0);
    }
  }
  if (locks_) locks_->Bump(number_);
  return ok;
}

bool Table::Pack() {
  if (!open_) return false;
  FileLock lock(locks_, number_, true);
  if (!lock.Held()) return Fail("PackFile", TQ_ERR_LOCKED);
  const std::string temp = host::TempName("PACK", Extension(file_));
  if (temp.empty()) return Fail("PackFile", 5);
  std::string temp_memo;
  bool ok = true;
  {
    DriverFile out;
    DriverFile out_memo;
    void* header = std::calloc(1, TQ_HEADER_DATA_SIZE);
    std::int32_t length = 0, count = 0;
    ok = header && out.file.Open(temp, true) && driver_.file.WriteHeader &&
         driver_.file.WriteHeader(out.io(), temp.c_str(), &nodes_, &length, &header, &count) ==
             TQ_OK &&
         length == record_length_;
    if (ok && separate_memo_) {
      char name[TQ_MAX_PATH] = {};
      std::memcpy(name, temp.c_str(), std::min<std::size_t>(temp.size(), TQ_MAX_PATH - 1));
      ok = driver_.file.GetMemoFileName(name) == TQ_OK;
      temp_memo = name;
      ok = ok && temp_memo != temp && out_memo.file.Create(temp_memo) &&
           driver_.file.MemoFileWriteHeader(out_memo.io(), temp_memo.c_str()) == TQ_OK;
    }
    TqFile* memo_io = separate_memo_ ? out_memo.io() : out.io();
    const std::int32_t records = ok ? Count() : 0;
    Record r;
    for (std::int32_t n = 1; ok && n <= records; ++n) {
      // A record that cannot be read stops the packing: nothing is lost.
      ok = Read(n, r);
      if (!ok || r.deleted) continue;
      for (std::size_t i = 0; ok && has_memo_ && i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (f.type != TQ_FT_MEMO || f.width <= 0) continue;
        ok = driver_.file.WriteMemo(memo_io, r.memos[i].c_str(), r.raw.data() + f.offset,
                                    f.width) == TQ_OK;
      }
      std::int32_t number = 0, deleted = 0;
      ok = ok && driver_.file.WriteRecord(out.io(), &number, r.raw.data(), &length, &header,
                                          &count, &deleted) == TQ_OK;
    }
    std::free(header);
  }
  if (!ok) {
    host::RemoveFile(temp);
    if (!temp_memo.empty()) host::RemoveFile(temp_memo);
    if (caps_.flags & TQ_CAPS_COMPANION) host::RemoveFile(NativeCompanion(temp));
    return Fail("PackFile", TQ_ERR_WRITE_FAULT);
  }
  // The new files take the places of the old ones; then the indexes are
  // made again from the renumbered records.
  LockService* locks = locks_;
  CloseIndexes();
  data_.file.Close();
  memo_.file.Close();
  ok = host::MoveOver(temp, file_);
  if (ok && separate_memo_) ok = host::MoveOver(temp_memo, memo_path_);
  if (caps_.flags & TQ_CAPS_COMPANION) {
    const std::string from = NativeCompanion(temp);
    if (host::FileExists(from)) host::MoveOver(from, NativeCompanion(file_));
  }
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
