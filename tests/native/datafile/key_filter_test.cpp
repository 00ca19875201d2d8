// The key filters of indexes and the index declarations read from a data
// file's definition.
#include "datafile/key_filter.h"

#include <gtest/gtest.h>

#include "datafile/index_declaration.h"
#include "generator/database_pass.h"

namespace tq {
namespace {

using keyfilter::Filter;
using keyfilter::IndexKey;

// Each row is checked two ways. IndexKey must build the key text, cut or padded with blanks to the
// length, and Apply must return whether the index runs backwards. The Rev filters make the same
// text as their plain forms, so "smith" gives "SMITH   " under both UpperCase and UpperCaseRev,
// and the direction shows in the returned flag alone.
TEST(KeyFilter, KeysAsTheApplicationMakesThem) {
  // The explicit length keeps the NUL in the string; without it the value would end at "ab". The
  // last row expects that NUL to become a blank in the key.
  const std::string nul("ab\0cd", 5);
  // The Date rows read month, day and year with a slash, dash or dot between them and turn them
  // into year, month, day: "1-2-03" becomes 20030102 and "12/31/99" becomes 19991231. A value with
  // only two parts, such as "12/31", is kept as text and padded.
  const struct {
    Filter filter;
    std::string value;
    int length;
    const char* key;
    bool reverse;
  } cases[] = {
      {Filter::None, "Smith", 8, "Smith   ", false},
      {Filter::None, "Smithsonian", 8, "Smithson", false},
      {Filter::UpperCase, "smith", 8, "SMITH   ", false},
      {Filter::UpperCaseRev, "smith", 8, "SMITH   ", true},
      {Filter::LowerCase, "SMITH Jr", 8, "smith jr", false},
      {Filter::LowerCaseRev, "SMITH", 6, "smith ", true},
      {Filter::AlphaRev, "Smith", 6, "Smith ", true},
      {Filter::NumericRev, "    12", 6, "    12", true},
      {Filter::Date, "20240105", 8, "20240105", false},
      {Filter::Date, "12/31/99", 8, "19991231", false},
      {Filter::DateRev, "1-2-03", 8, "20030102", true},
      {Filter::Date, "1.2.2003", 8, "20030102", false},
      {Filter::Date, "12/31", 8, "12/31   ", false},
      {Filter::UpperCase, nul, 6, "AB CD ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(IndexKey(c.filter, c.value, c.length), c.key);
    // Apply works on a character buffer, so it gets the unfiltered key with a terminator that is
    // part of the string. Only its return value is compared here, not what it leaves in the
    // buffer.
    std::string key = IndexKey(Filter::None, c.value, c.length);
    key.push_back('\0');
    EXPECT_EQ(keyfilter::Apply(c.filter, key.data(), c.length), c.reverse);
  }
}

TEST(KeyFilter, SegmentedKeysCutAndPadEachSegment) {
  // The sizes pair up with the segments by position: six characters of the first, "smi" from the
  // second, and the third has no size left. That makes 6 + 3 + 1 = 10 characters.
  const std::string key = keyfilter::SegmentedKey({"     7", "smith       ", "x"}, {6, 3});
  EXPECT_EQ(key, "     7smix") << "a segment without a size keeps its length";
  // When a segmented key is passed it takes the place of the value "carrier", and the ten
  // characters are padded to the index length of 12.
  EXPECT_EQ(IndexKey(Filter::Segmented, "carrier", 12, &key), "     7smix  ");
  EXPECT_EQ(IndexKey(Filter::Segmented, "carrier", 12), "carrier     ")
      << "no segments: the field's own key";
}

// The flags and the filter are read independently, so an Index:No line still yields LowerCase.
// Unknown filter names fall back to None. In the segment list an empty item is skipped, a missing
// closing parenthesis is accepted, and a size of 0 leaves the sizes empty, even though a 10
// follows it.
TEST(IndexDeclaration, IndexLinesGiveTheGeneratedDeclarations) {
  const struct {
    const char* line;
    bool indexed, unique;
    Filter filter;
    std::vector<std::string> fields;
    std::vector<int> sizes;
  } cases[] = {
      {"Index:Yes,Unique,6,UpperCase", true, true, Filter::UpperCase, {}, {}},
      {"Index:Yes,NonUnique,Def,uppercase reverse", true, false, Filter::UpperCaseRev, {}, {}},
      {"Index:Yes,NonUnique,8,Date Reverse", true, false, Filter::DateRev, {}, {}},
      {"Index:Yes,NonUnique,8,Date", true, false, Filter::Date, {}, {}},
      {"Index:Yes,NonUnique,8,None", true, false, Filter::None, {}, {}},
      {"Index:Yes,NonUnique,8,Soundex", true, false, Filter::None, {}, {}},
      {"Index:Yes,NonUnique,8", true, false, Filter::None, {}, {}},
      {"Index:No,NonUnique,8,LowerCase", false, false, Filter::LowerCase, {}, {}},
      {"Index:Yes,Unique,16,Segmented Key(ID,6,NAME,10,", true, true, Filter::Segmented,
       {"ID", "NAME"}, {6, 10}},
      {"Index:Yes,Unique,16,Segmented Key(ID,6,,NAME,10)", true, true, Filter::Segmented,
       {"ID", "NAME"}, {6, 10}},
      {"Index:Yes,Unique,16,Segmented Key(ID,0,NAME,10,", true, true, Filter::Segmented,
       {"ID", "NAME"}, {}},
      {"Index:Yes,Unique,16,Segmented Key(ID,6,NAME", true, true, Filter::Segmented,
       {"ID", "NAME"}, {6}},
      {"Types:CHAR,10,0", false, false, Filter::None, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const IndexDeclaration d = ParseIndexDeclaration(c.line);
    EXPECT_EQ(d.indexed, c.indexed);
    EXPECT_EQ(d.unique, c.unique);
    EXPECT_EQ(d.filter, c.filter);
    EXPECT_EQ(d.segment_fields, c.fields);
    EXPECT_EQ(d.segment_sizes, c.sizes);
    // The generator names the same key function for the text.
    std::string_view text = c.line;
    // Dropping three items leaves the filter text, so "Index:Yes,Unique,6,UpperCase" becomes
    // "UpperCase". The line without a filter has only two commas; the loop stops at "8", which
    // must also map to None.
    for (int commas = 0; commas < 3 && text.find(',') != std::string_view::npos; ++commas)
      text.remove_prefix(text.find(',') + 1);
    if (std::string_view(c.line).starts_with("Index:")) {
      EXPECT_EQ(keyfilter::FromFunctionName(KeyFilterFunction(text)), c.filter) << text;
    }
  }
}

TEST(IndexDeclaration, TheBlockOfTheFieldDeclaresItsFilter) {
  const AuxDocument doc = AuxDocument::Parse(
      "Primary ID,1\r\n"
      "Names:ID,Number\r\nTypes:NUMERIC,6,0\r\nATypes:Numeric,6#\r\nIndex:Yes,Unique,6,None\r\n\r\n"
      "Names:NAME,Name\r\nTypes:CHAR,12,0\r\nATypes:Char,12X\r\nIndex:Yes,NonUnique,12,UpperCase\r\n\r\n"
      "Names:CITY,City\r\nTypes:CHAR,10,0\r\nATypes:Char,10X\r\nIndex:No,NonUnique,10,LowerCase\r\n\r\n"
      "Names:BYID,Key\r\nTypes:CHAR,12,0\r\nATypes:Char,12X\r\n"
      "Index:Yes,NonUnique,12,Segmented Key(ID,6,NAME,6,\r\n\r\n"
      "Names:LATE\r\n\r\n"
      "Names:AFTER,After\r\nTypes:CHAR,5,0\r\nATypes:Char,5X\r\nIndex:Yes,NonUnique,5,UpperCase\r\n\r\n");
  EXPECT_EQ(DeclarationOf(doc, "name").filter, Filter::UpperCase);
  EXPECT_EQ(DeclarationOf(doc, "ID").filter, Filter::None);
  // None is also what a field that isn't found gives, so the unique flag is what proves that the
  // block of ID was read.
  EXPECT_TRUE(DeclarationOf(doc, "ID").unique);
  // ParseIndexDeclaration keeps the filter of an Index:No line, as the table above shows, but
  // DeclarationOf does not pass it on.
  EXPECT_EQ(DeclarationOf(doc, "CITY").filter, Filter::None) << "not indexed: nothing declared";
  const IndexDeclaration byid = DeclarationOf(doc, "BYID");
  EXPECT_EQ(byid.filter, Filter::Segmented);
  EXPECT_EQ(byid.segment_fields, (std::vector<std::string>{"ID", "NAME"}));
  EXPECT_EQ(byid.segment_sizes, (std::vector<int>{6, 6}));
  EXPECT_EQ(DeclarationOf(doc, "AFTER").filter, Filter::None)
      << "the declarations end at a block too short for its Index line";
  EXPECT_EQ(DeclarationOf(doc, "NOSUCH").filter, Filter::None);
}

}  // namespace
}  // namespace tq
