#pragma once
// Shared test fixtures: a private temporary folder made current for the test.
#include <filesystem>
#include <string>

namespace tq::test {

// Creates a fresh folder under the system temporary directory, makes it the
// current directory, and on destruction restores the old one and removes it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path old_;
};

// Whole file as bytes; empty when missing.
std::string ReadAll(const std::string& name);
// Writes bytes exactly (no line-end translation).
void WriteAll(const std::string& name, const std::string& bytes);
// A file of tests/data.
std::string DataFile(const std::string& name);

// Compares `actual` with the golden file `name` of tests/data (its bytes
// exactly). A failing comparison names the command that refreshes the file.
// With TQ_UPDATE_GOLDENS=1 in the environment the golden file is rewritten
// with `actual` instead, and the test says so on its output: look at the
// change (git diff tests/data) before committing it.
void ExpectGolden(const std::string& actual, const std::string& name);

}  // namespace tq::test
