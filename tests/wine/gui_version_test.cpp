// The release's one version number where a user meets it: the version
// resources of the program and the drivers (a driver's file version stays
// the driver interface's, which the loader checks) and the About box.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui_harness.h"
#include "resource.h"
#include "tq_version.h"

namespace tq::gui {
namespace {

// What ReadVersion copies out of a file's version resource. With found false the numbers are zero
// and product is empty; with found true product can still be empty, as the string is looked up
// apart from the numbers.
struct VersionResource {
  bool found = false;
  DWORD file_ms = 0, file_ls = 0, product_ms = 0, product_ls = 0;
  std::string product;   // the "ProductVersion" string
};

VersionResource ReadVersion(const std::string& file) {
  VersionResource v;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &handle);
  if (size == 0) return v;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, data.data())) return v;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &len) || !fixed) return v;
  // The fixed block lies inside data, which ends with this function, so its numbers are copied out
  // instead of the pointer being kept.
  v.found = true;
  v.file_ms = fixed->dwFileVersionMS;
  v.file_ls = fixed->dwFileVersionLS;
  v.product_ms = fixed->dwProductVersionMS;
  v.product_ls = fixed->dwProductVersionLS;
  char* text = nullptr;
  // The path names one string table, US English (0409) in code page 1252 (04E4); a string stored
  // only under another language leaves product empty.
  if (VerQueryValueA(data.data(), "\\StringFileInfo\\040904E4\\ProductVersion",
                     reinterpret_cast<void**>(&text), &len) && text)
    v.product = text;
  return v;
}

constexpr DWORD kReleaseMs = MAKELONG(TQ_VERSION_MINOR, TQ_VERSION_MAJOR);
constexpr DWORD kReleaseLs = MAKELONG(0, TQ_VERSION_PATCH);
constexpr DWORD kDriverInterface = MAKELONG(6, 1);

TEST(VersionResources, TheProgramAndEveryShippedDriverCarryTheReleaseVersion) {
  struct Case {
    const char* file;
    DWORD file_ms, file_ls;   // file_ls unchecked for the drivers
  };
  const Case cases[] = {
      {"Tarquil.exe", kReleaseMs, kReleaseLs},
      {"QXB.DLL", kDriverInterface, 0},
      {"TQC3.DLL", kDriverInterface, 0},
      {"TQSQL.DLL", kDriverInterface, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = ExeFolder() + c.file;
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const VersionResource v = ReadVersion(path);
    // A failed ASSERT leaves the whole test, so the files after this one go unchecked; the EXPECTs
    // below let the loop run on.
    ASSERT_TRUE(v.found);
    EXPECT_EQ(v.product, TQ_VERSION_STRING);
    EXPECT_EQ(v.product_ms, kReleaseMs);
    EXPECT_EQ(v.product_ls, kReleaseLs);
    EXPECT_EQ(v.file_ms, c.file_ms) << "a driver's file version is the interface version 1.6";
    if (c.file_ms == kReleaseMs) {
      EXPECT_EQ(v.file_ls, c.file_ls);
    }
  }
}

using GuiAbout = TarquilTest;

TEST_F(GuiAbout, TheAboutBoxShowsTheReleaseVersion) {
  Configure();
  ASSERT_TRUE(Start());
  // The splash is the same dialog without its OK button; it goes first.
  ASSERT_TRUE(WaitFor([&] { return FindTopWindow(program_.id(), "#32770", "About Tarquil") == nullptr; },
                      8000));
  Command(CM_ABOUT);
  HWND about = WaitDialog("About Tarquil");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(about, IDOK))) << "the About box, not the splash";
  // The box is compared with the program's own resource, and that with the header's string, so all
  // three have to agree.
  const VersionResource exe = ReadVersion(TarquilExe());
  EXPECT_EQ(TextOf(GetDlgItem(about, ID_ABOUT_VERSION)), "Version " + exe.product);
  EXPECT_EQ(exe.product, TQ_VERSION_STRING);
  Click(about, IDOK);
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(about); }));
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
