#pragma once
// A file-access driver loaded by name, its version checked and its file
// entry points bound by name; and DriverFile, a file of the program in the
// form the drivers take it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "dataaccess/field_values.h"
#include "platform/dynlib.h"
#include "platform/fs.h"

namespace tq {

class FileAccessDriver {
 public:
  FileAccessDriver() = default;
  ~FileAccessDriver() = default;
  FileAccessDriver(const FileAccessDriver&) = delete;
  FileAccessDriver& operator=(const FileAccessDriver&) = delete;

  // Loads the library and binds the file entry points in table order.
  // Answers 0, TQ_ERR_FILE_NOT_FOUND when the library cannot be loaded, or
  // TQ_ERR_WRONG_VERSION when it is not version 1.6 (the library is then
  // released again). A missing entry point is shown to the user and stays
  // unbound.
  int Load(const std::string& library_name);
  void Free();
  bool IsLoaded() const { return library_.IsLoaded(); }
  const std::string& LibraryName() const { return name_; }
  const TqFileEntryPoints& Entries() const { return entries_; }

  // An entry point by name; when the library lacks it, the task-modal
  // warning "Can't Find Function %s in DLL" (caption: the library name) and
  // nullptr.
  void* Bind(const char* entry) const;
  // An optional entry point by name (an extension): nullptr, silently,
  // when the library lacks it.
  void* BindOptional(const char* entry) const;

  // The file entry points. An unbound one answers TQ_ERR_INVALID_FUNCTION
  // (GetIndexFileName: 0, the program's own name then applies).
  std::int32_t GetFileCaps(FileCaps* caps) const;
  std::int32_t GetNumberofRecords(TqFile* file, std::int32_t* count) const;
  std::int32_t ReadHeader(TqFile* file, const char* file_name, FieldNode** fields,
                          std::int32_t* record_length, void** header_data, std::int32_t* count,
                          TqAllocator allocator) const;
  std::int32_t WriteHeader(TqFile* file, const char* file_name, FieldNode** fields,
                           std::int32_t* record_length, void** header_data,
                           std::int32_t* count) const;
  std::int32_t ReadRecord(TqFile* file, std::int32_t* record_number, char* buffer,
                          std::int32_t* record_length, void** header_data, std::int32_t* count,
                          std::int32_t* deleted) const;
  std::int32_t WriteRecord(TqFile* file, std::int32_t* record_number, char* buffer,
                           std::int32_t* record_length, void** header_data, std::int32_t* count,
                           std::int32_t* deleted) const;
  std::int32_t DeleteRecord(TqFile* file, std::int32_t* record_number, char* buffer,
                            std::int32_t* record_length, void** header_data, std::int32_t* count,
                            std::int32_t* deleted) const;
  std::int32_t UndeleteRecord(TqFile* file, std::int32_t* record_number, char* buffer,
                              std::int32_t* record_length, void** header_data,
                              std::int32_t* count, std::int32_t* deleted) const;
  std::int32_t ByteOffsetToRecordNumber(void** header_data, std::int32_t* offset,
                                        std::int32_t* record_number) const;
  std::int32_t RecordNumberToByteOffset(void** header_data, std::int32_t* offset,
                                        std::int32_t* record_number) const;
  std::int32_t ProcessFieldRead(char* value, std::int32_t width, std::int32_t type) const;
  std::int32_t ProcessFieldWrite(char* value, std::int32_t width, std::int32_t type) const;
  std::int32_t RemoveMemo(TqFile* memo, char* reference, std::int32_t width) const;
  std::int32_t ReadMemo(TqFile* memo, char* buffer, const char* reference,
                        std::int32_t width) const;
  std::int32_t WriteMemo(TqFile* memo, const char* text, char* reference,
                         std::int32_t width) const;
  std::int32_t MemoFileReadHeader(TqFile* memo, const char* memo_file_name) const;
  std::int32_t MemoFileWriteHeader(TqFile* memo, const char* memo_file_name) const;
  std::int32_t GetMemoFileName(char* name) const;
  std::int32_t GetIndexFileName(char* buffer, const char* data_file_name,
                                const char* field_name) const;
  // The optional batch of appends (0 from a driver without it).
  std::int32_t BeginRecordBatch(TqFile* file) const;
  std::int32_t EndRecordBatch(TqFile* file) const;
  // The optional record lock of the driver (0 from a driver without it).
  bool HasRecordLocks() const { return extensions_.LockRecord != nullptr; }
  std::int32_t LockRecord(TqFile* file, std::int32_t record_number, bool lock) const;
  // The program's password prompt for database servers, given to every
  // driver that takes one as it is loaded (nullptr: none).
  static void SetPasswordPrompt(TqPasswordPromptFn prompt);
  // The body of a program's prompt: asks `ask` (the text to show, the
  // answer) what the user types, saying so when the password given before
  // was refused, and answers as a TqPasswordPromptFn does (0 on Cancel or
  // when the password does not fit `size`). Nothing of it is kept.
  static std::int32_t AnswerPasswordPrompt(
      const std::function<bool(const std::string& prompt, std::string& typed)>& ask,
      std::int32_t refused, char* password, std::int32_t size);
  // After a restructure: the server objects of the copy that held the old
  // records go (0 from a driver without any).
  std::int32_t DropReplacedFile(const std::string& old_file, const std::string& kept_file) const;
  // The user limit a database server keeps (0 from a driver without one).
  bool HasUserSlots() const { return extensions_.TakeUserSlot != nullptr; }
  std::int32_t TakeUserSlot(TqFile* file, int users, const std::string& application) const;
  // The places the server counts as held (-1 without a server).
  std::int32_t CountUserSlots(TqFile* file, const std::string& application) const;

