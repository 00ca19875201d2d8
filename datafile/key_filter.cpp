// The key filters of indexes.
#include "datafile/key_filter.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace tq::keyfilter {

namespace {

struct Named {
  std::string_view function;
  Filter filter;
};

// None has no row, as it is the answer when the search finds nothing. A new filter needs a row
// here and a case in Apply.
constexpr Named kFunctions[] = {
    {"KfAlphaRev", Filter::AlphaRev},       {"KfDate", Filter::Date},
    {"KfDateRev", Filter::DateRev},         {"KfLowerCase", Filter::LowerCase},
    {"KfLowerCaseRev", Filter::LowerCaseRev}, {"KfNumericRev", Filter::NumericRev},
    {"KfSegmentedKey", Filter::Segmented},  {"KfUpperCase", Filter::UpperCase},
    {"KfUpperCaseRev", Filter::UpperCaseRev},
};

void ToUpper(char* key, int length) {
  // Stops at a NUL or at the length, whichever comes first. The cast matters: toupper is undefined
  // for a negative char, which a letter above 127 can be.
  for (int i = 0; i < length && key[i]; ++i)
    key[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
}

void ToLower(char* key, int length) {
  for (int i = 0; i < length && key[i]; ++i)
    key[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
}

// A date as YYYYMMDD: a stored date stays as it is; a date written as
// month, day and year with separators (two-digit years: 1950 to 2049) is
// turned round.
void NormaliseDate(char* key, int length) {
  // The length bounds the search for a NUL, as a full key need not have one within its characters.
  const std::string text(key, strnlen(key, static_cast<std::size_t>(length)));
  int parts[3] = {0, 0, 0};
  int lengths[3] = {0, 0, 0};
  int part = 0;
  bool separated = false;
  // Characters that are neither digits nor separators are ignored, so the blanks that pad a key do
  // no harm.
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (part < 3) {
        parts[part] = parts[part] * 10 + (c - '0');
        ++lengths[part];
      }
    } else if (c == '/' || c == '-' || c == '.') {
      separated = true;
      // A separator moves on only after a digit, so "3//7/52" reads like "3/7/52". One after the
      // year moves past the third part, and the test below then leaves the key alone.
      if (part < 3 && lengths[part] > 0) ++part;
    }
  }
  // Digits without a separator, such as "19520307", are taken to be in stored order already.
  if (!separated) return;
  if (part != 2 || lengths[2] == 0) return;
  int year = parts[2];
  // "3/7/52" becomes 19520307 and "3/7/49" becomes 20490307; a year of three or more digits is not
  // shifted.
  if (lengths[2] <= 2) year += year < 50 ? 2000 : 1900;
  char out[16];
  std::snprintf(out, sizeof out, "%04d%02d%02d", year % 10000, parts[0] % 100, parts[1] % 100);
  // PutKey writes a NUL at key[length], so the date filters need that extra byte in the caller's
  // buffer.
  PutKey(key, length, out);
}

}  // namespace

Filter FromFunctionName(std::string_view function) {
  for (const Named& n : kFunctions)
    if (n.function == function) return n.filter;
  return Filter::None;
}

bool Apply(Filter filter, char* key, int length) {
  switch (filter) {
    case Filter::None:
    case Filter::Segmented:
      return false;
    case Filter::AlphaRev:
    case Filter::NumericRev:
      // The key itself stays as it is; only the browsing direction changes.
      return true;
    case Filter::Date:
      NormaliseDate(key, length);
      return false;
    case Filter::DateRev:
      NormaliseDate(key, length);
      return true;
    case Filter::LowerCase:
      ToLower(key, length);
      return false;
    case Filter::LowerCaseRev:
      ToLower(key, length);
      return true;
    case Filter::UpperCase:
      ToUpper(key, length);
      return false;
    case Filter::UpperCaseRev:
      ToUpper(key, length);
      return true;
  }
  return false;
}

std::string SegmentedKey(const std::vector<std::string>& values, const std::vector<int>& sizes) {
  std::string key;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::string value = values[i];
    const int size = i < sizes.size() ? sizes[i] : static_cast<int>(value.size());
    // One resize both cuts and pads: "Smith" and "Rome" with the single size 8 give "Smith", three
    // blanks and "Rome". A size of zero or less drops the value from the key.
    value.resize(static_cast<std::size_t>(size > 0 ? size : 0), ' ');
    key += value;
  }
  return key;
}

void PutKey(char* key, int length, std::string_view text) {
  if (length < 0) return;
  // The text is copied before the key is written, so it may overlap the key's own buffer.
  std::string k(text);
  k.resize(static_cast<std::size_t>(length), ' ');
  std::memcpy(key, k.data(), k.size());
  key[length] = '\0';
}

std::string IndexKey(Filter filter, std::string_view value, int length,
                     const std::string* segmented) {
  if (length < 0) length = 0;
  std::string key(value.substr(0, static_cast<std::size_t>(length)));
  key.resize(static_cast<std::size_t>(length), ' ');
  // NULs must go before the filter runs, as the case filters stop at the first one. "ab", a NUL
  // and "cd" under UpperCase with length 6 give "AB CD" and a blank.
  for (char& c : key)
    if (c == '\0') c = ' ';
  if (filter != Filter::None) {
    key.push_back('\0');   // the room a filter may write its NUL into
    if (filter == Filter::Segmented) {
      // Without a segmented key the one made from the field's own value stands.
      if (segmented) PutKey(key.data(), length, *segmented);
    } else {
      // The browsing direction Apply answers is dropped here, since it does not affect the key's
      // contents.
      Apply(filter, key.data(), length);
    }
    // This also removes the extra byte added above, so the key comes back to exactly its length.
    key.resize(strnlen(key.c_str(), static_cast<std::size_t>(length)));
    key.resize(static_cast<std::size_t>(length), ' ');
  }
  for (char& c : key)
    if (c == '\0') c = ' ';
  return key;
}

}  // namespace tq::keyfilter
