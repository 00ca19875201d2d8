// Picture expansion, widths and what each mask character accepts.
#include "datafile/pictures.h"

#include <cctype>
#include <cstdint>
#include <cstring>

namespace tq {
namespace {

unsigned char U(char c) { return static_cast<unsigned char>(c); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks a picture, calling emit(character, count) for each run. Answers
// false on a repeat count outside 1..255 or a count at the end.
template <typename Emit>
bool WalkPicture(std::string_view picture, Emit emit) {
  std::size_t i = 0;
  while (i < picture.size()) {
    if (!IsDigit(picture[i])) {
      emit(picture[i], 1);
      ++i;
      continue;
    }
    int count = 0;
    while (i < picture.size() && IsDigit(picture[i])) {
      // Past 255 the count is refused anyway; stop growing so it cannot overflow.
      if (count <= kMaxRepeatCount) count = count * 10 + (picture[i] - '0');
      ++i;
    }
    if (count < 1 || count > kMaxRepeatCount || i == picture.size()) return false;
    emit(picture[i], count);
    ++i;
  }
  return true;
}

}  // namespace

bool IsMaskChar(char c) { return c != '\0' && std::strchr("#AaBbLlSsUuXxZz", c) != nullptr; }

std::optional<std::string> ExpandPicture(std::string_view picture) {
  std::string out;
  if (!WalkPicture(picture, [&](char c, int n) { out.append(static_cast<std::size_t>(n), c); }))
    return std::nullopt;
  return out;
}

int ExpandedLength(std::string_view picture) {
  std::int64_t length = 0;
  if (!WalkPicture(picture, [&](char, int n) { length += n; })) return -1;
  return length > 0x7fffffff ? -1 : static_cast<int>(length);
}

namespace {

// The position of the decimal separator in an expanded picture: its last
// literal, when that character occurs nowhere before it.
std::string_view::size_type DecimalSeparator(std::string_view expanded) {
  for (std::size_t i = expanded.size(); i-- > 0;) {
    if (IsMaskChar(expanded[i])) continue;
    return expanded.substr(0, i).find(expanded[i]) == std::string_view::npos
               ? i
               : std::string_view::npos;
  }
  return std::string_view::npos;
}

int CountMasks(std::string_view s) {
  int n = 0;
  for (char c : s) n += IsMaskChar(c) ? 1 : 0;
  return n;
}

}  // namespace

int NumericWidth(std::string_view expanded) {
  const int masks = CountMasks(expanded);
  return DecimalSeparator(expanded) == std::string_view::npos ? masks : masks + 1;
}

int NumericDecimals(std::string_view expanded) {
  const auto sep = DecimalSeparator(expanded);
  return sep == std::string_view::npos ? 0 : CountMasks(expanded.substr(sep + 1));
}

std::string NumericPictureMeaning(std::string_view picture, int max_width) {
  const auto expanded = ExpandPicture(picture.empty() ? kNoPicture : picture);
  if (!expanded) return "not a valid picture";
  const int width = NumericWidth(*expanded);
  const int decimals = NumericDecimals(*expanded);
  std::string text = "width " + std::to_string(width) + ", ";
  if (decimals == 0) {
    text += "no decimals";
  } else {
    text += std::to_string(decimals) + (decimals == 1 ? " decimal" : " decimals");
  }
  if (max_width > 0 && width > max_width) text += " (too wide: at most " + std::to_string(max_width) + ")";
  return text;
}

bool PictureAccepts(char c, char mask) {
  switch (std::toupper(U(mask))) {
    case '#':
    case 'Z':
      return IsDigit(c);
    case 'A':
      return std::isalpha(U(c)) != 0;
    case 'B':
    case 'X':
    case 'L':
    case 'U':
    case 'S':
      return true;
    default:
      return false;
  }
}

char PictureConverts(char c, char mask, char previous) {
  switch (std::toupper(U(mask))) {
    case 'L':
      return static_cast<char>(std::tolower(U(c)));
    case 'U':
      return static_cast<char>(std::toupper(U(c)));
    case 'S':
      // Capitalised at the start of the value and of each word.
      if (previous == '\0' || std::strchr(" $()*,-./:[\\]", previous) != nullptr)
        return static_cast<char>(std::toupper(U(c)));
      return c;
    default:
      return c;
  }
}

}  // namespace tq
