#pragma once
// Field values as text, trimmed the way the maintenance tools read them:
// the program's form pads with blanks (and a driver may leave NULs at the
// end), a typed value may carry blanks and tabs around it.
#include <string_view>

#include "platform/plain_text.h"

namespace tq {

// Without blanks and tabs around it and NULs at its end.
inline std::string_view TrimValue(std::string_view s) {
  using namespace std::string_view_literals;
  return platform::TrimEnds(s, platform::kBlankOrTab, " \t\0"sv);
}

// Without the blanks and NULs that pad it at its end.
inline std::string_view TrimValueEnd(std::string_view s) {
  using namespace std::string_view_literals;
  return platform::TrimEnds(s, {}, " \0"sv);
}

}  // namespace tq
