// Private-profile reader and writer: how files read, what writes do to them.
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "support/test_support.h"

namespace tq::platform {
namespace {

using namespace std::string_literals;
using tq::test::ReadAll;
using tq::test::WriteAll;

// Differs from the stored values used here, so a result equal to it means the default was
// returned, while "" means an empty value was found. It has no trailing spaces and no quotes, so
// the trimming that defaults go through leaves it as it is.
constexpr const char* kDef = "<default>";

// Each test writes raw bytes to a file, calls the profile functions on it and compares either the
// answer or the file's bytes. Files are named relative to the current directory, which has to be
// the folder of dir_ for the tests to stay apart from each other.
class Profile : public ::testing::Test {
 protected:
  tq::test::TempDir dir_;
  // Get repeats this name as a literal because a default argument cannot use a non-static member;
  // change the two together.
  const std::string file_ = "t.ini";

  // A value as read with a buffer of n bytes. Checks that the answer is the
  // length stored, that a NUL follows and that nothing after it was touched.
  std::string Get(const char* s, const char* k, const char* def = kDef, std::size_t n = 256,
                  const std::string& file = "t.ini") const {
    // Four guard bytes lie behind the n bytes that the function is told about, so a write past the
    // end shows up as a changed X.
    std::string buf(n + 4, 'X');
    const std::size_t r = ProfileGetString(s, k, def, buf.data(), n, file);
    // With no room at all, not even the NUL may be written, so the checks below would not hold and
    // the four guard bytes must be intact.
    if (n == 0) {
      EXPECT_EQ(r, 0u);
      EXPECT_EQ(buf, "XXXX");
      return {};
    }
    EXPECT_LT(r, n);
    EXPECT_EQ(buf[r], '\0');
    // The buffer has n + 4 bytes; r of them are the value and one is the NUL, which leaves n + 3 -
    // r. For n = 256 and a value of one byte that is 258 X's, so the unused part inside the buffer
    // is checked as well as the guard.
    EXPECT_EQ(buf.substr(r + 1), std::string(n + 3 - r, 'X')) << "written past the NUL";
    return buf.substr(0, r);
  }

