#include "dataaccess/index_handle.h"

#include <cstring>

namespace tq {

namespace {

template <typename Fn>
Fn AsFunction(void* symbol) {
  Fn fn = nullptr;
  std::memcpy(&fn, &symbol, sizeof fn);
  return fn;
}

}  // namespace

IndexHandle::IndexHandle(const FileAccessDriver& driver) {
#define TQ_BIND_ENTRY(name, type) entries_.name = AsFunction<type>(driver.Bind(#name));
  TQ_INDEX_ENTRY_POINTS(TQ_BIND_ENTRY)
#undef TQ_BIND_ENTRY
}

IndexHandle::~IndexHandle() { Delete(); }

bool IndexHandle::Create(const std::string& file_name, int key_length, int key_kind,
                         bool create) {
  Delete();
  if (!entries_.CreateIndex) return false;
  index_ = entries_.CreateIndex(file_name.c_str(), key_length, key_kind, 1, create ? 1 : 0);
  return index_ != nullptr;
}

void IndexHandle::Delete() {
  if (index_ && entries_.DeleteIndex) entries_.DeleteIndex(index_);
  index_ = nullptr;
}

std::int32_t IndexHandle::AddKey(const char* key, std::int32_t record) {
  if (!index_ || !entries_.AddKey) return TQ_ERR_INVALID_FUNCTION;
  return entries_.AddKey(index_, key, record);
}

std::int32_t IndexHandle::RemoveKey(const char* key, std::int32_t record) {
  if (!index_ || !entries_.RemoveKey) return TQ_ERR_INVALID_FUNCTION;
  return entries_.RemoveKey(index_, key, record);
}

bool IndexHandle::SearchKey(const char* key, std::int32_t& record) {
  record = 0;
  return index_ && entries_.SearchKey && entries_.SearchKey(index_, key, &record) != 0;
}

bool IndexHandle::SearchExactKey(const char* key, std::int32_t record) {
  return index_ && entries_.SearchExactKey && entries_.SearchExactKey(index_, key, record) != 0;
}

bool IndexHandle::FirstKey(char* key, std::int32_t& record) {
  record = 0;
  return index_ && entries_.FirstKey && entries_.FirstKey(index_, key, &record) != 0;
}

bool IndexHandle::LastKey(char* key, std::int32_t& record) {
  record = 0;
  return index_ && entries_.LastKey && entries_.LastKey(index_, key, &record) != 0;
}

bool IndexHandle::NextKey(char* key, std::int32_t& record) {
  record = 0;
  return index_ && entries_.NextKey && entries_.NextKey(index_, key, &record) != 0;
}

bool IndexHandle::PreviousKey(char* key, std::int32_t& record) {
  record = 0;
  return index_ && entries_.PreviousKey && entries_.PreviousKey(index_, key, &record) != 0;
}

std::int32_t IndexHandle::ClearKeyFile() {
  if (!index_ || !entries_.ClearKeyFile) return TQ_ERR_INVALID_FUNCTION;
  return entries_.ClearKeyFile(index_);
}

std::int32_t IndexHandle::GetKeyError() {
  if (!index_ || !entries_.GetKeyError) return TQ_ERR_INVALID_FUNCTION;
  return entries_.GetKeyError(index_);
}

void IndexHandle::SetKeyError(std::int32_t code) {
  if (index_ && entries_.SetKeyError) entries_.SetKeyError(index_, code);
}

void IndexHandle::SetKeyDupes(bool on) {
  if (index_ && entries_.SetKeyDupes) entries_.SetKeyDupes(index_, on ? 1 : 0);
}

}  // namespace tq
