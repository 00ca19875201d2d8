/*
 * Checks, formats and edits field text against a picture mask, in which certain letters and #
 * stand for input positions and other characters are literals. Fixed layouts keep their text as
 * long as the mask, so one index serves both; the typing functions fill or blank positions and
 * never shift characters. Numbers are handled as digit strings and rounded there, without floating
 * point. Dates and times go through Layout to the screen and through SlotChars on the way back,
 * where they are checked before the stored form is set.
 */
#include "picture.h"

#include <optional>
#include <utility>

#include "datafile/pictures.h"
#include "platform/plain_text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tqkit::pic {

namespace {

// toupper is undefined for negative values, which a plain char above 127 can have.
unsigned char U(char c) { return static_cast<unsigned char>(c); }
bool Digit(char c) { return c >= '0' && c <= '9'; }
char Kind(char mask) {
  const char k = static_cast<char>(std::toupper(U(mask)));
  return k == 'Z' ? '#' : k;
}

// The position of the decimal separator: the last literal, when it occurs
// nowhere before; npos when there is none.
std::size_t Separator(std::string_view mask) {
  // ###,###.## gives 7, the point. #,###,### gives npos: its last comma also stands earlier, so it
  // only groups digits.
  for (std::size_t i = mask.size(); i-- > 0;) {
    if (IsMask(mask[i])) continue;
    return mask.substr(0, i).find(mask[i]) == std::string_view::npos ? i : std::string_view::npos;
  }
  return std::string_view::npos;
}

// A decimal number split into sign, whole digits and fraction digits.
struct Number {
  bool negative = false;
  std::string whole, fraction;
};

// -12.50 gives a negative 12 and 50; .5 and 5. pass with one part empty, while a lone sign or
// point fails. After a failure n may be partly filled.
bool Parse(std::string_view text, Number& n) {
  text = tq::platform::TrimBlanks(text);
  if (text.empty()) return false;
  if (text.front() == '-' || text.front() == '+') {
    n.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (Digit(c)) {
      (point ? n.fraction : n.whole) += c;
    } else {
      return false;
    }
  }
  return !(n.whole.empty() && n.fraction.empty());
}

// Rounds to `decimals` places, half away from zero; the whole part without
// leading zeros ("0" for none).
void Round(Number& n, int decimals) {
  const auto d = static_cast<std::size_t>(decimals);
  // Read before resize drops the digit that decides. For 9.995 to 2 places the third digit is 5,
  // 999 carries to 1000, and the parts become 10 and 00.
  const bool up = n.fraction.size() > d && n.fraction[d] >= '5';
  n.fraction.resize(d, '0');
  std::string digits = n.whole + n.fraction;
  if (digits.empty()) digits = "0";
  if (up) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[i - 1];
  }
  n.whole = digits.substr(0, digits.size() - d);
  n.fraction = digits.substr(digits.size() - d);
  n.whole.erase(0, std::min(n.whole.find_first_not_of('0'), n.whole.size()));
  if (n.whole.empty()) n.whole = "0";
  // A value rounded to zero loses its sign: -0.004 to 2 places is 0.00.
  if (n.whole == "0" && n.fraction.find_first_not_of('0') == std::string::npos) n.negative = false;
}

int DaysIn(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

// The characters at the mask positions of a layout.
std::string SlotChars(std::string_view mask, std::string_view layout) {
  std::string out;
  for (std::size_t i = 0; i < mask.size(); ++i)
    if (IsMask(mask[i])) out += i < layout.size() ? layout[i] : ' ';
  return out;
}

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return Digit(c); });
}

bool AllBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

int ToInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

}  // namespace

// strchr also finds the terminating zero, so without the first test '\0' would count as a mask
// character.
bool IsMask(char c) { return c != '\0' && std::strchr("#AaBbLlSsUuXxZz", c) != nullptr; }

// The picture rules are the designer's own: one implementation for both.
bool Expand(std::string_view picture, std::string& expanded) {
  std::optional<std::string> e = tq::ExpandPicture(picture);
  if (!e) {
    expanded.clear();
    return false;
  }
  expanded = std::move(*e);
  return true;
}

bool Accepts(char c, char mask) { return U(c) >= 32 && tq::PictureAccepts(c, mask); }

char Converts(char c, char mask, char previous) { return tq::PictureConverts(c, mask, previous); }

// ---- Fixed layouts -------------------------------------------------------------------

bool IsFixedLayout(std::string_view mask) {
  char kind = 0;
  // A literal or a second kind of position makes the layout fixed: ##-## and AA## are, #### and an
  // empty mask are not.
  for (char m : mask) {
    if (!IsMask(m)) return true;
    if (kind && Kind(m) != kind) return true;
    kind = Kind(m);
  }
  return false;
}

