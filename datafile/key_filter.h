#pragma once
// The key filters of indexes, in one place for every program that fills an
// index: the run-time library of generated applications (its KfUpperCase
// ... KfSegmentedKey) and tqdata's re-index. A filter rewrites the key made
// from the indexed field's value; the reverse filters also ask for the index
// to be browsed from its last key to its first, so that the index file
// itself keeps every key in ascending order, as any reader of it expects.
// Portable and free of any other part of the system: the run-time library
// compiles this file as it stands.
#include <string>
#include <string_view>
#include <vector>

namespace tq::keyfilter {

enum class Filter {
  None,
  AlphaRev,
  Date,
  DateRev,
  LowerCase,
  LowerCaseRev,
  NumericRev,
  Segmented,
  UpperCase,
  UpperCaseRev,
};

// The filter of a key function of the generated declarations ("KfUpperCase"
// ...), compared exactly; None for any other name.
Filter FromFunctionName(std::string_view function);

// Rewrites the key in place: `key` holds `length` characters (a NUL may end
// it early) and room for a NUL after them. A segmented key is made by
// SegmentedKey, so Segmented leaves the key as it is here. Answers whether
// the index is browsed backwards.
bool Apply(Filter filter, char* key, int length);

// The key of a segmented index: the segments' values one after the other,
// each cut or blank-padded to its size (a value without a size keeps its
// own length).
std::string SegmentedKey(const std::vector<std::string>& values, const std::vector<int>& sizes);

// Puts a text into a key of `length` characters: cut or blank-padded, a NUL
// after it.
void PutKey(char* key, int length, std::string_view text);

// An index entry's key as the application makes it from a field's value:
// the value cut or blank-padded to the key length, the filter applied (for
// Segmented: `segmented`, the key SegmentedKey made, when there is one), the
// result cut at a NUL and padded again, and any NUL a blank.
std::string IndexKey(Filter filter, std::string_view value, int length,
                     const std::string* segmented = nullptr);

}  // namespace tq::keyfilter