  // A list as read with a buffer of n bytes: the first n + 2 bytes of the
  // buffer (untouched bytes show as X) and the answer.
  std::pair<std::string, std::size_t> List(const char* s, const char* def, std::size_t n) const {
    // The whole buffer is returned, not a C string, since the names in a list are separated by
    // NULs and the expected text has to show where the writing stopped.
    std::string buf(n + 2, 'X');
    // A null key asks for the names of the keys in the section instead of a value.
    const std::size_t r = ProfileGetString(s, nullptr, def, buf.data(), n, file_);
    return {buf, r};
  }
};

// --- Reading ---------------------------------------------------------------

TEST_F(Profile, ReadsLinesAsTheWindowsFunctionsDo) {
  // One file content and one question to it. The content is a std::string so that cases with the s
  // suffix keep the bytes after an embedded NUL; a plain literal would end at the first one.
  struct Case {
    const char* what;
    std::string file;
    const char* section;
    const char* key;
    std::string expected;
  };
  // Literals such as "\xC9" "cole" are split because a hex escape takes in as many hex digits as
  // follow, and c is one. In the case where a bare line hides a later key, the bare k is the first
  // match and has no value, so the default comes back and k=1 is not looked at.
  const Case cases[] = {
      {"LF line ends", "[S]\na=1\nb=2", "S", "b", "2"},
      {"lone CR line ends", "[S]\ra=1\rb=2\r", "S", "b", "2"},
      {"last line without line end", "[S]\r\na=1", "S", "a", "1"},
      {"blanks around key and value", "[S]\r\n  k1  =  v 1  \r\n", "S", "k1", "v 1"},
      {"tabs around, tab inside kept", "[S]\r\n\tk2\t=\tv\t2\t\r\n", "S", "k2", "v\t2"},
      {"VT, FF and 0x1A are blanks", "[S]\r\na=\x1a\v\fx\x1a\r\n", "S", "a", "x"},
      {"0xA0 and 0x7F are not blanks", "[S]\r\na=\x7Fx\xA0\r\n", "S", "a", "\x7Fx\xA0"},
      {"inner blanks are not collapsed", "[S]\r\nmy key=1\r\n", "S", "my  key", kDef},
      {"split at the first =", "[S]\r\na=b=c\r\n", "S", "a", "b=c"},
      {"no comment after a value", "[S]\r\nk=v ; not a comment\r\n", "S", "k", "v ; not a comment"},
      {"# starts no comment", "[S]\r\n#hash=3\r\n", "S", "#hash", "3"},
      {"a comment is found by its spelling", "[S]\r\n;semi=1\r\n", "S", ";semi", "1"},
      {"empty key", "[S]\r\n  = empty key\r\n", "S", "", "empty key"},
      {"line without = gives the default", "[S]\r\nlonely\r\n", "S", "lonely", kDef},
      {"line without = hides a later key", "[S]\r\nk\r\nk=1\r\n", "S", "k", kDef},
      {"header name trimmed", "  [  Sp Sect  ]  \r\nk=1\r\n", " Sp Sect ", "k", "1"},
      {"text after ] ignored", "[T]\tjunk\r\nk=1\r\n", "T", "k", "1"},
      {"name ends at the last ]", "[a]x]y\r\nk=1\r\n", "a]x", "k", "1"},
      {"[ inside a name", "[c[d]\r\nk=1\r\n", "c[d", "k", "1"},
      {"[ without ] is a line of its section", "[S]\r\n[U\r\nk=1\r\n", "S", "k", "1"},
      {"keys before the first header", "top=1\r\n;c\r\nalso=2\r\n[S]\r\nk=v\r\n", "", "also", "2"},
      {"blank section name is the headerless one", "top=1\r\n[S]\r\n", " ", "top", "1"},
      {"headerless keys are not in the first section", "top=1\r\n[S]\r\nk=v\r\n", "S", "top", kDef},
      {"[] sections cannot be read", "[S]\r\nk=1\r\n[]\r\nz=3\r\n", "", "z", kDef},
      {"[] keys do not join the section before", "[S]\r\nk=1\r\n[ ]\r\nz=3\r\n", "S", "z", kDef},
      {"text after a NUL is unseen", "[S]\r\na=1\0junk\r\n"s, "S", "a", "1"},
      {"lines after a NUL read normally", "[S]\r\na=1\0junk\r\nb=2\r\n"s, "S", "b", "2"},
      {"ASCII case folded", "[MySect]\r\nMyKey=abc\r\n", "MYSECT", "mykey", "abc"},
      {"non-ASCII letters match exactly", "[\xC9" "cole]\r\n\xC9t\xE9=1\r\n", "\xC9" "cole", "\xC9t\xE9", "1"},
      {"non-ASCII section case not folded", "[\xC9" "cole]\r\nk=1\r\n", "\xE9" "cole", "k", kDef},
      {"non-ASCII key case not folded", "[S]\r\n\xC9t\xE9=1\r\n", "S", "\xC9T\xC9", kDef},
      {"asked names trimmed", "[S]\r\n\tTabbed\t=t\r\n", "\tS\t", "\ttabbed\t", "t"},
      {"first of duplicate sections wins", "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n", "S", "a", "1"},
      {"later duplicate section unseen", "[S]\r\na=1\r\n[T]\r\n[s]\r\na=2\r\nb=3\r\n", "S", "b", kDef},
      {"first of duplicate keys wins", "[S]\r\nk=first\r\nK=second\r\n", "S", "k", "first"},
      {"bytes 0x80-0xFF unchanged", "[S]\r\nk=\xE9\xE8\x80\x81\x8D\x8F\x90\x9D\xFF\r\n", "S", "k",
       "\xE9\xE8\x80\x81\x8D\x8F\x90\x9D\xFF"},
      {"UTF-8 without mark not decoded", "[S]\r\nk=\xC3\xA9\r\n", "S", "k", "\xC3\xA9"},
      {"UTF-16 without mark finds nothing", "[\0S\0]\0\r\0\n\0k\0=\0v\0"s, "S", "k", kDef},
      {"missing section", "[S]\r\nk=1\r\n", "T", "k", kDef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file_, c.file);
    EXPECT_EQ(Get(c.section, c.key), c.expected);
  }
  // A missing file answers like a missing key.
  EXPECT_EQ(Get("S", "k", kDef, 256, "missing.ini"), kDef);
}

TEST_F(Profile, LongValuesAndNamesReadInFull) {
  const std::string value(100000, 'v'), name(300, 'n');
  WriteAll(file_, "[" + name + "]\r\n" + name + "=" + value + "\r\nafter=1\r\n");
  // The buffer needs 100001 bytes, the value and its NUL; one byte less would cut the value.
  // Reading the key after it then shows that the long line did not swallow the next one.
  EXPECT_EQ(Get(name.c_str(), name.c_str(), kDef, value.size() + 1), value);
  EXPECT_EQ(Get(name.c_str(), "after"), "1");
}

TEST_F(Profile, FileIsReadAgainOnEveryCall) {
  WriteAll(file_, "[S]\r\na=1\r\n");
  EXPECT_EQ(Get("S", "a"), "1");
  // Written right after the first version and equally long, so neither the size nor a coarse
  // timestamp would tell a cache that the file had changed.
  WriteAll(file_, "[S]\r\na=2\r\n");  // same size
  EXPECT_EQ(Get("S", "a"), "2");
}

TEST_F(Profile, BackslashAndRelativeNames) {
  std::filesystem::create_directory("sub");
  ASSERT_TRUE(ProfileWriteString("S", "k", "v", "sub\\x.ini"));
  // Read back with a forward slash, which shows that the backslash was taken as a separator and
  // did not become part of a file name in the current folder.
  EXPECT_EQ(ReadAll("sub/x.ini"), "[S]\r\nk=v\r\n");
  EXPECT_EQ(Get("S", "k", kDef, 256, "./sub/../sub\\x.ini"), "v");
}

// A desktop named in another letter case is the same file, as on Windows:
// the write lands in the existing file rather than in a second one.
TEST_F(Profile, NamesInAnotherCaseFindTheExistingFile) {
  std::filesystem::create_directory("Proj");
  WriteAll("Proj/Budget.TQN", "[Generic App]\r\nTitle=Old\r\n");
  // Both the folder and the file differ in case from what is on disk, so each part of the path has
  // to be matched, not just the last.
  ASSERT_TRUE(ProfileWriteString("Generic App", "Title", "New", "proj\\BUDGET.tqn"));
  EXPECT_EQ(ReadAll("Proj/Budget.TQN"), "[Generic App]\r\nTitle=New\r\n");
  EXPECT_EQ(Get("generic app", "title", kDef, 256, "PROJ/budget.tqn"), "New");
  // On a file system that tells cases apart, a second file could sit beside the first while the
  // checks above still passed; the count rules that out.
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator("Proj")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

// --- Values, defaults and the buffer ---------------------------------------

TEST_F(Profile, QuotesAndEmptyValues) {
  // After the outer blanks are gone, one pair of quotes is removed if the first and last
  // characters are the same quote and are two separate characters. So ""abc"" becomes "abc" with
  // one pair left, "in"side keeps its quotes because it ends in e, and a single " stays. Blanks
  // inside the removed pair survive.
  const std::pair<std::string, std::string> cases[] = {
      {"\"quoted\"", "quoted"},      {"'single'", "single"},
      {"  \"  pad  \"  ", "  pad  "}, {"\"\"", ""},
      {"''", ""},                    {"\"left", "\"left"},
      {"right\"", "right\""},        {"\"mixed'", "\"mixed'"},
      {"\"", "\""},                  {"\"a\"b\"", "a\"b"},
      {"\"in\"side", "\"in\"side"},  {"x\"y\"", "x\"y\""},
      {"'it''s'", "it''s"},          {"\"\"abc\"\"", "\"abc\""},
      {"\"a \" ; c", "\"a \" ; c"},  {"", ""},
      {"   ", ""},
  };
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    WriteAll(file_, "[S]\r\nk=" + stored + "\r\n");
    EXPECT_EQ(Get("S", "k"), expected);  // an empty value is "", never the default
  }
}

TEST_F(Profile, DefaultLosesTrailingSpacesThenQuotes) {
  // Only trailing spaces go: leading ones and tabs stay, unlike in stored values. The order
  // matters for the default with a space on each side of "q": the last space goes first, but the
  // text still begins with a space, so the quotes are no outer pair and stay.
  const std::pair<const char*, std::string> cases[] = {
      {"def   ", "def"},     {"  def  ", "  def"},   {"def\t", "def\t"},
      {"\"q\"", "q"},        {"\"  q  \"", "  q  "}, {" \"q\" ", " \"q\""},
      {"\"q", "\"q"},        {nullptr, ""},
  };
  // The bare line gives a second way to the default, a key that is found but has no value; both
  // ways must treat the default alike.
  WriteAll(file_, "[S]\r\nbare\r\n");
  for (const auto& [def, expected] : cases) {
    SCOPED_TRACE(def ? def : "null");
    EXPECT_EQ(Get("S", "missing", def), expected);
    EXPECT_EQ(Get("S", "bare", def), expected);
  }
}

TEST_F(Profile, BufferSizeCutsValuesBeforeQuotesGo) {
  const std::string v150(150, 'a');
  WriteAll(file_, "[S]\r\nlong=" + v150 + "\r\nq=\"quoted\"\r\ns='x'\r\ne=\"\"\r\n");
  EXPECT_EQ(Get("S", "long", kDef, 100), v150.substr(0, 99));
  EXPECT_EQ(Get("S", "long", kDef, 150), v150.substr(0, 149));
  // 150 characters and the NUL fit exactly in 151 bytes; the two sizes before it lose 51
  // characters and one.
  EXPECT_EQ(Get("S", "long", kDef, 151), v150);
  EXPECT_EQ(Get("S", "long", kDef, 1), "");
  EXPECT_EQ(Get("S", "long", kDef, 0), "");

  // The closing quote is only taken off a value cut short enough to still
  // hold it, and then one character more goes.
  const char* quoted[] = {"", "q", "qu", "quo", "quot", "quote", "quote", "quoted", "quoted"};
  // The results fit this count. Without its opening quote the text is quoted" with 7 bytes. n = 6
  // keeps five of them, quote. n = 7 keeps six, quoted, and then loses its last character, which
  // gives quote again. n = 8 keeps all seven, so the character lost is the closing quote and
  // quoted is left.
  for (std::size_t n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Get("S", "q", kDef, n), quoted[n - 1]);
    EXPECT_EQ(Get("S", "missing", "\"quoted\"", n), quoted[n - 1]);  // the default alike
  }
  // The same rule at its smallest: two bytes hold only the x, which is then removed in place of
  // the closing quote; three bytes hold both, and the x stays.
  EXPECT_EQ(Get("S", "s", kDef, 2), "");
  EXPECT_EQ(Get("S", "s", kDef, 3), "x");
  EXPECT_EQ(Get("S", "e", kDef, 1), "");
}

// --- Lists -----------------------------------------------------------------

TEST_F(Profile, KeyListsAndTheirCuts) {
  // One mixes keys with a comment and a bare line, which lists leave out. Two has nothing but such
  // lines. Three begins with an empty key. Four has one in the middle, and K and k, which are the
  // same key in two spellings: its list is K, an empty name and k, 5 bytes with their NULs, before
  // the closing NUL.
  WriteAll(file_,
           "[One]\r\nalpha=1\r\n;hidden=1\r\nbare\r\nbeta=2\r\ngamma=3\r\n"
           "[Two]\r\n;c=1\r\nbare\r\n[Three]\r\n=x\r\nK=1\r\n[Four]\r\nK=1\r\n=x\r\nk=2\r\n");
  struct Case {
    std::size_t n;
    std::string buffer;  // the first n + 2 bytes
    std::size_t answer;
  };
  // The three names with their NULs take 6 + 5 + 6 = 17 bytes and the closing NUL makes 18, yet
  // the list counts as complete only from n = 19. Below that, n - 2 bytes are kept and answered, a
  // single NUL follows and the last byte of the buffer is untouched: n = 11 gives alpha, NUL, bet
  // and the answer 9. A cut list therefore does not end in two NULs.
  const Case cases[] = {
      {19, "alpha\0beta\0gamma\0\0XXX"s, 17}, {18, "alpha\0beta\0gamma\0XXX"s, 16},
      {12, "alpha\0beta\0XXX"s, 10},         {11, "alpha\0bet\0XXX"s, 9},
      {3, "a\0XXX"s, 1},                     {2, "d\0XX"s, 1},  // nothing fits: the default
      {1, "\0XX"s, 0},                       {0, "XX", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(List("One", "dflt", c.n), std::make_pair(c.buffer, c.answer));
  }
  // No keys (comments and bare lines only), or no section: the default as given.
  EXPECT_EQ(List("Two", "  \"dd\"  ", 20).first.substr(0, 9), "  \"dd\"  \0"s);
  // A default that is too long is cut like a value: three characters and the NUL in four bytes.
  EXPECT_EQ(List("Nope", "hello", 4), std::make_pair("hel\0XX"s, std::size_t{3}));
  EXPECT_EQ(List("Nope", nullptr, 4).first.substr(0, 1), "\0"s);
  EXPECT_EQ(List(" One", "d", 20).first.substr(0, 2), "d\0"s);  // the section name is not trimmed here
  // An empty key is an empty name, duplicates are listed with their
  // spellings; a list that starts with the empty name gives the default.
  EXPECT_EQ(List("Four", "d", 10), std::make_pair("K\0\0k\0\0XXXXXX"s, std::size_t{5}));
  // The first name is empty, so the list counts as having nothing in it and the null default gives
  // an empty string.
  EXPECT_EQ(List("Three", nullptr, 3), std::make_pair("\0XXXX"s, std::size_t{0}));
  // On this path the default keeps its trailing spaces, so its last character is a space and the
  // quotes stay. On the next line the closing quote is last and the pair goes.
  EXPECT_EQ(List("Three", "\"quoted\"  ", 20).first.substr(0, 11), "\"quoted\"  \0"s);
  EXPECT_EQ(List("Three", "\"quoted\"", 20).first.substr(0, 7), "quoted\0"s);
}

TEST_F(Profile, SectionListsLeaveOutUnnamedSections) {
  // Neither the keys before the first header nor the [] section has a name to list. The duplicate
  // [one] is listed with its own spelling, although reads by that name reach only the first
  // section.
  WriteAll(file_, "top=1\r\n[One]\r\n[]\r\nz=1\r\n[Two]\r\n[one]\r\n");
  auto sections = [&](std::size_t n) {
    std::string buf(n + 2, 'X');
    // A null section asks for the section names; the key passed with it has no effect, and neither
    // has the default.
    const std::size_t r = ProfileGetString(nullptr, "ignored", "d", buf.data(), n, file_);
    return std::make_pair(buf, r);
  };
  // Three names of three letters with their NULs make 12 bytes, and the closing NUL makes 13. As
  // with keys, the list is complete only with one byte more, at n = 14; at 13 the answer is n - 2
  // = 11.
  EXPECT_EQ(sections(14), std::make_pair("One\0Two\0one\0\0XXX"s, std::size_t{12}));
  EXPECT_EQ(sections(13), std::make_pair("One\0Two\0one\0XXX"s, std::size_t{11}));
  EXPECT_EQ(sections(3), std::make_pair("O\0XXX"s, std::size_t{1}));
  // Here section lists differ from key lists: with two bytes a key list falls back to the default,
  // while this one is empty.
  EXPECT_EQ(sections(2), std::make_pair("\0XXX"s, std::size_t{0}));
  EXPECT_EQ(sections(1), std::make_pair("\0XX"s, std::size_t{0}));
  WriteAll(file_, "top=1\r\n");
  EXPECT_EQ(sections(8), std::make_pair("\0XXXXXXXXX"s, std::size_t{0}));
  // Without a file the section list is empty, but a key list still gives the default.
  EXPECT_EQ(ProfileString(nullptr, nullptr, "d", "missing.ini"), "");
  EXPECT_EQ(ProfileString("S", nullptr, "d", "missing.ini"), "d");
}

// --- Integers --------------------------------------------------------------

TEST_F(Profile, IntegersParseLikeTheWindowsFunction) {
  // Digits are read up to the first character that does not fit, and the result wraps at 2^32:
  // 99999999999 less 23 times 4294967296 is 1215752191, and -5 is 4294967291. Only a lower-case 0x
  // starts a hex number, so 0X1F stops after its 0. A leading zero does not mean octal.
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"12abc", 12},           {" 12", 12},
      {"-5", 4294967291u},     {"+7", 7},
      {"012", 12},             {"1.9", 1},
      {"1e3", 1},              {"1 2", 1},
      {"7 ; comment", 7},      {"abc", 0},
      {"-", 0},                {"--3", 0},
      {"- 5", 0},              {"\"42\"", 42},
      {"\" 12\"", 12},         {"\"\t\v\x1a" "12\"", 12},
      {"0x10", 16},            {"0xff", 255},
      {"0xFF", 255},           {"0X1F", 0},
      {"-0x10", 4294967280u},  {"+0x10", 16},
      {"0x", 0},               {"0x1G", 1},
      {"0xffffffff", 4294967295u}, {"0x100000001", 1},
      {"4294967296", 0},       {"99999999999", 1215752191u},
      {"3000000000", 3000000000u}, {"\"  \"", 0},
      {"", 77},                {"   ", 77},
      {"\"\"", 77},
      // The value is read with a 30-byte buffer: 29 characters are seen.
      {std::string(28, '0') + "7", 7}, {std::string(29, '0') + "7", 0},
  };
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    WriteAll(file_, "[S]\r\nk=" + stored + "\r\n");
    // The default 77 is not the result of parsing any of the texts, so it shows which values count
    // as empty. A pair of quotes with nothing inside does, but one around two blanks holds text
    // without digits and gives 0. In the last two cases the 7 is character 29, just inside the
    // buffer, and character 30, cut off.
    EXPECT_EQ(ProfileGetInt("S", "k", 77, file_), expected);
  }
  WriteAll(file_, "[S]\r\nbare\r\n");
  // The default is signed but the answer is not, so -1 comes back as 4294967295.
  EXPECT_EQ(ProfileGetInt("S", "bare", -1, file_), 4294967295u);
  EXPECT_EQ(ProfileGetInt("S", "missing", 5, file_), 5u);
  EXPECT_EQ(ProfileGetInt("S", "k", 5, "missing.ini"), 5u);
}

