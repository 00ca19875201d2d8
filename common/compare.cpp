#include "common/compare.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tq {
namespace {

template <typename T>
int Order(T a, T b) {
  if (a < b) return kCompareLess;
  if (b < a) return kCompareGreater;
  return kCompareEqual;
}

// The leading number of a text as a 32-bit integer, in the manner of atol:
// blanks, a sign and digits; anything else ends it. Values beyond the range
// stop at its ends.
std::int32_t ToInt32(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

int CompareIntegers(const std::string& a, const std::string& b) {
  // Empty texts sort before every number; two empty texts are equal, which
  // keeps the order consistent for sorting.
  if (a.empty() || b.empty()) return Order(!a.empty(), !b.empty());
  return Order(ToInt32(a), ToInt32(b));
}

}  // namespace

int CompareAsType(int type, const std::string& a, const std::string& b) {
  switch (type) {
    case kCompareAsInteger:
      return CompareIntegers(a, b);
    case kCompareAsReal:
      return Order(std::strtod(a.c_str(), nullptr), std::strtod(b.c_str(), nullptr));
    default:
      return Order(std::strcmp(a.c_str(), b.c_str()), 0);
  }
}

int CompareTwoKeys(int type, const std::string& a1, const std::string& b1,
                   const std::string& a2, const std::string& b2) {
  int first = CompareAsType(type, a1, b1);
  return first != kCompareEqual ? first : CompareIntegers(a2, b2);
}

}  // namespace tq
