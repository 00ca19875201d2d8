#pragma once
// Field values as text, trimmed the way the maintenance tools read them:
// the program's form pads with blanks (and a driver may leave NULs at the
// end), a typed value may carry blanks and tabs around it.
#include <string_view>

namespace tq {

// Without blanks and tabs around it and NULs at its end.
inline std::string_view TrimValue(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\0'))
    s.remove_suffix(1);
  return s;
}

// Without the blanks and NULs that pad it at its end.
inline std::string_view TrimValueEnd(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
  return s;
}

}  // namespace tq
