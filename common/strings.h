#pragma once
// Comparisons and searches against numbered strings. Each helper loads the
// string as a 200-character buffer would hold it (at most 199 characters,
// ending at its first NUL) and treats the other text as a C string too (it
// ends at its first NUL). Comparisons answer below zero, zero or above zero
// like strcmp, with the loaded string on the left.
//
// Setting a dialog control from a string and reading a control back are
// work of the Win32 views; their pure part is ParseLong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// String n as the 200-character load buffer holds it.
std::string LoadStringText(int n);

// Over the first `count` characters, without regard to case (C locale).
int StringCompareNoCase(int n, std::string_view text, std::size_t count);
// Over the first `count` characters, with case.
int StringCompareN(int n, std::string_view text, std::size_t count);
// Whole strings, byte by byte (the C library's strcmp).
int StringCompare(int n, std::string_view text);
// Where string n first stands inside `text`, or npos. An empty (or missing)
// string stands at 0, as strstr finds it.
std::size_t StringFind(int n, std::string_view text);
// Replaces `text` with string n; answers it.
std::string& StringCopy(int n, std::string& text);

// A signed 32-bit decimal number read the way atol reads it: leading white
// space skipped, an optional sign, then digits up to the first other
// character; no digits give 0. Digits beyond the 32-bit range wrap around
// as the 32-bit arithmetic of the classic run-time did.
std::int32_t ParseLong(std::string_view text);

}  // namespace tq