// --- Writing ---------------------------------------------------------------

struct WriteCase {
  const char* what;
  std::optional<std::string> before;  // nullopt: no file
  const char* section;
  // Null together with a null value deletes the whole section.
  const char* key;
  // Null deletes the key, while "" or blanks store an empty value.
  const char* value;
  // The whole file after the write. Only the test of successful writes reads it; the tests for
  // unchanged and refused writes compare with the bytes they started from.
  std::string after;
};

TEST_F(Profile, WritesLandWhereTheWindowsFunctionPutsThem) {
  // A write that changes something rewrites the whole file: blank lines go, line ends become CR
  // LF, and blanks around names and values and text after a header's last ] are dropped. Names and
  // values just given lose only their leading blanks, so padkey keeps its trailing ones until a
  // later rewrite has read and trimmed them. An existing key keeps the file's spelling, and a new
  // one goes after its section's last line, before a following [].
  const WriteCase cases[] = {
      {"new file", std::nullopt, "Sect", "Key", "Value", "[Sect]\r\nKey=Value\r\n"},
      {"leading blanks of names and value dropped, trailing kept", std::nullopt, "  PadSect  ",
       "  padkey\t ", " \t v  ", "[PadSect  ]\r\npadkey\t =v  \r\n"},
      {"trailing blanks go on the next rewrite", "[PadSect  ]\r\npadkey  =v  \r\n", "padsect", "k", "1",
       "[PadSect]\r\npadkey=v\r\nk=1\r\n"},
      {"a blank value is empty", "[S]\r\n", "S", "b", "   ", "[S]\r\nb=\r\n"},
      {"in place with the file's spelling", "[Sect]\r\n  MyKey =  old  \r\n", "SECT", "MYKEY", "new",
       "[Sect]\r\nMyKey=new\r\n"},
      {"value case matters", "[S]\r\na=v\r\n", "S", "A", "V", "[S]\r\na=V\r\n"},
      {"new key after the section's last line, comments included",
       "[A]\r\na1=1\r\n\r\n; comment about B\r\n\r\n[B]\r\nb=1\r\n", "A", "a2", "2",
       "[A]\r\na1=1\r\n; comment about B\r\na2=2\r\n[B]\r\nb=1\r\n"},
      {"new section at the end", "[A]\r\na=1\r\n\r\n[B]\r\nb2=2", "New", "n", "1",
       "[A]\r\na=1\r\n[B]\r\nb2=2\r\n[New]\r\nn=1\r\n"},
      {"only the first duplicate changes", "[S]\r\na=1\r\n[s]\r\na=2\r\n", "S", "a", "9",
       "[S]\r\na=9\r\n[s]\r\na=2\r\n"},
      {"line without = gets its value in place", "[S]\r\na=v\r\nU\r\nb=2\r\n", "S", "u", "7",
       "[S]\r\na=v\r\nU=7\r\nb=2\r\n"},
      {"quotes and high bytes stored as given", "[S]\r\n", "S", "k", "\"  x\xE9  \"",
       "[S]\r\nk=\"  x\xE9  \"\r\n"},
      {"] and [ in section names", "[S]\r\n", "Se]ct", "k", "v", "[S]\r\n[Se]ct]\r\nk=v\r\n"},
      {"whole file normalised",
       "  ; lead comment\r\n  [  Sp Sect  ]  \r\nk=1\r\n[T]\tjunk\r\n[U\r\nx[Y]\r\n  =  v\r\n[]\r\nq=1\r\n"
       "\t\r\n[V]]\r\nk  =  \" 4 \"  \r\n  ; x = 1 \t \r\n",
       "T", "new", "1",
       "; lead comment\r\n[Sp Sect]\r\nk=1\r\n[T]\r\n[U\r\nx[Y]\r\n=v\r\nnew=1\r\n[]\r\nq=1\r\n"
       "[V]]\r\nk=\" 4 \"\r\n; x=1\r\n"},
      {"LF and CR ends become CR LF, text after NUL goes", "[S]\na=1\0junk\rb=2"s, "S", "c", "3",
       "[S]\r\na=1\r\nb=2\r\nc=3\r\n"},
      // Dropping the `[]` header would move z=3 into S.
      {"[] headers are kept", "[S]\r\nk=1\r\n[]\r\nz=3\r\n", "S", "k", "2", "[S]\r\nk=2\r\n[]\r\nz=3\r\n"},
      {"delete a key", "[A]\r\na1=1\r\na2=2\r\n[B]\r\n", "A", "a1", nullptr, "[A]\r\na2=2\r\n[B]\r\n"},
      {"deleting the last key keeps the header", "[A]\r\na2=2\r\n[B]\r\n", "A", "A2", nullptr,
       "[A]\r\n[B]\r\n"},
      {"delete a line without =", "[S]\r\nU\r\nb=2\r\n", "S", "u", nullptr, "[S]\r\nb=2\r\n"},
      {"delete a comment by its spelling", "[S]\r\n;a=v\r\nb=2\r\n", "S", ";a", nullptr, "[S]\r\nb=2\r\n"},
      {"delete a section with its comments", "[A]\r\na=1\r\n;c\r\n[B]\r\nb=1\r\n", "a", nullptr, nullptr,
       "[B]\r\nb=1\r\n"},
      {"delete the first duplicate section", "[S]\r\na=1\r\n[s]\r\na=2\r\n", "S", nullptr, nullptr,
       "[s]\r\na=2\r\n"},
      {"delete the headerless section", ";lead\r\ntop=1\r\n[S]\r\nk=v\r\n", "", nullptr, nullptr,
       "[S]\r\nk=v\r\n"},
      {"delete a headerless key", "top=1\r\n[S]\r\n", " ", "top", nullptr, "[S]\r\n"},
      {"a section delete stops at []", "[S]\r\na=1\r\n[]\r\nz=3\r\n[T]\r\n", "S", nullptr, nullptr,
       "[]\r\nz=3\r\n[T]\r\n"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases without a starting content need the file gone; otherwise they would write into the one
    // left by the case before.
    std::filesystem::remove(file_);
    if (c.before) WriteAll(file_, *c.before);
    EXPECT_TRUE(ProfileWriteString(c.section, c.key, c.value, file_));
    EXPECT_EQ(ReadAll(file_), c.after);
  }
  // Sections named with ] or [ read back.
  std::filesystem::remove(file_);
  for (const char* s : {"Se]ct", "[x", "a=b"}) ASSERT_TRUE(ProfileWriteString(s, "k", s, file_));
  // A separate loop, so each section is looked up with the other two in the same file. The header
  // [a=b] must be taken as a header, not as a key a.
  for (const char* s : {"Se]ct", "[x", "a=b"}) EXPECT_EQ(Get(s, "k"), s);
  WriteAll(file_, "[S]\r\na=1\r\n[s]\r\na=2\r\n");
  ASSERT_TRUE(ProfileWriteString("S", nullptr, nullptr, file_));
  // With the first [S] gone, the [s] that it had hidden is the one found.
  EXPECT_EQ(Get("S", "a"), "2");
}

TEST_F(Profile, WritesThatChangeNothingLeaveTheBytes) {
  // Blank and mixed line ends, padding, a [] header and a last line ending in a lone CR: a rewrite
  // would tidy these, so identical bytes show that none took place.
  const std::string messy = "\r\n[S]\n\n  a =  v  \r\nq=\"x\"\r\nU\r\n[]\r\n\tz=1\r";
  // Names are compared trimmed and without ASCII case, and the new value without its leading
  // blanks, so " A " with "  v" equals the stored a = v. Deleting what is not there counts as
  // success.
  const WriteCase cases[] = {
      {"same value, other key case, leading blanks", messy, "s", " A ", "  v", ""},
      {"same quoted value", messy, "S", "q", "\"x\"", ""},
      {"delete a missing key", messy, "S", "nope", nullptr, ""},
      {"delete a key of a missing section", messy, "T", "a", nullptr, ""},
      {"delete a missing section", messy, "T", nullptr, nullptr, ""},
      {"delete from an empty headerless section", messy, "", nullptr, nullptr, ""},
      {"delete with a line break cannot match", messy, "S", "a\r\n", nullptr, ""},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file_, *c.before);
    EXPECT_TRUE(ProfileWriteString(c.section, c.key, c.value, file_));
    EXPECT_EQ(ReadAll(file_), *c.before);
  }
  // Deleting in a file that does not exist makes none.
  EXPECT_TRUE(ProfileWriteString("S", "k", nullptr, "none.ini"));
  EXPECT_TRUE(ProfileWriteString("S", nullptr, nullptr, "none.ini"));
  EXPECT_FALSE(std::filesystem::exists("none.ini"));
}

