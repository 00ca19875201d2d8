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

#include "common/ui.h"
#include "dataaccess/data_file.h"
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

constexpr int kCustomersCommand = 102;   // the first item of the sample's menu

// A running copy of the built sample: its frame and its Customers window.
struct SampleCopy {
  gui::Program program;
  HWND frame = nullptr;
  HWND window = nullptr;
};

// Starts the sample built in `folder` there; true once its frame is shown.
inline bool StartSample(SampleCopy& c, const fs::path& folder) {
  if (!c.program.Start((folder / "SALES.exe").string(), "", folder.string())) return false;
  return gui::WaitFor([&] {
    return (c.frame = gui::FindTopWindow(c.program.id(), "TarquilFrame", "Corner Shop Sales")) !=
           nullptr;
  }, 30000);
}

// Opens the Customers window; true once it shows the first customer.
inline bool OpenCustomers(SampleCopy& c) {
  PostMessageA(c.frame, WM_COMMAND, kCustomersCommand, 0);
  return gui::WaitFor([&] {
    HWND client = FindWindowExA(c.frame, nullptr, "MDICLIENT", nullptr);
    c.window = client ? FindWindowExA(client, nullptr, "Database", "Customers") : nullptr;
    return c.window && ChildWithText(c.window, "TarquilEDIT", "Abbott Hardware");
  });
}

inline bool CloseSample(SampleCopy& c) {
  PostMessageA(c.frame, WM_CLOSE, 0, 0);
  return c.program.WaitForExit(20000) == 0;
}

// The name of a customer as the data file holds it, read through `library`.
inline std::string CustomerName(const std::string& library, const fs::path& file, int record) {
  ScriptedUI ui;
  DataFile df(library, file.string(), false);
  if (!df.ReadRecord(record)) return "<none>";
  std::string v = df.Value(df.FieldIndex("NAME"));
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

}  // namespace tq::kittest
