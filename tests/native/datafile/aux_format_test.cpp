// The block reader and writer of the auxiliary file, on bytes in memory.
#include "datafile/aux_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tq {
namespace {

// Checks the text form of field definitions and whole auxiliary files by sending data out and back
// again. A FieldDefinition goes through FieldDefinitionLines, AuxBlock::FromTexts and
// ParseFieldDefinition, while raw bytes go through AuxDocument::Parse and return from Bytes.
// AuxView is held against AuxDocument on the same input. Expected results are literal lines, so a
// change in the order, separators or letter case of the written text shows up here. The tests
// share no state beyond the helpers that build their input.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The lines a block holds are raw, so each goes through LineText before it is compared with a
// plain literal.
std::vector<std::string> BlockTexts(const AuxBlock& b) {
  std::vector<std::string> out;
  for (const std::string& raw : b.Lines()) out.emplace_back(LineText(raw));
  return out;
}

// The name, adjust file and adjust field are in lower case here but are written in upper case, so
// a test that reads them back cannot compare them with this definition.
FieldDefinition SampleDefinition() {
  FieldDefinition d;
  d.name = "custno";
  // The label is last on the Names line, so only the first comma there separates; the later ones
  // belong to the label.
  d.label = "Number, of the customer, with commas";
  d.baseType = "NUMERIC";
  d.width = 6;
  d.displayType = "Numeric";
  d.picture = "$##,###.##";
  d.indexed = true;
  d.unique = true;
  d.keySize = "6";
  // The filter ends in a comma instead of a parenthesis, and none of its commas may be taken for a
  // separator of the Index line.
  d.keyFilter = "Segmented Key(CITY,15,ZIP,5,";
  d.defaultValue = "Previous Record";
  d.disableWhen = "Formula:A > 1";
  d.validations = {"Value > 0  --  Data Must Be Greater Than Zero", "Not Empty  --  NA"};
  d.adjustFile = "orders.tqb";
  d.adjustField = "total";
  d.onAppend = "+";
  d.onDelete = "-";
  d.colorIndex = 3;
  d.foreColor = 255;
  d.backColor = 0x00FFFFFF;
  d.editSecurity = "2";
  d.displaySecurity = "5";
  d.helpText = "The number";
  d.selections = {"AB", "CrossRef(CUSTOMER.TQB,NAME)"};
  return d;
}

TEST(AuxFormat, DefinitionSurvivesWriteAndRead) {
  const FieldDefinition d = SampleDefinition();
  const std::vector<std::string> lines = FieldDefinitionLines(d);
  // The sample sets no decimals and no links, hence the 0 in Types and the lone comma in Links.
  // The empty last element is the line that ends the block.
  const std::vector<std::string> expected = {
      "Names:CUSTNO,Number, of the customer, with commas",
      "Types:NUMERIC,6,0",
      "ATypes:Numeric,$##,###.##",
      "Index:Yes,Unique,6,Segmented Key(CITY,15,ZIP,5,",
      "Links:,",
      "Default:Previous Record",
      "Skip:Formula:A > 1",
      "Validate:",
      "Value > 0  --  Data Must Be Greater Than Zero",
      "Not Empty  --  NA",
      "Adjust:ORDERS.TQB,TOTAL,+,-",
      "Color:3,255,16777215",
      "Security:2,5",
      "Help:The number",
      "Selections:",
      "AB",
      "CrossRef(CUSTOMER.TQB,NAME)",
      "",
  };
  EXPECT_EQ(lines, expected);

  const FieldDefinition r = ParseFieldDefinition(AuxBlock::FromTexts(lines));
  EXPECT_EQ(r.name, "CUSTNO");
  EXPECT_EQ(r.label, d.label);
  EXPECT_EQ(r.baseType, d.baseType);
  EXPECT_EQ(r.width, 6);
  EXPECT_EQ(r.picture, d.picture);
  EXPECT_TRUE(r.indexed);
  EXPECT_TRUE(r.unique);
  EXPECT_EQ(r.keySize, "6");
  EXPECT_EQ(r.keyFilter, d.keyFilter);
  EXPECT_EQ(r.defaultValue, d.defaultValue);
  EXPECT_EQ(r.disableWhen, d.disableWhen);
  EXPECT_EQ(r.validations, d.validations);
  EXPECT_EQ(r.adjustFile, "ORDERS.TQB");
  EXPECT_EQ(r.adjustField, "TOTAL");
  EXPECT_EQ(r.onAppend, "+");
  EXPECT_EQ(r.onDelete, "-");
  EXPECT_EQ(r.colorIndex, 3);
  EXPECT_EQ(r.foreColor, 255);
  // The colour travels as the decimal text 16777215, which is 0x00FFFFFF.
  EXPECT_EQ(r.backColor, 0x00FFFFFF);
  EXPECT_EQ(r.editSecurity, "2");
  EXPECT_EQ(r.displaySecurity, "5");
  EXPECT_EQ(r.helpText, d.helpText);
  EXPECT_EQ(r.selections, d.selections);
}

TEST(AuxFormat, DefaultBlockIsTheFixedSequence) {
  const std::vector<std::string> expected = {
      "Names:CUSTNO,CUSTNO", "Types:char,12,0", "ATypes:char,12X", "Index:Yes,Unique,Def,",
      "Links:,", "Default:", "Skip:", "Validate:", "Adjust:,,,", "Color:,,", "Security:,",
      "Help:", "Selections:", ""};
  EXPECT_EQ(DefaultBlockLines("CUSTNO", "char", 12, "12X", true), expected);
  // Element 3 is the Index line, after Names, Types and ATypes. The one flag decides both words:
  // false gives No and NonUnique.
  EXPECT_EQ(DefaultBlockLines("X", "char", 1, "X", false)[3], "Index:No,NonUnique,Def,");

  // Read back, the empty Adjust, Color and Security lines change nothing.
  const FieldDefinition r =
      ParseFieldDefinition(AuxBlock::FromTexts(DefaultBlockLines("CUSTNO", "char", 12, "12X", true)));
  // A newly built definition supplies the expected defaults, so the test does not depend on their
  // values.
  FieldDefinition fresh;
  // The key size is kept as text, which lets the word Def come back as it was written.
  EXPECT_EQ(r.keySize, "Def");
  EXPECT_EQ(r.adjustFile, "");
  EXPECT_EQ(r.colorIndex, fresh.colorIndex);
  EXPECT_EQ(r.backColor, fresh.backColor);
  EXPECT_EQ(r.editSecurity, fresh.editSecurity);
  EXPECT_TRUE(r.validations.empty());
  EXPECT_TRUE(r.selections.empty());
}

TEST(AuxFormat, EntriesEndWhereTheGrammarSays) {
  // Validation entries run to the first Adjust line, selections to the
  // empty line; lines between Help and Selections are skipped.
  const AuxDocument doc = AuxDocument::Parse(Crlf({
      "Names:A,A", "Types:CHAR,5,0", "ATypes:Char,5X", "Index:No,NonUnique,5,", "Links:,",
      "Default:", "Skip:", "Validate:", "Adjusted  --  not the adjust line", "Adjust:F.TQB,G,,",
      "Color:1", "Security:,", "Help:h", "stray line", "Selections:", "one", "Adjust:two", "",
      "Names:B,B", "Types:CHAR,5,0", "",
  }));
  ASSERT_EQ(doc.Blocks().size(), 2u);
  const FieldDefinition a = ParseFieldDefinition(doc.Blocks()[0]);
  EXPECT_EQ(a.validations, std::vector<std::string>{"Adjusted  --  not the adjust line"});
  EXPECT_EQ(a.adjustFile, "F.TQB");
  EXPECT_EQ(a.adjustField, "G");
  EXPECT_EQ(a.colorIndex, 1);          // the missing colours stay as they were
  EXPECT_EQ(a.backColor, 0x00FFFFFF);
  EXPECT_EQ(a.helpText, "h");
  // The extra parentheses keep the macro from taking the comma inside the braces as an argument
  // separator.
  EXPECT_EQ(a.selections, (std::vector<std::string>{"one", "Adjust:two"}));
}

// A file name without a field name is dropped on reading, even when both operators are present, as
// the second case shows.
TEST(AuxFormat, AdjustNeedsFileAndField) {
  struct Case {
    const char* line;
    const char* file;
  } cases[] = {{"Adjust:,,,", ""}, {"Adjust:F.TQB,,+,-", ""}, {"Adjust:F.TQB,G,,", "F.TQB"}};
  for (const Case& c : cases) {
    const FieldDefinition d =
        ParseFieldDefinition(AuxBlock::FromTexts({"Names:A,A", "Validate:", c.line, ""}));
    EXPECT_EQ(d.adjustFile, c.file) << c.line;
  }
}

TEST(AuxFormat, WrittenLinesStayWithin161Characters) {
  FieldDefinition d = SampleDefinition();
  d.label = std::string(200, 'L');
  d.defaultValue = std::string(163, 'D');
  d.keyFilter = std::string(300, 'K');
  // Written in full, the Adjust line would take 7 + 129 + 1 + 63 + 4 = 204 characters, so the
  // names must give way for the operators to fit.
  d.adjustFile = std::string(129, 'F');
  d.adjustField = std::string(63, 'G');
  d.validations = {std::string(170, 'V'), ""};
  d.selections = {"", "line\r\nbreak"};
  const std::vector<std::string> lines = FieldDefinitionLines(d);
  for (const std::string& l : lines) EXPECT_LE(l.size(), kMaxAuxLine) << l.substr(0, 20);

  const FieldDefinition r = ParseFieldDefinition(AuxBlock::FromTexts(lines));
  // "Names:CUSTNO," takes 13 characters, which leaves 148 of the 161 for the label.
  EXPECT_EQ(r.label, std::string(161 - std::string("Names:CUSTNO,").size(), 'L'));
  // "Default:" takes 8 characters, so 153 of the 163 remain.
  EXPECT_EQ(r.defaultValue, std::string(153, 'D'));
  // The operators close the Adjust line whatever the names' length.
  EXPECT_EQ(r.onAppend, "+");
  EXPECT_EQ(r.onDelete, "-");
  // An empty entry would end the block; a line break would split the line.
  EXPECT_EQ(r.validations.size(), 1u);
  // The carriage return and the line feed each become one blank, hence the two blanks; the empty
  // entry before it is gone.
  EXPECT_EQ(r.selections, std::vector<std::string>{"line  break"});
  EXPECT_EQ(r.helpText, d.helpText);

  // A file name longer than the whole line keeps the field apart from it.
  for (const std::size_t file : {150u, 300u}) {
    SCOPED_TRACE(file);
    d.adjustFile = std::string(file, 'F');
    d.adjustField = "G";
    d.onAppend = "\xb0";
    d.onDelete.clear();
    const std::vector<std::string> once = FieldDefinitionLines(d);
    const FieldDefinition back = ParseFieldDefinition(AuxBlock::FromTexts(once));
    EXPECT_EQ(back.adjustField, "G");
    EXPECT_EQ(back.onAppend, "\xb0");
    // The length that remains is left open. What counts is that the name holds nothing but F, so
    // no comma, field or operator ran into it.
    EXPECT_EQ(back.adjustFile, std::string(back.adjustFile.size(), 'F'));
    // Writing what was read gives the same lines, so a second round trip shortens nothing further.
    EXPECT_EQ(FieldDefinitionLines(back), once);
    for (const std::string& l : once) EXPECT_LE(l.size(), kMaxAuxLine);
  }
}

TEST(AuxFormat, PrimaryLines) {
  // Without a flag the line is padded with 80 blanks; with one it ends right after the number.
  EXPECT_EQ(PrimaryLineText("custno"), "Primary CUSTNO" + std::string(80, ' '));
  EXPECT_EQ(PrimaryLineText("CUSTNO", 1), "Primary CUSTNO,1");
  EXPECT_EQ(PrimaryLineText("", 1), "Primary ,1");

  // Padding alone yields flag 0. In the last row a run of blanks before the name is skipped, and a
  // blank sets the 7 apart just as a comma would.
  struct Case {
    std::string text;
    const char* name;
    int wireless;
  } cases[] = {
      {"Primary CUSTNO" + std::string(80, ' '), "CUSTNO", 0},
      {"Primary CUSTNO,1", "CUSTNO", 1},
      {"Primary CUSTNO,0", "CUSTNO", 0},
      {"Primary ,1", "", 0},  // no name before the comma: no flag either
      {"Primary", "", 0},
      {"Primary   NAME 7", "NAME", 7},
  };
  for (const Case& c : cases) {
    const PrimaryLineInfo p = ParsePrimaryLine(c.text);
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.wireless, c.wireless) << c.text;
  }
}

