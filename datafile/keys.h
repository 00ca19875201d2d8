#pragma once
// Keys: key lengths and kinds for the index engine, the key size and index
// option rules of the field dialog, the key filter list with the key
// functions of the generated application, segmented keys, and the rule for
// wireless update.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "datafile/field_types.h"

namespace tq {

inline constexpr int kMaxKeyLength = 40;
inline constexpr int kKeyKindString = 10;
inline constexpr int kKeyKindNumeric = 11;

// The width, but at most 40.
int KeyLength(int width);
// 11 for numeric, date and time fields; 10 for every other type.
int KeyKind(std::int32_t storedType);

// What a type and its chosen picture make of the key size: the expanded
// length of the stored picture, at most 40, and whether the field may be
// indexed at all (not above 40, never a memo). Date and Time keep 8.
struct KeySizeRule {
  int keySize = 0;
  bool indexAllowed = true;
};
KeySizeRule KeySizeFor(int typeIndex, std::string_view chosenPicture, const FieldLimits& limits);

// The key size to store: the text when it is a number, else the width.
int StoredKeySize(std::string_view keySizeText, int width);

// The index options as the field dialog shows them. Unique, Primary, key
// size and key filter are usable only while Index is set.
struct IndexOptionState {
  bool indexed = false;
  bool unique = false;
  bool primary = false;
  bool indexEnabled = true;
  std::string keySize = "FULL";
  std::string keyFilter;

  bool DependentsEnabled() const { return indexed; }
  // Clearing Index clears Unique and Primary; setting it on a type with an
  // index key filter (Date) selects that filter. Refused while disabled.
  void SetIndexed(bool on, int typeIndex);
  // A field that may not be indexed loses Index and keeps key size 40.
  void ApplyKeySizeRule(const KeySizeRule& rule);
};

// The key filter list of the field dialog, in order.
inline constexpr int kKeyFilterCount = 10;
inline constexpr int kKeyFilterNone = 5;
inline constexpr int kKeyFilterSegmented = 7;
std::vector<std::string> KeyFilterNames();
// The key function of a key filter text: the one whose display name the text
// equals (letter case ignored), "KfSegmentedKey" for a segmented key text,
// empty for "None", a formula or an unlisted text.
std::string KeyFunctionName(std::string_view keyFilter);

// Segmented key texts: "Segmented Key(NAME,10,CITY,5)" while shown, with the
// closing ")" replaced by "," when stored in the Index line.
inline constexpr std::string_view kSegmentedKey = "Segmented Key";
inline constexpr std::size_t kMaxSegmentedKeyText = 299;
// Begins with "Segmented Key", letter case ignored.
bool IsSegmentedKey(std::string_view text);
std::string SegmentedKeyShown(std::string_view stored);
// The text cut to 299 characters, a final ")" turned into ",".
std::string SegmentedKeyStored(std::string_view shown);
// Appends one segment to a shown text: "(" after the bare "Segmented Key",
// otherwise the final ")" becomes ","; then name, ",", size and ")".
std::string SegmentedKeyWithField(std::string_view shown, std::string_view field, int size);
// The sum of the segment sizes: the items after the first "(" taken in pairs
// of name and size; a trailing ")" or "," does not disturb the number.
long SegmentSum(std::string_view text);

// A data file may be marked for wireless update only when one of its fields
// is indexed and unique. Answers the mark that stands: a refused mark beeps,
// shows "At Least One Field Must Be Indexed And Unique" and is cleared.
bool ApplyWirelessRule(bool wanted, bool anyIndexedAndUnique, Owner owner = 0);

}  // namespace tq
