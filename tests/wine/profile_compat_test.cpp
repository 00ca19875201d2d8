// Our profile reader and writer side by side with the Windows profile
// functions: the same files must read the same, and the same writes must
// leave the same bytes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/test_support.h"

namespace tq::platform {
namespace {

using namespace std::string_literals;
using tq::test::ReadAll;
using tq::test::WriteAll;

// Printable ASCII passes through and the rest, the backslash included, becomes `\xNN`, so an
// escape in a report cannot be mistaken for text of the file: a line feed shows as `\x0A`. The
// loop variable must be unsigned, since a negative char would print as eight hex digits.
std::string Show(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}
// Keeps a null pointer apart from an empty string, which shows as `""`. The explicit std::string
// picks the other overload; passing `s` itself would call this one again without end.
std::string Show(const char* s) {
  if (!s) return "null";
  std::string out(1, '"');
  out += Show(std::string(s));
  out += '"';
  return out;
}

// Full names, so that the Windows functions do not look in the Windows folder.
std::string FullName(const char* name) {
  char buf[MAX_PATH];
  const DWORD n = GetFullPathNameA(name, MAX_PATH, buf, nullptr);
  return std::string(buf, n);
}

// Writes the mark FF FE and then each unit low byte first, so U+20AC becomes AC 20.
std::string Utf16Le(std::u16string_view s) {
  std::string out = "\xFF\xFE";
  for (char16_t u : s) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// Each test gets a fixture of its own, so the count of mismatches starts at zero. Members are
// built in the order declared: `dir_` must stay first, because the two names are resolved against
// the folder that is current at that moment.
class ProfileCompat : public ::testing::Test {
 protected:
  tq::test::TempDir dir_;
  const std::string theirs_ = FullName("theirs.ini");  // written by the Windows functions
  const std::string ours_ = FullName("ours.ini");      // written by ours
  int failures_ = 0;

  // Prints the first thirty mismatches but counts them all, so one broken rule does not flood the
  // log. It does not stop the test, which therefore has to check `failures_` at its end.
  bool Report(const std::string& what) {
    if (++failures_ <= 30) ADD_FAILURE() << what;
    return false;
  }

  // Reads `real_file` through the Windows functions and `our_file` through
  // ours, over every section, key, default and buffer size given, and
  // compares the answers and the whole buffers.
  void CompareReads(const std::string& real_file, const std::string& our_file,
                    const std::vector<const char*>& sections, const std::vector<const char*>& keys) {
    const char* defaults[] = {nullptr, "d", " \"dq\"  ", "\"quoted\""};
    // The small sizes cut values and lists at different places. A list of alpha, beta and gamma
    // needs 6 + 5 + 6 bytes with their terminators and one more for the end of the list, exactly
    // 18; alpha and beta alone need 12.
    const std::size_t sizes[] = {0, 1, 2, 3, 7, 8, 12, 18, 1024};
    for (const char* s : sections) {
      for (const char* k : keys) {
        for (const char* d : defaults) {
          for (const std::size_t n : sizes) {
            // Two bytes more than the functions are told of. A write past `n` by one side changes
            // an X there and shows up as a difference, as do bytes touched after the terminator.
            std::string real(n + 2, 'X'), mine(n + 2, 'X');
            const DWORD rr = GetPrivateProfileStringA(s, k, d, real.data(), static_cast<DWORD>(n),
                                                      real_file.c_str());
            const std::size_t rm = ProfileGetString(s, k, d, mine.data(), n, our_file);
            // std::string compares by length, not up to the first NUL, so the lists that a null
            // section or key asks for are compared to their last name.
            if (rr != rm || real != mine)
              Report("read " + Show(s) + "/" + Show(k) + " default " + Show(d) + " n=" + std::to_string(n) +
                     ": Windows " + std::to_string(rr) + " [" + Show(real) + "], ours " + std::to_string(rm) +
                     " [" + Show(mine) + "]");
          }
        }
        // A null section or key asks for a list of names, which only the string functions can
        // give.
        if (!s || !k) continue;
        // The answers are compared as unsigned numbers, where -3 is 4294967293.
        for (const int d : {-3, 7}) {
          const UINT ir = GetPrivateProfileIntA(s, k, d, real_file.c_str());
          const std::uint32_t im = ProfileGetInt(s, k, d, our_file);
          if (ir != im)
            Report("int " + Show(s) + "/" + Show(k) + ": Windows " + std::to_string(ir) + ", ours " +
                   std::to_string(im));
        }
      }
    }
  }

  // The same write through both writers, each on its own copy.
  void WriteBoth(const char* s, const char* k, const char* v) {
    // Windows promises only a nonzero answer for success, so it is reduced to a bool before the
    // two are compared.
    const bool real = WritePrivateProfileStringA(s, k, v, theirs_.c_str()) != FALSE;
    const bool mine = ProfileWriteString(s, k, v, ours_);
    const std::string what = "write " + Show(s) + "/" + Show(k) + "=" + Show(v);
    if (real != mine) Report(what + ": Windows answers " + std::to_string(real));
    // Checked apart from the contents, so that a file made by one side only is reported as that.
    if (std::filesystem::exists(theirs_) != std::filesystem::exists(ours_))
      Report(what + ": only one writer made the file");
    if (ReadAll(theirs_) != ReadAll(ours_))
      Report(what + ":\n  Windows [" + Show(ReadAll(theirs_)) + "]\n  ours    [" + Show(ReadAll(ours_)) + "]");
  }
};

// A file with every kind of line: odd line ends, blanks, comments, headers,
// lines without `=`, keys before the first header, `[]` sections, a NUL,
// duplicates, quotes and bytes above 0x7F.
const std::string kMessy =
    "top=1\r\n;c\r\nalso=2\r\n"
    "  [  Sp Sect  ]  \r\n  k1  =  v 1  \r\n\tk2\t=\tv\t2\t\r\na=\x1a\v\fx\x1a\r\nb=x\xA0\r\n"
    "[T]\tjunk\r\n[U\r\nx[Y]\r\n  = empty key\r\nk\r\nk=after bare\r\n"
    "[V]]\nmy key=b=c\nk3=has;semi=eq\n;semi=1\n#hash=3\nlonely\n"
    "[a]x]y\rq1=\"quoted\"\rq2='single'\rq3=  \"  pad  \"  \rq4=\"\"\rq5=\"left\r"
    "q6=\"a\"b\"\rq7='it''s'\rq8=\"\"abc\"\"\rq9=\"a \" ; c\rq10=\"\r"
    "[c[d]\r\nn1=1\0junk\r\nn2=2\r\n"s
    "[MySect]\r\nMyKey=abc\r\n\xC9t\xE9=acute\r\n[\xC9" "cole]\r\nk=school\r\n"
    "[S]\r\nk=first\r\nK=second\r\nempty=\r\nblank=   \r\nquotes=''\r\n"
    "[]\r\nz=3\r\n[ ]\r\nz2=4\r\n[T]\r\nt=1\r\n[s]\r\na=2\r\nb=3\r\n"
    "[Hi]\r\nh=\xE9\xE8\x80\x81\x8D\x8F\x90\x9D\xFF\r\nu=\xC3\xA9\r\nlast=no line end";

// Some names are here to miss or to test the borders of a header: `a]x` belongs to `[a]x]y`, `[U`
// to a line that is never closed. "\xC9" and "cole" are separate literals because the c would
// otherwise be read as another hex digit.
const std::vector<const char*> kMessySections = {
    nullptr, "", " ", " Sp Sect ", "sp sect", "T", "V]", "a]x", "c[d", "[U", "MYSECT", "\xC9" "cole",
    "\xE9" "cole", "S", "s", "Hi", "Nope"};
// Besides plain hits there are near misses, such as `my  key` with two blanks, names with blanks
// around them, and lines that look like comments or lack the `=`.
const std::vector<const char*> kMessyKeys = {
    nullptr, "", " ", "top", "also", "k1", "k2", "a", "b", "k", "my key", "my  key", "k3", ";semi", "#hash",
    "lonely", "q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8", "q9", "q10", "n1", "n2", "mykey",
    "\xC9t\xE9", "\xC9T\xC9", "\t K \t", "empty", "blank", "quotes", "z", "z2", "t", "h", "u", "last"};

TEST_F(ProfileCompat, MessyFilesReadTheSame) {
  // Nothing is written in this test, so both readers can share one file.
  WriteAll("messy.ini", kMessy);
  CompareReads(FullName("messy.ini"), FullName("messy.ini"), kMessySections, kMessyKeys);

  WriteAll("lists.ini", "[One]\r\nalpha=1\r\n;c=1\r\nbeta=2\r\ngamma=3\r\n[Two]\r\n;c=1\r\nbare\r\n"
                        "[Three]\r\n=x\r\nK=1\r\nk=2\r\n[]\r\n");
  CompareReads(FullName("lists.ini"), FullName("lists.ini"), {nullptr, "One", "Two", "Three", "", "Four"},
               {nullptr, "alpha", ""});
  EXPECT_EQ(failures_, 0);
}

TEST_F(ProfileCompat, IntegersReadTheSame) {
  // Signs, blanks, quotes and hex forms, and numbers that do not fit: 4294967296 is 2 to the 32nd
  // and would wrap to 0, 0x100000001 to 1. The zero-padded sevens grow by one digit each, to find
  // where a reader with a limited buffer stops.
  const char* values[] = {"12abc", " 12", "-5", "+7", "012", "1.9", "1 2", "7 ; c", "abc", "-", "--3", "- 5",
                          "\"42\"", "\" 12\"", "\"\t\x1a" "12\"", "0x10", "0xff", "0xFF", "0X1F", "-0x10",
                          "+0x10", "0x", "0x1G", "0xffffffff", "0x100000001", "4294967296", "99999999999",
                          "3000000000", "\"  \"", "", "   ", "\"\"", "'5'", "\"5",
                          "0000000000000000000000000007", "00000000000000000000000000007",
                          "000000000000000000000000000007", "\"000000000000000000000000000007\""};
  std::string file = "[N]\r\nbare\r\n";
  std::vector<std::string> names;
  for (const char* v : values) {
    // The number in the key is the position in `values`, so a report about i8 means "abc".
    std::string name = "i";
    name += std::to_string(names.size());
    names.push_back(name);
    file += names.back() + "=" + v + "\r\n";
  }
  WriteAll("ints.ini", file);
  std::vector<const char*> keys = {"bare", "missing"};
  // Taken only once `names` is complete: a vector that grows moves its strings, and pointers into
  // short ones would dangle.
  for (const std::string& n : names) keys.push_back(n.c_str());
  CompareReads(FullName("ints.ini"), FullName("ints.ini"), {"N"}, keys);
  EXPECT_EQ(failures_, 0);
}

TEST_F(ProfileCompat, MarkedFilesReadTheSame) {
  // The file holds UTF-8 while the names asked for are single bytes: \xE9 has to find C3 A9.
  // `wide` has a character outside the 16-bit range and `bad` has bytes that are not valid UTF-8.
  WriteAll("utf8.ini",
           "\xEF\xBB\xBF[S\xC3\xA9]\r\nk=\xC3\xA9\xE2\x82\xAC\xC2\x81\r\nwide=\xF0\x9F\x98\x80\r\n"
           "bad=\xFF\xC3\r\n\xC3\x89=cap\r\nq=\"\xC3\xA9t\xC3\xA9\"\r\n");
  CompareReads(FullName("utf8.ini"), FullName("utf8.ini"), {nullptr, "S\xE9", "s\xE9", "S\xC9"},
               {nullptr, "k", "wide", "bad", "\xC9", "\xE9", "q"});
  WriteAll("utf16.ini", Utf16Le(u"[S]\r\na=\u00E9\u20AC\r\n\u00C9=cap\r\n[T\u00E9]\n=e\r\nq='x'"));
  CompareReads(FullName("utf16.ini"), FullName("utf16.ini"), {nullptr, "S", "T\xE9"},
               {nullptr, "a", "\xC9", "", "q"});
  // UTF-16 text without its mark. The `s` suffix keeps the NULs; as a plain literal the text would
  // end after the first bracket.
  WriteAll("nomark.ini", "[\0S\0]\0\r\0\n\0k\0=\0v\0"s);
  CompareReads(FullName("nomark.ini"), FullName("nomark.ini"), {nullptr, "S"}, {nullptr, "k"});
  EXPECT_EQ(failures_, 0);
}

TEST_F(ProfileCompat, SameWritesLeaveTheSameBytes) {
  // Starting contents, given to both writers alike.
  const std::string seeds[] = {
      "",  // no file
      "  ; lead comment\r\n  [  Sp Sect  ]  \r\nk=1\r\n[T]\tjunk\r\n[U\r\nx[Y]\r\n  =  v\r\n\t\r\n[V]]\r\n"
      "k  =  \" 4 \"  \r\n[S]\nk=first\nK=second\rbare\r\n;semi=1\r\n\r\n; comment about B\r\n\r\n"
      "[s]\r\na=2\r\n[B]\r\nb=1\0junk\r\nlast=1"s,
      "top=1\r\n;c\r\nalso=2\r\n[S]\r\nk=v\r\n",
      "\xEF\xBB\xBF[S\xC3\xA9]\r\nk=\xC3\xA9\r\n[T]\r\nt=1\r\n",
      Utf16Le(u"[S]\r\na=\u00E9\r\n[T]\r\nt=1"),
  };
  struct Op {
    const char* section;
    const char* key;
    const char* value;
  };
  // Far longer than the largest read buffer, so reading it back is cut short. It must outlive
  // `ops`, which holds only a pointer to it.
  const std::string longest(32766, 'L');
  // The order matters, as each write works on what the ones before it left. A null value deletes
  // the key and a null key the whole section: `new` in S is added, set again to the same text
  // without blanks, then deleted, and S itself is removed before `a` brings it back.
  const Op ops[] = {
      {"S", "K", "changed"},          {"s", "k", "  changed"},        {"S", "new", " \t spaced  "},
      {"S", "new", "spaced"},         {"T", "new", "1"},              {"New Sect", "q", "\"  quoted  \""},
      {"New Sect", "e", ""},          {"new sect", "e", "   "},       {"S", "BARE", "now set"},
      {"S", ";semi", nullptr},        {"S", "missing", nullptr},      {"Missing", nullptr, nullptr},
      {"S", "new", nullptr},          {"T", nullptr, nullptr},        {"S\xE9", "k", "\xE9\x80 x\xA0"},
      {"S\xE9", "k2", "\x81\x8D\xFF"}, {"V]", "k", "\"\"abc\"\""},     {"", "top", nullptr},
      {"", nullptr, nullptr},         {"S", nullptr, nullptr},        {"S", "a", "3"},
      {"Se]ct", "k", "v"},            {"[x", "k", "v"},               {"  Sp Sect  ", "  k  ", "2"},
      {"L", "long", longest.c_str()}, {"B", "b", "1"},                {"B", "last", nullptr},
  };
  for (const std::string& seed : seeds) {
    SCOPED_TRACE(Show(seed.substr(0, 40)));
    // Removing a file that is not there is no error, and the empty seed needs both gone so that
    // the first write has to create them.
    std::filesystem::remove(theirs_);
    std::filesystem::remove(ours_);
    if (!seed.empty()) {
      WriteAll(theirs_, seed);
      WriteAll(ours_, seed);
    }
    for (const Op& op : ops) {
      WriteBoth(op.section, op.key, op.value);
      // Each reads what the other wrote.
      if (op.section && *op.section)
        CompareReads(ours_, theirs_, {op.section}, {nullptr, op.key ? op.key : "k"});
    }
    // After the last write, a wider look that includes the list of all sections.
    CompareReads(ours_, theirs_, {nullptr, "S", "s", "T", "New Sect", "Sp Sect", "V]", "Se]ct", "[x", "B"},
                 {nullptr, "k", "K", "new", "q", "e", "bare", "a", "b", "last"});
  }
  EXPECT_EQ(failures_, 0);
}

TEST_F(ProfileCompat, KeptEmptyHeadersReadAsBeforeTheWrite) {
  // The Windows writer drops `[]` headers, and their keys then join the
  // section before; ours keeps them, so the Windows reader still sees the
  // file as it was.
  const std::string before = "[S]\r\nk=1\r\n[]\r\nz=3\r\n[T]\r\nt=1\r\n";
  WriteAll(ours_, before);
  // Fatal on failure, since the reads below mean nothing without this write.
  ASSERT_TRUE(ProfileWriteString("S", "k", "2", ours_));
  char buf[64];
  EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", buf, sizeof buf, ours_.c_str()), 1u);
  EXPECT_STREQ(buf, "2");
  // The default comes back because `z` still stands under `[]`. Had the header been dropped, the
  // answer would be 3.
  EXPECT_EQ(GetPrivateProfileStringA("S", "z", "d", buf, sizeof buf, ours_.c_str()), 1u);
  EXPECT_STREQ(buf, "d");
  ASSERT_TRUE(ProfileWriteString("S", nullptr, nullptr, ours_));
  EXPECT_EQ(GetPrivateProfileStringA("", "z", "d", buf, sizeof buf, ours_.c_str()), 1u);
  EXPECT_STREQ(buf, "d");
  EXPECT_EQ(GetPrivateProfileStringA("T", "t", "d", buf, sizeof buf, ours_.c_str()), 1u);
  EXPECT_STREQ(buf, "1");
}

// Runs on its own thread and takes over the handle, so the test must not close it as well.
DWORD WINAPI CloseSoon(LPVOID handle) {
  Sleep(300);
  CloseHandle(static_cast<HANDLE>(handle));
  return 0;
}

TEST_F(ProfileCompat, AWriteWaitsForAReaderThatDoesNotShareDeletion) {
  // Another program reading the file, opened as most programs open a file
  // to read it (sharing reads and writes, not its deletion), while a new
  // version is put in its place: the write waits for it instead of being
  // lost.
  WriteAll(ours_, "[S]\r\nk=1\r\n");
  HANDLE other = CreateFileA(ours_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // Started before the write, which holds up this thread: nobody else would close the file.
  HANDLE closer = CreateThread(nullptr, 0, CloseSoon, other, 0, nullptr);
  ASSERT_NE(closer, nullptr);
  EXPECT_TRUE(ProfileWriteString("S", "k", "2", ours_));
  // Joined before the result is read, so the thread does not outlive the test.
  WaitForSingleObject(closer, INFINITE);
  CloseHandle(closer);
  EXPECT_EQ(ProfileString("S", "k", "d", ours_), "2");
}

}  // namespace
}  // namespace tq::platform
