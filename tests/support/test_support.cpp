/*
 * Gives tests a private working folder, byte-exact file access and comparison with golden files.
 * TempDir changes the current directory of the whole process, so relative names passed to ReadAll
 * and WriteAll land in its folder while it lives. ExpectGolden either rewrites the golden file
 * through WriteAll or compares against it through ReadAll, as the environment says.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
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
    // False without an error means the folder already existed, so another name is drawn. Only a
    // folder made by this call is accepted, because the destructor deletes it with its contents.
    if (fs::create_directory(path_, ec)) break;
  }
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Step out first: Windows does not remove a process's current directory. The error_code
  // overloads keep a failure from throwing out of the destructor.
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

namespace {

bool UpdatingGoldens() {
  const char* v = std::getenv("TQ_UPDATE_GOLDENS");
  // Only the exact value "1" rewrites; unset, empty, "0" or "true" all compare.
  return v && std::string(v) == "1";
}

// The command that runs the current test with golden files rewritten.
std::string RefreshCommand() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // ctest -R takes a regular expression, so the dot is escaped: suite A and test B give ^A\.B$,
  // which matches that test alone.
  std::string test = info ? std::string(info->test_suite_name()) + "\\." + info->name() : "";
  return "TQ_UPDATE_GOLDENS=1 ctest --preset native -R '^" + test + "$'";
}

}  // namespace

void ExpectGolden(const std::string& actual, const std::string& name) {
  const char* dir = std::getenv("TQ_TEST_DATA");
  const std::string path = (fs::path(dir ? dir : "tests/data") / name).string();
  if (UpdatingGoldens()) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    WriteAll(path, actual);
    // WriteAll reports no failure, so reading the bytes back is what reveals one.
    EXPECT_EQ(ReadAll(path), actual) << "golden file " << path << " could not be rewritten";
    std::fprintf(stderr, "[ GOLDEN   ] rewrote %s (%zu bytes)\n", path.c_str(), actual.size());
    return;
  }
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    ADD_FAILURE() << "golden file not found: " << path << "\n  to make it: " << RefreshCommand();
    return;
  }
  EXPECT_EQ(actual, ReadAll(path)) << "differs from the golden file " << path
                                   << "\n  if the change is meant, refresh it: " << RefreshCommand();
}

}  // namespace tq::test
