// Names, folders, file handles, copies and temporary names.
#include "platform/fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace tq::platform;
using tq::test::ReadAll;
using tq::test::TempDir;
using tq::test::WriteAll;

namespace {

// Drives the file layer with real files: names in either separator and any letter case, whole-file
// operations, the File handle, copies, temporary names and byte-range locks. Tests that need files
// make a TempDir first, which is the current folder from then on, so relative names land there.
// Results are checked through std::filesystem, ReadAll and Entries as well as through the tested
// calls. Entries lists a folder in sorted order, which brings to light a second spelling of a file
// or a temporary file left behind.
std::vector<std::string> Entries(const fs::path& dir = ".") {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Lower(std::string s) {
  // tolower is undefined for negative values, which a plain char can hold, hence the step through
  // unsigned char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

TEST(NativePath, EitherSeparatorReachesTheFile) {
  TempDir t;
  fs::create_directories("a/b");
  WriteAll("a/b/c.txt", "xyz");
  for (const char* name : {"a/b/c.txt", "a\\b\\c.txt", "a\\b/c.txt"}) {
    EXPECT_TRUE(FileExists(name)) << name;
    EXPECT_EQ(FileSize(name), 3) << name;
  }
#ifdef _WIN32
  EXPECT_EQ(NativePath("a/b\\c.txt"), "a\\b\\c.txt");
#else
  EXPECT_EQ(NativePath("a\\b/c.txt"), "a/b/c.txt");
  EXPECT_EQ(NativePath("C:\\x\\y"), "C:/x/y");
#endif
}

TEST(NativePath, NameInOtherCaseFindsExistingFile) {
  TempDir t;
  fs::create_directories("Data/Sub");
  WriteAll("Data/Sub/File.TXT", "content");
  EXPECT_TRUE(FileExists("DATA\\sub\\file.txt"));
  EXPECT_TRUE(DirectoryExists("data/SUB"));
  File f;
  ASSERT_TRUE(f.Open("data\\sub\\FILE.txt", File::ReadOnly));
  char buf[16] = {};
  EXPECT_EQ(f.Read(buf, sizeof buf), 7);
  EXPECT_EQ(std::string(buf), "content");
  f.Close();

  // Creating through another spelling rewrites the one file, not a second.
  ASSERT_TRUE(f.Create("DATA/SUB/file.txt"));
  EXPECT_EQ(f.Write("new", 3), 3);
  f.Close();
  EXPECT_EQ(Entries("Data/Sub"), std::vector<std::string>{"File.TXT"});
  EXPECT_EQ(ReadAll("Data/Sub/File.TXT"), "new");
}

#ifndef _WIN32
TEST(NativePath, ResolvesEachExistingComponent) {
  TempDir t;
  fs::create_directories("Data/Sub");
  WriteAll("Data/Sub/File.TXT", "");
  const std::string abs = t.path().string();
  const struct {
    std::string in, out;
  } cases[] = {
      {"data\\SUB\\file.txt", "Data/Sub/File.TXT"},
      {"DATA/sub/NEW.TXT", "Data/Sub/NEW.TXT"},            // missing last part kept
      {"data/missing/file.txt", "Data/missing/file.txt"},  // nothing looked up below a missing part
      {"./data/../DATA/sub", "./Data/../Data/Sub"},
      {"data//sub/", "Data//Sub/"},
      {abs + "\\DATA\\Sub\\FILE.txt", abs + "/Data/Sub/File.TXT"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NativePath(c.in), c.out) << c.in;
}

TEST(NativePath, ExactMatchWinsElseFirstInOrder) {
  TempDir t;
  for (const char* n : {"abc", "Abc", "ABC"}) WriteAll(n, n);
  // An exact name wins. aBc and abC match no file exactly, and of the three candidates ABC comes
  // first in byte order.
  const struct {
    const char *in, *out;
  } cases[] = {{"abc", "abc"}, {"Abc", "Abc"}, {"ABC", "ABC"}, {"aBc", "ABC"}, {"abC", "ABC"}};
  for (const auto& c : cases) EXPECT_EQ(NativePath(c.in), c.out) << c.in;
}
#endif

TEST(FileNames, ExistenceRemovalAndFolders) {
  TempDir t;
  WriteAll("f.dat", "12345");
  ASSERT_TRUE(MakeDirectory("Dir"));
  EXPECT_FALSE(MakeDirectory("dir"));  // already there, in any case
  EXPECT_FALSE(MakeDirectory("none/deeper"));

  EXPECT_TRUE(FileExists("f.dat"));
  EXPECT_FALSE(DirectoryExists("f.dat"));
  EXPECT_TRUE(DirectoryExists("Dir"));
  EXPECT_FALSE(FileExists("Dir"));
  EXPECT_FALSE(FileExists("missing"));
  EXPECT_FALSE(DirectoryExists("missing"));

  EXPECT_EQ(FileSize("f.dat"), 5);
  EXPECT_EQ(FileSize("Dir"), -1);
  EXPECT_EQ(FileSize("missing"), -1);

  EXPECT_TRUE(RemoveFile("F.DAT"));
  EXPECT_FALSE(fs::exists("f.dat"));
  EXPECT_FALSE(RemoveFile("f.dat"));
}

TEST(FileNames, CurrentDirectory) {
  TempDir t;
  fs::create_directory("sub");
  const std::string before = CurrentDirectory();
  EXPECT_EQ(fs::path(before), fs::current_path());

  EXPECT_FALSE(SetCurrentDirectory("missing"));
  EXPECT_EQ(CurrentDirectory(), before);

  ASSERT_TRUE(SetCurrentDirectory("SUB"));
  const std::string now = CurrentDirectory();
  EXPECT_TRUE(fs::equivalent(now, t.path() / "sub"));
  // filename() is empty for a path that ends in a separator, so the comparison also fails if one
  // is left on; Lower allows for either spelling of the folder.
  EXPECT_EQ(Lower(fs::path(now).filename().string()), "sub");  // no trailing separator
  ASSERT_TRUE(SetCurrentDirectory(".."));
  EXPECT_TRUE(fs::equivalent(CurrentDirectory(), t.path()));
}

TEST(FileNames, ProgramDirectoryHoldsTheRunningProgram) {
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_TRUE(fs::path(dir).is_absolute());
}

TEST(ReplaceFile, NewContentTakesTheOldName) {
  TempDir t;
  WriteAll("Tarquil.Ini", "old");
  WriteAll("CP123456", "new");
  ASSERT_TRUE(ReplaceFile("CP123456", "TARQUIL.INI"));
  // One entry means that CP123456 is gone and that TARQUIL.INI did not become a second file beside
  // Tarquil.Ini. Which spelling survives is left open, hence Lower in the next line.
  EXPECT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Lower(Entries()[0]), "tarquil.ini");
  EXPECT_EQ(ReadAll(Entries()[0]), "new");

  // A missing source leaves the target alone.
  EXPECT_FALSE(ReplaceFile("gone", "Tarquil.Ini"));
  EXPECT_EQ(ReadAll(Entries()[0]), "new");

  // The target need not exist yet.
  WriteAll("tmp", "fresh");
  ASSERT_TRUE(ReplaceFile("tmp", "made.ini"));
  EXPECT_EQ(ReadAll("made.ini"), "fresh");
  EXPECT_FALSE(fs::exists("tmp"));
}

TEST(UpdateFiles, WritesOnlyWhatDiffersAndFindsFilesInAnyCase) {
  TempDir t;
  fs::create_directory("sub");
  WriteAll("same.h", "12345");
  WriteAll("size.h", "12345");     // the same size, other bytes
  WriteAll("Lower.h", "old");      // named in other letter case below
  WriteAll("sub/deep.h", "old");
  fs::create_directory("folder.h");
  // Taken before the call, because rewriting the same bytes would show only in the file's time,
  // not in its content.
  const auto same_time = fs::last_write_time("same.h");

  // new.h has empty content but no file yet, so it still has to be written. folder.h names a
  // folder and cannot be; its failure makes the whole result false while the other entries keep
  // their own outcome in written and error.
  std::vector<FileUpdate> files = {{"same.h", "12345"},  {"size.h", "12346"},
                                   {"LOWER.H", "new"},   {"new.h", ""},
                                   {"SUB\\DEEP.H", "new"}, {"folder.h", "x"}};
  EXPECT_FALSE(UpdateFiles(files)) << "the folder in the way fails";
  const struct {
    bool written;
    bool failed;
  } expected[] = {{false, false}, {true, false}, {true, false},
                  {true, false},  {true, false}, {false, true}};
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].name);
    EXPECT_EQ(files[i].written, expected[i].written);
    EXPECT_EQ(files[i].error != 0, expected[i].failed);
  }
  EXPECT_EQ(fs::last_write_time("same.h"), same_time) << "an unchanged file is not touched";
  EXPECT_EQ(ReadAll("size.h"), "12346");
  EXPECT_EQ(ReadAll("Lower.h"), "new");
  EXPECT_EQ(ReadAll("new.h"), "");
  EXPECT_EQ(ReadAll("sub/deep.h"), "new");
  EXPECT_TRUE(fs::is_directory("folder.h"));
  // No second file in other case, no temporary file left.
  EXPECT_EQ(Entries().size(), 6u);
  EXPECT_EQ(Entries("sub").size(), 1u);
#ifndef _WIN32
  EXPECT_EQ(Entries(), (std::vector<std::string>{"Lower.h", "folder.h", "new.h", "same.h", "size.h",
                                                 "sub"}));
#endif

