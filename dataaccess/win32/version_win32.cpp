// A driver DLL's version is the file version of its version resource, read
// with the system's version functions. Those are bound from version.dll
// when first needed, so that whatever links this layer (a generated program
// among them, whose makefile names no version library) needs no import
// library for them.
#include <windows.h>

#include <vector>

#include "dataaccess/bound_entry.h"
#include "dataaccess/file_access_driver.h"

namespace tq {

namespace {

struct VersionFunctions {
  using Size = DWORD(WINAPI*)(LPCSTR, LPDWORD);
  using Info = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
  using Query = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
  platform::Library library;
  Size size = nullptr;
  Info info = nullptr;
  Query query = nullptr;

  VersionFunctions() {
    if (!library.Load("version.dll")) return;
    size = AsFunction<Size>(library.Symbol("GetFileVersionInfoSizeA"));
    info = AsFunction<Info>(library.Symbol("GetFileVersionInfoA"));
    query = AsFunction<Query>(library.Symbol("VerQueryValueA"));
  }
  bool Usable() const { return size && info && query; }
};

const VersionFunctions& Functions() {
  static const VersionFunctions functions;
  return functions;
}

}  // namespace

bool LibraryFileVersion(const platform::Library& /*library*/, const void* entry,
                        std::uint32_t& version) {
  if (!entry) return false;
  const VersionFunctions& api = Functions();
  if (!api.Usable()) return false;
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(entry), &module)) {
    return false;
  }
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  DWORD ignored = 0;
  DWORD size = api.size(path, &ignored);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!api.info(path, 0, size, data.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (!api.query(data.data(), "\\", reinterpret_cast<void**>(&info), &info_size) || !info ||
      info_size < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD) {
    return false;
  }
  version = info->dwFileVersionMS;
  return true;
}

}  // namespace tq
