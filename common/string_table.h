#pragma once
// The program's numbered strings. Every user-visible text with a number lives
// once in string_table.cpp; filters hold NUL characters between their items.
#include <string>
#include <string_view>

namespace tq {

// The string with number n, or an empty view when there is none.
std::string_view StringText(int n);
bool HasString(int n);

// The string as a std::string cut to at most max_len characters (the fixed
// buffers of the callers: 99 for message texts, 199 for loaded strings).
std::string LoadString(int n, std::size_t max_len = 199);

}  // namespace tq