  // Nothing differs any more: nothing is written.
  files.pop_back();
  EXPECT_TRUE(UpdateFiles(files));
  // written was true for four of these after the first call, so the second must set it back. new.h
  // now exists and is empty, which matches.
  for (const FileUpdate& f : files) EXPECT_FALSE(f.written) << f.name;
}

TEST(FileHandle, ReadWriteSeekTruncate) {
  TempDir t;
  File f;
  EXPECT_FALSE(f.Open("missing", File::ReadOnly));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Read(nullptr, 1), -1);
  EXPECT_EQ(f.Seek(0, 0), -1);

  ASSERT_TRUE(f.Create("h.bin"));
  // CR LF and the byte 0x1A are what a text mode on Windows would change or take for the end of
  // the file. The length is 5 + 2 + 5 + 2 = 14.
  const std::string text("hello\r\nworld\x1a!", 14);
  EXPECT_EQ(f.Write(text.data(), text.size()), 14);
  // The second argument picks the origin: 0 the start, 1 the current position, 2 the end. The
  // result is the new position, so a zero offset from 1 reports where the handle stands.
  EXPECT_EQ(f.Seek(0, 1), 14);
  EXPECT_EQ(f.Seek(0, 2), 14);
  EXPECT_EQ(f.Seek(-7, 2), 7);
  char buf[32] = {};
  EXPECT_EQ(f.Read(buf, 5), 5);
  EXPECT_EQ(std::string(buf, 5), "world");
  EXPECT_EQ(f.Seek(-3, 1), 9);
  EXPECT_EQ(f.Seek(0, 0), 0);
  EXPECT_EQ(f.Read(buf, sizeof buf), 14);  // short count at the end
  EXPECT_EQ(std::string(buf, 14), text);   // bytes unchanged: no text mode
  EXPECT_EQ(f.Read(buf, sizeof buf), 0);
  EXPECT_EQ(f.Seek(-1, 0), -1);

  // Writing past the end fills the gap with zeros.
  EXPECT_EQ(f.Seek(16, 0), 16);
  EXPECT_EQ(f.Write("Z", 1), 1);
  // Z went to offset 16 and ended the file at 17; Truncate to 18 makes it longer by one zero. The
  // 14 bytes of text are thus followed by two zeros, Z and one zero.
  EXPECT_TRUE(f.Truncate(18));
  f.Close();
  EXPECT_EQ(ReadAll("h.bin"), text + std::string("\0\0Z\0", 4));

  ASSERT_TRUE(f.Open("h.bin", File::ReadWrite));
  EXPECT_TRUE(f.Truncate(5));
  EXPECT_EQ(f.Seek(0, 2), 5);
  f.Close();
  EXPECT_EQ(ReadAll("h.bin"), "hello");

  // Create empties an existing file.
  ASSERT_TRUE(f.Create("h.bin"));
  f.Close();
  EXPECT_EQ(FileSize("h.bin"), 0);
}

