// The page cache in front of the drivers' files: whatever mix of reads,
// writes, holes and truncations goes through it, the driver reads what it
// wrote and the file ends up holding exactly that.
#include <gtest/gtest.h>

#include <random>

#include "dataaccess/data_file_cache.h"
#include "support/test_support.h"

namespace tq {
namespace {

constexpr std::uint32_t kPage = CachedFile::kPageSize;
constexpr std::size_t kSmallCache = 32;   // pages

// The file as it should be, beside the cached one.
class CacheModel {
 public:
  // Only the pointer is kept, so the CachedFile must outlive the model. The same pointer goes on
  // being used after the file is closed and opened again.
  explicit CacheModel(CachedFile& f) : io_(f.get()) {}
  void Write(std::int64_t at, const std::string& bytes) {
    ASSERT_EQ(io_->write_at(io_->context, at, bytes.data(), static_cast<std::uint32_t>(bytes.size())),
              static_cast<std::int32_t>(bytes.size()));
    // A write past the end leaves a hole of zeros. With 10 bytes held, 4 bytes written at 15 make
    // the size 19 and leave 10 to 14 zero.
    if (model_.size() < at + bytes.size()) model_.resize(static_cast<std::size_t>(at) + bytes.size(), '\0');
    model_.replace(static_cast<std::size_t>(at), bytes.size(), bytes);
  }
  void Read(std::int64_t at, std::uint32_t n) {
    // No write in these tests produces a question mark, so a byte that was counted but not filled
    // in shows up in the comparison.
    std::string got(n, '?');
    const std::int32_t count = io_->read_at(io_->context, at, got.data(), n);
    // With 100 bytes held, a read of 20 at 90 must return 10, and one at 150 must return 0 rather
    // than an error.
    const std::int64_t left = std::max<std::int64_t>(0, static_cast<std::int64_t>(model_.size()) - at);
    ASSERT_EQ(count, static_cast<std::int32_t>(std::min<std::int64_t>(n, left)));
    got.resize(static_cast<std::size_t>(count));
    // The position is capped at the size because substr throws when it starts beyond the end.
    ASSERT_EQ(got, model_.substr(static_cast<std::size_t>(std::min<std::int64_t>(at, static_cast<std::int64_t>(model_.size()))),
                                 static_cast<std::size_t>(count)));
  }
  void Truncate(std::int64_t size) {
    ASSERT_EQ(io_->truncate(io_->context, size), 0);
    // The size asked for may also be larger than the present one; the file then grows by zeros.
    model_.resize(static_cast<std::size_t>(size), '\0');
  }
  void CheckSize() { ASSERT_EQ(io_->size(io_->context), static_cast<std::int64_t>(model_.size())); }
  const std::string& bytes() const { return model_; }
  void Reset(const std::string& bytes) { model_ = bytes; }