TEST(AuxFormat, BlocksAreFoundByTheirWholeName) {
  // CUSTNO stands before CUST, so a search that compared only the beginning of names would answer
  // 0 for "cust" instead of 1.
  const AuxDocument doc = AuxDocument::Parse(
      Crlf({"Primary CUST,1", "Names:CUSTNO,Number", "Types:CHAR,5,0", "", "Names:CUST,Customer",
            "Types:CHAR,5,0", ""}));
  ASSERT_TRUE(doc.HasPrimaryLine());
  EXPECT_EQ(doc.FindBlock("CUSTNO"), 0);
  EXPECT_EQ(doc.FindBlock("cust"), 1);
  EXPECT_EQ(doc.FindBlock("CUS"), -1);
  EXPECT_EQ(doc.FindBlock(""), -1);
}

TEST(AuxFormat, BytesComeBackAsTheyWere) {
  // Well-formed input, odd line ends and a 300-character line all survive.
  const std::string bytes = "Primary A" + std::string(80, ' ') + "\r\nNames:A,A\r\nTypes:X\n" +
                            "Help:" + std::string(300, 'h') + "\r\n\r\nNames:B,B\r\n\r\n";
  const AuxDocument doc = AuxDocument::Parse(bytes);
  EXPECT_EQ(doc.Bytes(), bytes);
  ASSERT_EQ(doc.Blocks().size(), 2u);
  // The limit of 161 characters holds for written definitions, not for reading: the long help text
  // arrives whole.
  EXPECT_EQ(ParseFieldDefinition(doc.Blocks()[0]).helpText, std::string(300, 'h'));
}