TEST(FileHandle, ModesRefuseTheOtherDirection) {
  TempDir t;
  WriteAll("m.txt", "abc");
  char c = 0;
  File r;
  ASSERT_TRUE(r.Open("m.txt", File::ReadOnly));
  EXPECT_EQ(r.Write("x", 1), -1);
  EXPECT_EQ(r.Read(&c, 1), 1);
  File w;
  ASSERT_TRUE(w.Open("m.txt", File::WriteOnly));
  EXPECT_EQ(w.Read(&c, 1), -1);
  EXPECT_EQ(w.Write("X", 1), 1);
  w.Close();
  EXPECT_EQ(ReadAll("m.txt"), "Xbc");  // opening for writing keeps the content
}

TEST(FileHandle, CreateNewAndMoves) {
  TempDir t;
  WriteAll("taken", "keep");
  File f;
  bool exists = false;
  EXPECT_FALSE(f.CreateNew("TAKEN", &exists));
  EXPECT_TRUE(exists);
  EXPECT_EQ(ReadAll("taken"), "keep");
  // exists is still true from the call before; a failure for another reason must set it to false.
  EXPECT_FALSE(f.CreateNew("nodir/x", &exists));
  EXPECT_FALSE(exists);
  ASSERT_TRUE(f.CreateNew("fresh", &exists));

  File g(std::move(f));
  EXPECT_FALSE(f.IsOpen());
  ASSERT_TRUE(g.IsOpen());
  EXPECT_EQ(g.Write("ab", 2), 2);
  File h;
  ASSERT_TRUE(h.Create("other"));
  // h gives up the open file "other" and takes over g's file with its position, so c lands after
  // ab in fresh.
  h = std::move(g);
  EXPECT_FALSE(g.IsOpen());
  EXPECT_EQ(h.Write("c", 1), 1);
  h.Close();
  EXPECT_EQ(ReadAll("fresh"), "abc");
}

