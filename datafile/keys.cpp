// Key lengths and kinds, key size and index option rules, key filters and
// segmented keys.
#include "datafile/keys.h"

#include <algorithm>

#include "datafile/pictures.h"
#include "datafile/strings_datafile.h"
#include "common/text_rules.h"

namespace tq {

using textrules::EqualsNoCase;
using textrules::StartsWithNoCase;

// Works out how long an index key may be and which index options a field may have, and converts
// the texts that describe key filters. KeySizeFor yields a rule from a type and picture, and
// IndexOptionState takes such a rule and drops Index when it is not allowed. The segmented key
// functions build one text format, field names and sizes in turn, in its shown and stored forms,
// and SegmentSum adds up its sizes.
int KeyLength(int width) { return std::clamp(width, 0, kMaxKeyLength); }

int KeyKind(std::int32_t storedType) {
  return storedType == kFieldNumeric || storedType == kFieldDate || storedType == kFieldTime
             ? kKeyKindNumeric
             : kKeyKindString;
}

// A type's own key size comes first, then the memo rule, then the picture, where a type's fixed
// picture outranks the chosen one. For an indexable type without these, "20X" gives 20 and may be
// indexed, "41X" gives 40 and may not, and no picture counts as "10X", so 10.
KeySizeRule KeySizeFor(int typeIndex, std::string_view chosenPicture, const FieldLimits& limits) {
  const DesignerType* t = DesignerTypeAt(typeIndex);
  if (t && t->keySize > 0) return {t->keySize, t->indexable};
  if (t && t->widthRule == WidthRule::MemoReference) return {KeyLength(limits.memoWidth), false};
  std::string_view stored = chosenPicture.empty() ? kNoPicture : chosenPicture;
  if (t && !t->fixedPicture.empty()) stored = t->fixedPicture;
  const int length = ExpandedLength(stored);
  // A picture that does not expand has a count above 255, so it is longer
  // than any key too.
  if (length < 0 || length > kMaxKeyLength) return {kMaxKeyLength, false};
  return {length, t ? t->indexable : true};
}

int StoredKeySize(std::string_view keySizeText, int width) {
  if (keySizeText.empty()) return width;
  // One character that is not a digit makes the whole text give way to the width, as "FULL" does.
  for (char c : keySizeText)
    if (c < '0' || c > '9') return width;
  return textrules::LeadingLong(keySizeText);
}

// Only setting can be refused; clearing goes through even while Index is disabled, which
// ApplyKeySizeRule relies on. A type without a filter of its own leaves the present filter text
// alone.
void IndexOptionState::SetIndexed(bool on, int typeIndex) {
  if (on && !indexEnabled) return;
  indexed = on;
  if (!on) {
    unique = false;
    primary = false;
    return;
  }
  if (const DesignerType* t = DesignerTypeAt(typeIndex); t && !t->indexKeyFilter.empty())
    keyFilter = std::string(t->indexKeyFilter);
}

void IndexOptionState::ApplyKeySizeRule(const KeySizeRule& rule) {
  keySize = std::to_string(rule.keySize);
  indexEnabled = rule.indexAllowed;
  if (!indexEnabled) SetIndexed(false, kTypeNone);
}

std::vector<std::string> KeyFilterNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kKeyFilterCount; ++i)
    names.emplace_back(DatafileString(kStrKeyFilterFirst + i));
  return names;
}

std::string KeyFunctionName(std::string_view keyFilter) {
  // Tested by its beginning and before the list, because a segmented key text carries its fields
  // in parentheses and would not equal the display name.
  if (IsSegmentedKey(keyFilter))
    return std::string(
        DatafileString(kStrKeyFilterFirst + kKeyFilterSegmented + kStrKeyFunctionOffset));
  for (int i = 0; i < kKeyFilterCount; ++i) {
    if (i == kKeyFilterNone) continue;
    const int n = kStrKeyFilterFirst + i;
    if (EqualsNoCase(keyFilter, DatafileString(n)))
      return std::string(DatafileString(n + kStrKeyFunctionOffset));
  }
  return {};
}

bool IsSegmentedKey(std::string_view text) { return StartsWithNoCase(text, kSegmentedKey); }

std::string SegmentedKeyShown(std::string_view stored) {
  std::string text(stored);
  if (!text.empty() && text.back() == ',') text.back() = ')';
  return text;
}

std::string SegmentedKeyStored(std::string_view shown) {
  // The cut comes before the swap, so the character tested is the last one kept.
  std::string text(shown.substr(0, kMaxSegmentedKeyText));
  if (!text.empty() && text.back() == ')') text.back() = ',';
  return text;
}

std::string SegmentedKeyWithField(std::string_view shown, std::string_view field, int size) {
  std::string text(shown);
  // Adding NAME with 10 to the bare text gives "Segmented Key(NAME,10)"; adding CITY with 5 then
  // gives "Segmented Key(NAME,10,CITY,5)".
  if (text == kSegmentedKey)
    text += '(';
  else if (!text.empty() && text.back() == ')')
    text.back() = ',';
  text.append(field);
  text += ',';
  text += std::to_string(size);
  text += ')';
  return text;
}

long SegmentSum(std::string_view text) {
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return 0;
  std::int64_t sum = 0;
  std::string_view rest = text.substr(open + 1);
  // Items alternate: field name, size.
  bool isSize = false;
  for (;;) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (isSize) sum += textrules::LeadingLong(item);
    // Empty items still take their turn here, unlike in SegmentItems. "(NAME,10,CITY,5," adds 10
    // and 5 to 15, and the empty item after the last comma falls on a name's turn.
    isSize = !isSize;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // The sum is kept in 64 bits and limited here, so it fits where long has 32 bits.
  return static_cast<long>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool ApplyWirelessRule(bool wanted, bool anyIndexedAndUnique, Owner owner) {
  if (!wanted || anyIndexedAndUnique) return wanted;
  UI().Beep();
  DatafileWarning(kStrNeedIndexedUnique, owner);
  return false;
}

}  // namespace tq