 private:
  TqFile* io_;
  std::string model_;
};

std::string Pattern(std::mt19937& rng, std::size_t n) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>('a' + rng() % 26);
  return s;
}

TEST(CachedFile, MixedTrafficOverMorePagesThanItHoldsEndsInTheRightBytes) {
  test::TempDir dir;
  std::mt19937 rng(20240229);
  CachedFile f(kSmallCache * kPage);
  ASSERT_TRUE(f.Create("CACHE.BIN"));
  CacheModel m(f);
  const std::int64_t span = static_cast<std::int64_t>(kPage) * (kSmallCache + 12);
  for (int step = 0; step < 1500; ++step) {
    SCOPED_TRACE(step);
    const std::int64_t at = static_cast<std::int64_t>(rng() % static_cast<std::uint32_t>(span));
    switch (rng() % 10) {
      case 0:
        m.Truncate(at / 3);
        break;
      case 1:
        ASSERT_TRUE(f.Flush());
        break;
      case 2: case 3: case 4:
        m.Read(at, rng() % (2 * kPage));
        break;
      case 5:   // exactly a page, on a page boundary
        m.Write(at / kPage * kPage, Pattern(rng, kPage));
        break;
      default:
        m.Write(at, Pattern(rng, 1 + rng() % 3000));
        break;
    }
    m.CheckSize();
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(test::ReadAll("CACHE.BIN"), m.bytes());

  // Open again: the bytes on disk are read back through the cache.
  ASSERT_TRUE(f.Open("CACHE.BIN", platform::File::ReadWrite));
  m.Reset(test::ReadAll("CACHE.BIN"));
  m.CheckSize();
  for (int step = 0; step < 200; ++step) m.Read(rng() % static_cast<std::uint32_t>(span), kPage + 17);
  m.Write(static_cast<std::int64_t>(m.bytes().size()) + 5, "tail");   // a hole of five zeros
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(test::ReadAll("CACHE.BIN"), m.bytes());
}

// Records read in file order (the read-ahead path), in a random order (one
// page a read) and changed on the way, over a file several times the size
// of the cache: every read gives the file's bytes, every change reaches it.
TEST(CachedFile, FileOrderAndRandomReadsOverALargeFileGiveItsBytes) {
  test::TempDir dir;
  std::mt19937 rng(17);
  const std::size_t record = 48, records = kSmallCache * kPage * 5 / record + 7;
  test::WriteAll("RECORDS.BIN", Pattern(rng, record * records + 1));
  CachedFile f(kSmallCache * kPage);
  ASSERT_TRUE(f.Open("RECORDS.BIN", platform::File::ReadWrite));
  CacheModel m(f);
  m.Reset(test::ReadAll("RECORDS.BIN"));
  for (std::size_t n = 0; n < records; ++n) {
    m.Read(static_cast<std::int64_t>(n * record), record);
    if (n % 1000 == 999) m.Write(static_cast<std::int64_t>(n * record), Pattern(rng, record));
    if (HasFatalFailure()) return;
  }
  for (int step = 0; step < 3000; ++step) {
    const std::int64_t at = static_cast<std::int64_t>(rng() % records * record);
    if (step % 7 == 0) {
      m.Write(at, Pattern(rng, record));
    } else {
      m.Read(at, record);
    }
    // Now and then a run in file order from a random place, through pages
    // that are partly in the cache already.
    if (step % 500 == 0)
      for (std::int64_t k = 0; k < 3000; ++k) m.Read(at + k * 17, 40);
    if (HasFatalFailure()) return;
  }
  m.Read(static_cast<std::int64_t>(m.bytes().size()) - 10, 64);   // the end of the file
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(test::ReadAll("RECORDS.BIN"), m.bytes());
}

// Whatever was written after KeepUndo (inside the file, past its end, with
// pages written back on the way by flushes and by a full cache), Undo gives
// the file its bytes back; a file cut shorter meanwhile cannot be put back.
TEST(CachedFile, UndoPutsBackWhatTheFileHeld) {
  test::TempDir dir;
  std::mt19937 rng(5);
  const std::string original = Pattern(rng, kSmallCache * kPage * 2 + 77);
  for (const bool flush_on_the_way : {false, true}) {
    SCOPED_TRACE(flush_on_the_way);
    test::WriteAll("UNDO.BIN", original);
    CachedFile f(kSmallCache * kPage);
    ASSERT_TRUE(f.Open("UNDO.BIN", platform::File::ReadWrite));
    CacheModel m(f);
    m.Reset(original);
    f.KeepUndo();
    for (int step = 0; step < 400; ++step) {
      const std::int64_t at = static_cast<std::int64_t>(rng() % (original.size() * 3 / 2));
      m.Write(at, Pattern(rng, 1 + rng() % 700));
      if (flush_on_the_way && step % 50 == 0) {
        ASSERT_TRUE(f.Flush());
      }
      if (HasFatalFailure()) return;
    }
    m.Write(0, "HEAD");   // the first page, where a count would be
    ASSERT_TRUE(f.Undo());
    m.Reset(original);
    m.CheckSize();
    m.Read(0, 64);
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(test::ReadAll("UNDO.BIN"), original);
  }
  CachedFile f;
  ASSERT_TRUE(f.Open("UNDO.BIN", platform::File::ReadWrite));
  f.KeepUndo();
  ASSERT_EQ(f.get()->truncate(f.get()->context, 10), 0);
  EXPECT_FALSE(f.Undo());
  EXPECT_TRUE(f.Close());
}

TEST(CachedFile, ReadOnlyFileRefusesWritesAndTruncation) {
  test::TempDir dir;
  test::WriteAll("RO.BIN", "unchanged");
  CachedFile f;
  ASSERT_TRUE(f.Open("RO.BIN", platform::File::ReadOnly));
  TqFile* io = f.get();
  EXPECT_EQ(io->write_at(io->context, 0, "X", 1), -1);
  EXPECT_EQ(io->truncate(io->context, 0), -1);
  char buf[16] = {};
  // Nine bytes are in the file, so seven are left from offset 2. The zeroed buffer ends the text
  // for the string comparison.
  EXPECT_EQ(io->read_at(io->context, 2, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "changed");
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(test::ReadAll("RO.BIN"), "unchanged");
  EXPECT_FALSE(f.Open("MISSING.BIN", platform::File::ReadOnly));
}

// A file opened for reading only gives its bytes whether it is read from its
// view in memory or not: records in file order (through the block that
// moves along the file), runs from random places, backwards, random reads,
// to its very end and not beyond. A file open for writing, or empty, is not
// mapped and reads as before.
TEST(CachedFile, AReadOnlyFileReadsItsBytesMappedOrNot) {
  test::TempDir dir;
  std::mt19937 rng(29);
  const std::size_t record = 48;
  const std::string bytes = Pattern(rng, CachedFile::kReadAhead * kPage * 3 + 11);
  test::WriteAll("MAPPED.BIN", bytes);
  CachedFile f(kSmallCache * kPage);
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped);
    ASSERT_TRUE(f.Open("MAPPED.BIN", platform::File::ReadOnly));
    if (mapped) {
      ASSERT_TRUE(f.MapForReading());
    }
    CacheModel m(f);
    m.Reset(bytes);
    m.CheckSize();
    m.Read(0, 100);   // a header
    for (std::int64_t at = 100; at < static_cast<std::int64_t>(bytes.size()); at += record) {
      m.Read(at, record);
      if (HasFatalFailure()) return;
    }
    for (int step = 0; step < 2000; ++step) {
      const std::int64_t at = static_cast<std::int64_t>(rng() % (bytes.size() + 100));
      if (step % 100 == 0) {
        for (std::int64_t k = 0; k < 600; ++k) m.Read(at + k * record, record);
        for (std::int64_t k = 0; k < 50; ++k) m.Read(std::max<std::int64_t>(0, at - k * record), record);
      }
      m.Read(at, rng() % (2 * kPage));
      if (HasFatalFailure()) return;
    }
    m.Read(static_cast<std::int64_t>(bytes.size()) - 5, 64);   // across the end
    m.Read(static_cast<std::int64_t>(bytes.size()), 8);        // past it
    ASSERT_TRUE(f.Close());
  }

  ASSERT_TRUE(f.Open("MAPPED.BIN", platform::File::ReadWrite));
  EXPECT_FALSE(f.MapForReading());
  ASSERT_TRUE(f.Close());
  test::WriteAll("EMPTY.BIN", "");
  ASSERT_TRUE(f.Open("EMPTY.BIN", platform::File::ReadOnly));
  EXPECT_FALSE(f.MapForReading());
  char c = 0;
  EXPECT_EQ(f.get()->read_at(f.get()->context, 0, &c, 1), 0);
  EXPECT_TRUE(f.Close());
  EXPECT_EQ(test::ReadAll("MAPPED.BIN"), bytes);
}

}  // namespace
}  // namespace tq
