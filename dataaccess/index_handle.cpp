/*
 * Runs one index through function pointers bound from a driver. The constructor binds them, Create
 * obtains the handle that the other calls pass along, and Delete or the destructor gives it back.
 * Without a handle, calls that answer a code give TQ_ERR_INVALID_FUNCTION, searches answer false
 * and setters do nothing.
 */
#include "dataaccess/index_handle.h"

#include "dataaccess/bound_entry.h"

namespace tq {

namespace {

// An entry point on the index, TQ_ERR_INVALID_FUNCTION without one or
// without an index.
template <typename Fn, typename... Args>
std::int32_t OnIndex(Fn fn, TqIndex* index, Args... args) {
  return index ? CallBound(fn, TQ_ERR_INVALID_FUNCTION, index, args...) : TQ_ERR_INVALID_FUNCTION;
}

// An entry point that looks for an entry and gives its record number (0
// when none): true when it found one.
template <typename Fn, typename Key>
bool Find(Fn fn, TqIndex* index, Key key, std::int32_t& record) {
  // Cleared before the checks, so the caller reads 0 rather than an old record number even when no
  // call is made.
  record = 0;
  return index && fn && fn(index, key, &record) != 0;
}

}  // namespace

// Only the function pointers are kept, not the driver, so its library must stay loaded until this
// handle is destroyed.
IndexHandle::IndexHandle(const FileAccessDriver& driver) {
// The one token names both the member and the entry point looked up, so the two cannot drift
// apart.
#define TQ_BIND_ENTRY(name, type) entries_.name = AsFunction<type>(driver.Bind(#name));
  TQ_INDEX_ENTRY_POINTS(TQ_BIND_ENTRY)
#undef TQ_BIND_ENTRY
#define TQ_BIND_EXTENSION(name, type) extensions_.name = AsFunction<type>(driver.BindOptional(#name));
  TQ_INDEX_EXTENSION_POINTS(TQ_BIND_EXTENSION)
  TQ_INDEX_BATCH_POINTS(TQ_BIND_EXTENSION)
  TQ_INDEX_FILL_POINTS(TQ_BIND_EXTENSION)
#undef TQ_BIND_EXTENSION
}

IndexHandle::~IndexHandle() { Delete(); }

bool IndexHandle::Create(const std::string& file_name, int key_length, int key_kind,
                         bool create) {
  // A handle from an earlier Create is released first; if this one then fails, the object is left
  // closed.
  Delete();
  if (!entries_.CreateIndex) return false;
  index_ = entries_.CreateIndex(file_name.c_str(), key_length, key_kind, 1, create ? 1 : 0);
  return index_ != nullptr;
}

void IndexHandle::Delete() {
  if (index_ && entries_.DeleteIndex) entries_.DeleteIndex(index_);
  // Cleared so that a second Delete, or the destructor after one, does not release the handle
  // twice.
  index_ = nullptr;
}

std::int32_t IndexHandle::AddKey(const char* key, std::int32_t record) {
  return OnIndex(entries_.AddKey, index_, key, record);
}

std::int32_t IndexHandle::RemoveKey(const char* key, std::int32_t record) {
  return OnIndex(entries_.RemoveKey, index_, key, record);
}

bool IndexHandle::SearchKey(const char* key, std::int32_t& record) {
  return Find(entries_.SearchKey, index_, key, record);
}

bool IndexHandle::SearchExactKey(const char* key, std::int32_t record) {
  // The record number is passed in as part of what is sought, so Find, which clears and fills it,
  // does not fit.
  return index_ && entries_.SearchExactKey && entries_.SearchExactKey(index_, key, record) != 0;
}

bool IndexHandle::FirstKey(char* key, std::int32_t& record) {
  return Find(entries_.FirstKey, index_, key, record);
}

bool IndexHandle::LastKey(char* key, std::int32_t& record) {
  return Find(entries_.LastKey, index_, key, record);
}

bool IndexHandle::NextKey(char* key, std::int32_t& record) {
  return Find(entries_.NextKey, index_, key, record);
}

bool IndexHandle::PreviousKey(char* key, std::int32_t& record) {
  return Find(entries_.PreviousKey, index_, key, record);
}

std::int32_t IndexHandle::ClearKeyFile() {
  return OnIndex(entries_.ClearKeyFile, index_);
}

std::int32_t IndexHandle::GetKeyError() {
  return OnIndex(entries_.GetKeyError, index_);
}

void IndexHandle::SetKeyError(std::int32_t code) {
  if (index_ && entries_.SetKeyError) entries_.SetKeyError(index_, code);
}

void IndexHandle::SetKeyDupes(bool on) {
  if (index_ && entries_.SetKeyDupes) entries_.SetKeyDupes(index_, on ? 1 : 0);
}

void IndexHandle::DeclareRecords(std::int32_t record_count) {
  if (index_ && extensions_.SetKeyRecords) extensions_.SetKeyRecords(index_, record_count);
}

std::int32_t IndexHandle::Check(std::int32_t record_count, bool deep) {
  if (!index_) return TQ_ERR_INVALID_FUNCTION;
  // Without the extension this answers TQ_OK with nothing examined; CanCheck tells the two cases
  // apart.
  return CallBound(extensions_.CheckKeyFile, TQ_OK, index_, record_count, deep ? 1 : 0);
}

std::int32_t IndexHandle::FillFromField() {
  if (!index_) return TQ_ERR_INVALID_FUNCTION;
  // The fallback is an error here, since TQ_OK would make the caller skip adding the keys and
  // leave the index empty.
  return CallBound(extensions_.FillKeysFromField, TQ_ERR_INVALID_FUNCTION, index_);
}

std::int32_t IndexHandle::Batch(int mode) {
  if (!index_) return TQ_ERR_INVALID_FUNCTION;
  // With TQ_OK as the fallback, Batch(1), AddKey calls and Batch(0) run unchanged on a driver
  // without batches.
  return CallBound(extensions_.BatchKeys, TQ_OK, index_, mode);
}

}  // namespace tq