TEST_F(Profile, RefusesWritesThatWouldNotReadBack) {
  const std::string big(32767, 'x');
  // Each of these would read back as something else or not at all: a=b with the value c would be
  // key a with the value b=c, [br]=v would be a header, and a section with an empty name would be
  // the unreadable []. A key starting with ; can be deleted but not written.
  const WriteCase cases[] = {
      {"CR LF in a value", {}, "S", "k", "line1\r\nevil=1", {}},
      {"lone LF in a value", {}, "S", "k", "a\nb", {}},
      {"lone CR in a value", {}, "S", "k", "a\rb", {}},
      {"line break in a key", {}, "S", "k\n", "v", {}},
      {"line break in a section", {}, "S\r", "k", "v", {}},
      {"= in a key", {}, "S", "a=b", "c", {}},
      {"key starting with ;", {}, "S", "  ;c", "v", {}},
      {"key starting with [", {}, "S", "[br]", "v", {}},
      {"empty key", {}, "S", "", "v", {}},
      {"blank key", {}, "S", " \t ", "v", {}},
      {"empty section", {}, "", "k", "v", {}},
      {"blank section", {}, "  ", "k", "v", {}},
      {"null section", {}, nullptr, "k", "v", {}},
      {"null section, delete", {}, nullptr, nullptr, nullptr, {}},
      {"value of 32767 bytes", {}, "S", "k", big.c_str(), {}},
      {"key of 32767 bytes", {}, "S", big.c_str(), "v", {}},
  };
  // The blank line would vanish in a rewrite, so the comparison catches even one that left k
  // alone.
  const std::string before = "[S]\r\n\r\nk=old\r\n";
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file_, before);
    EXPECT_FALSE(ProfileWriteString(c.section, c.key, c.value, file_));
    EXPECT_EQ(ReadAll(file_), before);
    // The same refusal with no file there must not leave an empty one behind.
    EXPECT_FALSE(ProfileWriteString(c.section, c.key, c.value, "none.ini"));
    EXPECT_FALSE(std::filesystem::exists("none.ini"));
  }
  // One byte below the refused length, which fixes the limit between 32766 and 32767 bytes. The
  // buffer for reading is larger, so it does not do the cutting.
  const std::string longest(32766, 'x');
  ASSERT_TRUE(ProfileWriteString("S", "k", longest.c_str(), file_));
  EXPECT_EQ(Get("S", "k", kDef, 40000), longest);
}

