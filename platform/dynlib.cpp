// Library on every system: ownership of the handle and the checks around the
// calls that each system makes its own way (dynlib_system.h).
#include "platform/dynlib.h"

#include <utility>

#include "platform/dynlib_system.h"

namespace tq::platform {

Library::~Library() { Free(); }

Library::Library(Library&& other) noexcept
    : handle_(other.handle_), error_(std::move(other.error_)) {
  other.handle_ = nullptr;
}

Library& Library::operator=(Library&& other) noexcept {
  if (this != &other) {
    Free();
    handle_ = other.handle_;
    error_ = std::move(other.error_);
    other.handle_ = nullptr;
  }
  return *this;
}

bool Library::Load(const std::string& name) {
  Free();
  error_.clear();
  if (name.empty()) {
    error_ = "no library name";
    return false;
  }
  handle_ = system_library::Open(name, error_);
  return handle_ != nullptr;
}

void* Library::Symbol(const char* entry) const {
  if (!handle_ || !entry) return nullptr;
  return system_library::Symbol(handle_, entry);
}

void Library::Free() {
  if (handle_) system_library::Close(handle_);
  handle_ = nullptr;
}

}  // namespace tq::platform
