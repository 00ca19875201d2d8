#pragma once
// The two key orders of the index files. Keys are fixed-width byte strings
// (blank-padded): kind 10 orders them byte by byte, kind 11 by the decimal
// number each one spells ("  12.50", "-3", "19991231"), without going through
// floating point; a key that spells no number sorts before every number.
#include <cstddef>
#include <cstdint>

namespace tq::drv {

// < 0, 0, > 0.
int CompareKeys(int kind, const std::uint8_t* a, const std::uint8_t* b, std::size_t length);

}  // namespace tq::drv
