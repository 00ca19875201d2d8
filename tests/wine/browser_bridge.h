#pragma once
// Wine's browser bridge (winebrowser) as the GUI tests see it: the Linux
// name of a Windows file, and the prefix's list of host browsers that the
// bridge tries, replaced for a test.
#include <windows.h>

#include <string>

namespace tq::gui {

inline constexpr char kBridgeKey[] = "Software\\Wine\\WineBrowser";
inline constexpr char kBrowsers[] = "Browsers";

// The Linux name of a Windows file name (Wine's own conversion).
inline std::string UnixName(const std::string& windows_name) {
  using Convert = char*(CDECL*)(const WCHAR*);
  auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!convert) return "";
  const std::wstring wide(windows_name.begin(), windows_name.end());
  char* unix_name = convert(wide.c_str());
  if (!unix_name) return "";
  std::string result = unix_name;
  HeapFree(GetProcessHeap(), 0, unix_name);
  return result;
}

// The prefix's list of host browsers for the bridge, replaced for the
// life of the object and put back after.
class BridgeBrowsers {
 public:
  explicit BridgeBrowsers(const std::string& value) {
    RegCreateKeyExA(HKEY_CURRENT_USER, kBridgeKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    char old[1024] = {};
    DWORD size = sizeof old, type = 0;
    had_ = RegQueryValueExA(key_, kBrowsers, nullptr, &type, reinterpret_cast<BYTE*>(old),
                            &size) == ERROR_SUCCESS;
    if (had_) old_.assign(old, size), old_type_ = type;
    RegSetValueExA(key_, kBrowsers, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  ~BridgeBrowsers() {
    if (had_)
      RegSetValueExA(key_, kBrowsers, 0, old_type_, reinterpret_cast<const BYTE*>(old_.data()),
                     static_cast<DWORD>(old_.size()));
    else
      RegDeleteValueA(key_, kBrowsers);
    RegCloseKey(key_);
  }
  BridgeBrowsers(const BridgeBrowsers&) = delete;
  BridgeBrowsers& operator=(const BridgeBrowsers&) = delete;

 private:
  HKEY key_ = nullptr;
  bool had_ = false;
  std::string old_;
  DWORD old_type_ = REG_SZ;
};

}  // namespace tq::gui
