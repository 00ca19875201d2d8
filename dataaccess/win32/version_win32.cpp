// A driver DLL's version is the file version of its version resource.
#include <windows.h>

#include <vector>

#include "dataaccess/file_access_driver.h"

namespace tq {

// Goes from the address `entry` to the module that contains it, then to that module's file and its
// version block; `version` is set only on success.
bool LibraryFileVersion(const platform::Library& /*library*/, const void* entry,
                        std::uint32_t& version) {
  if (!entry) return false;
  HMODULE module = nullptr;
  // The reference count stays as it was, so no FreeLibrary has to follow.
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCSTR>(entry), &module)) {
    return false;
  }
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // A path that does not fit is cut and returns MAX_PATH.
  if (length == 0 || length >= MAX_PATH) return false;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return false;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT info_size = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &info_size) || !info ||
      info_size < sizeof(VS_FIXEDFILEINFO) || info->dwSignature != 0xFEEF04BD) {
    return false;
  }
  // The major number is in the high 16 bits, the minor in the low: 5.2 gives 0x00050002.
  version = info->dwFileVersionMS;
  return true;
}

}  // namespace tq
