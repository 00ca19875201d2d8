#include "drivers/common/key_order.h"

#include <cstring>

#include "dataaccess/driver_abi.h"

namespace tq::drv {

namespace {

// A decimal number as it stands in a key: sign, integer digits without
// leading zeros, fraction digits without trailing zeros.
struct Decimal {
  bool number = false;
  bool negative = false;
  // Points into the key itself, so a Decimal is valid only as long as the key's bytes are.
  const std::uint8_t* whole = nullptr;
  std::size_t whole_len = 0;
  const std::uint8_t* fraction = nullptr;
  std::size_t fraction_len = 0;
};

bool Blank(std::uint8_t c) { return c == ' ' || c == '\0'; }
bool Digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

Decimal Parse(const std::uint8_t* p, std::size_t n) {
  Decimal d;
  std::size_t i = 0;
  while (i < n && Blank(p[i])) ++i;
  if (i < n && (p[i] == '-' || p[i] == '+')) {
    d.negative = p[i] == '-';
    ++i;
  }
  // ws to we marks the integer digits and fs to fe the fraction. For "-007.50" they shrink to "7"
  // and "5" once the outer zeros are skipped.
  std::size_t ws = i;
  while (i < n && Digit(p[i])) ++i;
  std::size_t we = i;
  std::size_t fs = i, fe = i;
  if (i < n && p[i] == '.') {
    fs = ++i;
    while (i < n && Digit(p[i])) ++i;
    fe = i;
  }
  if (we == ws && fe == fs) return Decimal{};   // no digit at all
  while (i < n && Blank(p[i])) ++i;
  if (i != n) return Decimal{};                 // something after the number
  while (ws < we && p[ws] == '0') ++ws;
  while (fe > fs && p[fe - 1] == '0') --fe;
  d.number = true;
  d.whole = p + ws;
  d.whole_len = we - ws;
  d.fraction = p + fs;
  d.fraction_len = fe - fs;
  if (d.whole_len == 0 && d.fraction_len == 0) d.negative = false;   // -0 is 0
  return d;
}

int CompareMagnitude(const Decimal& a, const Decimal& b) {
  // With leading zeros gone, the longer integer part is the larger number: 100 beats 99 before a
  // digit is compared.
  if (a.whole_len != b.whole_len) return a.whole_len < b.whole_len ? -1 : 1;
  int c = std::memcmp(a.whole, b.whole, a.whole_len);
  if (c != 0) return c < 0 ? -1 : 1;
  std::size_t n = a.fraction_len > b.fraction_len ? a.fraction_len : b.fraction_len;
  for (std::size_t i = 0; i < n; ++i) {
    // Missing fraction digits count as 0, so .5 against .45 is settled by 5 over 4, not by length.
    std::uint8_t x = i < a.fraction_len ? a.fraction[i] : '0';
    std::uint8_t y = i < b.fraction_len ? b.fraction[i] : '0';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int CompareBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
  int c = std::memcmp(a, b, n);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

int CompareKeys(int kind, const std::uint8_t* a, const std::uint8_t* b, std::size_t length) {
  if (kind != TQ_KEY_NUMERIC) return CompareBytes(a, b, length);
  Decimal x = Parse(a, length);
  Decimal y = Parse(b, length);
  if (!x.number || !y.number) {
    if (x.number != y.number) return x.number ? 1 : -1;
    // Two keys without a number still need a fixed order, or the index could not tell them apart.
    return CompareBytes(a, b, length);
  }
  if (x.negative != y.negative) return x.negative ? -1 : 1;
  int c = CompareMagnitude(x, y);
  // Among negative numbers the larger magnitude is the smaller value: -3 against -2 gives 1 here
  // and is turned into -1.
  return x.negative ? -c : c;
}

std::string SortableKey(int kind, const std::uint8_t* key, std::size_t length) {
  std::string out;
  if (kind != TQ_KEY_NUMERIC) return std::string(reinterpret_cast<const char*>(key), length);
  const Decimal d = Parse(key, length);
  if (!d.number) {
    out += '\0';
    out.append(reinterpret_cast<const char*>(key), length);
    return out;
  }
  const bool zero = d.whole_len == 0 && d.fraction_len == 0;
  // Sign first (negative, zero, positive), then the count of whole digits,
  // then the digits; a negative number has all of it inverted and an end
  // byte above every digit, so that a longer magnitude sorts lower.
  out += static_cast<char>(zero ? 2 : d.negative ? 1 : 3);
  if (zero) return out;
  auto put = [&](std::uint8_t c) { out += static_cast<char>(d.negative ? 0xFF - c : c); };
  put(static_cast<std::uint8_t>(d.whole_len));
  for (std::size_t i = 0; i < d.whole_len; ++i) put(d.whole[i]);
  for (std::size_t i = 0; i < d.fraction_len; ++i) put(d.fraction[i]);
  if (d.negative) out += static_cast<char>(0xFF);
  return out;
}

}  // namespace tq::drv