TEST_F(Profile, FailedWritesLeaveEverythingAsItWas) {
  // The folder is not created for the caller; the write fails instead.
  EXPECT_FALSE(ProfileWriteString("S", "k", "v", "nofolder/t.ini"));
  EXPECT_FALSE(std::filesystem::exists("nofolder"));

  // A folder where the file should be is neither read nor replaced.
  std::filesystem::create_directory("dir.ini");
  EXPECT_FALSE(ProfileWriteString("S", "k", "v", "dir.ini"));
  EXPECT_TRUE(std::filesystem::is_directory("dir.ini"));
  EXPECT_EQ(Get("S", "k", kDef, 256, "dir.ini"), kDef);

  // Successful writes leave no temporary file behind either.
  ASSERT_TRUE(ProfileWriteString("S", "k", "v", file_));
  // The first write creates the file and the second replaces it, so the search for leftovers below
  // covers both ways of writing.
  ASSERT_TRUE(ProfileWriteString("S", "k", "w", file_));
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_TRUE(e.path().filename() == "t.ini" || e.path().filename() == "dir.ini") << e.path();
}

// --- Encodings -------------------------------------------------------------

std::string Utf16(std::u16string_view s, bool little) {
  // The byte-order mark U+FEFF in the chosen order. Its units, like those after it, are given byte
  // by byte, so the result does not depend on the machine.
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t u : s) {
    const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
    // For U+20AC the low byte is AC and the high byte 20, so little-endian gives AC 20 and
    // big-endian 20 AC. Surrogates are written as single units, which lets a test put a lone one
    // into a file.
    out += little ? lo : hi;
    out += little ? hi : lo;
  }
  return out;
}

