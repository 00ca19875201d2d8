#pragma once
// The shell's tests run in a fresh folder with a settings file of their own
// and the scripted user interface installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/ui.h"
#include "support/test_support.h"

namespace tq::shell::test {

inline void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value ? value : "");
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    if (const char* old = std::getenv("TARQUIL_INI")) old_ini_ = old;
    SetEnv("TARQUIL_INI", dir_.file("Tarquil.Ini").c_str());
  }
  ~ShellTest() override { SetEnv("TARQUIL_INI", old_ini_ ? old_ini_->c_str() : nullptr); }

  std::string Ini() const { return tq::test::ReadAll(dir_.file("Tarquil.Ini")); }

  tq::test::TempDir dir_;
  ScriptedUI ui_;

 private:
  std::optional<std::string> old_ini_;
};

}  // namespace tq::shell::test
