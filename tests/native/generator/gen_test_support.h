#pragma once
// Fixtures of the generator tests: a fresh project folder made current, a
// private settings file, a scripted user interface, and the kit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "generator/app_generator.h"
#include "generator/file_header.h"
#include "support/test_support.h"

namespace tq::gentest {

using test::DataFile;
using test::TempDir;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Put(value);
  }
  ~ScopedEnv() { Put(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void Put(const std::optional<std::string>& value) {
#ifdef _WIN32
    _putenv_s(name_, value ? value->c_str() : "");
#else
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
#endif
  }
  const char* name_;
  std::optional<std::string> old_;
};

// A file of tests/data. Under Wine the folder comes as a Linux path, which
// Windows would take on the current drive: drive Z: is the Linux root.
inline std::string TestData(const std::string& name) {
  std::string path = DataFile(name);
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
  return path;
}

// The kit folder of the source tree.
inline std::filesystem::path KitDir() {
  return std::filesystem::absolute(std::filesystem::path(TestData("..")) / ".." / "kit");
}

// A project folder with its own settings file (user "Ann Author", company
// "Tarquil Test", the Other compiler) and headers dated 03/07/25.
class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() : ini_("TARQUIL_INI", dir_.file("Tarquil.Ini")) {
    settings::SetUserName("Ann Author");
    settings::SetCompanyName("Tarquil Test");
    settings::SetCompiler(settings::kOtherCompiler);
    gen::ProgramSession().header_date = "03/07/25";
  }
  ~GeneratorTest() override { gen::ProgramSession().header_date.clear(); }

  // Copies the kit into the project folder as KIT (the source directory the
  // tests name, so that SD lines do not depend on where the tree lies).
  void CopyKit(const std::string& to = "KIT") {
    std::filesystem::copy(KitDir(), dir_.path() / to, std::filesystem::copy_options::recursive);
  }

  TempDir dir_;
  ScopedEnv ini_;
  ScriptedUI ui_;
};

// The objects of one run of application `name` from `desktop`, for a test
// that runs a pass by itself: the options are those the desktop gives at
// construction (a test may change them), the session the program's unless
// one is given.
struct PassRun {
  PassRun(const std::string& name, DesktopFile& desktop,
          gen::GenerationSession& run_session = gen::ProgramSession())
      : session(run_session), options(RunOptionsFor(name, desktop, session)) {}
  PassRun(const PassRun&) = delete;
  PassRun& operator=(const PassRun&) = delete;

  gen::GenerationSession& session;
  RunOptions options;
  RunState state;
  gen::OutputSet outputs;
  gen::RunDefinitions definitions;
  RunMeter meter;
  PassContext ctx{options, state, outputs, definitions, session, meter};
};

// The text of `name` as the run holds it before its commit; empty when the
// run made no such file.
inline std::string Made(const gen::OutputSet& outputs, const std::string& name) {
  const std::string* text = outputs.Find(name);
  return text ? *text : std::string();
}

// The lines of a text, split at CR LF (a last piece without CR LF included).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace tq::gentest