std::string Layout(std::string_view mask, std::string_view value) {
  std::string out(mask);
  for (std::size_t i = 0; i < out.size(); ++i)
    if (IsMask(out[i])) out[i] = ' ';
  // In ###-####, 555 1234 has the mask's length and is copied by position, the literal coming from
  // the mask; 5551234 is shorter and fills the positions in order. Both give 555-1234.
  if (value.size() >= mask.size()) {
    // Written with its literals (or longer, blank-padded): position by position.
    for (std::size_t i = 0; i < mask.size(); ++i)
      if (IsMask(mask[i])) out[i] = value[i];
    return out;
  }
  // Written without them: the characters fill the mask positions in order.
  std::size_t v = 0;
  for (std::size_t i = 0; i < mask.size() && v < value.size(); ++i)
    if (IsMask(mask[i])) out[i] = value[v++];
  return out;
}

std::string Stored(std::string_view mask, std::string_view layout) {
  if (AllBlank(SlotChars(mask, layout))) return std::string(layout.size(), ' ');
  return std::string(layout);
}

int NextSlot(std::string_view mask, int at) {
  // The result is the mask's size when no position follows, which callers must test before
  // indexing.
  int i = std::max(at, 0);
  while (i < static_cast<int>(mask.size()) && !IsMask(mask[static_cast<std::size_t>(i)])) ++i;
  return i;
}

bool TypeChar(std::string_view mask, std::string& text, int& caret, char c) {
  if (text.size() != mask.size()) text = Layout(mask, text);
  const int at = NextSlot(mask, caret);
  if (at >= static_cast<int>(mask.size())) return false;
  const auto p = static_cast<std::size_t>(at);
  if (!Accepts(c, mask[p])) return false;
  text[p] = Converts(c, mask[p], p > 0 ? text[p - 1] : '\0');
  // In ##/## a digit typed at 1 moves the caret over the literal to 3.
  caret = NextSlot(mask, at + 1);
  return true;
}

bool Backspace(std::string_view mask, std::string& text, int& caret) {
  if (text.size() != mask.size()) text = Layout(mask, text);
  // Literals are stepped over: in ##/## with the caret at 3, position 1 is blanked and the caret
  // goes there.
  for (int i = std::min(caret, static_cast<int>(mask.size())) - 1; i >= 0; --i) {
    if (!IsMask(mask[static_cast<std::size_t>(i)])) continue;
    text[static_cast<std::size_t>(i)] = ' ';
    caret = i;
    return true;
  }
  return false;
}

bool DeleteAt(std::string_view mask, std::string& text, int& caret) {
  if (text.size() != mask.size()) text = Layout(mask, text);
  const int at = NextSlot(mask, caret);
  if (at >= static_cast<int>(mask.size())) return false;
  text[static_cast<std::size_t>(at)] = ' ';
  caret = at;
  return true;
}

char FreeChar(std::string_view mask, int at, char previous, char c) {
  // X serves for an empty mask and for a literal; beyond the mask's end its last character goes on
  // applying. A result of '\0' means the character is refused.
  char m = 'X';
  if (!mask.empty())
    m = at >= 0 && at < static_cast<int>(mask.size()) ? mask[static_cast<std::size_t>(at)]
                                                       : mask.back();
  if (!IsMask(m)) m = 'X';
  if (!Accepts(c, m)) return '\0';
  return Converts(c, m, previous);
}

// ---- Numbers -------------------------------------------------------------------------

void NumberRoom(std::string_view mask, int& whole, int& decimals) {
  const std::size_t sep = Separator(mask);
  whole = decimals = 0;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!IsMask(mask[i])) continue;
    if (sep != std::string_view::npos && i > sep)
      ++decimals;
    else
      ++whole;
  }
}

bool NumberFits(std::string_view text, int whole, int decimals) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  int w = 0, d = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point || decimals <= 0) return false;
      point = true;
    } else if (Digit(c)) {
      if (point)
        ++d;
      else
        ++w;
    } else {
      return false;
    }
  }
  // Half-typed text passes as well: an empty string, a lone minus, and 12. where decimals are
  // allowed. The minus uses no digit room, so -123.45 fits 3 and 2, while 1234 does not.
  return w <= whole && d <= decimals;
}

