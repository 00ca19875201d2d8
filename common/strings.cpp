// Comparisons and searches against numbered strings, and the number reader
// of dialog fields.
#include "common/strings.h"

#include <algorithm>

#include "common/string_table.h"

namespace tq {
namespace {

// The size of the buffer a string is loaded into.
constexpr std::size_t kLoadBuffer = 200;

// With no NUL, find gives npos and substr keeps the whole view; "ab", NUL, "cd" is cut to "ab".
std::string_view AsCString(std::string_view s) { return s.substr(0, s.find('\0')); }

unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// strncmp over two C strings given as views; `fold` compares without case.
int CompareN(std::string_view a, std::string_view b, std::size_t count, bool fold) {
  // Past its end a view reads as 0, as a terminator would, so "ab" against "abc" compares 0 with
  // 'c' at i = 2 and gives -1.
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char ca = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    unsigned char cb = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    if (fold) {
      ca = Lower(ca);
      cb = Lower(cb);
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace

std::string LoadStringText(int n) {
  return std::string(AsCString(LoadString(n, kLoadBuffer - 1)));
}

int StringCompareNoCase(int n, std::string_view text, std::size_t count) {
  return CompareN(LoadStringText(n), AsCString(text), count, true);
}

int StringCompareN(int n, std::string_view text, std::size_t count) {
  return CompareN(LoadStringText(n), AsCString(text), count, false);
}

int StringCompare(int n, std::string_view text) {
  const std::string s = LoadStringText(n);
  const std::string_view t = AsCString(text);
  // The longer length is count enough: by then the loop has met a difference or run through both
  // texts.
  return CompareN(s, t, std::max(s.size(), t.size()), false);
}

std::size_t StringFind(int n, std::string_view text) {
  return AsCString(text).find(LoadStringText(n));
}

std::string& StringCopy(int n, std::string& text) {
  text = LoadStringText(n);
  return text;
}

std::int32_t ParseLong(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::string_view(" \t\n\v\f\r").find(text[i]) != std::string_view::npos)
    ++i;
  bool negative = false;
  // Only one sign is taken: "--5" stops at the second '-' and gives 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  // Unsigned arithmetic makes the wrap well defined: 4294967295 comes back as -1, and 4294967297
  // wraps to 1, which a minus sign turns into -1.
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

}  // namespace tq
