#pragma once
// The two text primitives every layer needs, down here so that the drivers,
// the profile files and everything above them use the same ones: letters
// compared without regard to case (ASCII letters only, as the C locale does
// and as every file of the program is read), and blanks cut from the ends
// of a text.
#include <cstddef>
#include <string>
#include <string_view>

namespace tq::platform {

inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

inline std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

// The text without the characters of `front` before it and those of `back`
// after it (a NUL counts where the set holds one).
inline std::string_view TrimEnds(std::string_view s, std::string_view front, std::string_view back) {
  while (!s.empty() && front.find(s.front()) != std::string_view::npos) s.remove_prefix(1);
  while (!s.empty() && back.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}

// Blanks and tabs, the blanks of typed values and of padded fields.
inline constexpr std::string_view kBlankOrTab = " \t";

inline std::string_view TrimBlanks(std::string_view s) { return TrimEnds(s, kBlankOrTab, kBlankOrTab); }

}  // namespace tq::platform
