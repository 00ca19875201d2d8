// Field types, pictures and keys: the rules the field dialog applies.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "common/ui.h"
#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "datafile/pictures.h"
#include "datafile/strings_datafile.h"

namespace tq {
namespace {

// The limits shared by the tests that store a field or size a key. The refusal texts below quote
// two of them, "Max = 254" and "Max = 19", so changing a number here means changing those texts
// too.
FieldLimits Limits() {
  FieldLimits l;
  l.maxNameLength = 10;
  l.maxNumericWidth = 19;
  l.maxCharWidth = 254;
  l.memoWidth = 10;
  return l;
}

// Each type code is a single bit, so 3, which is 1 and 2 together, names no type. Bitmap, sound
// and video have a display name but no base keyword.
TEST(FieldTypes, NamesAndKeywordsOfTheCodes) {
  struct Case {
    std::int32_t code;
    const char* name;
    const char* keyword;
  } cases[] = {
      {0, "Undefined", ""},       {1, "char", "CHAR"},      {2, "numeric", "NUMERIC"},
      {4, "bool", "LOGICAL"},     {8, "date", "DATE"},      {16, "time", "TIME"},
      {0x10000, "memo", "MEMO"},  {0x20000, "bitmap", ""},  {0x40000, "sound", ""},
      {0x80000, "video", ""},
  };
  // The functions under test take no UI argument, yet their messages turn up in this object, so it
  // has to exist before the first call.
  ScriptedUI ui;
  for (const Case& c : cases) {
    EXPECT_EQ(FieldTypeName(c.code), c.name);
    EXPECT_EQ(BaseKeyword(c.code), c.keyword);
  }
  // Code 0 also reads "Undefined", but it is a known code and raises no warning; neither does a
  // known type with an empty keyword.
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_EQ(FieldTypeName(3), "Undefined");
  EXPECT_EQ(BaseKeyword(3), "");
  // The two lookups of code 3 leave a single warning between them, not one each.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.text, "Undefined Field Type: 3");
  EXPECT_EQ(ui.messages[0].message.kind, BoxKind::Warning);
}

// Character types store the full expanded length, literals included, so the phone picture takes
// 13. Numeric types count digits and the decimal separator only: "$#,###,###.##" has 9 digits and
// a point, giving 10 with 2 decimals. An empty character picture falls back to 10X, and the system
// format becomes 8# for a date and 6# for a time.
TEST(FieldTypes, DesignerTypesStoreByTheTable) {
  struct Case {
    int type;
    const char* picture;
    FieldType stored;
    const char* keyword;
    int width;
    int decimals;
    const char* storedPicture;
  } cases[] = {
      {kTypeBoolean, "X", kFieldLogical, "LOGICAL", 1, 0, "X"},
      {kTypeChar, "20X", kFieldChar, "CHAR", 20, 0, "20X"},
      {kTypeChar, "", kFieldChar, "CHAR", 10, 0, "10X"},
      {kTypeCurrency, "$#,###,###.##", kFieldNumeric, "NUMERIC", 10, 2, "$#,###,###.##"},
      {kTypeDate, "Windows System Format", kFieldDate, "DATE", 8, 0, "8#"},
      {kTypeMemo, "", kFieldMemo, "MEMO", 10, 0, "10X"},
      {kTypeNumeric, "19Z", kFieldNumeric, "NUMERIC", 19, 0, "19Z"},
      {kTypePhone, "(###)###-####", kFieldChar, "CHAR", 13, 0, "(###)###-####"},
      {kTypeState, "21X", kFieldChar, "CHAR", 21, 0, "21X"},
      {kTypeTime, "Windows System Format", kFieldTime, "TIME", 6, 0, "6#"},
      {kTypeZipCode, "#####-####", kFieldChar, "CHAR", 10, 0, "#####-####"},
  };
  ScriptedUI ui;
  for (const Case& c : cases) {
    StoredField f;
    ASSERT_TRUE(StoredFieldOf(c.type, c.picture, Limits(), 0, f)) << c.type << " " << c.picture;
    EXPECT_EQ(f.type, c.stored) << c.picture;
    EXPECT_EQ(f.baseKeyword, c.keyword) << c.picture;
    EXPECT_EQ(f.width, c.width) << c.picture;
    EXPECT_EQ(f.decimals, c.decimals) << c.picture;
    EXPECT_EQ(f.picture, c.storedPicture) << c.picture;
  }
  EXPECT_TRUE(ui.messages.empty());
}

// Zip codes fall under the character limit and currency under the numeric one. Counts above 255 do
// not expand as pictures at all, yet they must still be refused with the too-long message.
TEST(FieldTypes, LimitsOfTheDriverRefuseTheField) {
  struct Case {
    int type;
    std::string picture;
    const char* message;
  } cases[] = {
      {kTypeChar, "255X", "Char Field Too Long, Max = 254"},
      {kTypeChar, "256X", "Char Field Too Long, Max = 254"},  // no width of -1
      {kTypeZipCode, std::string(255, '#'), "Char Field Too Long, Max = 254"},
      {kTypeNumeric, "20#", "Numeric Field Too Long, Max = 19"},
      {kTypeCurrency, "300#", "Numeric Field Too Long, Max = 19"},
  };
  for (const Case& c : cases) {
    ScriptedUI ui;
    StoredField f;
    // A width that none of the cases could produce, so a field written before its check would show
    // up.
    f.width = 77;
    EXPECT_FALSE(StoredFieldOf(c.type, c.picture, Limits(), 0, f)) << c.picture;
    EXPECT_EQ(f.width, 77) << "a refused field is not stored";
    ASSERT_EQ(ui.messages.size(), 1u) << c.picture;
    EXPECT_EQ(ui.messages[0].message.text, c.message);
  }
  // Both limits are inclusive: 254 characters and 19 digits still pass without a message.
  ScriptedUI ui;
  StoredField f;
  EXPECT_TRUE(StoredFieldOf(kTypeChar, "254X", Limits(), 0, f));
  EXPECT_TRUE(StoredFieldOf(kTypeNumeric, "19#", Limits(), 0, f));
  EXPECT_TRUE(ui.messages.empty());
}

// Without a designer type the picture "5#" is ignored and the field is stored as 10X. The call
// still succeeds, but it warns, and the number in the warning is the field type passed as fourth
// argument: kFieldDate, code 8.
TEST(FieldTypes, NoTypeStoresTenCharacters) {
  ScriptedUI ui;
  StoredField f;
  EXPECT_TRUE(StoredFieldOf(kTypeNone, "5#", Limits(), kFieldDate, f));
  EXPECT_EQ(f.type, kFieldChar);
  EXPECT_EQ(f.width, 10);
  EXPECT_EQ(f.picture, "10X");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.text, "Undefined Field Type: 8");
}

// "bitmap" shares its first letter with "bool" and still gives no type, so one matching letter is
// not enough. Unknown and empty texts fall to kTypeNone.
TEST(FieldTypes, DisplayTypeChosenByItsBeginning) {
  struct Case {
    const char* text;
    int type;
  } cases[] = {{"char", kTypeChar},   {"bool", kTypeBoolean},       {"numeric", kTypeNumeric},
               {"date", kTypeDate},   {"Zip-Code", kTypeZipCode},   {"memo", kTypeMemo},
               {"Undefined", kTypeNone}, {"bitmap", kTypeNone},     {"", kTypeNone}};
  for (const Case& c : cases) EXPECT_EQ(DesignerTypeIndexOf(c.text), c.type) << c.text;
}

TEST(FieldTypes, CapabilityRecordOffsets) {
  std::array<unsigned char, kFileCapsSize> caps{};
  caps[16] = 10;
  caps[30] = 19;
  // The character width takes two bytes, low byte first: 0x2c + 0x01 * 256 = 44 + 256 = 300. A
  // value above 255 proves that both bytes are read.
  caps[34] = 0x2c;
  caps[35] = 0x01;
  caps[40] = 9;
  const FieldLimits l = FieldLimitsFromCaps(caps);
  EXPECT_EQ(l.maxNameLength, 10);
  EXPECT_EQ(l.maxNumericWidth, 19);
  EXPECT_EQ(l.maxCharWidth, 300);
  EXPECT_EQ(l.memoWidth, 9);
}

TEST(FieldTypes, ListsThatTypesBring) {
  // The counter file is named from at most five characters of the data file's name, without folder
  // or extension, and the field number padded to three digits: CUSTOMER and 2 give CUSTO002. A
  // shorter name is not filled up, so AB and 12 give AB012.
  EXPECT_EQ(AutoIncrementDefault("C:\\DATA\\CUSTOMER.TQB", 2),
            "Formula:AutoInc(\"CUSTO002.INC\")");
  EXPECT_EQ(AutoIncrementDefault("AB.DBF", 12), "Formula:AutoInc(\"AB012.INC\")");

  // There is one abbreviation more than there are names, so the two lists cannot be paired by
  // index.
  ASSERT_EQ(StateAbbreviations().size(), 65u);
  EXPECT_EQ(StateAbbreviations().front(), "AL");
  EXPECT_EQ(StateAbbreviations().back(), "WY");
  const std::vector<std::string> names = StateNames();
  ASSERT_EQ(names.size(), 64u);
  EXPECT_EQ(names.front(), "Alabama");
  EXPECT_EQ(names[49], "Peurto Rico");
  EXPECT_EQ(names.back(), "Wyoming");

  const auto numeric = DefaultValueChoices(kTypeNumeric, "10#", "CUSTOMER.TQB", 2);
  EXPECT_EQ(numeric, (std::vector<std::string>{"Previous Record",
                                               "Formula:AutoInc(\"CUSTO002.INC\")"}));
  EXPECT_EQ(DefaultValueChoices(kTypeDate, "", "A.TQB", 0).back(), "Current_Date");
  EXPECT_EQ(DefaultValueChoices(kTypeTime, "", "A.TQB", 0).back(), "Current_Time");

  // "Previous Record" comes first, followed by the 65 abbreviations, which makes 66 and puts "AL"
  // at index 1. The picture picks the list: UU brings abbreviations, 21X the full names.
  EXPECT_EQ(DefaultValueChoices(kTypeState, "UU", "A.TQB", 0).size(), 66u);
  EXPECT_EQ(DefaultValueChoices(kTypeState, "UU", "A.TQB", 0)[1], "AL");
  EXPECT_EQ(SelectionChoices(kTypeState, "21X"), names);
  // A Boolean field gets no state list, even with a state picture.
  EXPECT_EQ(DefaultValueChoices(kTypeBoolean, "UU", "A.TQB", 0),
            std::vector<std::string>{"Previous Record"});
  EXPECT_TRUE(SelectionChoices(kTypeBoolean, "UU").empty());
}

// A count repeats the mask character after it, so "3A2#-" becomes AAA##- with length 6. Counts run
// from 1 to 255; zero, 256, a count too long for an integer and a count with no mask after it all
// give -1. An empty picture is valid and has length 0.
TEST(Pictures, ExpandedLength) {
  struct Case {
    const char* picture;
    int length;
  } cases[] = {{"20X", 20},  {"(###)###-####", 13}, {"$##,###.##", 10}, {"255X", 255},
               {"3A2#-", 6}, {"256X", -1},          {"0X", -1},         {"20", -1},
               {"99999999999999999999X", -1},       {"", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandedLength(c.picture), c.length) << c.picture;
    // ExpandPicture reports a bad picture by an empty optional where ExpandedLength returns -1;
    // both must agree on each case.
    const auto e = ExpandPicture(c.picture);
    EXPECT_EQ(e ? static_cast<int>(e->size()) : -1, c.length) << c.picture;
  }
  EXPECT_EQ(ExpandPicture("3A2#-"), "AAA##-");
}

// Width is the number of digit masks plus one for the separator, if there is one. "$##,###.##" has
// 7 digits and a point, so 8. In "(###)###-####" the dash is the last literal and occurs once, so
// it counts as the separator: 10 digits plus 1 gives 11, with 4 decimals.
TEST(Pictures, NumericWidthAndDecimals) {
  struct Case {
    const char* picture;
    int width;
    int decimals;
  } cases[] = {
      {"$##,###.##", 8, 2}, {"$#,###,###.##", 10, 2}, {"10#", 10, 0},
      {"#,###,###", 7, 0},  // the last literal occurs earlier: no separator
      {"###.#", 5, 1},      {"(###)###-####", 11, 4},
  };
  for (const Case& c : cases) {
    // The optional is dereferenced unchecked, so this table may hold valid pictures only.
    const std::string e = *ExpandPicture(c.picture);
    EXPECT_EQ(NumericWidth(e), c.width) << c.picture;
    EXPECT_EQ(NumericDecimals(e), c.decimals) << c.picture;
  }
}

// The field dialog's words for a numeric picture follow the width and
// decimals the header stores: the separator is the last literal only when
// it occurs nowhere earlier, so a trailing sign takes the decimals away
// and a picture of commas alone has none.
TEST(Pictures, NumericPictureMeaning) {
  // A max_width of 0 means no limit. With 19, "17#.2#" comes to 17 + 1 + 2 = 20 and is reported as
  // too wide, along with its width and decimals.
  struct Case {
    const char* picture;
    int max_width;
    const char* meaning;
  } cases[] = {
      {"###.#", 0, "width 5, 1 decimal"},
      {"3#.1#", 0, "width 5, 1 decimal"},
      {"$##,###.##", 19, "width 8, 2 decimals"},
      {"10#", 19, "width 10, no decimals"},
      {"", 19, "width 10, no decimals"},   // stored as 10X
      {"#,###,###", 0, "width 7, no decimals"},
      {"-###.##", 0, "width 6, 2 decimals"},
      {"###.##-", 0, "width 6, no decimals"},
      {"(###.###)", 0, "width 7, no decimals"},
      {"5Z.3Z", 19, "width 9, 3 decimals"},
      {"19#", 19, "width 19, no decimals"},
      {"17#.2#", 19, "width 20, 2 decimals (too wide: at most 19)"},
      {"0#", 19, "not a valid picture"},
      {"256#", 19, "not a valid picture"},
      {"12", 19, "not a valid picture"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumericPictureMeaning(c.picture, c.max_width), c.meaning) << c.picture;
}

// Masks work in either case. # and Z take digits but no sign, A takes letters, and B, X, L, U and
// S take even a percent sign. A literal in the picture accepts nothing, not even its own
// character.
TEST(Pictures, WhatMasksAcceptAndStore) {
  struct Accept {
    char c;
    char mask;
    bool accepted;
  } accepts[] = {{'5', '#', true},  {'a', '#', false}, {'5', 'z', true}, {'-', 'Z', false},
                 {'q', 'A', true},  {'5', 'a', false}, {'%', 'B', true}, {'%', 'x', true},
                 {'%', 'L', true},  {'%', 'U', true},  {'%', 's', true}, {'-', '-', false}};
  for (const Accept& a : accepts)
    EXPECT_EQ(PictureAccepts(a.c, a.mask), a.accepted) << a.c << " " << a.mask;

  // L and U force the case whatever came before, and X leaves the character alone. S looks at the
  // previous character: at the start, marked by '\0', or after a space the letter is capitalized,
  // while after another letter it stays as typed.
  struct Convert {
    char c;
    char mask;
    char previous;
    char stored;
  } converts[] = {{'A', 'L', 'x', 'a'}, {'a', 'u', 'x', 'A'}, {'a', 'X', '\0', 'a'},
                  {'a', 'S', '\0', 'A'}, {'a', 'S', 'b', 'a'}, {'a', 's', ' ', 'A'}};
  for (const Convert& v : converts)
    EXPECT_EQ(PictureConverts(v.c, v.mask, v.previous), v.stored) << v.c << v.mask << v.previous;
  for (char after : std::string("$()*,-./:[\\]"))
    EXPECT_EQ(PictureConverts('m', 'S', after), 'M') << after;
  // Digits, the underscore, the semicolon and the exclamation mark do not start a new word for S,
  // unlike the punctuation above.
  for (char after : std::string("a1_;!"))
    EXPECT_EQ(PictureConverts('m', 'S', after), 'm') << after;
}

TEST(Keys, LengthKindAndStoredSize) {
  EXPECT_EQ(KeyLength(12), 12);
  // Key length is capped at 40, one below the length asked for here.
  EXPECT_EQ(KeyLength(41), 40);
  EXPECT_EQ(KeyKind(kFieldNumeric), kKeyKindNumeric);
  EXPECT_EQ(KeyKind(kFieldDate), kKeyKindNumeric);
  EXPECT_EQ(KeyKind(kFieldTime), kKeyKindNumeric);
  EXPECT_EQ(KeyKind(kFieldChar), kKeyKindString);
  EXPECT_EQ(KeyKind(kFieldLogical), kKeyKindString);
  // A numeric text is taken as the size itself; "FULL", "Def" and an empty text give the length
  // passed as second argument.
  EXPECT_EQ(StoredKeySize("12", 20), 12);
  EXPECT_EQ(StoredKeySize("FULL", 20), 20);
  EXPECT_EQ(StoredKeySize("Def", 7), 7);
  EXPECT_EQ(StoredKeySize("", 7), 7);
}

TEST(Keys, PictureLengthDecidesWhetherTheFieldMayBeIndexed) {
  IndexOptionState s;
  s.SetIndexed(true, kTypeChar);
  s.unique = s.primary = true;

  // 41 characters exceed the 40 a key can hold, so indexing is disabled and all three options are
  // cleared, while the size shown is the capped 40.
  s.ApplyKeySizeRule(KeySizeFor(kTypeChar, "41X", Limits()));
  EXPECT_FALSE(s.indexEnabled);
  EXPECT_FALSE(s.indexed);
  EXPECT_FALSE(s.unique);
  EXPECT_FALSE(s.primary);
  EXPECT_EQ(s.keySize, "40");
  s.SetIndexed(true, kTypeChar);
  EXPECT_FALSE(s.indexed) << "Index stays off while disabled";

  s.ApplyKeySizeRule(KeySizeFor(kTypeChar, "40X", Limits()));
  EXPECT_TRUE(s.indexEnabled);
  EXPECT_EQ(s.keySize, "40");
  s.ApplyKeySizeRule(KeySizeFor(kTypePhone, "(###)###-####", Limits()));
  EXPECT_EQ(s.keySize, "13");

  EXPECT_FALSE(KeySizeFor(kTypeMemo, "", Limits()).indexAllowed);
  // A picture that does not expand has length -1, which must not pass for a short key.
  EXPECT_FALSE(KeySizeFor(kTypeChar, "256X", Limits()).indexAllowed);
  // The key size of a time is 8, although the field itself is stored 6 wide.
  EXPECT_EQ(KeySizeFor(kTypeTime, "Windows System Format", Limits()).keySize, 8);

  // A date field with Index set gets the key filter "Date" and key size 8.
  IndexOptionState d;
  // The size rule runs first because SetIndexed has no effect while indexing is disabled.
  d.ApplyKeySizeRule(KeySizeFor(kTypeDate, "Windows System Format", Limits()));
  d.SetIndexed(true, kTypeDate);
  EXPECT_EQ(d.keySize, "8");
  EXPECT_EQ(d.keyFilter, "Date");
}

TEST(Keys, KeyFilterListAndFunctions) {
  const std::vector<std::string> names = KeyFilterNames();
  const std::vector<std::string> expected = {
      "Alpha Reverse", "Date", "Date Reverse", "LowerCase", "LowerCase Reverse", "None",
      "Numeric Reverse", "Segmented Key", "UpperCase", "UpperCase Reverse"};
  EXPECT_EQ(names, expected);

  // A segmented key is recognized by its beginning, in any case, since its field list follows the
  // name. Other filters need the whole name, so "Date Rev" does not pass for "Date", and an
  // expression such as "A > 1" has no key function.
  struct Case {
    const char* filter;
    const char* function;
  } cases[] = {{"Alpha Reverse", "KfAlphaRev"},    {"Date", "KfDate"},
               {"Date Reverse", "KfDateRev"},      {"LowerCase", "KfLowerCase"},
               {"LowerCase Reverse", "KfLowerCaseRev"}, {"None", ""},
               {"Numeric Reverse", "KfNumericRev"}, {"Segmented Key", "KfSegmentedKey"},
               {"UpperCase", "KfUpperCase"},       {"UpperCase Reverse", "KfUpperCaseRev"},
               {"segmented key(CITY,15,", "KfSegmentedKey"}, {"A > 1", ""},
               {"Date Rev", ""}};
  for (const Case& c : cases) EXPECT_EQ(KeyFunctionName(c.filter), c.function) << c.filter;
  // Each key function is its display name's string number plus 16.
  for (int i = 0; i < kKeyFilterCount; ++i) {
    if (i == kKeyFilterNone) continue;
    // The position in the list doubles as the offset from the first string number, so the names
    // must keep the order of the string table.
    EXPECT_EQ(KeyFunctionName(names[static_cast<std::size_t>(i)]),
              DatafileString(kStrKeyFilterFirst + i + kStrKeyFunctionOffset));
  }
}

TEST(Keys, SegmentedKeyTexts) {
  std::string text(kSegmentedKey);
  // The first field opens the parenthesis; later ones go in before the closing one. For storage
  // the closing parenthesis becomes a comma, and SegmentedKeyShown turns it back.
  text = SegmentedKeyWithField(text, "CITY", 15);
  EXPECT_EQ(text, "Segmented Key(CITY,15)");
  text = SegmentedKeyWithField(text, "ZIP", 5);
  EXPECT_EQ(text, "Segmented Key(CITY,15,ZIP,5)");
  const std::string stored = SegmentedKeyStored(text);
  EXPECT_EQ(stored, "Segmented Key(CITY,15,ZIP,5,");
  EXPECT_EQ(SegmentedKeyShown(stored), text);
  EXPECT_EQ(SegmentedKeyStored(std::string(400, 'x') + ")").size(), kMaxSegmentedKeyText);
  EXPECT_TRUE(IsSegmentedKey("SEGMENTED KEY(A,1)"));
  EXPECT_FALSE(IsSegmentedKey("Segmented"));

  // Only the sizes, the second of each pair, are added: 15 + 5 = 20, with or without the stored
  // form's trailing comma. A name without a size adds nothing, and an oversized sum stops at
  // 2147483647 instead of wrapping.
  struct Case {
    const char* text;
    long sum;
  } cases[] = {{"Segmented Key(CITY,15,ZIP,5)", 20}, {"Segmented Key(CITY,15,ZIP,5,", 20},
               {"Segmented Key(NAME,10,CITY,5)", 15}, {"Segmented Key(NAME", 0},
               {"Segmented Key", 0},                  {"Segmented Key(A,99999999999,B,1)", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(SegmentSum(c.text), c.sum) << c.text;
}

// The first argument is the flag asked for, the second whether an indexed and unique field exists.
// The result is the flag to keep: a request without such a field is turned down with a beep and a
// message owned by the given window, while leaving the flag off is silent.
TEST(Keys, WirelessNeedsAnIndexedUniqueField) {
  ScriptedUI ui;
  EXPECT_TRUE(ApplyWirelessRule(true, true));
  EXPECT_FALSE(ApplyWirelessRule(false, false));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(ui.beeps, 0);

  EXPECT_FALSE(ApplyWirelessRule(true, false, 42));
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.text, "At Least One Field Must Be Indexed And Unique");
  EXPECT_EQ(ui.messages[0].message.owner, 42u);
  EXPECT_EQ(ui.messages[0].message.caption, "Tarquil For Windows!");
}

TEST(DatafileStrings, NumbersReachTheProgramTable) {
  // The text comes back as a template, with its %s still unfilled.
  EXPECT_EQ(DatafileString(kStrUnableToOpenFile), "Unable To Open File: %s");
  EXPECT_EQ(DatafileString(kStrStateNameFirst), "Alabama");
  // Each key filter's key function stands 16 numbers after its display name.
  for (int n = kStrKeyFilterFirst; n < kStrKeyFilterFirst + 10; ++n)
    EXPECT_TRUE(HasString(n)) << n;
}

}  // namespace
}  // namespace tq
