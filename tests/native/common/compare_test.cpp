/*
 * Checks how two texts are ordered when a type code decides whether they are read as integers, as
 * reals or as plain bytes, and how a second pair of keys breaks a tie in the first. Both tests run
 * a table of inputs against one of three results: less, equal or greater.
 */
#include "common/compare.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// The same texts can change order with the type: "2" is below "10" as an integer but above it as
// bytes, because '2' is greater than '1'. Type 13 stands for the codes without a conversion of
// their own.
TEST(TypedComparison, ComparesByType) {
  struct Case {
    int type;
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      // As 32-bit integers: numbers, not characters.
      {kCompareAsInteger, "2", "10", kCompareLess},
      {kCompareAsInteger, "10", "2", kCompareGreater},
      {kCompareAsInteger, "-5", "3", kCompareLess},
      {kCompareAsInteger, "007", "7", kCompareEqual},
      {kCompareAsInteger, " 12abc", "12", kCompareEqual},   // the leading number counts
      {kCompareAsInteger, "", "-100", kCompareLess},        // an empty text is below any number
      {kCompareAsInteger, "-100", "", kCompareGreater},
      {kCompareAsInteger, "", "", kCompareEqual},
      {kCompareAsInteger, "3000000000", "2147483647", kCompareEqual},  // stops at the range's end
      {kCompareAsInteger, "-3000000000", "-2147483648", kCompareEqual},
      // As reals.
      {kCompareAsReal, "2.5", "10", kCompareLess},
      {kCompareAsReal, "1e3", "999.9", kCompareGreater},
      {kCompareAsReal, "0.10", "0.1", kCompareEqual},
      {kCompareAsReal, "2.5", "2", kCompareGreater},           // not cut to an integer
      // Any other type: byte-wise strings.
      {0, "2", "10", kCompareGreater},
      {0, "abc", "abd", kCompareLess},
      {0, "B", "a", kCompareLess},
      {0, "same", "same", kCompareEqual},
      {13, "", "a", kCompareLess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " '" << c.a << "' '" << c.b << "'");
    EXPECT_EQ(CompareAsType(c.type, c.a, c.b), c.expected);
  }
}

TEST(TypedComparison, SecondKeyDecidesOnlyBetweenEqualFirstKeys) {
  struct Case {
    // Applies to the first pair alone; the second is compared as integers even when this is 0, so
    // "5" equals "05".
    int type;
    // Listed pair by pair, in the order CompareTwoKeys takes them, not record by record: a1 is
    // compared with b1, then a2 with b2.
    const char *a1, *b1, *a2, *b2;
    int expected;
  } cases[] = {
      {0, "A", "A", "2", "10", kCompareLess},          // second pair as integers
      {0, "A", "A", "10", "2", kCompareGreater},
      {0, "B", "A", "1", "9", kCompareGreater},
      {kCompareAsInteger, "9", "10", "5", "1", kCompareLess},
      {0, "A", "A", "5", "05", kCompareEqual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a1 << "/" << c.a2 << " vs " << c.b1 << "/" << c.b2);
    EXPECT_EQ(CompareTwoKeys(c.type, c.a1, c.b1, c.a2, c.b2), c.expected);
  }
}

}  // namespace
}  // namespace tq
