#pragma once
// One index made through a driver: the index entry points bound for it (in
// table order, a missing one shown to the user) and the driver's handle.
#include <cstdint>
#include <string>

#include "dataaccess/driver_abi.h"
#include "dataaccess/file_access_driver.h"

namespace tq {

class IndexHandle {
 public:
  explicit IndexHandle(const FileAccessDriver& driver);
  ~IndexHandle();   // DeleteIndex
  IndexHandle(const IndexHandle&) = delete;
  IndexHandle& operator=(const IndexHandle&) = delete;

  // CreateIndex (create: a new empty file replaces any old one). False when
  // no handle could be made; otherwise GetKeyError tells whether the file is
  // usable (2082 missing, 2123 wrong version, ...).
  bool Create(const std::string& file_name, int key_length, int key_kind, bool create);
  void Delete();   // DeleteIndex; the file stays
  bool IsOpen() const { return index_ != nullptr; }

  // 0 or an error code (TQ_ERR_UNIQUE, TQ_NO_RECORD, ...).
  std::int32_t AddKey(const char* key, std::int32_t record);
  std::int32_t RemoveKey(const char* key, std::int32_t record);
  // True when found; key buffers hold key length + 1 bytes.
  bool SearchKey(const char* key, std::int32_t& record);
  bool SearchExactKey(const char* key, std::int32_t record);
  bool FirstKey(char* key, std::int32_t& record);
  bool LastKey(char* key, std::int32_t& record);
  bool NextKey(char* key, std::int32_t& record);
  bool PreviousKey(char* key, std::int32_t& record);
  std::int32_t ClearKeyFile();
  std::int32_t GetKeyError();
  void SetKeyError(std::int32_t code);
  void SetKeyDupes(bool on);

  // The extensions that keep an index true to its data file across a crash
  // (driver_abi.h). A driver without them is taken at its word: Checks then
  // answers 0 and DeclareRecords does nothing.
  bool CanCheck() const { return extensions_.CheckKeyFile != nullptr; }
  bool CanBatch() const { return extensions_.BatchKeys != nullptr; }
  void DeclareRecords(std::int32_t record_count);
  std::int32_t Check(std::int32_t record_count, bool deep);
  // Starts (1), commits (0) or drops (-1) a batch of added keys
  // (driver_abi.h); a commit answers its error. Without the extension keys
  // go in one at a time.
  std::int32_t Batch(int mode);
  // Right after ClearKeyFile: the driver makes the keys of an index whose
  // keys are its field's values as stored (driver_abi.h); 0 when it did,
  // otherwise the caller adds them.
  std::int32_t FillFromField();

 private:
  TqIndexEntryPoints entries_{};
  TqIndexExtensionPoints extensions_{};
  TqIndex* index_ = nullptr;
};

}  // namespace tq
