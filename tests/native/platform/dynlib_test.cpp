// Loading libraries by name and binding entry points by name.
#include "platform/dynlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/test_support.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace fs = std::filesystem;
using tq::platform::Library;
using tq::test::TempDir;

namespace {

#ifdef _WIN32
const char* const kSystemLibrary = "KERNEL32.DLL";
const char* const kLengthEntry = "lstrlenA";
using LengthFn = int(__stdcall*)(const char*);
#else
const char* const kSystemLibrary = "libc.so.6";
const char* const kLengthEntry = "strlen";
using LengthFn = std::size_t (*)(const char*);
#endif

}  // namespace

TEST(Library, BindsEntryPointsByName) {
  Library lib;
  EXPECT_EQ(lib.Symbol(kLengthEntry), nullptr);  // nothing loaded yet
  ASSERT_TRUE(lib.Load(kSystemLibrary)) << lib.Error();
  EXPECT_TRUE(lib.IsLoaded());
  auto length = reinterpret_cast<LengthFn>(lib.Symbol(kLengthEntry));
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("Tarquil"), 7u);
  EXPECT_EQ(lib.Symbol("NoSuchEntryPoint"), nullptr);

  Library moved(std::move(lib));
  EXPECT_FALSE(lib.IsLoaded());
  EXPECT_NE(moved.Symbol(kLengthEntry), nullptr);
  moved.Free();
  EXPECT_FALSE(moved.IsLoaded());
  EXPECT_EQ(moved.Symbol(kLengthEntry), nullptr);
}

TEST(Library, MissingLibraryFails) {
  TempDir t;
  tq::test::WriteAll("BROKEN.DLL", "not a library at all");
  for (const char* name : {"NOSUCH.DLL", "nodir\\NOSUCH.DLL", "BROKEN.DLL", ""}) {
    Library lib;
    EXPECT_FALSE(lib.Load(name)) << name;
    EXPECT_FALSE(lib.IsLoaded()) << name;
    EXPECT_FALSE(lib.Error().empty()) << name;
  }
}

#ifndef _WIN32
// A Windows library name finds the shared library in the current directory
// under each of its spellings. The library is a private copy of the maths
// library, so that where a bound entry point lives shows which file loaded.
TEST(Library, WindowsNameFindsSharedLibrary) {
  double (*cosine)(double) = &::cos;
  Dl_info info;
  ASSERT_NE(dladdr(reinterpret_cast<void*>(cosine), &info), 0);
  const fs::path system_copy = info.dli_fname;

  const struct {
    const char* on_disk;
    const char* loaded;
  } cases[] = {
      {"TQMATH.DLL", "tqmath.dll"},
      {"TqMath.so", "TQMATH.DLL"},
      {"libtqmath.so", "TQMath.Dll"},
      {"sub/LIBTQMATH.SO", "SUB\\TqMath.DLL"},
  };
  for (const auto& c : cases) {
    TempDir t;
    fs::create_directories(fs::path(c.on_disk).parent_path().empty() ? "." : fs::path(c.on_disk).parent_path());
    fs::copy_file(system_copy, c.on_disk);
    Library lib;
    ASSERT_TRUE(lib.Load(c.loaded)) << c.loaded << ": " << lib.Error();
    void* entry = lib.Symbol("cos");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(dladdr(entry, &info), 0);
    EXPECT_TRUE(fs::equivalent(info.dli_fname, t.path() / c.on_disk)) << info.dli_fname;
    EXPECT_DOUBLE_EQ(reinterpret_cast<double (*)(double)>(entry)(0.0), 1.0);
  }
}
#endif