TEST_F(Profile, Utf8FilesReadAndWriteInCodePage1252) {
  const std::string bom = "\xEF\xBB\xBF";
  // The body is already in the form a rewrite produces, so after a write any other difference than
  // the new line is a change to bytes that should have been kept.
  const std::string body =
      "[S\xC3\xA9]\r\nk=\xC3\xA9\xE2\x82\xAC\xC2\x81\r\nbad=\xFF\xC3\r\nwide=\xF0\x9F\x98\x80\r\n"
      "\xC3\x89=cap\r\n";
  WriteAll(file_, bom + body);
  EXPECT_EQ(Get("S\xE9", "k"), "\xE9\x80\x81");
  // The two bytes do not form valid UTF-8 and give one question mark each. The next value is a
  // single character outside code page 1252, but it takes two UTF-16 units and also gives two.
  EXPECT_EQ(Get("S\xE9", "bad"), "??");
  EXPECT_EQ(Get("S\xE9", "wide"), "??");
  EXPECT_EQ(Get("S\xE9", "\xC9"), "cap");
  // The file has the capital, byte C9 in code page 1252; the small letter E9 does not find it,
  // since case is folded for ASCII only.
  EXPECT_EQ(Get("S\xE9", "\xE9"), kDef);
  EXPECT_EQ(ProfileString(nullptr, nullptr, "", file_), "S\xE9\0"s);
  EXPECT_EQ(ProfileString("S\xE9", nullptr, "", file_), "k\0bad\0wide\0\xC9\0"s);

  // A write keeps the mark and the encoding, and the bytes of other lines.
  ASSERT_TRUE(ProfileWriteString("S\xE9", "n", "\xE9\x80\x81", file_));
  // The lines that read as question marks keep their original bytes, so a rewrite must not be
  // built from the converted text. The new value is converted the other way, 80 becoming E2 82 AC.
  EXPECT_EQ(ReadAll(file_), bom + body + "n=\xC3\xA9\xE2\x82\xAC\xC2\x81\r\n");
  const std::string written = ReadAll(file_);
  ASSERT_TRUE(ProfileWriteString("S\xE9", "n", "\xE9\x80\x81", file_));  // no change
  EXPECT_EQ(ReadAll(file_), written);
  ASSERT_TRUE(ProfileWriteString("T\x80", "t", "1", file_));
  EXPECT_EQ(ReadAll(file_), written + "[T\xE2\x82\xAC]\r\nt=1\r\n");
}

