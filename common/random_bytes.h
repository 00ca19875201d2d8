#pragma once
// Random bytes from the operating system's own source, for salts and the
// like: what no seeded generator of the program could guess.
#include <cstdint>
#include <span>

namespace tq {

// Fills the bytes; false when the system gave none (nothing is then to be
// trusted in them).
bool SystemRandomBytes(std::span<std::uint8_t> out);

}  // namespace tq