TEST(CopyFileBytes, CopiesEveryByteWhateverTheBlock) {
  TempDir t;
  std::string data;
  // i * 7 alone repeats every 256 bytes, which would hide blocks written in the wrong order; i /
  // 256 shifts each stretch so that neighbours differ.
  for (int i = 0; i < 5000; ++i) data += static_cast<char>((i * 7 + i / 256) & 0xFF);
  WriteAll("src.bin", data);
  WriteAll("empty", "");
  // 130 and 2048 do not divide 5000, so a last piece of 60 or 904 bytes remains. 5000 fits
  // exactly, 8192 is more than the whole file, and 0 must work too.
  for (std::size_t block : {std::size_t{0}, std::size_t{1}, std::size_t{130}, std::size_t{2048},
                            std::size_t{5000}, std::size_t{8192}}) {
    WriteAll("dst.bin", std::string(9000, 'q'));  // longer than the source: must be cut
    ASSERT_TRUE(CopyFileBytes("src.bin", "dst.bin", block)) << block;
    EXPECT_EQ(ReadAll("dst.bin"), data) << block;
  }
  ASSERT_TRUE(CopyFileBytes("EMPTY", "empty.copy"));
  EXPECT_TRUE(FileExists("empty.copy"));
  EXPECT_EQ(FileSize("empty.copy"), 0);
}

TEST(CopyFileBytes, FailuresLeaveFilesAlone) {
  TempDir t;
  WriteAll("src.txt", "source");
  fs::create_directory("folder");
  EXPECT_FALSE(CopyFileBytes("missing", "dst.txt"));
  EXPECT_FALSE(fs::exists("dst.txt"));  // nothing made for a missing source
  EXPECT_FALSE(CopyFileBytes("src.txt", "nodir/dst.txt"));
  EXPECT_FALSE(CopyFileBytes("src.txt", "folder"));
  // A copy onto itself would empty the source before reading it.
  EXPECT_FALSE(CopyFileBytes("src.txt", "SRC.TXT"));
  EXPECT_FALSE(CopyFileBytes("src.txt", "./src.txt"));
  EXPECT_EQ(ReadAll("src.txt"), "source");
}

