// Fuzz target: the index engine on an arbitrary index file. The input is a
// byte of flags and the file. With flag bit 0 the header gets the engine's
// magic, version and page size, a key length of 1 to 40 and a key kind,
// and the header and every page get valid checksums, so that the tree's
// structure is what the engine meets. It then walks the index both ways,
// searches, adds and removes keys and walks again: nothing may read or
// write outside its memory, and no walk may go on for more entries than the
// file has room for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "drivers/common/btree_index.h"
#include "drivers/common/bytes.h"
#include "fuzz_support.h"

namespace {

using tq::drv::BTreeIndex;
using tq::drv::Crc32;
using tq::drv::Put16;
using tq::drv::Put32;
using tq::fuzz::Require;

constexpr std::uint32_t kPage = BTreeIndex::kPageSize;

void Seal(std::vector<std::uint8_t>& f) {
  if (f.size() < 64) f.resize(64, 0);
  static const std::uint8_t magic[8] = {'T', 'Q', 'I', 'N', 'D', 'E', 'X', 0x1A};
  std::memcpy(f.data(), magic, sizeof magic);
  Put16(&f[8], BTreeIndex::kFormatVersion);
  Put16(&f[10], kPage);
  f[12] = static_cast<std::uint8_t>(1 + f[12] % TQ_MAX_KEY_LENGTH);
  f[13] = (f[13] & 1) ? TQ_KEY_NUMERIC : TQ_KEY_STRING;
  Put32(&f[60], Crc32(f.data(), 60));
  for (std::size_t at = kPage; at + kPage <= f.size(); at += kPage)
    Put32(&f[at], Crc32(&f[at + 4], kPage - 4));
}

// Walks the whole index one way; false when the walk does not end where a
// file of this size must.
bool Walk(BTreeIndex& index, bool forward, std::size_t bound) {
  char key[TQ_MAX_KEY_LENGTH + 1];
  std::int32_t record = 0;
  std::size_t steps = 0;
  for (bool more = forward ? index.First(key, &record) : index.Last(key, &record); more;
       more = forward ? index.Next(key, &record) : index.Previous(key, &record)) {
    if (++steps > bound) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 64 * kPage) return 0;
  static const std::string name = tq::fuzz::FuzzPath("FUZZ.QXI");
  std::vector<std::uint8_t> file(data + 1, data + size);
  if (data[0] & 1) Seal(file);
  tq::fuzz::WriteBytes(name, file.data(), file.size());
  const int key_length = file.size() > 12 ? file[12] : 1;
  const int kind = file.size() > 13 ? file[13] : TQ_KEY_STRING;

  BTreeIndex index;
  index.Open(name, key_length, kind, false);
  if (!index.IsOpen()) return 0;
  index.SetDupes((data[0] & 2) != 0);
  // Entries of 5 bytes at least, a page of 4096 bytes each: a walk of more
  // entries than that goes round in circles.
  const std::size_t bound = (file.size() / kPage + 1) * (kPage / 5) + 1;
  Require(Walk(index, true, bound));
  Require(Walk(index, false, bound));

  // Keys taken from the input's last bytes.
  std::string key(data + size - std::min<std::size_t>(size, 12), data + size);
  for (char& c : key)
    if (c == '\0') c = 'A';
  std::int32_t record = 0;
  index.Search(key.c_str(), &record);
  index.SearchExact(key.c_str(), 7);
  for (std::int32_t r = 1; r <= 40; ++r) {
    key[static_cast<std::size_t>(r) % key.size()] = static_cast<char>('A' + r % 26);
    index.Add(key.c_str(), r);
    if (r % 3 == 0) index.Remove(key.c_str(), r - 1);
  }
  index.SetError(0);
  Require(Walk(index, true, bound + 40));
  Require(Walk(index, false, bound + 40));
  index.Close();
  return 0;
}
