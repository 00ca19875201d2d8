// DriverFile: held-back writes of an exclusive file read back and land on
// disk exactly as direct writes do.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dataaccess/file_access_driver.h"
#include "native/dataaccess/driver_test_util.h"
#include "support/test_support.h"

namespace tq::drivertest {
namespace {

// The one-byte read comes first so that whatever the file buffers around that offset is loaded
// before the write changes it. The three-byte read afterwards must then return the new bytes, not
// the buffered old ones.
TEST(DriverFile, ExclusiveFileReadsItsOwnWritesEverywhere) {
  TempDir dir;
  // With 20000 bytes, offset 19999 is the last one, so the three bytes written there run past the
  // end and the size becomes 20002.
  WriteAll("held.bin", std::string(20000, '.'));
  DriverFile held;
  ASSERT_TRUE(held.Open("held.bin", platform::File::ReadWrite, true));
  TqFile* f = held.get();
  char got[4] = {};
  // Beyond the held head: read (and read ahead), write, read again.
  for (std::int64_t at : {10, 5000, 19999}) {
    SCOPED_TRACE(at);
    ASSERT_EQ(f->read_at(f->context, at, got, 1), 1);
    ASSERT_EQ(f->write_at(f->context, at, "XYZ", 3), 3);
    ASSERT_EQ(f->read_at(f->context, at, got, 3), 3);
    EXPECT_EQ(std::string(got, 3), "XYZ");
  }
  EXPECT_EQ(f->size(f->context), 20002);
  // The bytes on disk are compared only after Close, since an exclusive file may hold writes back
  // until then.
  ASSERT_TRUE(held.Close());
  const std::string bytes = ReadAll("held.bin");
  EXPECT_EQ(bytes.substr(10, 3), "XYZ");
  EXPECT_EQ(bytes.substr(5000, 3), "XYZ");
  // Without a length, substr runs to the end of the file, so this also shows that nothing follows
  // the last write.
  EXPECT_EQ(bytes.substr(19999), "XYZ");
}

TEST(DriverFile, ExclusiveFileBehavesLikeADirectOne) {
  TempDir dir;
  // The fixed seed gives the same operations on each run, so a failing round and op can be
  // repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Lengths run from 0 to 8999, so an empty file can come up too.
    const std::string start(random() % 9000, 'S');
    WriteAll("direct.bin", start);
    WriteAll("held.bin", start);
    DriverFile direct, held;
    ASSERT_TRUE(direct.Open("direct.bin", platform::File::ReadWrite));
    ASSERT_TRUE(held.Open("held.bin", platform::File::ReadWrite, true));
    TqFile* a = direct.get();
    TqFile* b = held.get();
    for (int op = 0; op < 400; ++op) {
      // Comparing sizes before each operation catches a wrong size left by the one before it. The
      // offset picked next can be equal to the size, or beyond it when the file is shorter than 64
      // bytes.
      const std::int64_t size = a->size(a->context);
      ASSERT_EQ(b->size(b->context), size);
      // Mostly near the start and the end, where records and headers go.
      std::int64_t at = random() % 3 == 0 ? random() % 64
                        : random() % 3 == 0 ? random() % (size + 1)
                                            : std::max<std::int64_t>(0, size - random() % 80);
      const auto count = static_cast<std::uint32_t>(1 + random() % 300);
      // Of the eight values, one truncates, three read and the other four write.
      switch (random() % 8) {
        case 0: {
          ASSERT_EQ(a->truncate(a->context, at), b->truncate(b->context, at));
          break;
        }
        case 1: case 2: case 3: {
          std::vector<char> x(count), y(count);
          std::int32_t got = a->read_at(a->context, at, x.data(), count);
          ASSERT_EQ(b->read_at(b->context, at, y.data(), count), got);
          // A negative answer counts as no bytes here; cast straight to size_t it would become a
          // huge length.
          ASSERT_EQ(std::string(x.data(), static_cast<std::size_t>(std::max(got, 0))),
                    std::string(y.data(), static_cast<std::size_t>(std::max(got, 0))));
          break;
        }
        default: {
          // The letter changes with each op and repeats after 26, so stale bytes seldom look like
          // the ones just written.
          std::string bytes(count, static_cast<char>('a' + op % 26));
          ASSERT_EQ(a->write_at(a->context, at, bytes.data(), count),
                    b->write_at(b->context, at, bytes.data(), count));
        }
      }
    }
    EXPECT_TRUE(direct.Close());
    EXPECT_TRUE(held.Close());
    EXPECT_EQ(ReadAll("held.bin"), ReadAll("direct.bin"));
  }
}

// The session only creates the file and lends a record layout. The record calls themselves go
// through a separate DriverFile, opened directly in one pass and exclusively in the other.
TEST(DriverFile, DriversWriteTheSameFilesThroughAnExclusiveOne) {
  for (const char* library : {"QXB.DLL", "TQC3.DLL"}) {
    SCOPED_TRACE(library);
    DriverSession s(library);
    ASSERT_EQ(s.load_result(), 0);
    const std::string ext = DataExtension(library);
    for (bool exclusive : {false, true}) {
      SCOPED_TRACE(exclusive);
      const std::string name = std::string(exclusive ? "HELD" : "DIRECT") + ext;
      ASSERT_EQ(s.Create(name, {{"NAME", TQ_FT_CHAR, 30}, {"QTY", TQ_FT_NUMERIC, 6}}), 0);
      ASSERT_EQ(s.Open(name), 0);
      // Record needs the field list and record length from Open, so it is called before Close.
      const std::string record = s.Record({"x"});
      s.Close();
      DriverFile file;
      ASSERT_TRUE(file.Open(name, platform::File::ReadWrite, exclusive));
      std::vector<char> buffer(record.begin(), record.end());
      buffer.push_back('\0');
      std::int32_t length = 0, count = 0, deleted = 0;
      void* none = nullptr;
      for (int i = 1; i <= 2000; ++i) {
        // NAME takes bytes 1 to 30. The terminator of snprintf lands on byte 31, the first of QTY,
        // which is why a blank is put back there.
        std::snprintf(buffer.data() + 1, 31, "%-30d", i);
        buffer[31] = ' ';
        // Number 0 appends and any other number rewrites that record: i = 14 rewrites record 7,
        // which exists by then.
        std::int32_t number = i % 7 == 0 ? i / 2 : 0;   // some rewrites among the appends
        deleted = i % 5 == 0;
        ASSERT_EQ(s.driver().WriteRecord(file.get(), &number, buffer.data(), &length, &none,
                                         &count, &deleted),
                  0);
        if (i % 100 == 0) {
          // Reads a recent record back between the writes. At i = 100 there are 86 records,
          // because 14 calls were rewrites, so record 76 is read.
          number = count - 10;
          ASSERT_EQ(s.driver().ReadRecord(file.get(), &number, buffer.data(), &length, &none,
                                          &count, &deleted),
                    0);
        }
      }
      ASSERT_TRUE(file.Close());
    }
    // The same records; for a table, the same bytes (the native files differ
    // in their file ids and so in their checksums).
    std::vector<std::string> records[2];
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(s.Open((k ? "HELD" : "DIRECT") + ext), 0);
      std::string record;
      for (std::int32_t r = 1; s.Read(r, record) == 0; ++r) records[k].push_back(record);
      s.Close();
    }
    // Of the 2000 writes, 285 have an i divisible by 7 and rewrite a record, which leaves 1715
    // appended. Records written with the deleted flag count as well.
    EXPECT_EQ(records[0].size(), 1715u);
    EXPECT_EQ(records[1], records[0]);
    if (ext == ".DBF") {
      EXPECT_EQ(ReadAll("HELD" + ext), ReadAll("DIRECT" + ext));
    }
  }
}

}  // namespace
}  // namespace tq::drivertest