TEST(AuxFormat, MalformedInputKeepsEveryBlock) {
  // A block without its empty line does not swallow the next one, and a
  // last line without line feed is kept, closed on the way out.
  const std::string bytes = Crlf({"Names:A,A", "Types:CHAR,1,0", "Help:a", "Names:B,B",
                                  "Types:CHAR,2,0", "Help:b"}) +
                            "Selections:";
  // A new Names line opens a block even though the previous one was never closed.
  const AuxDocument doc = AuxDocument::Parse(bytes);
  ASSERT_EQ(doc.Blocks().size(), 2u);
  EXPECT_EQ(doc.FindBlock("B"), 1);
  EXPECT_EQ(ParseFieldDefinition(doc.Blocks()[0]).helpText, "a");
  EXPECT_EQ(BlockTexts(doc.Blocks()[1]).back(), "Selections:");
  const std::string out = doc.Bytes();
  // The output gains an empty line before Names:B, and a line end plus an empty line after
  // Selections.
  EXPECT_EQ(out, Crlf({"Names:A,A", "Types:CHAR,1,0", "Help:a", "", "Names:B,B", "Types:CHAR,2,0",
                       "Help:b", "Selections:", ""}));
  // Once the missing line ends are in place, another pass adds nothing.
  EXPECT_EQ(AuxDocument::Parse(out).Bytes(), out);

  // Binary junk parses into blocks whose bytes come back unchanged.
  std::string junk;
  // 37 is odd, so the first 256 steps produce each byte value once, zero and line feed included;
  // the second 256 repeat them.
  for (int i = 0; i < 512; ++i) junk += static_cast<char>((i * 37) & 0xff);
  const AuxDocument j = AuxDocument::Parse(junk);
  const std::string jout = j.Bytes();
  // Only the front is compared, because closing an open last line or block may append bytes.
  EXPECT_EQ(jout.substr(0, junk.size()), junk);
  for (const AuxBlock& b : j.Blocks()) ParseFieldDefinition(b);
}

