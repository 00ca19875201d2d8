// The Windows side of finding mingw-w64: the search MAKE.EXE and the first
// run build from this process's PATH and TARQUIL_MAKE, over real folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/host_tools.h"
#include "support/test_support.h"

namespace {

using tq::platform::host::WindowsToolSearch;
using tq::platform::tools::FindMake;
using tq::platform::tools::MissingToolMessage;

// Sets an environment variable of this process for a scope, null removing it, and restores it at
// the end. The name is kept as a pointer and must outlive the object; the value is used only in
// the constructor, so a temporary's c_str() will do.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Read before it is overwritten. The call gives 0 for an empty variable as for a missing one,
    // so an empty one is removed on restore.
    had_ = GetEnvironmentVariableA(name, old_, sizeof old_) > 0;
    SetEnvironmentVariableA(name, value);
  }
  ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_ : nullptr); }

 private:
  const char* name_;
  char old_[32767] = {};
  bool had_ = false;
};

TEST(WindowsToolSearch, FindsTheToolsInThePathFoldersOfThisProcess) {
  tq::test::TempDir dir;
  CreateDirectoryA(dir.file("empty").c_str(), nullptr);
  CreateDirectoryA(dir.file("mingw32").c_str(), nullptr);
  CreateDirectoryA(dir.file("mingw32\\bin").c_str(), nullptr);
  // A folder named like the tool is not the tool.
  CreateDirectoryA(dir.file("empty\\g++.exe").c_str(), nullptr);
  const std::string bin = dir.file("mingw32\\bin");
  const std::string path = dir.file("empty") + ";" + bin;
  // Guards end in reverse order: the later one on TARQUIL_MAKE puts back this unset state, then
  // this one the original value.
  ScopedVariable no_setting("TARQUIL_MAKE", nullptr);
  ScopedVariable on_path("PATH", path.c_str());

  const std::string nothing = MissingToolMessage(WindowsToolSearch());
  EXPECT_NE(nothing.find("mingw32-make.exe) not found on PATH"), std::string::npos) << nothing;

  // An empty file is enough, as the tool only has to be found, not run.
  tq::test::WriteAll(bin + "\\mingw32-make.exe", "");
  const std::string no_compiler = MissingToolMessage(WindowsToolSearch());
  EXPECT_NE(no_compiler.find("g++.exe) not found"), std::string::npos) << no_compiler;

  tq::test::WriteAll(bin + "\\g++.exe", "");
  EXPECT_EQ(MissingToolMessage(WindowsToolSearch()), "");
  EXPECT_EQ(FindMake(WindowsToolSearch()), bin + "\\mingw32-make.exe");

  // Both tools are still on PATH, yet a message is expected: a setting that names no existing file
  // is reported, not passed over.
  ScopedVariable setting("TARQUIL_MAKE", dir.file("nowhere\\make.exe").c_str());
  const std::string wrong = MissingToolMessage(WindowsToolSearch());
  EXPECT_NE(wrong.find("TARQUIL_MAKE names"), std::string::npos) << wrong;
}

}  // namespace
