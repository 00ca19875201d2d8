#pragma once
// Loading a library by name and binding its entry points by name.
#include <string>

namespace tq::platform {

class Library {
 public:
  Library() = default;
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  Library(Library&& other) noexcept;
  Library& operator=(Library&& other) noexcept;

  // `name` as the user wrote it ("QXB.DLL"); on POSIX the shared library is
  // looked up as the name itself, then with ".so" in place of ".DLL", then as
  // "lib" + base + ".so", each without regard to case, beside the program
  // and in the current directory. Answers false and keeps Error().
  bool Load(const std::string& name);
  void* Symbol(const char* entry) const;   // nullptr when missing
  bool IsLoaded() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  void Free();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace tq::platform
