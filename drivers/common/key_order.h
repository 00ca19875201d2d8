#pragma once
// The two key orders of the index files. Keys are fixed-width byte strings
// (blank-padded): kind 10 orders them byte by byte, kind 11 by the decimal
// number each one spells ("  12.50", "-3", "19991231"), without going through
// floating point; a key that spells no number sorts before every number.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tq::drv {

// < 0, 0, > 0.
int CompareKeys(int kind, const std::uint8_t* a, const std::uint8_t* b, std::size_t length);

// Bytes whose byte order is the key order of CompareKeys: the key itself for
// kind 10; for kind 11 a form of the number (equal for equal values) and,
// for a key that spells no number, a zero byte before the key.
std::string SortableKey(int kind, const std::uint8_t* key, std::size_t length);

}  // namespace tq::drv
