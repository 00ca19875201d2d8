#pragma once
// One keyboard hook for the thread, shared by every view that watches the
// keys (the desktop panel and the three designers). A view registers a
// handler for as long as it lives; the hook is installed with the first
// handler and removed with the last. Key-ups, and every key while the frame
// runs a modal command or a menu is browsed (the program-wide flag), pass
// on untouched; otherwise the handlers are asked, the newest first, and the
// first that answers true swallows the key. A handler decides itself
// whether its view is the one the key is for (the active or focused one).
#include <windows.h>

#include <functional>

namespace tq::win32 {

// The key-down's virtual-key code and its key data (bit 29: Alt is down).
using KeyHandler = std::function<bool(WPARAM key, LPARAM info)>;

class KeyHookEntry {
 public:
  explicit KeyHookEntry(KeyHandler handler);
  ~KeyHookEntry();
  KeyHookEntry(const KeyHookEntry&) = delete;
  KeyHookEntry& operator=(const KeyHookEntry&) = delete;

 private:
  friend LRESULT CALLBACK SharedKeyHook(int code, WPARAM wparam, LPARAM lparam);
  KeyHandler handler_;
};

}  // namespace tq::win32
