#pragma once
// Field types: the type codes that drivers, designer and generator share,
// the ten types of the field dialog with what each one stores, the limits of
// a driver's capability record, and the lists a type brings into the dialog.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "datafile/pictures.h"
#include "driverabi/field_descriptor.h"

namespace tq {

// A field's type: a 32-bit code with one bit set.
enum FieldType : std::int32_t {
  kFieldUndefined = TQ_FT_UNDEFINED,
  kFieldChar = TQ_FT_CHAR,
  kFieldNumeric = TQ_FT_NUMERIC,
  kFieldLogical = TQ_FT_LOGICAL,
  kFieldDate = TQ_FT_DATE,
  kFieldTime = TQ_FT_TIME,
  kFieldMemo = TQ_FT_MEMO,
  kFieldBitmap = TQ_FT_BITMAP,
  kFieldSound = TQ_FT_SOUND,
  kFieldVideo = TQ_FT_VIDEO,
};

// The name written in default blocks and shown in field lists ("char",
// "numeric", "bool", ...); "Undefined" for 0 and for codes outside the table.
std::string_view FieldTypeName(std::int32_t code);

// The type code a text names: the type's name ("bool") or its keyword
// ("LOGICAL"), in any letter case; kFieldUndefined for any other text.
FieldType FieldTypeNamed(std::string_view text);

// Whether two type texts name one field type: each may be the type's name
// ("bool") or its keyword ("LOGICAL"), in any letter case; texts that name
// no type match only themselves.
bool SameFieldType(std::string_view a, std::string_view b);

// The keyword the field dialog writes ("CHAR", "NUMERIC", ...). Empty for the
// codes that have none; a code outside the table also shows "Undefined Field
// Type: %ld".
std::string BaseKeyword(std::int32_t code, Owner owner = 0);

// What the program takes from a driver's 45-byte capability record.
constexpr std::size_t kFileCapsSize = 45;
struct FieldLimits {
  int maxNameLength = 0;    // byte 16
  int maxNumericWidth = 0;  // byte 30
  int maxCharWidth = 0;     // little-endian word at 34
  int memoWidth = 0;        // byte 40: width of a memo reference
};
FieldLimits FieldLimitsFromCaps(std::span<const unsigned char, kFileCapsSize> caps);

// The field dialog's type list; the position is the type's index.
enum DesignerTypeIndex : int {
  kTypeNone = -1,
  kTypeBoolean = 0,
  kTypeChar,
  kTypeCurrency,
  kTypeDate,
  kTypeMemo,
  kTypeNumeric,
  kTypePhone,
  kTypeState,
  kTypeTime,
  kTypeZipCode,
};
constexpr int kDesignerTypeCount = 10;

// How a designer type finds its stored width.
enum class WidthRule { Fixed, PictureLength, NumericPicture, MemoReference };

struct DesignerType {
  std::string_view displayType;
  FieldType storedType;
  std::string_view baseKeyword;
  WidthRule widthRule;
  int fixedWidth;                            // WidthRule::Fixed
  std::string_view fixedPicture;             // stored instead of the choice ("8#", "6#")
  std::span<const std::string_view> pictures; // first entry is the initial choice
  bool pictureTyped;                         // the picture box accepts typing
  bool indexable;                            // false for Memo
  int keySize;                               // fixed key size (Date, Time), else 0
  std::string_view indexKeyFilter;           // chosen when Index is set ("Date")
};

std::span<const DesignerType> DesignerTypes();
const DesignerType* DesignerTypeAt(int index);   // nullptr outside 0..9
// The first type whose display name begins with `text` (letter case
// ignored), so that "char" or "bool" from a default block choose their type;
// kTypeNone when none does or `text` is empty.
int DesignerTypeIndexOf(std::string_view text);

// A field as it is stored: in the driver's descriptor and the Types line.
struct StoredField {
  FieldType type = kFieldUndefined;
  std::string baseKeyword;
  int width = 0;
  int decimals = 0;
  std::string picture;
};

// The stored field of a designer type and the picture chosen for it. A width
// beyond the driver's limit shows "Char Field Too Long, Max = %i" or "Numeric
// Field Too Long, Max = %i" and answers false (also for a picture whose
// repeat count exceeds 255). Without a type it shows "Undefined Field Type:
// %ld" with `lastStoredType` and stores Char, width 10, picture "10X".
bool StoredFieldOf(int typeIndex, std::string_view picture, const FieldLimits& limits,
                   std::int32_t lastStoredType, StoredField& out, Owner owner = 0);

// The state lists: 65 two-letter codes, and the 64 names of the string table.
std::span<const std::string_view> StateAbbreviations();
std::vector<std::string> StateNames();

// "Formula:AutoInc(" and the counter file name in double quotes: the first
// five characters of the data file's base name, the field's 0-based position
// in three digits, ".INC", and the closing parenthesis.
std::string AutoIncrementDefault(std::string_view dataFilePath, int fieldPosition);

// The entries a type brings into the default-value list ("Previous Record"
// first) and into the selection list when it is chosen.
std::vector<std::string> DefaultValueChoices(int typeIndex, std::string_view picture,
                                             std::string_view dataFilePath, int fieldPosition);
std::vector<std::string> SelectionChoices(int typeIndex, std::string_view picture);

}  // namespace tq