TEST(MakeTempName, UniqueCreatedNamesFromThePattern) {
  TempDir t;
  std::set<std::string> names;
  for (int i = 0; i < 60; ++i) {
    std::string name;
    ASSERT_TRUE(MakeTempName("CPXXXXXX", name));
    ASSERT_EQ(name.size(), 8u);
    EXPECT_EQ(name.substr(0, 2), "CP");
    for (char c : name.substr(2)) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << name;
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FileSize(name), 0);
    names.insert(name);
  }
  // MakeTempName leaves an empty file under the name it returns, so a later call finds that name
  // taken: 60 calls give 60 names and 60 files in the folder.
  EXPECT_EQ(names.size(), 60u);
  EXPECT_EQ(Entries().size(), 60u);

  // With an extension, the X's before it are replaced.
  std::string name;
  ASSERT_TRUE(MakeTempName("PKXXXX", name, ".DBF"));
  ASSERT_EQ(name.size(), 10u);
  EXPECT_EQ(name.substr(0, 2), "PK");
  EXPECT_EQ(name.substr(6), ".DBF");
  EXPECT_NE(name, "PKXXXX.DBF");
  EXPECT_TRUE(FileExists(name));
}

TEST(MakeTempName, FalseWhenNoNameIsLeft) {
  TempDir t;
  WriteAll("T5", "mine");
  std::set<std::string> names;
  std::string name;
  // One X offers 36 names, A to Z and 0 to 9. T5 is taken, so 35 calls succeed and the next must
  // give up instead of searching on.
  for (int i = 0; i < 35; ++i) {
    ASSERT_TRUE(MakeTempName("TX", name)) << i;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 35u);
  EXPECT_EQ(names.count("T5"), 0u);
  EXPECT_FALSE(MakeTempName("TX", name));
  EXPECT_EQ(ReadAll("T5"), "mine");

  EXPECT_FALSE(MakeTempName("NOXS", name));
  EXPECT_FALSE(MakeTempName("nodir/CPXXXXXX", name));
}

TEST(RangeLock, SharedLocksMeetAnExclusiveOneStandsAlone) {
  TempDir t;
  WriteAll("D", "data");
  constexpr std::int64_t kByte = 0x7FFF0000;   // beyond the end of the file
  // All three live in one process and still exclude each other, so a lock has to belong to its
  // object; plain POSIX record locks belong to the process and would not conflict here.
  RangeLock a, b, c;
  ASSERT_TRUE(a.Lock("D", kByte, false, 0));
  EXPECT_TRUE(b.Lock("D", kByte, false, 0)) << "two readers";
  EXPECT_FALSE(c.Lock("D", kByte, true, 0)) << "a writer while they read";
  EXPECT_FALSE(c.Lock("D", kByte, true, 60)) << "and after waiting a little";
  EXPECT_FALSE(c.Held());
  EXPECT_TRUE(c.Lock("D", kByte + 1, true, 0)) << "another byte is another lock";
  c.Unlock();
  b.Unlock();
  // a still holds its shared lock, which must not stand in its own way. b had to let go first,
  // since another reader would block the change.
  EXPECT_TRUE(a.Lock("D", kByte, true, 0)) << "the last reader becomes the writer";
  EXPECT_FALSE(b.Lock("D", kByte, false, 0));
  a.Unlock();
  EXPECT_TRUE(b.Lock("D", kByte, false, 0));
  EXPECT_FALSE(c.Lock("MISSING", kByte, false, 0));
  EXPECT_EQ(ReadAll("D"), "data");
}

#ifndef _WIN32
TEST(RangeLock, TheLockOfAProgramThatEndsGoesWithIt) {
  TempDir t;
  WriteAll("D", "data");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    RangeLock held;
    // The child leaves by _exit so that it does not run the exit handlers inherited from the test
    // program.
    if (!held.Lock("D", 100, true, 0)) _exit(1);
    char one = 1;
    if (write(ready[1], &one, 1) != 1) _exit(1);
    for (;;) pause();
  }
  char got = 0;
  // read blocks until the child has sent its byte, which it does only once it holds the lock;
  // without this the parent could try first and get it.
  ASSERT_EQ(read(ready[0], &got, 1), 1);
  RangeLock mine;
  EXPECT_FALSE(mine.Lock("D", 100, false, 0));
  // SIGKILL cannot be caught, so no destructor in the child runs and only the system can release
  // the lock. waitpid then makes sure that the child is gone before the next attempt.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_TRUE(mine.Lock("D", 100, true, 2000));
  close(ready[0]);
  close(ready[1]);
}
#endif
