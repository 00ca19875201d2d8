// Texts written into generated code: escaping for literals and comments.
#include "generator/code_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tq::gen {
namespace {

// Reads a C++ string literal body back the way a compiler does; false when
// an unescaped quote or a raw control character is met.
bool DecodeCpp(const std::string& body, std::string& out) {
  // The caller uses one string for several texts, so what it held before has to go. After a false
  // result it may hold part of a text.
  out.clear();
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    // The cast matters where char is signed: bytes from 0x80 up would be negative and wrongly
    // count as control characters.
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end would escape the closing quote, so the text would run out of its
    // literal.
    if (++i >= body.size()) return false;
    switch (body[i]) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case '?': out += '?'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      // Any other escape is read as exactly three octal digits: \007 gives 0 * 64 + 0 * 8 + 7 = 7.
      // A digit after the third is plain text.
      default: {
        if (i + 2 >= body.size()) return false;
        out += static_cast<char>((body[i] - '0') * 64 + (body[i + 1] - '0') * 8 + (body[i + 2] - '0'));
        i += 2;
      }
    }
  }
  return true;
}

// A resource-script string body read back: "" is a quote, \\ a backslash,
// \ooo an octal character.
bool DecodeRc(const std::string& body, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c == '"') {
      // A quote must come as a pair; a single one would end the string here.
      if (i + 1 >= body.size() || body[i + 1] != '"') return false;
      out += '"';
      ++i;
    } else if (c == '\\') {
      if (i + 1 >= body.size()) return false;
      if (body[i + 1] == '\\') {
        out += '\\';
        ++i;
      } else {
        // Unlike in DecodeCpp, i still stands on the backslash, so the three digits are at i + 1
        // to i + 3.
        if (i + 3 >= body.size()) return false;
        out += static_cast<char>((body[i + 1] - '0') * 64 + (body[i + 2] - '0') * 8 + (body[i + 3] - '0'));
        i += 3;
      }
    } else {
      out += c;
    }
  }
  return true;
}

// The octal entry is byte 1 followed by the digit 2, which would be read wrongly if the escape had
// fewer than three digits. The ?\? spelling keeps trigraphs out of this source while the strings
// hold plain question marks.
const char* const kHostile[] = {
    "Plain Title",
    "Say \"hi\"\\",
    "\"); system(\"rm -rf /\"); (\"",
    "back\\slash\\",
    "tab\there",
    "line\r\nbreak",
    "bell\x07 and \x1f and \x7f",
    "trigraph ?\?= ?\?/ ?\?\?",
    "octal\0012 follows",
    "",
};

TEST(CodeText, HostileTextsStayInsideTheirLiterals) {
  for (const char* text : kHostile) {
    const std::string s(text);
    std::string back;
    // Reading the text back must give the input again, which shows both that nothing breaks out
    // and that nothing is lost.
    ASSERT_TRUE(DecodeCpp(CppLiteralText(s), back)) << s;
    EXPECT_EQ(back, s) << "C++: " << CppLiteralText(s);
    ASSERT_TRUE(DecodeRc(RcLiteralText(s), back)) << s;
    EXPECT_EQ(back, s) << "rc: " << RcLiteralText(s);
    EXPECT_EQ(CppLiteralText(s).find("??"), std::string::npos) << "no trigraph can form";
    EXPECT_EQ(RcLiteralText(s).find("??"), std::string::npos) << "no trigraph can form";
    EXPECT_EQ(RcPathText(s).find("??"), std::string::npos) << "no trigraph can form";
  }
  // A text without special characters is written as it stands.
  EXPECT_EQ(CppLiteralText("Orders & Customers (1993)"), "Orders & Customers (1993)");
  EXPECT_EQ(RcLiteralText("&Open File..."), "&Open File...");
}

TEST(CodeText, PathsDoubleLoneBackslashesAndKeepPairs) {
  // Backslashes are taken from the left: three become one pair kept as it is and one lone
  // backslash doubled, four in all.
  struct Case {
    const char* path;
    const char* rc;
  } cases[] = {
      {"C:\\APP\\X.ICO", "C:\\\\APP\\\\X.ICO"},
      {"C:\\\\APP\\\\X.ICO", "C:\\\\APP\\\\X.ICO"},   // already escaped
      {"A\\\\\\B", "A\\\\\\\\B"},                     // a pair and a lone one
      {"DIR\\", "DIR\\\\"},                           // the closing quote stays a quote
      {"X\"Y.BMP", "X\"\"Y.BMP"},
      {"PLAIN.ICO", "PLAIN.ICO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RcPathText(c.path), c.rc) << c.path;
    std::string back;
    EXPECT_TRUE(DecodeCpp(CppPathText(c.path), back)) << c.path;
  }
}

TEST(CodeText, CommentsCannotEndEarlyOrRunOn) {
  // The carriage return and the line feed each become a space, hence two between the words.
  EXPECT_EQ(CommentText("two\r\nlines"), "two  lines");
  EXPECT_EQ(CommentText("DOMAIN\\"), "DOMAIN\\.");
  EXPECT_EQ(CommentText("DOMAIN?\?/"), "DOMAIN?\?/.");
  EXPECT_EQ(CommentText("?\?/ inside"), "?\?/ inside");
  EXPECT_EQ(CommentText("keeps\ttabs \\ inside"), "keeps\ttabs \\ inside");
}

TEST(CodeText, Identifiers) {
  EXPECT_EQ(IdentifierText("MY-PIC(2)"), "MY_PIC_2_");
  EXPECT_EQ(UpperText("back.bmp"), "BACK.BMP");
}

}  // namespace
}  // namespace tq::gen