TEST(AuxFormat, AViewOfTheBytesSeesWhatTheDocumentHolds) {
  // Well formed with a primary line, a block without its empty line, a last
  // line without line feed: the view and the document agree on every block.
  const std::string inputs[] = {
      "Primary CUSTNO,1\r\n" + Crlf(FieldDefinitionLines(SampleDefinition())) +
          Crlf({"Names:B,Bee", "Types:CHAR,2,0", "Index:Yes,Unique,2,None", ""}),
      Crlf({"Names:A,A", "Types:CHAR,1,0", "Help:a", "Names:B,B", "Types:CHAR,2,0"}) + "Help:b",
      ""};
  for (const std::string& bytes : inputs) {
    SCOPED_TRACE(bytes);
    const AuxDocument doc = AuxDocument::Parse(bytes);
    const AuxView view = AuxView::Parse(bytes);
    EXPECT_EQ(view.HasPrimaryLine(), doc.HasPrimaryLine());
    EXPECT_EQ(view.PrimaryLine(), doc.PrimaryLine());
    // Fatal on a mismatch, since the loop uses the view's count to index the document's blocks.
    ASSERT_EQ(view.BlockCount(), doc.Blocks().size());
    for (std::size_t b = 0; b < view.BlockCount(); ++b) {
      const AuxBlock& block = doc.Blocks()[b];
      EXPECT_EQ(view.BlockName(b), block.Name());
      EXPECT_EQ(view.FindBlock(block.Name()), doc.FindBlock(block.Name()));
      const std::vector<std::string_view> lines(view.Block(b).begin(), view.Block(b).end());
      EXPECT_EQ(lines, std::vector<std::string_view>(block.Lines().begin(), block.Lines().end()));
      // Comparing the lines written from both definitions covers every field that is written,
      // without comparing the structs member by member.
      EXPECT_EQ(FieldDefinitionLines(ParseFieldDefinition(view.Block(b))),
                FieldDefinitionLines(ParseFieldDefinition(block)));
      EXPECT_EQ(ParseIndexOptions(view.Block(b)).unique, ParseIndexOptions(block).unique);
    }
  }
  const AuxView view = AuxView::Parse(inputs[0]);
  EXPECT_EQ(view.FindBlock("custno"), 0);
  EXPECT_EQ(ParseFieldDefinition(view.Block(0)).selections, SampleDefinition().selections);
  EXPECT_EQ(ParseIndexOptions(view.Block(1)).unique, "Unique");
}

TEST(AuxFormat, IndexOptionsReadTheirLimits) {
  const IndexOptionTexts o = ParseIndexOptions(AuxBlock::FromTexts(
      {"Names:A,A", "Types:CHAR,5,0", "Index:YesYesYesYes,Unique,20,Segmented Key(CITY,15,", ""}));
  // Twelve characters are cut to nine.
  EXPECT_EQ(o.indexed, "YesYesYes");
  EXPECT_EQ(o.unique, "Unique");
  // Here the key filter stops at its first comma, whereas ParseFieldDefinition keeps the whole
  // filter.
  EXPECT_EQ(o.keyFilter, "Segmented Key(CITY");
}

}  // namespace
}  // namespace tq
