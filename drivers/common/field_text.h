#pragma once
// Field values as both drivers store them: fixed-width text, the same forms
// an xBase table holds (blank-padded characters, right-aligned numbers,
// T/F, YYYYMMDD, HHMMSS, right-aligned memo references).
#include <cstdint>

namespace tq::drv {

// Stored form (width bytes) to the program's form, in place, NUL at width.
std::int32_t FieldToProgram(char* value, std::int32_t width, std::int32_t type);
// Program's form (NUL-terminated, at most width characters) to the stored
// form, in place: exactly width bytes, NUL at width.
std::int32_t FieldToStored(char* value, std::int32_t width, std::int32_t type);

}  // namespace tq::drv

namespace tq::drv {

// A memo reference of `width` bytes: a block number in decimal, blanks
// around it; all blanks or 0 is no memo (block 0). False for anything else.
bool ParseMemoReference(const char* reference, std::int32_t width, std::uint32_t& block);
// Right-aligned with leading blanks; false when the number does not fit.
bool FormatMemoReference(std::uint32_t block, char* reference, std::int32_t width);

}  // namespace tq::drv
