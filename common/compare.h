#pragma once
// Typed comparison of two texts, answering 10 (less), 11 (equal) or 12
// (greater).
#include <string>

namespace tq {

constexpr int kCompareLess = 10;
constexpr int kCompareEqual = 11;
constexpr int kCompareGreater = 12;

// Type 11: the texts as 32-bit integers (an empty text is below any number);
// type 12: as real numbers; any other type: byte-wise string comparison.
constexpr int kCompareAsInteger = 11;
constexpr int kCompareAsReal = 12;

int CompareAsType(int type, const std::string& a, const std::string& b);
// The first pair as `type`; when equal, the second pair as 32-bit integers.
int CompareTwoKeys(int type, const std::string& a1, const std::string& b1,
                   const std::string& a2, const std::string& b2);

}  // namespace tq
