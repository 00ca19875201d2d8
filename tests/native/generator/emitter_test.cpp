// The emitter: holes filled by kind, line ends and indentation written once,
// and no hostile text able to leave the place its hole gives it.
#include "generator/emitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/code_text.h"
#include "tools/make-launcher/launch_plan.h"

namespace tq::gen {
namespace {

TEST(Emitter, HoleKindsForNumbersCommandLinesAndMakefiles) {
  const struct {
    Emitter::Hole hole;
    const char* text;
  } cases[] = {
      {Emitter::Number("v", 7, 2), "07"},
      {Emitter::Number("v", 123, 2), "123"},
      {Emitter::Number("v", -7, 3), "-007"},
      {Emitter::Number("v", 0, 2), "00"},
      {Emitter::CommandWord("v", "C:\\TQ\\SOURCE\\TQWB.prj"), "C:\\TQ\\SOURCE\\TQWB.prj"},
      {Emitter::CommandWord("v", "C:\\Program Files\\APP.mak"), "\"C:\\Program Files\\APP.mak\""},
      {Emitter::CommandWord("v", "A&B.mak"), "\"A&B.mak\""},
      {Emitter::CommandWord("v", "50%.msg"), "\"50%.msg\""},
      {Emitter::CommandWord("v", "$HOME.msg"), "\"$HOME.msg\""},
      {Emitter::CommandWord("v", "it\"s.prj"), "its.prj"},
      {Emitter::CommandWord("v", "a>b|c<d"), "abcd"},
      {Emitter::CommandWord("v", ""), "\"\""},
      {Emitter::MakeValue("v", "Z:\\work\\My Kit"), "Z:\\work\\My Kit"},
      {Emitter::MakeValue("v", "a$(b)#c;d&e\"f"), "abcdef"},
  };
  for (const auto& c : cases) {
    Emitter e;
    e.Print("[$v$]", {c.hole});
    EXPECT_EQ(e.Text(), std::string("[") + c.text + "]") << c.hole.text;
  }
}

TEST(Emitter, FillsHolesWritesLineEndsAndIndents) {
  Emitter e;
  e.Print("{\n");
  e.Indent();
  e.Print("$a$ = \"$b$\"; // $$5\n", {Emitter::Identifier("a", "x-y"), Emitter::Literal("b", "q\"")});
  e.Print("n = $n$;\n", {Emitter::Number("n", -42)});
  e.Outdent();
  e.Print("}\n");
  EXPECT_EQ(e.Text(), "{\r\n\tx_y = \"q\\\"\"; // $5\r\n\tn = -42;\r\n}\r\n");
  // A value is never read as a pattern.
  Emitter v;
  v.Print("\"$t$\"", {Emitter::Literal("t", "$t$ and $$")});
  EXPECT_EQ(v.Text(), "\"$t$ and $$\"");
}

// Reads a C++ string literal body back; false when the text would end the
// literal early, run on over a line, or hold a trigraph.
bool ReadsBackAsCppLiteral(const std::string& body, std::string& value) {
  value.clear();
  if (body.find("??") != std::string::npos) return false;   // no trigraph can form
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (c == '"' || c == '\n' || c == '\r') return false;
    if (c != '\\') {
      value += c;
      continue;
    }
    if (++i >= body.size()) return false;   // the closing quote would be escaped
    const char n = body[i];
    switch (n) {
      case '\\': value += '\\'; break;
      case '"': value += '"'; break;
      case '?': value += '?'; break;
      case 'n': value += '\n'; break;
      case 'r': value += '\r'; break;
      case 't': value += '\t'; break;
      default:
        if (n < '0' || n > '7' || i + 2 >= body.size()) return false;
        value += static_cast<char>((n - '0') * 64 + (body[i + 1] - '0') * 8 + (body[i + 2] - '0'));
        i += 2;
    }
  }
  return true;
}

TEST(Emitter, HostileTextsStayInsideTheirHoles) {
  const std::vector<std::string> hostile = {
      "plain",
      "quote \" inside",
      "ends in a backslash \\",
      "two\nlines",
      "carriage\rreturn",
      "comment */ end /* and //",
      "trigraph ??= and ??/ and ??' ?",
      "non-ASCII \xE9\xFF\x80 bytes",
      std::string("nul \0 byte", 10),
      "\"); system(\"rm -rf /\"); (\"",
      "$caption$",
      "tab\tbell\a",
      "a & b | c > d < e ; f",
      "50% off %PATH%",
      "$(SHELL) `id` 'q'",
      " ",
      "",
  };
  for (const std::string& text : hostile) {
    SCOPED_TRACE(text);
    // A C++ string literal reads back to the very text.
    Emitter cpp;
    cpp.Print("s = \"$v$\";\n", {Emitter::Literal("v", text)});
    const std::string line = cpp.Text();
    ASSERT_TRUE(line.starts_with("s = \"") && line.ends_with("\";\r\n"));
    const std::string body = line.substr(5, line.size() - 5 - 4);
    std::string value;
    EXPECT_TRUE(ReadsBackAsCppLiteral(body, value)) << body;
    EXPECT_EQ(value, text);

    // A resource string: no bare quote (a quote is doubled), no line end,
    // no trigraph, and no backslash left to escape the closing quote.
    Emitter rc;
    rc.Print("\"$v$\"", {Emitter::RcString("v", text)});
    const std::string rc_body = rc.Text().substr(1, rc.Text().size() - 2);
    EXPECT_EQ(rc_body.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(rc_body.find("??"), std::string::npos);
    for (std::size_t i = 0; i < rc_body.size(); ++i) {
      if (rc_body[i] == '"') {
        ASSERT_LT(i + 1, rc_body.size());
        EXPECT_EQ(rc_body[++i], '"') << "a lone quote ends the string";
      } else if (rc_body[i] == '\\') {
        ASSERT_LT(i + 1, rc_body.size()) << "the closing quote would be escaped";
        ++i;
      }
    }

    // A comment stays on its line and does not run on into the next.
    Emitter comment;
    comment.Print("// $v$\nnext();\n", {Emitter::Comment("v", text)});
    const std::string c = comment.Text();
    const std::size_t end = c.find("\r\n");
    EXPECT_EQ(c.substr(end), "\r\nnext();\r\n");
    const std::string first = c.substr(0, end);
    EXPECT_EQ(first.find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(first.ends_with("\\") || first.ends_with("??/")) << first;

    // An identifier is letters, digits and underscores only.
    Emitter id;
    id.Print("$v$", {Emitter::Identifier("v", text)});
    for (const char ch : id.Text())
      EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                  ch == '_')
          << id.Text();

    // An include name has no escapes: it stays inside its quotes and on its
    // line by leaving out quotes and control characters.
    Emitter include;
    include.Print("#include \"$v$\"\n", {Emitter::IncludeName("v", text)});
    const std::string inc = include.Text();
    EXPECT_EQ(inc.find('"', 10), inc.size() - 3) << inc;
    EXPECT_EQ(inc.find_first_of("\r\n"), inc.size() - 2) << inc;

    // Option words of a menu statement: words, commas and blanks only.
    Emitter words;
    words.Print("$v$", {Emitter::Words("v", text)});
    EXPECT_EQ(words.Text().find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_, "),
              std::string::npos)
        << words.Text();

    // A command word comes back from the command line as one word, as it
    // was but for what no file name can hold (quotes, "<", ">", "|" and
    // control characters).
    Emitter command;
    command.Print("MAKE -f $v$ /X", {Emitter::CommandWord("v", text)});
    std::string kept;
    for (const char ch : text)
      if (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F && ch != '"' && ch != '<' &&
          ch != '>' && ch != '|')
        kept += ch;
    EXPECT_EQ(make_launcher::SplitWords(command.Text()),
              (std::vector<std::string>{"MAKE", "-f", kept, "/X"}))
        << command.Text();

    // A makefile value holds nothing make or the rules' shell would read.
    Emitter make;
    make.Print("$v$", {Emitter::MakeValue("v", text)});
    for (const char ch : make.Text()) EXPECT_TRUE(IsMakefileChar(ch, true)) << make.Text();

    // A path keeps every run of backslashes even, so it cannot escape the
    // closing quote, and reads back in C++ without a line end.
    Emitter path;
    path.Print("$v$", {Emitter::CppPath("v", text)});
    EXPECT_TRUE(ReadsBackAsCppLiteral(path.Text(), value)) << path.Text();
  }
}

}  // namespace
}  // namespace tq::gen