  // ---- Fields of a record buffer ----
  // The value of the field at `offset` with `width` characters in the
  // program's form (ProcessFieldRead applied); empty when the field does
  // not lie inside the record.
  std::string FieldValue(const char* record, std::int32_t record_length, std::int32_t offset,
                         int width, std::int32_t type) const;
  // The same into `value`, whose storage is reused from call to call.
  void FieldValue(const char* record, std::int32_t record_length, std::int32_t offset, int width,
                  std::int32_t type, std::string& value) const;
  // Stores a value into the field: a number with exactly the field's
  // decimals (FormatNumber), other text cut to the width, then
  // ProcessFieldWrite. False when the value does not fit (a number too
  // wide) or the field lies outside the record, and when the driver refuses
  // it (its code then in `driver_error`). With `stored` a number of the
  // field's width is taken as already formatted.
  bool StoreFieldValue(char* record, std::int32_t record_length, std::int32_t offset, int width,
                       std::int32_t type, int decimals, std::string_view value,
                       std::int32_t& driver_error, bool stored = false) const;
  // The text of the memo a record's field refers to (ReadMemo into a buffer
  // of TQ_MEMO_BUFFER_SIZE); 0 or the driver's code, the text then empty.
  std::int32_t MemoText(TqFile* memo, const char* reference, int width, std::string& text) const;
  // The file that holds the memos of a data file (the data file itself, or
  // the driver's separate file); false when the driver keeps no memos.
  bool MemoFileNameOf(const std::string& data_path, std::string& memo_path) const;
  // The file of a field's index: the name the driver gives, else the
  // numbered name (NumberedIndexName).
  std::string IndexFileName(const std::string& data_path, const FieldInfo& field) const;

 private:
  platform::Library library_;
  std::string name_;
  TqFileEntryPoints entries_{};
  TqFileExtensionPoints extensions_{};
};

// The files that a driver keeps beside a data file in its own format and
// that belong to it as much as the memo file: for TQC3.DLL the companion
// file (the name with ".Q3C", in the current directory), for QXB.DLL the
// file that records the program's field types ("CUST.DBF": "CUST.DQX").
std::vector<std::string> CompanionFileNames(const std::string& library,
                                            const std::string& data_path);

// The two most significant parts of the library's file version (major << 16
// | minor): on Windows from its version resource (the module is found
// through `entry`, any address inside it), natively from its version entry.
// False when the library has none.
bool LibraryFileVersion(const platform::Library& library, const void* entry,
                        std::uint32_t& version);

// A file of the program as a driver takes it (TqFile). Not movable: the
// TqFile points back at it.
//
// Opened `exclusive` (no other program writes the file meanwhile), it holds
// the file's first 4096 bytes and a run of bytes appended at its end in
// memory, and writes them at Flush or Close, and it reads ahead: appending or
// reading many records then costs no system call per record.
class DriverFile {
 public:
  DriverFile();
  ~DriverFile();
  DriverFile(const DriverFile&) = delete;
  DriverFile& operator=(const DriverFile&) = delete;

  bool Open(const std::string& name, platform::File::Mode mode, bool exclusive = false);
  bool Create(const std::string& name, bool exclusive = false);
  // Writes what is held back; false when a write failed (then or earlier).
  bool Flush();
  bool Close();
  bool IsOpen() const { return file_.IsOpen(); }
  TqFile* get() { return &io_; }

 private:
  static constexpr std::int64_t kHead = 4096;
  static constexpr std::size_t kTailLimit = 1 << 20;
  static constexpr std::uint32_t kReadAhead = 64 * 1024;
  static std::int32_t TQ_DRIVER_CALL ReadAt(void* self, std::int64_t offset, void* buffer,
                                            std::uint32_t count);
  static std::int32_t TQ_DRIVER_CALL WriteAt(void* self, std::int64_t offset, const void* buffer,
                                             std::uint32_t count);
  static std::int64_t TQ_DRIVER_CALL Size(void* self);
  static std::int32_t TQ_DRIVER_CALL Truncate(void* self, std::int64_t size);
  bool SeekTo(std::int64_t offset);
  std::int32_t DirectRead(std::int64_t offset, void* buffer, std::uint32_t count);
  std::int32_t DirectWrite(std::int64_t offset, const void* buffer, std::uint32_t count);
  bool LoadHead();
  bool FlushTail();
  void Start(bool exclusive);

  platform::File file_;
  std::int64_t position_ = -1;   // where the file stands, -1 when unknown
  TqFile io_{};

  bool exclusive_ = false;
  bool failed_ = false;          // a held-back write could not be done
  std::int64_t size_ = -1;       // exclusive: the length, held-back bytes included
  bool head_loaded_ = false;
  bool head_dirty_ = false;
  std::string head_;             // bytes [0, min(size, kHead))
  std::int64_t tail_at_ = 0;     // where the held-back appended bytes go
  std::string tail_;
  std::int64_t ahead_at_ = 0;    // bytes read ahead from there
  std::string ahead_;
};

}  // namespace tq