std::string ShowNumber(std::string_view mask, std::string_view value) {
  Number n;
  if (tq::platform::TrimBlanks(value).empty()) return {};
  // Text that is no number comes back trimmed but otherwise unchanged, as any value does without a
  // mask.
  if (!Parse(value, n)) return std::string(tq::platform::TrimBlanks(value));
  if (mask.empty()) return std::string(tq::platform::TrimBlanks(value));
  const std::size_t sep = Separator(mask);
  std::vector<std::size_t> whole_slots, fraction_slots;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!IsMask(mask[i])) continue;
    (sep != std::string_view::npos && i > sep ? fraction_slots : whole_slots).push_back(i);
  }
  // Rounding comes before the room is measured, as a carry can add a digit: 999.5 in ### becomes
  // 1000 and shows as ***.
  Round(n, static_cast<int>(fraction_slots.size()));
  std::string out(mask);
  // A lone zero before the point needs no position of its own.
  const std::size_t digits = n.whole == "0" && whole_slots.empty() ? 0 : n.whole.size();
  if (digits + (n.negative ? 1 : 0) > whole_slots.size()) {
    for (std::size_t i : whole_slots) out[i] = '*';
    for (std::size_t i : fraction_slots) out[i] = '*';
    return out;
  }
  for (std::size_t k = 0; k < fraction_slots.size(); ++k) out[fraction_slots[k]] = n.fraction[k];
  // Whole digits from the right; the rest blank (#) or zero (Z).
  std::size_t k = whole_slots.size();
  for (std::size_t d = 0; d < digits; ++d) out[whole_slots[--k]] = n.whole[n.whole.size() - 1 - d];
  const std::size_t first_digit = k;
  while (k > 0) {
    --k;
    out[whole_slots[k]] = std::toupper(U(mask[whole_slots[k]])) == 'Z' ? '0' : ' ';
  }
  if (n.negative) {
    // The sign stands before the first digit (or the first leading zero).
    std::size_t at = first_digit;
    while (at > 0 && out[whole_slots[at - 1]] == '0') --at;
    // In ZZZ, -5 shows as -05, the sign replacing the first zero; in ### the sign takes the blank
    // next to the 5. The room test above guarantees a position before the digits.
    out[whole_slots[at > 0 ? at - 1 : 0]] = '-';
  }
  // Group literals among the whole positions show only after a digit.
  if (!whole_slots.empty()) {
    // 12.5 in ###,###.## shows without the comma, as only blanks stand before it. Literals outside
    // the whole positions are left alone.
    bool digit_seen = false;
    for (std::size_t i = whole_slots.front(); i < whole_slots.back(); ++i) {
      if (IsMask(mask[i])) {
        digit_seen = digit_seen || Digit(out[i]);
      } else if (!digit_seen) {
        out[i] = ' ';
      }
    }
  }
  return out;
}

// ---- Dates and times ----------------------------------------------------------------

std::string DateMask(const DateStyle& style) {
  const std::string s(1, style.separator);
  return style.order == 2 ? "####" + s + "##" + s + "##" : "##" + s + "##" + s + "####";
}

std::string ShowDate(const DateStyle& style, std::string_view stored) {
  const std::string mask = DateMask(style);
  // Anything but eight leading digits shows as an empty layout; the digits are not checked as a
  // calendar date here.
  if (stored.size() < 8 || !AllDigits(stored.substr(0, 8))) return Layout(mask, "");
  const std::string_view y = stored.substr(0, 4), m = stored.substr(4, 2), d = stored.substr(6, 2);
  std::string digits;
  switch (style.order) {
    case 1: digits = std::string(d) + std::string(m) + std::string(y); break;
    case 2: digits = std::string(y) + std::string(m) + std::string(d); break;
    default: digits = std::string(m) + std::string(d) + std::string(y); break;
  }
  // The eight digits are shorter than the ten-character mask, so Layout fills the positions in
  // order: 20240315 with order 1 and a slash gives 15/03/2024.
  return Layout(mask, digits);
}

bool ToDate(const DateStyle& style, std::string_view layout, std::string& stored) {
  const std::string digits = SlotChars(DateMask(style), layout);
  // No digits at all is an accepted empty date; a partly filled one fails the next test, since a
  // blank is no digit.
  if (AllBlank(digits)) {
    stored.assign(8, ' ');
    return true;
  }
  if (!AllDigits(digits)) return false;
  int year, month, day;
  switch (style.order) {
    case 1: day = ToInt(digits.substr(0, 2)); month = ToInt(digits.substr(2, 2)); year = ToInt(digits.substr(4, 4)); break;
    case 2: year = ToInt(digits.substr(0, 4)); month = ToInt(digits.substr(4, 2)); day = ToInt(digits.substr(6, 2)); break;
    default: month = ToInt(digits.substr(0, 2)); day = ToInt(digits.substr(2, 2)); year = ToInt(digits.substr(4, 4)); break;
  }
  if (!ValidDate(year, month, day)) return false;
  char text[16];
  // ValidDate has bounded the year by 9999, so the text is exactly eight digits, year first
  // whatever the style.
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  stored = text;
  return true;
}

std::string ShowTime(std::string_view stored) {
  if (stored.size() < 6 || !AllDigits(stored.substr(0, 6))) return Layout(kTimeMask, "");
  return Layout(kTimeMask, stored.substr(0, 6));
}

bool ToTime(std::string_view layout, std::string& stored) {
  const std::string digits = SlotChars(kTimeMask, layout);
  if (AllBlank(digits)) {
    stored.assign(6, ' ');
    return true;
  }
  if (!AllDigits(digits)) return false;
  // 23:59:59 is the last time accepted; 24:00:00 is refused, and so is a minute or second of 60.
  if (ToInt(digits.substr(0, 2)) > 23 || ToInt(digits.substr(2, 2)) > 59 ||
      ToInt(digits.substr(4, 2)) > 59)
    return false;
  stored = digits;
  return true;
}

bool ValidDate(int year, int month, int day) {
  // The month's range is tested before DaysIn is called, which would otherwise read outside its
  // table.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysIn(year, month);
}

}  // namespace tqkit::pic
