// One program commits batches of records while others walk the file in
// index order: a walk never reads half a commit. tqdata's dump sees the file
// as it was before a load or after it, never between; a walk through the
// index alone, with no lock of its caller (as the run-time library's browse
// steps are), meets no torn page and no entry out of order.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "dataaccess/data_file.h"
#include "dataaccess/index_handle.h"
#include "native/dataaccess/data_file_fixture.h"
#include "platform/process.h"

namespace tq::datatest {
namespace {

// Distinct names spread over the whole key range, so that every batch puts
// keys before and after any point of a walk.
std::string Name(int i) {
  char text[16];
  std::snprintf(text, sizeof text, "N%06d", (i * 7919) % 100003);
  return text;
}

std::string Csv(int from, int count) {
  std::string csv = "NAME,CITY\r\n";
  for (int i = from; i < from + count; ++i)
    csv += Name(i) + ",C" + std::to_string(i % 37) + "\r\n";
  return csv;
}

class ConcurrentCommit : public DataFileTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::string lib() const { return GetParam(); }
  std::string file_ = std::string("CUST") + ExtensionOf(GetParam());
};

// A walk through the index alone, as a browse step of the run-time library
// makes it (its caller takes no lock): every entry in order, none twice, no
// damaged page met. Empty when the walk was sound.
std::string WalkFault(const FileAccessDriver& driver, const std::string& index_name) {
  IndexHandle index(driver);
  if (!index.Create(index_name, 10, TQ_KEY_STRING, false)) return "cannot open the index";
  if (std::int32_t e = index.GetKeyError()) return "open: error " + std::to_string(e);
  char key[11] = {};
  std::int32_t record = 0;
  std::string last;
  std::size_t entries = 0;
  for (bool more = index.FirstKey(key, record); more; more = index.NextKey(key, record)) {
    if (!(last < std::string(key)) || record < 1)
      return "entry " + std::to_string(entries) + " out of order: " + key;
    last = key;
    ++entries;
  }
  if (std::int32_t e = index.GetKeyError())
    return "error " + std::to_string(e) + " after " + std::to_string(entries) + " entries";
  return {};
}

TEST_P(ConcurrentCommit, AWalkSeesAWholeNumberOfCommits) {
  constexpr int kBase = 2000;
  // Large batches make a new tree beside the index; small ones go into the
  // tree key by key under one commit.
  std::vector<int> batches;
  for (int i = 0; i < 24; ++i) batches.push_back(i % 8 == 7 ? 1500 : 60);
  Make(lib(), file_, {Field("NAME", TQ_FT_CHAR, 10, 0, true), Field("CITY", TQ_FT_CHAR, 8, 0, true)});
  test::WriteAll("BASE.CSV", Csv(0, kBase));
  ASSERT_EQ(Run("tqdata load " + file_ + " BASE.CSV"), 0);
  std::vector<int> totals = {kBase};   // the record counts a reader may see
  for (std::size_t b = 0, from = kBase; b < batches.size(); from += batches[b], ++b) {
    test::WriteAll("B" + std::to_string(b) + ".CSV", Csv(static_cast<int>(from), batches[b]));
    totals.push_back(totals.back() + batches[b]);
  }
  FileAccessDriver driver;
  ASSERT_EQ(driver.Load(lib()), 0);
  std::string index_name;
  {
    DataFile df(lib(), file_, false);
    index_name = df.IndexFileName(df.Fields()[0]);
  }

  const pid_t writer = fork();
  if (writer == 0) {
    for (std::size_t b = 0; b < batches.size(); ++b) {
      const std::string command = platform::ProgramDirectory() + "/tqdata load " + file_ + " B" +
                                  std::to_string(b) + ".CSV >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) _exit(1);
    }
    test::WriteAll("LOADED", "");
    _exit(0);
  }
  ASSERT_GT(writer, 0);
  // Walks through the index alone, as fast as they come, in a program of
  // their own.
  const pid_t walker = fork();
  if (walker == 0) {
    int walks = 0;
    for (bool last = false; !last; ++walks) {
      last = platform::FileExists("LOADED");
      const std::string fault = WalkFault(driver, index_name);
      if (!fault.empty()) {
        std::fprintf(stderr, "walk %d: %s\n", walks, fault.c_str());
        _exit(1);
      }
    }
    std::printf("%d walks through the index\n", walks);
    _exit(0);
  }
  ASSERT_GT(walker, 0);

  int dumps = 0;
  for (bool last = false; !last;) {
    last = platform::FileExists("LOADED");
    // What tqdata exports in index order is the file after a whole number
    // of loads, every record once, in key order.
    // A failure ends the loop rather than the test, so that the writer and
    // the walker are stopped below before the folder goes away under them
    // (a walker left running would report files missing that were fine).
    const int dumped = Run("tqdata dump " + file_ + " --order NAME --out OUT.CSV");
    EXPECT_EQ(dumped, 0) << "dump " << dumps;
    if (dumped != 0) break;
    std::vector<std::string> names;
    {
      std::string out = test::ReadAll("OUT.CSV");
      std::size_t at = out.find('\n') + 1;
      for (std::size_t end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        names.push_back(out.substr(at, out.find(',', at) - at));
    }
    const auto total = std::find(totals.begin(), totals.end(), static_cast<int>(names.size()));
    if (total == totals.end()) {
      ADD_FAILURE() << "dump " << dumps << " gave " << names.size() << " records";
      break;
    }
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << "dump " << dumps;
    std::set<std::string> expected;
    for (int i = 0; i < *total; ++i) expected.insert(Name(i));
    EXPECT_TRUE(std::set<std::string>(names.begin(), names.end()) == expected) << "dump " << dumps;
    ++dumps;
    if (HasFailure()) break;
  }
  if (HasFailure()) {
    kill(writer, SIGKILL);
    kill(walker, SIGKILL);
  }
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a load failed";
  waitpid(walker, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a walk through the index failed";
  EXPECT_GE(dumps, 2);
  // And afterwards every record, in order, through the index.
  EXPECT_EQ(Records(lib(), file_, "NAME").size(), static_cast<std::size_t>(totals.back()));
}

INSTANTIATE_TEST_SUITE_P(Drivers, ConcurrentCommit, ::testing::Values("QXB.DLL", "TQC3.DLL"),
                         [](const auto& param) {
                           std::string n = param.param;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace tq::datatest
#endif
