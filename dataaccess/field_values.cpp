#include "dataaccess/field_values.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dataaccess/value_trim.h"

namespace tq {
namespace {

// True for text of digits only, the empty text included.
bool NoneButDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool AllDigits(std::string_view s) { return !s.empty() && NoneButDigits(s); }

int Number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// `n` (0 to 10^digits - 1) as `digits` decimal digits with leading zeros.
char* PutDigits(char* p, int n, int digits) {
  for (int i = digits - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return p + digits;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

std::string DateText(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return {};
  if (d > kDays[m - 1] + (m == 2 && IsLeap(y) ? 1 : 0)) return {};
  std::string text(8, '0');
  PutDigits(PutDigits(PutDigits(text.data(), y, 4), m, 2), d, 2);
  return text;
}

std::string TimeText(int h, int m, int s) {
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return {};
  std::string text(6, '0');
  PutDigits(PutDigits(PutDigits(text.data(), h, 2), m, 2), s, 2);
  return text;
}

// The parts of a text split at one separator.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    std::size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

void* TQ_DRIVER_CALL AllocateForDriver(std::int32_t kind, std::uint32_t size) {
  switch (kind) {
    case TQ_ALLOC_DESCRIPTOR: return std::calloc(1, sizeof(FieldDescriptor));
    case TQ_ALLOC_NODE: return std::calloc(1, sizeof(FieldNode));
    case TQ_ALLOC_BLOCK: return std::calloc(1, size ? size : 1);
    default: return nullptr;
  }
}

void FreeFieldNode(FieldNode* node) {
  if (node->field) {
    std::free(node->field->name);
    std::free(node->field->picture);
    std::free(node->field);
  }
  std::free(node);
}

void FreeFieldNodes(FieldNode* list) {
  for (int n = 0; list && n < kMaxFieldListLength; ++n) {
    FieldNode* next = list->next;
    FreeFieldNode(list);
    list = next;
  }
}

FieldInfo InfoOf(const FieldNode* node) {
  FieldInfo f;
  f.offset = node->offset;
  const FieldDescriptor* d = node->field;
  if (!d) return f;
  f.name = d->name ? d->name : "";
  f.number = d->number;
  f.type = d->type;
  f.picture = d->picture ? d->picture : "";
  f.width = d->width;
  f.decimals = d->decimals;
  f.indexed = d->indexed != 0;
  return f;
}

std::string NumberedIndexName(const std::string& data_path, int number) {
  std::size_t cut = data_path.find_last_of("\\/:");
  std::size_t dot = data_path.rfind('.');
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) dot = data_path.size();
  return data_path.substr(0, dot) + "." + std::to_string(number);
}


int KeyKindOf(std::int32_t type) {
  return type == TQ_FT_NUMERIC || type == TQ_FT_DATE || type == TQ_FT_TIME ? TQ_KEY_NUMERIC
                                                                           : TQ_KEY_STRING;
}

bool FormatNumber(std::string_view text, int width, int decimals, std::string& out) {
  out.clear();
  if (width <= 0 || decimals < 0) return false;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) {
    out.assign(static_cast<std::size_t>(width), ' ');
    return true;
  }
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // (A second point is no digit, so the fraction refuses it.)
  if (!NoneButDigits(whole) || !NoneButDigits(fraction)) return false;
  if (whole.empty() && fraction.empty()) return false;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  const auto places = static_cast<std::size_t>(decimals);
  // Rounded at the last kept place, half away from zero.
  const bool round_up = fraction.size() > places && fraction[places] >= '5';
  if (fraction.size() > places) fraction = fraction.substr(0, places);
  // Rounding up a value of nothing but nines gives it one more digit: 9.96
  // with one place is 10.0.
  const bool carry_out =
      round_up && whole.find_first_not_of('9') == std::string_view::npos &&
      fraction.find_first_not_of('9') == std::string_view::npos;
  const bool zero = !round_up && whole.empty() &&
                    fraction.find_first_not_of('0') == std::string_view::npos;
  const bool sign = negative && !zero;
  const std::size_t whole_digits = carry_out ? whole.size() + 1 : std::max<std::size_t>(whole.size(), 1);
  const std::size_t length = (sign ? 1 : 0) + whole_digits + (places > 0 ? places + 1 : 0);
  if (length > static_cast<std::size_t>(width)) return false;
  out.assign(static_cast<std::size_t>(width), ' ');
  char* p = out.data() + (static_cast<std::size_t>(width) - length);
  if (sign) *p++ = '-';
  if (carry_out) {
    *p++ = '1';
    p = std::fill_n(p, whole.size(), '0');
    if (places > 0) {
      *p++ = '.';
      std::fill_n(p, places, '0');
    }
    return true;
  }
  if (whole.empty())
    *p++ = '0';
  else
    p = std::copy(whole.begin(), whole.end(), p);
  if (places > 0) {
    *p++ = '.';
    p = std::copy(fraction.begin(), fraction.end(), p);
    p = std::fill_n(p, places - fraction.size(), '0');
  }
  if (round_up) {
    // Not all nines: the carry stops at a digit of the value.
    for (char* q = p - 1;; --q) {
      if (*q == '.') continue;
      if (*q != '9') {
        ++*q;
        break;
      }
      *q = '0';
    }
  }
  return true;
}

std::string ParseDate(std::string_view text) {
  text = TrimValue(text);
  if (text.size() == 8 && AllDigits(text))
    return DateText(Number(text.substr(0, 4)), Number(text.substr(4, 2)), Number(text.substr(6, 2)));
  for (char sep : {'-', '/', '.'}) {
    std::vector<std::string_view> p = Split(text, sep);
    if (p.size() != 3 || !AllDigits(p[0]) || !AllDigits(p[1]) || !AllDigits(p[2])) continue;
    if (p[0].size() == 4 && p[1].size() <= 2 && p[2].size() <= 2)
      return DateText(Number(p[0]), Number(p[1]), Number(p[2]));
    if (sep == '/' && p[0].size() <= 2 && p[1].size() <= 2 && p[2].size() == 4)
      return DateText(Number(p[2]), Number(p[0]), Number(p[1]));
  }
  return {};
}

std::string ParseTime(std::string_view text) {
  text = TrimValue(text);
  if ((text.size() == 6 || text.size() == 4) && AllDigits(text))
    return TimeText(Number(text.substr(0, 2)), Number(text.substr(2, 2)),
                    text.size() == 6 ? Number(text.substr(4, 2)) : 0);
  std::vector<std::string_view> p = Split(text, ':');
  if (p.size() < 2 || p.size() > 3) return {};
  for (std::string_view part : p)
    if (!AllDigits(part) || part.size() > 2) return {};
  return TimeText(Number(p[0]), Number(p[1]), p.size() == 3 ? Number(p[2]) : 0);
}

}  // namespace tq
