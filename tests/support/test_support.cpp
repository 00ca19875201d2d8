#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace tq::test {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  old_ = fs::current_path();
  for (;;) {
    std::ostringstream name;
    name << "tq-test-" << rd() << "-" << counter++;
    path_ = fs::temp_directory_path() / name.str();
    std::error_code ec;
    if (fs::create_directory(path_, ec)) break;
  }
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::current_path(old_, ec);
  fs::remove_all(path_, ec);
}

std::string ReadAll(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string DataFile(const std::string& name) {
  const char* dir = std::getenv("TQ_TEST_DATA");
  const std::string path = (fs::path(dir ? dir : "tests/data") / name).string();
  // A golden file that cannot be found would read as empty and could compare
  // equal to an empty output: make that a failure of its own.
  std::error_code ec;
  if (!fs::exists(path, ec)) ADD_FAILURE() << "test data not found: " << path;
  return path;
}

}  // namespace tq::test
