// The type table, the designer types and the lists each type brings.
#include "datafile/field_types.h"

#include <cctype>
#include <cstdio>

#include "common/paths.h"
#include "common/text_rules.h"
#include "datafile/pictures.h"
#include "datafile/strings_datafile.h"
#include "common/text_rules.h"

namespace tq {
namespace {

// Two constant tables drive everything here: one maps stored type codes to keywords and names, the
// other describes the dialog's types and how each finds its width. A dialog text or index leads to
// a row of the second table, and StoredFieldOf turns that row, a picture and the driver's limits
// into a stored field. The lists of default values and selections depend on the same index, so the
// row order ties the functions together. No function changes shared state; problems are reported
// through DatafileWarning.
struct TypeNames {
  std::int32_t code;
  std::string_view keyword;  // empty: none
  std::string_view name;
};

// The Undefined row must stay first, because FieldTypeName falls back to element 0 for a code that
// has no row.
constexpr TypeNames kTypeNames[] = {
    {kFieldUndefined, "", "Undefined"}, {kFieldChar, "CHAR", "char"},
    {kFieldNumeric, "NUMERIC", "numeric"}, {kFieldLogical, "LOGICAL", "bool"},
    {kFieldDate, "DATE", "date"},       {kFieldTime, "TIME", "time"},
    {kFieldMemo, "MEMO", "memo"},       {kFieldBitmap, "", "bitmap"},
    {kFieldSound, "", "sound"},         {kFieldVideo, "", "video"},
};

const TypeNames* FindType(std::int32_t code) {
  for (const TypeNames& t : kTypeNames)
    if (t.code == code) return &t;
  return nullptr;
}

// The type a text names, by name or keyword, letter case ignored.
const TypeNames* TypeNamed(std::string_view text) {
  // The Undefined row is skipped, so the text "Undefined" counts as unknown. The check for an
  // empty keyword keeps an empty text from matching bitmap, sound or video.
  for (const TypeNames& t : kTypeNames)
    if (t.code != kFieldUndefined &&
        (textrules::EqualsNoCase(text, t.name) || (!t.keyword.empty() && textrules::EqualsNoCase(text, t.keyword))))
      return &t;
  return nullptr;
}

// Shown as the picture choice for Date and Time but not stored: their fixed pictures "8#" and "6#"
// replace it in StoredFieldOf.
constexpr std::string_view kSystemFormat = "Windows System Format";
constexpr std::string_view kBooleanPictures[] = {"X"};
constexpr std::string_view kCharPictures[] = {"20X", "20A", "20U", "20L",
                                              "20S", "20B", "20#", "20Z"};
constexpr std::string_view kCurrencyPictures[] = {"$##,###.##", "$#,###,###.##"};
constexpr std::string_view kSystemFormatPictures[] = {kSystemFormat};
constexpr std::string_view kNumericPictures[] = {"10#", "10Z", "10B", "19#", "19Z", "19B"};
constexpr std::string_view kPhonePictures[] = {"###-####", "(###)###-####",
                                               "(###)-###-####-####"};
constexpr std::string_view kStatePictures[] = {"UU", "21X"};
constexpr std::string_view kZipPictures[] = {"#####", "#####-####", "#####-######", "####"};

// Rows must keep the order of DesignerTypeIndex, since DesignerTypeAt indexes this array directly
// and the choice lists switch on the same numbers.
constexpr DesignerType kDesignerTypes[kDesignerTypeCount] = {
    {"Boolean", kFieldLogical, "LOGICAL", WidthRule::Fixed, 1, "", kBooleanPictures, false, true,
     0, ""},
    {"Char", kFieldChar, "CHAR", WidthRule::PictureLength, 0, "", kCharPictures, true, true, 0, ""},
    {"Currency", kFieldNumeric, "NUMERIC", WidthRule::NumericPicture, 0, "", kCurrencyPictures,
     true, true, 0, ""},
    {"Date", kFieldDate, "DATE", WidthRule::Fixed, 8, "8#", kSystemFormatPictures, false, true, 8,
     "Date"},
    {"Memo", kFieldMemo, "MEMO", WidthRule::MemoReference, 0, "", {}, false, false, 0, ""},
    {"Numeric", kFieldNumeric, "NUMERIC", WidthRule::NumericPicture, 0, "", kNumericPictures, true,
     true, 0, ""},
    {"Phone", kFieldChar, "CHAR", WidthRule::PictureLength, 0, "", kPhonePictures, false, true, 0,
     ""},
    {"State", kFieldChar, "CHAR", WidthRule::PictureLength, 0, "", kStatePictures, false, true, 0,
     ""},
    {"Time", kFieldTime, "TIME", WidthRule::Fixed, 6, "6#", kSystemFormatPictures, false, true, 8,
     ""},
    {"Zip-Code", kFieldChar, "CHAR", WidthRule::PictureLength, 0, "", kZipPictures, false, true, 0,
     ""},
};

// Has one entry more than the list of state names, so an index into one list must not be used for
// the other.
constexpr std::string_view kStateAbbreviations[] = {
    "AL", "AK", "AB", "AZ", "AR", "AS", "BC", "CA", "CO", "CT", "DE", "DC", "FL",
    "GA", "GU", "HI", "ID", "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MB", "MD",
    "TT", "MA", "MI", "TT", "MN", "MS", "MO", "MT", "NE", "NV", "NB", "NH", "NJ",
    "NM", "NY", "NC", "ND", "NS", "OH", "OK", "ON", "OR", "PA", "PR", "QU", "RI",
    "SK", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "VI", "WA", "WV", "WI", "WY",
};
constexpr int kStateNameCount = 64;

using textrules::StartsWithNoCase;

}  // namespace

FieldType FieldTypeNamed(std::string_view text) {
  const TypeNames* t = TypeNamed(text);
  return t ? static_cast<FieldType>(t->code) : kFieldUndefined;
}

bool SameFieldType(std::string_view a, std::string_view b) {
  const TypeNames* ta = TypeNamed(a);
  const TypeNames* tb = TypeNamed(b);
  // Each type has a single row, so comparing row pointers is enough: "CHAR" and "char" reach the
  // same row. If only one text is known, the other pointer is null and the answer is false. Two
  // unknown texts are compared with letter case.
  return ta || tb ? ta == tb : a == b;
}

std::string_view FieldTypeName(std::int32_t code) {
  const TypeNames* t = FindType(code);
  return t ? t->name : kTypeNames[0].name;
}

// An empty result alone does not mean an unknown code: bitmap, sound, video and Undefined have
// rows without a keyword and return empty with no warning.
std::string BaseKeyword(std::int32_t code, Owner owner) {
  const TypeNames* t = FindType(code);
  if (!t) {
    DatafileWarning(kStrUndefinedFieldType, code, owner);
    return {};
  }
  return std::string(t->keyword);
}

FieldLimits FieldLimitsFromCaps(std::span<const unsigned char, kFileCapsSize> caps) {
  FieldLimits l;
  l.maxNameLength = caps[16];
  l.maxNumericWidth = caps[30];
  // Low byte first: bytes 0x2C and 0x01 give 44 + 256 = 300.
  l.maxCharWidth = caps[34] | (caps[35] << 8);
  l.memoWidth = caps[40];
  return l;
}

std::span<const DesignerType> DesignerTypes() { return kDesignerTypes; }

const DesignerType* DesignerTypeAt(int index) {
  return index >= 0 && index < kDesignerTypeCount ? &kDesignerTypes[index] : nullptr;
}

int DesignerTypeIndexOf(std::string_view text) {
  // An empty text is a prefix of every name and would otherwise choose Boolean.
  if (text.empty()) return kTypeNone;
  // Table order settles ambiguous prefixes: "c" finds Char before Currency, while "cu" finds
  // Currency. A text longer than the display name, such as "Character", matches nothing.
  for (int i = 0; i < kDesignerTypeCount; ++i)
    if (StartsWithNoCase(kDesignerTypes[i].displayType, text)) return i;
  return kTypeNone;
}

bool StoredFieldOf(int typeIndex, std::string_view picture, const FieldLimits& limits,
                   std::int32_t lastStoredType, StoredField& out, Owner owner) {
  const DesignerType* t = DesignerTypeAt(typeIndex);
  if (!t) {
    DatafileWarning(kStrUndefinedFieldType, lastStoredType, owner);
    // An unknown type still counts as success: the caller gets a usable Char field after the
    // warning, and the driver's limits are not applied to it.
    out = {kFieldChar, "CHAR", 10, 0, std::string(kNoPicture)};
    return true;
  }
  const std::string chosen(picture.empty() ? kNoPicture : picture);
  StoredField f;
  f.type = t->storedType;
  f.baseKeyword = std::string(t->baseKeyword);
  f.picture = chosen;
  bool expands = true;
  switch (t->widthRule) {
    case WidthRule::Fixed:
      f.width = t->fixedWidth;
      // Boolean has no fixed picture and so keeps the chosen one; Date and Time have theirs
      // replaced.
      if (!t->fixedPicture.empty()) f.picture = std::string(t->fixedPicture);
      break;
    case WidthRule::PictureLength:
      f.width = ExpandedLength(chosen);
      expands = f.width >= 0;
      break;
    case WidthRule::NumericPicture:
      if (const auto expanded = ExpandPicture(chosen)) {
        f.width = NumericWidth(*expanded);
        f.decimals = NumericDecimals(*expanded);
      } else {
        expands = false;
      }
      break;
    case WidthRule::MemoReference:
      f.width = limits.memoWidth;
      // The picture follows the driver's reference width: a memoWidth of 10 gives "10X".
      f.picture = std::to_string(limits.memoWidth) + "X";
      break;
  }
  // A picture that does not expand has a repeat count above 255: wider than
  // any driver allows, and never stored with a width of -1.
  if (f.type == kFieldChar && (!expands || f.width > limits.maxCharWidth)) {
    DatafileWarning(kStrCharFieldTooLong, limits.maxCharWidth, owner);
    return false;
  }
  if (f.type == kFieldNumeric && (!expands || f.width > limits.maxNumericWidth)) {
    DatafileWarning(kStrNumericFieldTooLong, limits.maxNumericWidth, owner);
    return false;
  }
  // Assigned only after both checks, so a false answer leaves the caller's field as it was.
  out = std::move(f);
  return true;
}

std::span<const std::string_view> StateAbbreviations() { return kStateAbbreviations; }

std::vector<std::string> StateNames() {
  std::vector<std::string> names;
  names.reserve(kStateNameCount);
  // Relies on the names having consecutive string numbers, starting at kStrStateNameFirst.
  for (int i = 0; i < kStateNameCount; ++i)
    names.emplace_back(DatafileString(kStrStateNameFirst + i));
  return names;
}

std::string AutoIncrementDefault(std::string_view dataFilePath, int fieldPosition) {
  const std::string base = BareName(std::string(dataFilePath));
  char text[300];
  // For base name "CUSTOMER" and position 3 the result is Formula:AutoInc("CUSTO003.INC"). Three
  // digits are a minimum, so position 1000 is written with four.
  std::snprintf(text, sizeof text, "%s\"%.5s%3.3d.INC\")", "Formula:AutoInc(", base.c_str(),
                fieldPosition);
  return text;
}

namespace {

// The picture decides which form is listed: two-letter codes for "UU", full names for "21X". The
// comparison is exact, and any other picture gives an empty list.
std::vector<std::string> StateList(std::string_view picture) {
  if (picture == "UU")
    return {kStateAbbreviations, kStateAbbreviations + std::size(kStateAbbreviations)};
  if (picture == "21X") return StateNames();
  return {};
}

}  // namespace

std::vector<std::string> DefaultValueChoices(int typeIndex, std::string_view picture,
                                             std::string_view dataFilePath, int fieldPosition) {
  // Present for every index, including kTypeNone, so the list is never empty.
  std::vector<std::string> list{"Previous Record"};
  switch (typeIndex) {
    case kTypeCurrency:
    case kTypeNumeric:
      list.push_back(AutoIncrementDefault(dataFilePath, fieldPosition));
      break;
    case kTypeDate:
      list.emplace_back("Current_Date");
      break;
    case kTypeTime:
      list.emplace_back("Current_Time");
      break;
    case kTypeState:
      for (std::string& s : StateList(picture)) list.push_back(std::move(s));
      break;
    default:
      break;
  }
  return list;
}

std::vector<std::string> SelectionChoices(int typeIndex, std::string_view picture) {
  // Uses the same StateList as the default values, so both lists offer the same states for a
  // picture.
  return typeIndex == kTypeState ? StateList(picture) : std::vector<std::string>{};
}

}  // namespace tq
