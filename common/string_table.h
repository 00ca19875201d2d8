#pragma once
// The program's numbered strings. Every user-visible text with a number lives
// once in string_table.cpp; filters hold NUL characters between their items.
#include <span>
#include <string>
#include <string_view>

// The Win32 headers make LoadString a macro for their own function; a view
// that includes them first still reaches ours by this name (it can call the
// Win32 one as LoadStringA).
#ifdef LoadString
#undef LoadString
#endif

namespace tq {

// One numbered string. The text carries its own length, so that the NULs
// between the items of a filter are part of it.
struct StringEntry {
  int number;
  std::string_view text;
};

// The whole table, sorted by number, each number once.
std::span<const StringEntry> StringTable();

// The string with number n, or an empty view when there is none.
std::string_view StringText(int n);
bool HasString(int n);

// The string as a std::string cut to at most max_len characters (the fixed
// buffers of the callers: 99 for message texts, 199 for loaded strings).
std::string LoadString(int n, std::size_t max_len = 199);

}  // namespace tq
