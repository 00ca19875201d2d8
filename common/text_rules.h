#pragma once
// Small text rules shared by every layer: comparisons without regard to
// letter case (on the platform layer's primitives, which the drivers share)
// and the C library's way of reading a leading number.
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/plain_text.h"

namespace tq::textrules {

inline char Lower(char c) { return platform::LowerAscii(c); }
inline char Upper(char c) { return platform::UpperAscii(c); }

inline bool EqualsNoCase(std::string_view a, std::string_view b) { return platform::EqualsNoCase(a, b); }

// Below zero, zero or above zero as `a` sorts before, with or after `b`,
// letters compared without regard to case; a text that is the beginning of
// the other sorts first.
inline int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char ca = Lower(a[i]), cb = Lower(b[i]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

inline bool EndsWithNoCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && EqualsNoCase(text.substr(text.size() - end.size()), end);
}

using platform::UpperCase;

// Reads a number as atol does: leading blanks, a sign, then digits; anything
// after them is ignored. Answers false when no digit comes. The value is held
// within the 32-bit range instead of overflowing.
inline bool ParseLeadingLong(std::string_view s, std::int32_t& value) {
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  std::int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (v <= INT32_MAX) v = v * 10 + (s[i] - '0');
  if (negative) v = -v;
  value = static_cast<std::int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
  return true;
}

// atol: 0 when no number stands at the start.
inline std::int32_t LeadingLong(std::string_view s) {
  std::int32_t v = 0;
  return ParseLeadingLong(s, v) ? v : 0;
}

}  // namespace tq::textrules
