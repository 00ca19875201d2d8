#pragma once
// What each system brings to Library (dynlib.cpp): loading a library by the
// name the user wrote, finding an entry point in it and releasing it. The
// POSIX and Win32 backends define these.
#include <string>

namespace tq::platform::system_library {

// A handle for the library `name` (not empty), or nullptr. `error` receives
// the system's reason for a failure; a load that succeeds after a failed
// attempt may leave that reason in place.
void* Open(const std::string& name, std::string& error);
void* Symbol(void* handle, const char* entry);
void Close(void* handle);

}  // namespace tq::platform::system_library
