#include "dataaccess/file_access_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/paths.h"
#include "common/text_rules.h"
#include "common/ui.h"
#include "dataaccess/bound_entry.h"

namespace tq {

namespace {

// The count a read or write moved (-1 on error), and where the file stands
// after it: unknown after an error.
std::int32_t Moved(std::int64_t& position, long moved) {
  if (moved < 0) {
    position = -1;
    return -1;
  }
  position += moved;
  return static_cast<std::int32_t>(moved);
}

TqPasswordPromptFn g_password_prompt = nullptr;

// Holds the file and the index entry points, so a library that exports just the index functions
// can still be located for its version check.
constexpr const char* kEntryNames[] = {
#define TQ_ENTRY_NAME(name, type) #name,
    TQ_FILE_ENTRY_POINTS(TQ_ENTRY_NAME) TQ_INDEX_ENTRY_POINTS(TQ_ENTRY_NAME)
#undef TQ_ENTRY_NAME
};

}  // namespace

int FileAccessDriver::Load(const std::string& library_name) {
  Free();
  name_ = library_name;
  if (!library_.Load(library_name)) return TQ_ERR_FILE_NOT_FOUND;

  // Any exported entry point locates the library's file for its version.
  const void* entry = nullptr;
  for (const char* name : kEntryNames) {
    entry = library_.Symbol(name);
    if (entry) break;
  }
  std::uint32_t version = 0;
  if (!LibraryFileVersion(library_, entry, version) || version != TQ_DRIVER_VERSION) {
    library_.Free();
    return TQ_ERR_WRONG_VERSION;
  }
#define TQ_BIND_ENTRY(name, type) entries_.name = AsFunction<type>(Bind(#name));
  TQ_FILE_ENTRY_POINTS(TQ_BIND_ENTRY)
#undef TQ_BIND_ENTRY
#define TQ_BIND_EXTENSION(name, type) extensions_.name = AsFunction<type>(BindOptional(#name));
  TQ_FILE_EXTENSION_POINTS(TQ_BIND_EXTENSION)
#undef TQ_BIND_EXTENSION
  if (extensions_.SetPasswordPrompt) extensions_.SetPasswordPrompt(g_password_prompt);
  return 0;
}

void FileAccessDriver::SetPasswordPrompt(TqPasswordPromptFn prompt) { g_password_prompt = prompt; }

std::int32_t FileAccessDriver::AnswerPasswordPrompt(
    const std::function<bool(const std::string& prompt, std::string& typed)>& ask,
    std::int32_t refused, char* password, std::int32_t size) {
  if (!password || size < 2) return 0;
  std::string typed;
  const bool given = ask(refused ? "The Password Was Refused. Password:" : "Password:", typed);
  const bool fits = given && typed.size() < static_cast<std::size_t>(size);
  if (fits) std::memcpy(password, typed.c_str(), typed.size() + 1);
  std::fill(typed.begin(), typed.end(), ' ');
  return fits ? 1 : 0;
}

std::int32_t FileAccessDriver::TakeUserSlot(TqFile* file, int users,
                                            const std::string& application) const {
  return CallBound(extensions_.TakeUserSlot, TQ_OK, file, static_cast<std::int32_t>(users),
                   application.c_str());
}

std::int32_t FileAccessDriver::CountUserSlots(TqFile* file,
                                              const std::string& application) const {
  return CallBound(extensions_.CountUserSlots, -1, file, application.c_str());
}

std::int32_t FileAccessDriver::DropReplacedFile(const std::string& old_file,
                                                const std::string& kept_file) const {
  return CallBound(extensions_.DropReplacedFile, TQ_OK, old_file.c_str(), kept_file.c_str());
}

void FileAccessDriver::Free() {
  entries_ = TqFileEntryPoints{};
  extensions_ = TqFileExtensionPoints{};
  library_.Free();
}

// Looks up one exported name and warns the user when it is not there. Answers null in that case,
// and also when no library is loaded.
void* FileAccessDriver::Bind(const char* entry) const {
  void* symbol = library_.IsLoaded() ? library_.Symbol(entry) : nullptr;
  if (!symbol) {
    char text[160];
    std::snprintf(text, sizeof text, "Can't Find Function %s in DLL", entry);
    MessageRequest m;
    m.kind = BoxKind::Warning;
    m.text = text;
    m.caption = name_;
    UI().Show(m);
  }
  return symbol;
}

void* FileAccessDriver::BindOptional(const char* entry) const {
  return library_.IsLoaded() ? library_.Symbol(entry) : nullptr;
}

// ---- The file entry points -------------------------------------------------

std::int32_t FileAccessDriver::GetFileCaps(FileCaps* caps) const {
  // The second argument of CallBound is the answer for an entry point that was not bound. Here and
  // in the wrappers below it is TQ_ERR_INVALID_FUNCTION, except in GetIndexFileName.
  return CallBound(entries_.GetFileCaps, TQ_ERR_INVALID_FUNCTION, caps);
}

std::int32_t FileAccessDriver::GetNumberofRecords(TqFile* file, std::int32_t* count) const {
  return CallBound(entries_.GetNumberofRecords, TQ_ERR_INVALID_FUNCTION, file, count);
}

std::int32_t FileAccessDriver::ReadHeader(TqFile* file, const char* file_name, FieldNode** fields,
                                          std::int32_t* record_length, void** header_data,
                                          std::int32_t* count, TqAllocator allocator) const {
  return CallBound(entries_.ReadHeader, TQ_ERR_INVALID_FUNCTION, file, file_name, fields,
                   record_length, header_data, count, allocator);
}

std::int32_t FileAccessDriver::WriteHeader(TqFile* file, const char* file_name, FieldNode** fields,
                                           std::int32_t* record_length, void** header_data,
                                           std::int32_t* count) const {
  return CallBound(entries_.WriteHeader, TQ_ERR_INVALID_FUNCTION, file, file_name, fields,
                   record_length, header_data, count);
}

std::int32_t FileAccessDriver::ReadRecord(TqFile* file, std::int32_t* record_number, char* buffer,
                                          std::int32_t* record_length, void** header_data,
                                          std::int32_t* count, std::int32_t* deleted) const {
  return CallBound(entries_.ReadRecord, TQ_ERR_INVALID_FUNCTION, file, record_number, buffer,
                   record_length, header_data, count, deleted);
}

std::int32_t FileAccessDriver::WriteRecord(TqFile* file, std::int32_t* record_number, char* buffer,
                                           std::int32_t* record_length, void** header_data,
                                           std::int32_t* count, std::int32_t* deleted) const {
  return CallBound(entries_.WriteRecord, TQ_ERR_INVALID_FUNCTION, file, record_number, buffer,
                   record_length, header_data, count, deleted);
}

std::int32_t FileAccessDriver::DeleteRecord(TqFile* file, std::int32_t* record_number,
                                            char* buffer, std::int32_t* record_length,
                                            void** header_data, std::int32_t* count,
                                            std::int32_t* deleted) const {
  return CallBound(entries_.DeleteRecord, TQ_ERR_INVALID_FUNCTION, file, record_number, buffer,
                   record_length, header_data, count, deleted);
}

std::int32_t FileAccessDriver::UndeleteRecord(TqFile* file, std::int32_t* record_number,
                                              char* buffer, std::int32_t* record_length,
                                              void** header_data, std::int32_t* count,
                                              std::int32_t* deleted) const {
  return CallBound(entries_.UndeleteRecord, TQ_ERR_INVALID_FUNCTION, file, record_number, buffer,
                   record_length, header_data, count, deleted);
}

std::int32_t FileAccessDriver::ByteOffsetToRecordNumber(void** header_data, std::int32_t* offset,
                                                        std::int32_t* record_number) const {
  return CallBound(entries_.ByteOffsetToRecordNumber, TQ_ERR_INVALID_FUNCTION, header_data, offset,
                   record_number);
}

std::int32_t FileAccessDriver::RecordNumberToByteOffset(void** header_data, std::int32_t* offset,
                                                        std::int32_t* record_number) const {
  return CallBound(entries_.RecordNumberToByteOffset, TQ_ERR_INVALID_FUNCTION, header_data, offset,
                   record_number);
}

std::int32_t FileAccessDriver::ProcessFieldRead(char* value, std::int32_t width,
                                                std::int32_t type) const {
  return CallBound(entries_.ProcessFieldRead, TQ_ERR_INVALID_FUNCTION, value, width, type);
}

std::int32_t FileAccessDriver::ProcessFieldWrite(char* value, std::int32_t width,
                                                 std::int32_t type) const {
  return CallBound(entries_.ProcessFieldWrite, TQ_ERR_INVALID_FUNCTION, value, width, type);
}

std::int32_t FileAccessDriver::RemoveMemo(TqFile* memo, char* reference,
                                          std::int32_t width) const {
  // The driver's third parameter is unused by contract, so null is passed and callers of this
  // method don't see it.
  return CallBound(entries_.RemoveMemo, TQ_ERR_INVALID_FUNCTION, memo, reference, nullptr, width);
}

std::int32_t FileAccessDriver::ReadMemo(TqFile* memo, char* buffer, const char* reference,
                                        std::int32_t width) const {
  return CallBound(entries_.ReadMemo, TQ_ERR_INVALID_FUNCTION, memo, buffer, reference, width);
}

std::int32_t FileAccessDriver::WriteMemo(TqFile* memo, const char* text, char* reference,
                                         std::int32_t width) const {
  return CallBound(entries_.WriteMemo, TQ_ERR_INVALID_FUNCTION, memo, text, reference, width);
}

std::int32_t FileAccessDriver::MemoFileReadHeader(TqFile* memo, const char* memo_file_name) const {
  return CallBound(entries_.MemoFileReadHeader, TQ_ERR_INVALID_FUNCTION, memo, memo_file_name);
}

std::int32_t FileAccessDriver::MemoFileWriteHeader(TqFile* memo,
                                                   const char* memo_file_name) const {
  return CallBound(entries_.MemoFileWriteHeader, TQ_ERR_INVALID_FUNCTION, memo, memo_file_name);
}

std::int32_t FileAccessDriver::GetMemoFileName(char* name) const {
  return CallBound(entries_.GetMemoFileName, TQ_ERR_INVALID_FUNCTION, name);
}

std::int32_t FileAccessDriver::GetIndexFileName(char* buffer, const char* data_file_name,
                                                const char* field_name) const {
  // The fallback is 0 and not an error code, because nonzero here means that the driver has set a
  // name. A driver without this function thus leaves the naming to the program.
  return CallBound(entries_.GetIndexFileName, 0, buffer, data_file_name, field_name);
}

std::vector<std::string> CompanionFileNames(const std::string& library,
                                            const std::string& data_path) {
  const std::string driver = textrules::UpperCase(NameWithExtension(library));
  if (driver == "TQC3.DLL") return {BareName(data_path) + ".Q3C"};
  if (driver == "QXB.DLL") {
    const std::size_t dot = PathWithoutExtension(data_path).size();
    if (dot + 1 >= data_path.size()) {
      return {PathWithoutExtension(data_path) + ".QX"};
    }
    const char first = data_path[dot + 1];
    return {data_path.substr(0, dot + 2) + (first >= 'a' && first <= 'z' ? "qx" : "QX")};
  }
  return {};
}

// ---- Fields of a record buffer ---------------------------------------------

std::string FileAccessDriver::FieldValue(const char* record, std::int32_t record_length,
                                         std::int32_t offset, int width, std::int32_t type) const {
  std::string value;
  FieldValue(record, record_length, offset, width, type, value);
  return value;
}

void FileAccessDriver::FieldValue(const char* record, std::int32_t record_length,
                                  std::int32_t offset, int width, std::int32_t type,
                                  std::string& value) const {
  value.clear();
  if (width <= 0 || offset < 0 || offset + width > record_length) return;
  // The driver writes the terminating NUL too.
  value.assign(record + offset, static_cast<std::size_t>(width));
  value.push_back('\0');
  ProcessFieldRead(value.data(), width, type);
  value.resize(static_cast<std::size_t>(width));
}

bool FileAccessDriver::StoreFieldValue(char* record, std::int32_t record_length,
                                       std::int32_t offset, int width, std::int32_t type,
                                       int decimals, std::string_view value,
                                       std::int32_t& driver_error, bool stored) const {
  driver_error = TQ_OK;
  if (width <= 0 || offset < 0 || offset + width > record_length) return false;
  // Loads store a million values through here: the text's storage stays.
  thread_local std::string text;
  if (type == TQ_FT_NUMERIC && !(stored && static_cast<int>(value.size()) == width)) {
    if (!FormatNumber(value, width, decimals, text)) return false;
  } else {
    text.assign(value.substr(0, static_cast<std::size_t>(width)));
  }
  text.resize(static_cast<std::size_t>(width) + 1, '\0');
  if ((driver_error = ProcessFieldWrite(text.data(), width, type)) != TQ_OK) return false;
  std::memcpy(record + offset, text.data(), static_cast<std::size_t>(width));
  return true;
}

std::int32_t FileAccessDriver::MemoText(TqFile* memo, const char* reference, int width,
                                        std::string& text) const {
  static thread_local std::vector<char> buffer(TQ_MEMO_BUFFER_SIZE);
  buffer[0] = '\0';
  const std::int32_t rc = ReadMemo(memo, buffer.data(), reference, width);
  buffer[TQ_MEMO_BUFFER_SIZE - 1] = '\0';
  text = rc == TQ_OK ? buffer.data() : "";
  return rc;
}

bool FileAccessDriver::MemoFileNameOf(const std::string& data_path, std::string& memo_path) const {
  char name[TQ_MAX_PATH] = {};
  std::memcpy(name, data_path.c_str(), std::min<std::size_t>(data_path.size(), TQ_MAX_PATH - 1));
  if (GetMemoFileName(name) != TQ_OK) return false;
  name[TQ_MAX_PATH - 1] = '\0';
  memo_path = name;
  return true;
}

std::string FileAccessDriver::IndexFileName(const std::string& data_path,
                                            const FieldInfo& field) const {
  char buffer[TQ_MAX_INDEX_NAME] = {};
  if (GetIndexFileName(buffer, data_path.c_str(), field.name.c_str()) != 0) {
    buffer[TQ_MAX_INDEX_NAME - 1] = '\0';
    return buffer;
  }
  return NumberedIndexName(data_path, field.number);
}

std::int32_t FileAccessDriver::BeginRecordBatch(TqFile* file) const {
  return CallBound(extensions_.BeginRecordBatch, TQ_OK, file);
}

std::int32_t FileAccessDriver::EndRecordBatch(TqFile* file) const {
  return CallBound(extensions_.EndRecordBatch, TQ_OK, file);
}

std::int32_t FileAccessDriver::LockRecord(TqFile* file, std::int32_t record_number,
                                          bool lock) const {
  return CallBound(extensions_.LockRecord, TQ_OK, file, record_number, lock ? 1 : 0);
}

// ---- DriverFile ------------------------------------------------------------

DriverFile::DriverFile() {
  // The callbacks get this object back through the context pointer, so the object must stay at its
  // address while a driver uses io_. A bytewise copy of io_ would still work on the original
  // object.
  io_.context = this;
  io_.read_at = &DriverFile::ReadAt;
  io_.write_at = &DriverFile::WriteAt;
  io_.size = &DriverFile::Size;
  io_.truncate = &DriverFile::Truncate;
}

// A destructor gives no result, so a caller that must know whether the pending writes arrived
// calls Close itself first.
DriverFile::~DriverFile() { Close(); }

// Resets the state for a newly opened file, including a failure left from the previous one.
// Exclusive mode measures the length once and maintains it in size_ from then on; in shared mode
// size_ is -1, meaning not tracked.
void DriverFile::Start(bool exclusive) {
  position_ = 0;
  exclusive_ = exclusive;
  failed_ = false;
  head_loaded_ = head_dirty_ = false;
  head_.clear();
  tail_.clear();
  ahead_.clear();
  size_ = exclusive ? file_.Seek(0, 2) : -1;
  position_ = exclusive ? size_ : 0;
}

bool DriverFile::Open(const std::string& name, platform::File::Mode mode, bool exclusive) {
  Close();
  if (!file_.Open(name, mode)) return false;
  Start(exclusive);
  return true;
}

bool DriverFile::Create(const std::string& name, bool exclusive) {
  Close();
  if (!file_.Create(name)) return false;
  Start(exclusive);
  return true;
}

// Writes the pending tail, then the changed head, so a header kept in the head reaches the file
// after the data held in the tail. The head is attempted even when the tail failed. A failure
// sticks in failed_, so later calls keep answering false until Start clears it.
bool DriverFile::Flush() {
  if (!file_.IsOpen()) return !failed_;
  bool ok = FlushTail();
  if (head_dirty_) {
    ok = DirectWrite(0, head_.data(), static_cast<std::uint32_t>(head_.size())) ==
             static_cast<std::int32_t>(head_.size()) &&
         ok;
    head_dirty_ = false;
  }
  if (!ok) failed_ = true;
  return !failed_;
}

// Flushes while the file is still open, then drops the buffers. Calling it again does no harm:
// with the file closed, Flush just repeats whether a failure was recorded.
bool DriverFile::Close() {
  bool ok = Flush();
  file_.Close();
  position_ = -1;
  exclusive_ = false;
  head_.clear();
  tail_.clear();
  ahead_.clear();
  head_loaded_ = false;
  return ok;
}

// Skips the seek when the file already stands at the offset, which makes sequential access cheap.
// This relies on position_ being -1 whenever the real position is unknown, since no valid offset
// equals -1.
bool DriverFile::SeekTo(std::int64_t offset) {
  if (position_ == offset) return true;
  position_ = file_.Seek(offset, 0);
  if (position_ != offset) {
    position_ = -1;
    return false;
  }
  return true;
}

std::int32_t DriverFile::DirectRead(std::int64_t offset, void* buffer, std::uint32_t count) {
  if (offset < 0 || !SeekTo(offset)) return -1;
  return Moved(position_, file_.Read(buffer, count));
}

std::int32_t DriverFile::DirectWrite(std::int64_t offset, const void* buffer, std::uint32_t count) {
  if (offset < 0 || !SeekTo(offset)) return -1;
  return Moved(position_, file_.Write(buffer, count));
}

// Loads up to kHead bytes from the start of the file, or the whole file when it is shorter. An
// empty file gives a loaded head of zero bytes, so a first header write does not fit in it and
// goes directly to the file. False means that the caller has to take the unbuffered path.
bool DriverFile::LoadHead() {
  if (head_loaded_) return true;
  if (size_ < 0) return false;
  // A held-back tail starts at kHead or later, so these bytes are all on disk.
  const std::int64_t n = size_ < kHead ? size_ : kHead;
  head_.assign(static_cast<std::size_t>(n), '\0');
  if (DirectRead(0, head_.data(), static_cast<std::uint32_t>(n)) != static_cast<std::int32_t>(n)) {
    head_.clear();
    return false;
  }
  head_loaded_ = true;
  return true;
}

bool DriverFile::FlushTail() {
  if (tail_.empty()) return true;
  bool ok = DirectWrite(tail_at_, tail_.data(), static_cast<std::uint32_t>(tail_.size())) ==
            static_cast<std::int32_t>(tail_.size());
  // The tail is dropped even when the write failed, so the callers must record the failure in
  // failed_; the lost bytes are not tried again.
  tail_.clear();
  return ok;
}

std::int32_t TQ_DRIVER_CALL DriverFile::ReadAt(void* self, std::int64_t offset, void* buffer,
                                              std::uint32_t count) {
  auto* f = static_cast<DriverFile*>(self);
  if (offset < 0) return -1;
  if (!f->exclusive_) return f->DirectRead(offset, buffer, count);
  const std::int64_t end = offset + count;
  // The request must lie entirely within the loaded head, which can be shorter than kHead in a
  // small file.
  if (end <= kHead && f->LoadHead() && end <= static_cast<std::int64_t>(f->head_.size())) {
    std::memcpy(buffer, f->head_.data() + offset, count);
    return static_cast<std::int32_t>(count);
  }
  // Anything else is read from the file, once what it may cover is written.
  if (!(offset >= kHead ? f->FlushTail() : f->Flush())) {
    f->failed_ = true;
    return -1;
  }
  // Reads that start in the head area, or are larger than the window, bypass the read-ahead.
  if (offset < kHead || count > kReadAhead) return f->DirectRead(offset, buffer, count);
  // Refills the window from the requested offset unless it covers the whole request. A failed read
  // leaves it empty, so stale bytes can't be served later.
  if (offset < f->ahead_at_ || end > f->ahead_at_ + static_cast<std::int64_t>(f->ahead_.size())) {
    f->ahead_.resize(kReadAhead);
    std::int32_t got = f->DirectRead(offset, f->ahead_.data(), kReadAhead);
    f->ahead_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    f->ahead_at_ = offset;
    if (got < 0) return -1;
  }
  // Near the end of the file the window holds less than was asked for. With the file ending at
  // kHead + 100, a read of 40 bytes at kHead + 80 refills the window with 20 bytes, so have is 20
  // and the answer is the short count 20. Past the end it is 0.
  const std::int64_t have = f->ahead_at_ + static_cast<std::int64_t>(f->ahead_.size()) - offset;
  const auto n = static_cast<std::uint32_t>(have < count ? (have > 0 ? have : 0) : count);
  std::memcpy(buffer, f->ahead_.data() + (offset - f->ahead_at_), n);
  return static_cast<std::int32_t>(n);
}

std::int32_t TQ_DRIVER_CALL DriverFile::WriteAt(void* self, std::int64_t offset,
                                               const void* buffer, std::uint32_t count) {
  auto* f = static_cast<DriverFile*>(self);
  if (offset < 0) return -1;
  if (!f->exclusive_) return f->DirectWrite(offset, buffer, count);
  // An earlier pending write was already reported as done but did not arrive, so further writes
  // are refused until the file is opened anew.
  if (f->failed_) return -1;
  const std::int64_t end = offset + count;
  const auto* bytes = static_cast<const char*>(buffer);
  // The write may overlap the read-ahead window, so the window is dropped before anything else.
  f->ahead_.clear();
  // The head is changed in place and never lengthened here; a write past its present end takes one
  // of the paths below.
  if (end <= kHead && f->LoadHead() && end <= static_cast<std::int64_t>(f->head_.size())) {
    std::memcpy(f->head_.data() + offset, bytes, count);
    f->head_dirty_ = true;
    return static_cast<std::int32_t>(count);
  }
  // The tail takes writes that start at or before the end of the file, so it never leaves a gap.
  // It may also hold changes to existing bytes, not just appended ones.
  if (offset >= kHead && offset <= f->size_ && count <= kTailLimit) {
    const std::int64_t tail_end = f->tail_at_ + static_cast<std::int64_t>(f->tail_.size());
    // A write joins when it starts inside the pending run or directly behind it, and the run stays
    // within kTailLimit. With 100 bytes pending at T, a write at T + 100 extends the run and one
    // at T + 80 overlaps it, while one at T + 101 would leave a hole and starts a new run.
    const bool joins = !f->tail_.empty() && offset >= f->tail_at_ && offset <= tail_end &&
                       end - f->tail_at_ <= static_cast<std::int64_t>(kTailLimit);
    if (!joins) {
      if (!f->FlushTail()) {
        f->failed_ = true;
        return -1;
      }
      f->tail_at_ = offset;
    }
    const auto at = static_cast<std::size_t>(offset - f->tail_at_);
    // Grows the run when needed but never shrinks it: rewriting 10 bytes in the middle of a
    // 100-byte run leaves it at 100.
    if (f->tail_.size() < at + count) f->tail_.resize(at + count);
    std::memcpy(f->tail_.data() + at, bytes, count);
    // The length counts pending bytes at once, so Size and the check for appending writes agree
    // with what the driver has written.
    if (end > f->size_) f->size_ = end;
    return static_cast<std::int32_t>(count);
  }
  // Covers large writes, writes reaching across the head's end and writes beyond the end of the
  // file. Pending data goes first, so that older bytes can't overwrite these later. The head is
  // then reloaded on next use, as this write may have changed or lengthened it.
  if (!f->Flush()) return -1;
  f->head_loaded_ = false;
  std::int32_t put = f->DirectWrite(offset, buffer, count);
  if (put > 0 && offset + put > f->size_) f->size_ = offset + put;
  return put;
}

// Exclusive mode answers the maintained length, pending appends included. Shared mode asks the
// file each time by seeking to its end, which moves the file position and so must update
// position_.
std::int64_t TQ_DRIVER_CALL DriverFile::Size(void* self) {
  auto* f = static_cast<DriverFile*>(self);
  if (f->exclusive_) return f->size_;
  f->position_ = f->file_.Seek(0, 2);
  return f->position_;
}

std::int32_t TQ_DRIVER_CALL DriverFile::Truncate(void* self, std::int64_t size) {
  auto* f = static_cast<DriverFile*>(self);
  // Pending writes go out before the cut; flushed afterwards, they could lengthen the file again.
  // The head, the window and the known position are then all discarded because they may describe
  // bytes that no longer exist.
  if (!f->Flush()) return -1;
  f->head_loaded_ = false;
  f->ahead_.clear();
  f->position_ = -1;
  if (!f->file_.Truncate(size)) return -1;
  // The tracked length changes after the cut has succeeded, so a failed one leaves it as it was.
  if (f->exclusive_) f->size_ = size;
  return 0;
}

}  // namespace tq
