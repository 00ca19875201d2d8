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

}  // namespace tq::test
