// Libraries on Windows: the system loader with its own search order.
#include <windows.h>

#include "platform/dynlib.h"
#include "platform/fs.h"

#include <cstdio>

namespace tq::platform {

namespace {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  const DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out;
  if (n && text) {
    out.assign(text, n);
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == ' '))
      out.pop_back();
  }
  if (text) ::LocalFree(text);
  char num[32];
  std::snprintf(num, sizeof num, "error %lu", static_cast<unsigned long>(code));
  return out.empty() ? std::string(num) : std::string(num) + ": " + out;
}

}  // namespace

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
  // No system box about a missing or broken library: the caller reports.
  const UINT old = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE h = ::LoadLibraryA(NativePath(name).c_str());
  const DWORD err = ::GetLastError();
  ::SetErrorMode(old);
  if (!h) {
    error_ = SystemMessage(err);
    return false;
  }
  handle_ = h;
  return true;
}

void* Library::Symbol(const char* entry) const {
  if (!handle_ || !entry) return nullptr;
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), entry));
}

void Library::Free() {
  if (handle_) ::FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

}  // namespace tq::platform
