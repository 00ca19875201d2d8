// Fuzz target: the native driver's readers (data file header and its
// companion copy, count, records, memos) on arbitrary bytes. The input is
// one byte of flags, two bytes each for the lengths of the data file and of
// the companion, then the data file, the companion and the memo file. With
// flag bit 0 the checksums of the data file's header, count and first
// records and the companion's checksum are made valid first, so that the
// readers behind the checks are reached.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver_fuzz_support.h"
#include "drivers/common/bytes.h"
#include "fuzz_support.h"

namespace {

using tq::drv::Crc32;
using tq::drv::Get32;
using tq::drv::Get64;
using tq::drv::Put32;

void SealTable(std::vector<std::uint8_t>& t) {
  if (t.size() < 64) return;
  const std::uint32_t length = Get32(&t[12]);
  if (length >= 64 && length <= t.size()) {
    std::uint32_t crc = Crc32(t.data(), 28);
    crc = Crc32(t.data() + 44, 20, crc);
    Put32(&t[28], Crc32(t.data() + 64, length - 64, crc));
  }
  Put32(&t[40], Crc32(&t[32], 8, static_cast<std::uint32_t>(Get64(&t[20]))));
  const std::uint32_t record = Get32(&t[16]), count = Get32(&t[32]);
  if (length < 64 || record == 0 || record > 32000) return;
  for (std::uint32_t n : {1u, 2u, count}) {
    if (n == 0) continue;
    const std::uint64_t at = length + static_cast<std::uint64_t>(n - 1) * (record + 4);
    if (at + record + 4 <= t.size()) Put32(&t[at + record], Crc32(&t[at], record, n));
  }
}

void SealCompanion(std::vector<std::uint8_t>& c) {
  if (c.size() < 32 || Get32(&c[12]) != c.size() - 32) return;
  Put32(&c[24], Crc32(c.data() + 32, c.size() - 32, Crc32(c.data(), 24)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  const bool seal = data[0] & 1;
  std::size_t rest = size - 5;
  const std::size_t table_size = (data[1] | (data[2] << 8)) % (rest + 1);
  rest -= table_size;
  const std::size_t companion_size = (data[3] | (data[4] << 8)) % (rest + 1);
  const std::uint8_t* p = data + 5;
  std::vector<std::uint8_t> table(p, p + table_size);
  std::vector<std::uint8_t> companion(p + table_size, p + table_size + companion_size);
  if (seal) {
    SealTable(table);
    SealCompanion(companion);
  }
  static const std::string folder = tq::fuzz::FuzzPath("");
  tq::fuzz::WriteBytes(folder + "FUZZ.Q3C", companion.data(), companion.size());
  tq::fuzz::MemoryFile t(table.data(), table.size());
  tq::fuzz::MemoryFile memo(p + table_size + companion_size, rest - companion_size);
  // The driver looks for the companion in the current folder: ours, for the
  // time of the call (libFuzzer's own paths may be relative to the other).
  char here[4096];
  tq::fuzz::Require(getcwd(here, sizeof here) != nullptr && chdir(folder.c_str()) == 0);
  tq::fuzz::ReadThrough(t, memo, "FUZZ.TQB");
  tq::fuzz::Require(chdir(here) == 0);
  return 0;
}
