// Libraries on Windows: the system loader with its own search order.
#include <windows.h>

#include "platform/dynlib_system.h"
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

namespace system_library {

void* Open(const std::string& name, std::string& error) {
  // No system box about a missing or broken library: the caller reports.
  const UINT old = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE h = ::LoadLibraryA(NativePath(name).c_str());
  const DWORD err = ::GetLastError();
  ::SetErrorMode(old);
  if (!h) error = SystemMessage(err);
  return h;
}

void* Symbol(void* handle, const char* entry) {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), entry));
}

void Close(void* handle) { ::FreeLibrary(static_cast<HMODULE>(handle)); }

}  // namespace system_library

}  // namespace tq::platform
