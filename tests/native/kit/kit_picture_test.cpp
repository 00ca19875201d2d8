// Pictures while typing in a generated application: fixed layouts, free
// text, numbers shown through their pictures, dates and times.
#include "kit/lib/picture.h"

#include <gtest/gtest.h>

#include <string>

#include "dataaccess/field_values.h"
#include "kit/lib/text_api.h"

namespace tqkit::pic {
namespace {

// Types a string key by key into a fixed layout; '<' is Backspace.
std::string TypeInto(const std::string& mask, std::string text, int caret, const std::string& keys,
                     int* refused = nullptr) {
  // An empty start becomes the blank layout with its literals in place, so the keys always meet a
  // text as long as the mask.
  text = Layout(mask, text);
  // The loop never moves the caret itself: TypeChar and Backspace change both text and caret, and
  // the next key depends on where they left it. With "217<<9" the two backspaces blank the 7 and
  // the 1, and the 9 then fills the second place.
  for (char k : keys) {
    const bool ok = k == '<' ? Backspace(mask, text, caret) : TypeChar(mask, text, caret, k);
    // A refused key is counted and typing goes on. In "21a7" the a changes nothing, so the 7 still
    // lands in the third digit place.
    if (!ok && refused) ++*refused;
  }
  return text;
}

TEST(KitPicture, FixedLayoutKeepsLiteralsAndRefusesWhatTheMaskDoesNot) {
  struct Case {
    const char* picture;
    const char* start;
    const char* keys;
    const char* shown;
    int refused;
  } cases[] = {
      {"(###)###-####", "", "2175550142", "(217)555-0142", 0},
      {"(###)###-####", "", "21a7", "(217)   -    ", 1},          // a letter in a digit place
      {"(###)###-####", "", "217<<9", "(29 )   -    ", 0},         // backspace blanks
      {"#####-####", "", "123456789x", "12345-6789", 1},           // nothing left for the x
      {"AA##", "", "a1b23", "ab23", 1},                            // mixed masks are fixed too
      {"!UU", "", "ny", "!NY", 0},                                 // a literal first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture + std::string(" ") + c.keys);
    std::string mask;
    ASSERT_TRUE(Expand(c.picture, mask));
    ASSERT_TRUE(IsFixedLayout(mask));
    // Must start at zero for each row, because TypeInto only adds to it.
    int refused = 0;
    EXPECT_EQ(TypeInto(mask, c.start, 0, c.keys, &refused), c.shown);
    EXPECT_EQ(refused, c.refused);
  }
}

TEST(KitPicture, StoredValueOfAnEmptyLayoutIsBlankAndAStoredValueSpreadsOverIt) {
  std::string mask;
  ASSERT_TRUE(Expand("(###)###-####", mask));
  // The literals are dropped when no place is filled: the result is 13 blanks, the length of the
  // layout, so an untouched field is stored as blank. The next line goes the other way and gets
  // the literals back from those blanks.
  EXPECT_EQ(Stored(mask, Layout(mask, "")), std::string(13, ' '));
  EXPECT_EQ(Layout(mask, "             "), "(   )   -    ");
  // Ten bare digits are spread over the mask places, while a filled layout is stored with its
  // literals, as the line after shows.
  EXPECT_EQ(Layout(mask, "2175550142"), "(217)555-0142");
  EXPECT_EQ(Stored(mask, "(217)555-0142"), "(217)555-0142");
  int caret = 13;
  std::string text = "(217)555-0142";
  // The assignment sets the caret to 5 before the call and still passes the variable itself, so
  // the check below sees whether DeleteAt moved it. Delete blanks the place and closes no gap.
  ASSERT_TRUE(DeleteAt(mask, text, caret = 5));
  EXPECT_EQ(text, "(217) 55-0142");
  EXPECT_EQ(caret, 5);
}

TEST(KitPicture, FreeTextConvertsEachCharacterByItsMask) {
  struct Case {
    const char* picture;
    const char* typed;
    const char* stored;
  } cases[] = {
      {"20U", "abc 1", "ABC 1"},
      {"20L", "AbC", "abc"},
      {"20S", "mary-jo o'neil", "Mary-Jo O'neil"},
      {"20A", "ab1c", "abc"},
      {"10#", "12a3", "123"},
      {"", "anything", "anything"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    std::string mask;
    ASSERT_TRUE(Expand(c.picture, mask));
    EXPECT_FALSE(IsFixedLayout(mask));
    std::string text;
    for (char k : std::string(c.typed)) {
      // The position counts the characters kept so far, not the keys typed: in "12a3" the a is
      // refused and the 3 is offered for index 2. The character before decides capitals under 20S,
      // where a letter after a blank or a hyphen is raised but one after an apostrophe is not;
      // '\0' marks the start of the text.
      const char stored = FreeChar(mask, static_cast<int>(text.size()),
                                   text.empty() ? '\0' : text.back(), k);
      // A zero character means the mask refused the key, so nothing is added.
      if (stored) text += stored;
    }
    EXPECT_EQ(text, c.stored);
  }
}

// Digits are set from the right and rounded to the picture's decimals: "1234.567" gives
// "$1,234.57". A comma with no digit before it becomes a blank, a value with too many whole digits
// fills the digit places with stars, and under 5Z the minus takes one of the five places. A blank
// value shows as nothing, not as zero.
TEST(KitPicture, NumbersShowThroughTheirPicture) {
  struct Case {
    const char* picture;
    const char* value;
    const char* shown;
  } cases[] = {
      {"$#,###.##", "     12.5", "$   12.50"},
      {"$#,###.##", "1234.567", "$1,234.57"},
      {"$#,###.##", "0.5", "$    0.50"},
      {"$#,###.##", "-12", "$  -12.00"},
      {"$#,###.##", "12345", "$*,***.**"},
      {"6#", "     1", "     1"},
      {"5Z", "42", "00042"},
      {"5Z", "-42", "-0042"},
      {"$##,###.##", "", ""},
      {"$##,###.##", "  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.value);
    std::string mask;
    ASSERT_TRUE(Expand(c.picture, mask));
    EXPECT_EQ(ShowNumber(mask, c.value), c.shown);
  }
}

TEST(KitPicture, NumberRoomBoundsWhatMayBeTyped) {
  std::string mask;
  ASSERT_TRUE(Expand("$#,###.##", mask));
  int whole = 0, decimals = 0;
  // Only digit places count: "$#,###.##" has four before the point and two after it, and the
  // dollar sign and comma add no room.
  NumberRoom(mask, whole, decimals);
  EXPECT_EQ(whole, 4);
  EXPECT_EQ(decimals, 2);
  // The minus uses up no whole digit, so four digits still fit behind it. A lone minus must fit
  // too, because the number is tested while it is half typed.
  EXPECT_TRUE(NumberFits("-1234.5", whole, decimals));
  EXPECT_TRUE(NumberFits("-", whole, decimals));
  EXPECT_FALSE(NumberFits("12345", whole, decimals));
  EXPECT_FALSE(NumberFits("1.234", whole, decimals));
  EXPECT_FALSE(NumberFits("1.2.3", whole, decimals));
  EXPECT_FALSE(NumberFits("1-2", whole, decimals));
  EXPECT_FALSE(NumberFits("1.5", 3, 0)) << "no point without decimals";
}

// A number the user typed is stored through the data-access layer's rule.
TEST(KitPicture, StoredNumbersAreRoundedRightAlignedAndRefusedWhenTheyDoNotFit) {
  std::string out;
  ASSERT_TRUE(tq::FormatNumber("12.345", 8, 2, out));
  EXPECT_EQ(out, "   12.35");
  ASSERT_TRUE(tq::FormatNumber("-0.004", 6, 2, out));
  EXPECT_EQ(out, "  0.00") << "minus zero is zero";
  // An empty number is stored as blanks over the full width, which keeps it apart from a stored
  // zero.
  ASSERT_TRUE(tq::FormatNumber("", 4, 0, out));
  EXPECT_EQ(out, "    ");
  // Five digits in a width of four are refused, not cut to a different number.
  EXPECT_FALSE(tq::FormatNumber("12345", 4, 0, out));
  EXPECT_FALSE(tq::FormatNumber("12a", 4, 0, out));
}

TEST(KitPicture, DatesFollowTheSystemOrderAndRefuseDaysThatDoNotExist) {
  // The first value sets the order: 0 is month, day, year; 1 is day, month, year; 2 is year,
  // month, day. The second is the separator. The stored form is year, month, day without
  // separators in all three.
  const DateStyle us{0, '/'}, europe{1, '.'}, iso{2, '-'};
  EXPECT_EQ(ShowDate(us, "20240604"), "06/04/2024");
  EXPECT_EQ(ShowDate(europe, "20240604"), "04.06.2024");
  EXPECT_EQ(ShowDate(iso, "20240604"), "2024-06-04");
  EXPECT_EQ(ShowDate(us, "        "), "  /  /    ");
  std::string stored;
  ASSERT_TRUE(ToDate(europe, "29.02.2024", stored));
  // 2024 is a leap year, so 29 February is taken; the same day in 2023 is refused below.
  EXPECT_EQ(stored, "20240229");
  EXPECT_FALSE(ToDate(europe, "29.02.2023", stored));
  EXPECT_FALSE(ToDate(us, "13/01/2024", stored));
  EXPECT_FALSE(ToDate(us, "01/1 /2024", stored)) << "half typed";
  // A wholly blank date is valid and is stored as eight blanks, unlike the half-typed one above.
  ASSERT_TRUE(ToDate(us, "  /  /    ", stored));
  EXPECT_EQ(stored, "        ");
  EXPECT_EQ(ShowTime("093005"), "09:30:05");
  ASSERT_TRUE(ToTime("23:59:00", stored));
  EXPECT_EQ(stored, "235900");
  EXPECT_FALSE(ToTime("24:00:00", stored));
}

TEST(KitPicture, ExpandpicWritesTheExpansionAndLeavesABufferOfABadPictureAlone) {
  char buffer[32];
  expandpic(buffer, "3X2#");
  EXPECT_STREQ(buffer, "XXX##");
  EXPECT_FALSE(BadPicture(buffer));
  // One byte, with no terminator, and expandpic is given no size. The 300 characters asked for
  // must leave it untouched, so BadPicture cannot learn of the failure from the contents.
  char small[1] = {'?'};
  expandpic(small, "300X");
  EXPECT_EQ(small[0], '?') << "nothing written into a buffer that may have no room";
  EXPECT_TRUE(BadPicture(small));
  // Drops what was noted about this buffer before the array goes out of scope.
  ForgetPicture(small);
}

TEST(KitPicture, CrossReferenceSelectionsNameAFileNumberAndAField) {
  // Starts at a value no selection here gives, so the 3 must come from the parser.
  int file = -1;
  char field[16];
  EXPECT_TRUE(ParseCrossRef("CrossRef( 3, NAME)", &file, field, sizeof field));
  EXPECT_EQ(file, 3);
  EXPECT_STREQ(field, "NAME");
  EXPECT_TRUE(ParseCrossRef("crossref(12,ORDNO)", &file, field, sizeof field));
  EXPECT_EQ(file, 12);
  // In turn: a file number that is no number, no comma, an empty field name, other text
  // altogether, and no closing bracket.
  for (const char* no : {"CrossRef( x, NAME)", "CrossRef( 1 NAME)", "CrossRef( 1, )", "CA",
                         "CrossRef( 1, NAME"}) {
    EXPECT_FALSE(ParseCrossRef(no, &file, field, sizeof field)) << no;
  }
}

}  // namespace
}  // namespace tqkit::pic
