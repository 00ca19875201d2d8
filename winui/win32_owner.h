#pragma once
// The program's module and the owner the core's messages and dialogs take
// from a view's window.
#include <windows.h>

#include "common/ui.h"

namespace tq::win32 {

inline tq::Owner OwnerOf(HWND window) { return reinterpret_cast<tq::Owner>(window); }

// The window an owner stands for (null for none).
inline HWND WindowOf(tq::Owner owner) { return reinterpret_cast<HWND>(owner); }

inline HINSTANCE Instance() { return GetModuleHandleA(nullptr); }

}  // namespace tq::win32