TEST_F(Profile, Utf16FilesKeepTheirByteOrder) {
  for (const bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    // A lone surrogate and a pair: neither in code page 1252, both kept.
    WriteAll(file_, Utf16(u"[S]\r\na=\u00E9\r\nz=\xD800x\r\np=\U0001F600", little));
    EXPECT_EQ(Get("S", "a"), "\xE9");
    // One question mark for the lone surrogate, and two for the pair on the next line, one for
    // each unit.
    EXPECT_EQ(Get("S", "z"), "?x");
    EXPECT_EQ(Get("S", "p"), "??");
    ASSERT_TRUE(ProfileWriteString("S", "n", "\x80", file_));
    // The last line had no line end; it gets one before the new key is added, in the same byte
    // order as the rest.
    EXPECT_EQ(ReadAll(file_), Utf16(u"[S]\r\na=\u00E9\r\nz=\xD800x\r\np=\U0001F600\r\nn=\u20AC\r\n", little));
  }
}

// A plain file whose first line begins with the bytes of a byte-order mark
// (after blanks the reader trims) stays a plain file when it is written.
TEST_F(Profile, PlainFilesStartingWithMarkBytesStayPlain) {
  for (const char* mark : {"\xFE\xFF", "\xFF\xFE", "\xEF\xBB\xBF"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(mark)));
    // The 0x1A and the space keep the mark from being the first bytes of the file, so it is read
    // as plain text.
    WriteAll(file_, std::string("\x1a ") + mark + "x\r\n[S]\r\na=1\r\n");
    ASSERT_TRUE(ProfileWriteString("T", "k", "v", file_));
    // Trimming the blanks would move the mark to the very start, and the next read would take the
    // file for UTF-8 or UTF-16. The empty line put in front prevents that.
    EXPECT_EQ(ReadAll(file_), std::string("\r\n") + mark + "x\r\n[S]\r\na=1\r\n[T]\r\nk=v\r\n");
    EXPECT_EQ(Get("S", "a"), "1");
    EXPECT_EQ(Get("T", "k"), "v");
    // Rewrites otherwise drop empty lines, so the one in front has to be there again after a
    // second write for the key to be found.
    ASSERT_TRUE(ProfileWriteString("T", "k", "w", file_));
    EXPECT_EQ(Get("T", "k"), "w");
  }
}

}  // namespace
}  // namespace tq::platform
