#pragma once
// What the tests that build generated applications share: a fresh copy of
// the sample project, the build tree's kit, the settings of an "Other"
// build, and the build itself with MAKE.exe and the generated makefile.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "wine/gui_harness.h"

namespace tq::kittest {

namespace fs = std::filesystem;

// The kit the win32 build installs beside bin/: TQWB.LIB, the headers, the
// makefile templates and the drivers.
inline fs::path KitFolder() { return fs::absolute(fs::path(gui::ExeFolder()) / ".." / "SOURCE"); }

// A fresh copy of examples/ in a temporary folder named after `prefix` and
// this process; empty when the test data cannot be found.
inline fs::path CopySample(const std::string& prefix) {
  const char* data = std::getenv("TQ_TEST_DATA");
  if (!data) return {};
  const fs::path project =
      fs::temp_directory_path() / (prefix + "-" + std::to_string(GetCurrentProcessId()));
  std::error_code ec;
  fs::remove_all(project, ec);
  fs::copy(fs::path(data) / ".." / ".." / "examples", project, fs::copy_options::recursive, ec);
  return ec ? fs::path() : project;
}

// The settings of a build with the "Other" compiler and both drivers;
// `user` and `company` go into the generated file headers as they stand.
inline std::string WriteBuildIni(const fs::path& project, const std::string& user = "Kit Test",
                                 const std::string& company = "Tarquil") {
  const std::string ini = (project / "build.ini").string();
  test::WriteAll(ini, "[Tarquil]\r\nUserName=" + user + "\r\nCompanyName=" + company +
                          "\r\nCompiler=Other\r\n"
                          "[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  return ini;
}

// Builds `name`.exe in `project` as the desktop panel does for "Other":
// MAKE.exe -f name.MAK with the messages into name.msg. Fails the test when
// make fails, a message line holds ERROR or FATAL in any letter case, or no
// program was made.
inline void BuildWithMake(const fs::path& project, const std::string& name) {
  gui::Program make;
  ASSERT_TRUE(make.Start(gui::ExeFolder() + "MAKE.exe", "-f " + name + ".MAK>" + name + ".msg",
                         project.string()));
  const DWORD code = make.WaitForExit(600000);
  const std::string messages = test::ReadAll((project / (name + ".msg")).string());
  ASSERT_EQ(code, 0u) << messages;
  std::string upper = messages;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(upper.find("ERROR"), std::string::npos) << messages;
  EXPECT_EQ(upper.find("FATAL"), std::string::npos) << messages;
  ASSERT_TRUE(fs::exists(project / (name + ".exe"))) << messages;
}

// The children of a window of one class, in creation order.
inline std::vector<HWND> Children(HWND parent, const char* cls) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (gui::ClassOf(c) == cls) out.push_back(c);
  return out;
}

inline HWND ChildWithText(HWND parent, const char* cls, const std::string& text) {
  for (HWND c : Children(parent, cls))
    if (gui::TextOf(c) == text) return c;
  return nullptr;
}

// The texts of a message box.
inline std::string BoxText(HWND box) {
  std::string text;
  for (HWND c : Children(box, "Static")) text += gui::TextOf(c);
  return text;
}

}  // namespace tq::kittest
