// The operations on auxiliary files, in a private folder.
#include "datafile/aux_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "common/ui.h"
#include "dataaccess/maintenance.h"
#include "datafile/field_types.h"
#include "support/test_support.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#endif

namespace tq {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Ends every line with CR LF, the last one too. An empty string at the end of the list therefore
// yields the empty line that closes a block.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Descriptors as a driver hands them over, with their strings kept alive.
class Descriptors {
 public:
  // The strings are stored first and their data() pointers taken afterwards, so the descriptor
  // points into this object and not at the caller's arguments. Numbers start at 1, because the
  // list is measured before the new entry joins it.
  void Add(const char* name, std::int32_t type, int width, const char* picture, bool indexed) {
    names_.emplace_back(name);
    pictures_.emplace_back(picture);
    FieldDescriptor d{};
    d.name = names_.back().data();
    d.number = static_cast<std::int32_t>(list_.size() + 1);
    d.type = type;
    d.picture = pictures_.back().data();
    d.width = static_cast<std::uint16_t>(width);
    d.indexed = indexed ? 1 : 0;
    list_.push_back(d);
  }
  // The span is valid until the next Add, which may move the vector's storage.
  std::span<const FieldDescriptor> List() const { return list_; }
  const FieldDescriptor& operator[](std::size_t i) const { return list_[i]; }

 private:
  // A std::list never moves its elements. In a vector, growth would relocate the strings and leave
  // the name and picture pointers of earlier descriptors dangling. Copying a Descriptors object
  // would keep pointers into the original's strings.
  std::list<std::string> names_, pictures_;
  std::vector<FieldDescriptor> list_;
};

// Gives a consistent CHAR field, with width 10 matching picture "10X". Members not set here keep
// their defaults, so a test changes just what it is about.
FieldDefinition Definition(const char* name, const char* label) {
  FieldDefinition d;
  d.name = name;
  d.label = label;
  d.baseType = "CHAR";
  d.width = 10;
  d.displayType = "Char";
  d.picture = "10X";
  d.keySize = "FULL";
  return d;
}

// Names of the files in the current folder other than `keep`.
std::vector<std::string> OtherFiles(const std::string& keep) {
  // Looks at whatever the folder holds instead of expecting a certain name, so a leftover
  // temporary file is found however it is called.
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    if (e.path().filename() != keep) out.push_back(e.path().filename().string());
  return out;
}

// Only the first letter of the extension changes, to A or K: TQB becomes AQB and KQB, and the
// one-letter "x" becomes just "A" or "K". A name with no extension, or with nothing after its dot,
// gives an empty string.
TEST(AuxFileNames, FirstCharacterOfTheExtension) {
  struct Case {
    const char* data;
    const char* aux;
    const char* templ;
  } cases[] = {
      {"CUSTOMER.TQB", "CUSTOMER.AQB", "CUSTOMER.KQB"},
      {"ORDERS.DBF", "ORDERS.ABF", "ORDERS.KBF"},
      {"C:\\DATA.V2\\ORDERS.DBF", "C:\\DATA.V2\\ORDERS.ABF", "C:\\DATA.V2\\ORDERS.KBF"},
      {"a.b.x", "a.b.A", "a.b.K"},
      {"C:\\DATA.V2\\ORDERS", "", ""},  // the dot belongs to the folder
      {"ORDERS", "", ""},
      {"ORDERS.", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AuxFile::AuxiliaryName(c.data), c.aux) << c.data;
    EXPECT_EQ(TemplateFileName(c.data), c.templ) << c.data;
  }
}

TEST(AuxFile, FirstFieldOfANewFileCreatesTheFile) {
  TempDir dir;
  ScriptedUI ui;
  Descriptors d;
  d.Add("CUSTNO", kFieldNumeric, 6, "6#", true);
  d.Add("NAME", kFieldChar, 30, "30X", false);
  FieldDefinition def;
  // ADDRESS is not among the descriptors, so its block comes from the general default, CHAR with
  // width 20, while the other two take type, width and picture from their descriptors.
  ASSERT_TRUE(AuxFile::ReadFieldDefinition("CUST.TQB", "ADDRESS", d.List(), def));
  // One default block per descriptor in order, then the new field's.
  EXPECT_EQ(ReadAll("CUST.AQB"), Crlf(DefaultBlockLines("CUSTNO", "numeric", 6, "6#", true)) +
                                     Crlf(DefaultBlockLines("NAME", "char", 30, "30X", false)) +
                                     Crlf(DefaultBlockLines("ADDRESS", "CHAR", 20, "20X", false)));
  const AuxDocument doc = AuxDocument::Parse(ReadAll("CUST.AQB"));
  ASSERT_EQ(doc.Blocks().size(), 3u);
  EXPECT_EQ(doc.Blocks()[0].Lines()[1], "Types:numeric,6,0\r\n");
  EXPECT_EQ(doc.Blocks()[0].Lines()[3], "Index:Yes,Unique,Def,\r\n");
  EXPECT_EQ(doc.Blocks()[1].Lines()[2], "ATypes:char,30X\r\n");
  EXPECT_EQ(doc.Blocks()[1].Lines()[3], "Index:No,NonUnique,Def,\r\n");
  EXPECT_EQ(doc.Blocks()[2].Name(), "ADDRESS");
  EXPECT_EQ(def.name, "ADDRESS");
  EXPECT_EQ(def.baseType, "CHAR");
  EXPECT_EQ(def.picture, "20X");
  EXPECT_EQ(def.width, 20);
  EXPECT_FALSE(def.indexed);

  // A field the driver knows but the file lacks gets its descriptor's block.
  WriteAll("CUST.AQB", "");
  // The file now exists but is empty. "name" still matches the descriptor NAME, since case does
  // not count, and the definition is the descriptor's char 30 instead of the CHAR 20 default.
  ASSERT_TRUE(AuxFile::ReadFieldDefinition("CUST.TQB", "name", d.List(), def));
  EXPECT_EQ(def.baseType, "char");
  EXPECT_EQ(def.width, 30);
  // Reading again finds the block and writes nothing.
  const std::string before = ReadAll("CUST.AQB");
  ASSERT_TRUE(AuxFile::ReadFieldDefinition("CUST.TQB", "NAME", d.List(), def));
  EXPECT_EQ(ReadAll("CUST.AQB"), before);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AuxFile, EditingTheSecondOfThreeKeepsTheOthersInPlace) {
  TempDir dir;
  ScriptedUI ui;
  // Blocks the program would not write itself: a long line, LF-only ends.
  const std::string first = "Names:A,First\r\nTypes:CHAR,5,0\r\nHelp:" + std::string(300, 'a') +
                            "\r\nSelections:\r\n\r\n";
  const std::string second = Crlf({"Names:B,Second", "Types:CHAR,5,0", "Selections:", ""});
  // This block has bare line feeds. It must come through byte for byte, so a write may not
  // normalize the line ends of blocks it was not asked to change.
  const std::string third = "Names:C,Third\nTypes:CHAR,5,0\nSelections:\nx\n\n";
  const std::string primary = "Primary A,1\r\n";
  WriteAll("F.AQB", primary + first + second + third);

  FieldDefinition b = Definition("b", "New, label");
  // The lower-case "b" has to replace block B where it stands, not add a second one. The false
  // argument leaves the primary line as it is.
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", b, false));
  std::string block;
  for (const std::string& l : FieldDefinitionLines(b)) block += l + "\r\n";
  EXPECT_EQ(ReadAll("F.AQB"), primary + first + block + third);

  FieldDefinition back;
  // The label contains a comma itself, so reading has to take everything after the first comma of
  // the Names line as the label.
  ASSERT_EQ(AuxFile::LookUpFieldDefinition("F.TQB", "B", back), AuxFile::Lookup::Found);
  EXPECT_EQ(back.label, "New, label");
  // A new field's block goes to the end.
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", Definition("D", "Fourth"), false));
  const AuxDocument doc = AuxDocument::Parse(ReadAll("F.AQB"));
  ASSERT_EQ(doc.Blocks().size(), 4u);
  EXPECT_EQ(doc.Blocks()[3].Name(), "D");
  EXPECT_EQ(AuxFile::WirelessFlag("F.TQB"), 1);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AuxFile, WritingPrimaryReplacesTheOnePrimaryLine) {
  TempDir dir;
  ScriptedUI ui;
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", Definition("CUSTNO", "N"), true));
  ASSERT_TRUE(AuxFile::SetWirelessFlag("F.TQB", 1));
  // Writing with true replaces the whole primary line, so the flag set just before is lost: the
  // new line is the name and 80 spaces, with no ",1" behind it.
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", Definition("NAME", "M"), true));
  const std::string text = ReadAll("F.AQB");
  EXPECT_EQ(text.find("Primary"), 0u);
  EXPECT_EQ(text.find("Primary", 1), std::string::npos);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "Primary NAME" + std::string(80, ' '));
  EXPECT_EQ(AuxFile::PrimaryField("F.TQB"), "NAME");
  EXPECT_EQ(AuxFile::WirelessFlag("F.TQB"), 0) << "a field dialog's primary line has no flag";

  // Storing with the flag cleared leaves the primary line alone, also when
  // it names this field.
  ASSERT_TRUE(AuxFile::SetWirelessFlag("F.TQB", 1));
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", Definition("NAME", "M2"), false));
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", Definition("CUSTNO", "N2"), false));
  EXPECT_EQ(AuxFile::PrimaryField("F.TQB"), "NAME");
  EXPECT_EQ(AuxFile::WirelessFlag("F.TQB"), 1);

  // Setting the primary field keeps the flag.
  ASSERT_TRUE(AuxFile::SetPrimaryField("F.TQB", "custno"));
  // The first 18 characters are the complete line: 8 for "Primary ", 6 for the name, 2 for ",1"
  // and 2 for CR LF. The lower-case argument must be stored as CUSTNO.
  EXPECT_EQ(ReadAll("F.AQB").substr(0, 18), "Primary CUSTNO,1\r\n");

  // Deleting the primary field's block leaves the primary line.
  ASSERT_TRUE(AuxFile::DeleteFieldBlock("F.TQB", "CUSTNO"));
  EXPECT_EQ(AuxFile::PrimaryField("F.TQB"), "CUSTNO");
  const AuxDocument doc = AuxDocument::Parse(ReadAll("F.AQB"));
  ASSERT_EQ(doc.Blocks().size(), 1u);
  EXPECT_EQ(doc.Blocks()[0].Name(), "NAME");
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AuxFile, WirelessFlagWithoutPrimaryField) {
  TempDir dir;
  ScriptedUI ui;
  const std::string blocks = Crlf({"Names:A,A", "Types:CHAR,5,0", ""});
  WriteAll("F.AQB", blocks);
  EXPECT_EQ(AuxFile::WirelessFlag("F.TQB"), 0);
  EXPECT_EQ(AuxFile::PrimaryField("F.TQB"), "");
  ASSERT_TRUE(AuxFile::SetWirelessFlag("F.TQB", 0));
  EXPECT_EQ(ReadAll("F.AQB"), blocks) << "an unchanged flag writes nothing";
  // The flag is written even though no field is named, which gives "Primary ,1". Reading it back
  // still answers 0, because a primary line without a name does not count.
  ASSERT_TRUE(AuxFile::SetWirelessFlag("F.TQB", 1));
  EXPECT_EQ(ReadAll("F.AQB"), "Primary ,1\r\n" + blocks);
  EXPECT_EQ(AuxFile::PrimaryField("F.TQB"), "");
  EXPECT_EQ(AuxFile::WirelessFlag("F.TQB"), 0);

  // Without any file there is no primary field and nothing to write.
  EXPECT_EQ(AuxFile::PrimaryField("NONE.TQB"), "");
  ASSERT_TRUE(AuxFile::SetWirelessFlag("NONE.TQB", 0));
  EXPECT_FALSE(fs::exists("NONE.AQB"));
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AuxFile, IndexOptionsAndKeySummary) {
  TempDir dir;
  ScriptedUI ui;
  FieldDefinition city = Definition("CITY", "City");
  city.width = 15;
  city.indexed = true;
  city.unique = true;
  FieldDefinition key = Definition("CUSTKEY", "Key");
  key.indexed = true;
  // The segmented key lists pairs of field and length: CITY with 15 and ZIP with 5. KeySummary
  // adds the lengths up to 20 further down, whereas the width of the field itself is 10.
  key.keyFilter = "Segmented Key(CITY,15,ZIP,5,";
  FieldDefinition num = Definition("NUM", "Number");
  num.baseType = "NUMERIC";
  num.width = 6;
  num.indexed = true;
  num.unique = true;
  num.keyFilter = "None";
  for (const FieldDefinition& d : {city, key, num})
    ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", d, &d == &key));

  IndexOptionTexts o;
  ASSERT_TRUE(AuxFile::IndexOptions("F.TQB", "custkey", o));
  EXPECT_EQ(o.indexed, "Yes");
  EXPECT_EQ(o.unique, "NonUnique");
  // The option texts are split at commas, so the key filter read here ends at the first comma
  // inside the parentheses.
  EXPECT_EQ(o.keyFilter, "Segmented Key(CITY");
  EXPECT_TRUE(AuxFile::IsIndexedAndUnique("F.TQB", "CITY"));
  EXPECT_FALSE(AuxFile::IsIndexedAndUnique("F.TQB", "CUSTKEY"));
  EXPECT_TRUE(AuxFile::AnyFieldIndexedAndUnique("F.TQB"));

  PrimaryKeySummary s;
  // Storing the same definition again with true is what makes CUSTKEY the primary field that
  // KeySummary looks up.
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", key, true));
  ASSERT_TRUE(AuxFile::KeySummary("F.TQB", s));
  EXPECT_EQ(s.type, "char");
  EXPECT_EQ(s.size, 20);
  ASSERT_TRUE(AuxFile::SetPrimaryField("F.TQB", "NUM"));
  // NUM has the key filter "None", so the size is simply its width, 6.
  ASSERT_TRUE(AuxFile::KeySummary("F.TQB", s));
  EXPECT_EQ(s.type, "numeric");
  EXPECT_EQ(s.size, 6);
  EXPECT_TRUE(ui.messages.empty());

  // A primary field without a block, and a missing block, are reported.
  ASSERT_TRUE(AuxFile::SetPrimaryField("F.TQB", "GONE"));
  // The 7 is the owner window for the message. It has to reach the UI unchanged, as the check on
  // messages[0] shows.
  EXPECT_FALSE(AuxFile::KeySummary("F.TQB", s, 7));
  EXPECT_FALSE(AuxFile::IsIndexedAndUnique("F.TQB", "NOPE"));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].message.text, "Cannot Find Field in Aux File: GONE");
  EXPECT_EQ(ui.messages[0].message.owner, 7u);
  EXPECT_EQ(ui.messages[1].message.text, "Cannot Find Field in Aux File: NOPE");

  // A definition that cannot be opened counts as not unique.
  EXPECT_FALSE(AuxFile::IsIndexedAndUnique("MISSING.TQB", "CITY"));
  EXPECT_EQ(ui.Last()->text, "Unable To Open File: MISSING.AQB");
  EXPECT_FALSE(AuxFile::AnyFieldIndexedAndUnique("MISSING.TQB"));
}

TEST(AuxFile, CopyAndDeleteBlocks) {
  TempDir dir;
  ScriptedUI ui;
  const std::string sourceBlock = Crlf({"Names:NAME,Customer, name", "Types:CHAR,30,0",
                                        "Help:" + std::string(200, 'h'), "Selections:", ""});
  WriteAll("SRC.AQB", Crlf({"Names:X,X", "Types:CHAR,1,0", ""}) + sourceBlock);
  WriteAll("DST.AQB", Crlf({"Names:A,A", "Types:CHAR,1,0"}));  // lacks its empty line
  Descriptors d;
  d.Add("NAME", kFieldChar, 30, "30X", false);
  d.Add("ZIP", kFieldChar, 5, "#####", true);

  // The source block is copied as it stands, with its long help line and the comma in its label.
  // The target's last block lacks its empty line, which has to be added first or the two blocks
  // would run together.
  ASSERT_TRUE(AuxFile::CopyFieldBlock("DST.TQB", "SRC.TQB", "name", d[0]));
  EXPECT_EQ(ReadAll("DST.AQB"), Crlf({"Names:A,A", "Types:CHAR,1,0", ""}) + sourceBlock);
  // No auxiliary file beside the source: a default block from the descriptor.
  ASSERT_TRUE(AuxFile::CopyFieldBlock("DST.TQB", "XBASE.DBF", "ZIP", d[1]));
  FieldDefinition zip;
  ASSERT_EQ(AuxFile::LookUpFieldDefinition("DST.TQB", "ZIP", zip), AuxFile::Lookup::Found);
  EXPECT_EQ(zip.label, "ZIP");
  EXPECT_EQ(zip.displayType, "char");
  EXPECT_TRUE(zip.indexed);
  EXPECT_TRUE(ui.messages.empty());

  // The source's file without the block: message, nothing appended.
  const std::string before = ReadAll("DST.AQB");
  // The descriptor is a fallback only when the source has no auxiliary file at all. Here SRC.AQB
  // exists without ZIP, so the copy fails even though d[1] could supply a default block.
  EXPECT_FALSE(AuxFile::CopyFieldBlock("DST.TQB", "SRC.TQB", "ZIP", d[1]));
  EXPECT_EQ(ui.Last()->text, "Cannot Find Field in Aux File: ZIP");
  EXPECT_EQ(ReadAll("DST.AQB"), before);

  ASSERT_TRUE(AuxFile::DeleteFieldBlock("DST.TQB", "NAME"));
  const AuxDocument doc = AuxDocument::Parse(ReadAll("DST.AQB"));
  ASSERT_EQ(doc.Blocks().size(), 2u);
  EXPECT_EQ(doc.Blocks()[0].Name(), "A");
  EXPECT_EQ(doc.Blocks()[1].Name(), "ZIP");
  // Deleting a field that has no block counts as success. Only a file that cannot be opened makes
  // the call fail.
  ASSERT_TRUE(AuxFile::DeleteFieldBlock("DST.TQB", "NOT_THERE"));

  // Deleting from a file that does not exist reports it and creates nothing.
  EXPECT_FALSE(AuxFile::DeleteFieldBlock("NONE.TQB", "A"));
  EXPECT_EQ(ui.Last()->text, "Unable To Open File: NONE.AQB");
  EXPECT_FALSE(fs::exists("NONE.AQB"));
}

TEST(AuxFile, MalformedFileLosesNoOtherBlockOnWrite) {
  TempDir dir;
  ScriptedUI ui;
  std::string junk;
  // 91 is odd, so the first 256 steps produce every byte value once, starting with 7, 98, 189. The
  // junk thus includes zero bytes and stray CR and LF characters, which a text-based reader could
  // stumble over.
  for (int i = 0; i < 300; ++i) junk += static_cast<char>((i * 91 + 7) & 0xff);
  // Junk first, A without its empty line, C's last line without line feed.
  const std::string bytes = junk + "\r\n\r\n" +
                            Crlf({"Names:A,A", "Types:CHAR,5,0", "Help:" + std::string(300, 'a'),
                                  "Names:B,B", "Types:CHAR,5,0", "", "Names:C,C",
                                  "Types:CHAR,5,0"}) +
                            "Help:c";
  WriteAll("M.AQB", bytes);
  // B lies between the two damaged blocks. A has no empty line, so the "Names:B" line must end it,
  // and C runs to the end of the file.
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("M.TQB", Definition("B", "b"), false));
  FieldDefinition a, c;
  ASSERT_EQ(AuxFile::LookUpFieldDefinition("M.TQB", "A", a), AuxFile::Lookup::Found);
  EXPECT_EQ(a.helpText, std::string(300, 'a'));
  ASSERT_EQ(AuxFile::LookUpFieldDefinition("M.TQB", "C", c), AuxFile::Lookup::Found);
  EXPECT_EQ(c.helpText, "c");
  const std::string after = ReadAll("M.AQB");
  EXPECT_EQ(after.substr(0, junk.size()), junk) << "junk of unknown meaning is kept";
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AuxFileFailures, NothingIsWrittenWhenTheFolderIsMissing) {
  TempDir dir;
  ScriptedUI ui;
  const std::string path = (dir.path() / "nowhere" / "F.TQB").string();
  EXPECT_FALSE(AuxFile::WriteFieldDefinition(path, Definition("A", "A"), true));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.string_number, 672);
  // rfind with position 0 tests for a prefix. The rest of the message holds the path, which
  // depends on the temporary folder.
  EXPECT_EQ(ui.messages[0].message.text.rfind("Unable To Create File: ", 0), 0u);
  EXPECT_FALSE(fs::exists(dir.path() / "nowhere"));
}

TEST(AuxFileFailures, ReplaceFailureKeepsNoTemporaryFile) {
  TempDir dir;
  ScriptedUI ui;
  // The auxiliary name is taken by a folder with content: the rename fails.
  fs::create_directory("F.AQB");
  WriteAll("F.AQB/inside", "x");
  // The new content may get as far as a temporary file, but a file cannot be renamed over a folder
  // that is not empty. The call has to report that and tidy up after itself.
  EXPECT_FALSE(AuxFile::WriteFieldDefinition("F.TQB", Definition("A", "A"), false));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].message.text, "Unable To Create File: F.AQB");
  EXPECT_TRUE(OtherFiles("F.AQB").empty());
  EXPECT_EQ(ReadAll("F.AQB/inside"), "x");
}

#ifndef _WIN32
// Runs `body` in a child process and answers its exit code.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  // _exit leaves the child without running the exit handlers and static destructors inherited from
  // the test program, and without flushing its copied output buffers a second time.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal has no exit code. The -1 keeps such a crash apart from the codes
  // that a body returns.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AuxFileFailures, AFailedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string old = Crlf({"Primary A,1", "Names:A,A", "Types:CHAR,5,0", ""});
  WriteAll("F.AQB", old);
  // The disk fills up after 100 bytes of the new file.
  const int code = InChild([] {
    ScriptedUI ui;
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. When it is
    // ignored, the write fails with an error instead, and that is the path under test.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{100, 100};
    // The limit holds for the child process only, so the parent can go on writing files. The old
    // file has 42 bytes, while the label of 150 characters alone takes the new one past 100.
    setrlimit(RLIMIT_FSIZE, &limit);
    FieldDefinition def = Definition("A", std::string(150, 'x').c_str());
    const bool ok = AuxFile::WriteFieldDefinition("F.TQB", def, true);
    const bool told = ui.messages.size() == 1 && ui.messages[0].message.string_number == 672;
    // 0 means the write failed and was reported once with string 672, 1 that it succeeded against
    // expectation, and 2 that it failed without the proper message.
    return ok ? 1 : told ? 0 : 2;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadAll("F.AQB"), old);
  EXPECT_TRUE(OtherFiles("F.AQB").empty()) << "the temporary file is removed";
}

TEST(AuxFileFailures, AKillDuringRewritesLeavesAWholeFile) {
  TempDir dir;
  ScriptedUI ui;
  // Two complete versions of the file, written once each.
  FieldDefinition one = Definition("A", "one");
  FieldDefinition two = Definition("A", "two");
  two.helpText = std::string(150, 'h');
  // The 400 selections make this version several thousand bytes longer than the other, so a partly
  // written or mixed file would match neither of them.
  two.selections.assign(400, "selection");
  for (const char* name : {"B", "C", "D"})
    ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", Definition(name, name), false));
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", two, true));
  const std::string versionTwo = ReadAll("F.AQB");
  // Version one is written last, so the first round starts from it. Both writes pass true, and the
  // two files differ in nothing but block A.
  ASSERT_TRUE(AuxFile::WriteFieldDefinition("F.TQB", one, true));
  const std::string versionOne = ReadAll("F.AQB");

  std::mt19937 random(12345);
  for (int round = 0; round < 25; ++round) {
    const pid_t pid = fork();
    if (pid == 0) {
      // The child has no way out of this loop and never returns into the test code; the parent's
      // SIGKILL ends it. It begins with version two, which differs from the file the first round
      // finds.
      for (int i = 0;; ++i) AuxFile::WriteFieldDefinition("F.TQB", i % 2 ? one : two, true);
    }
    // The delay lies between 200 and 20199 microseconds, so the kills hit different points of a
    // rewrite. The fixed seed makes the sequence of delays the same on every run.
    std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 20000));
    kill(pid, SIGKILL);
    // Waiting ensures that the child is gone before the file is read; otherwise a last rename
    // could still be under way. It also collects the ended process.
    waitpid(pid, nullptr, 0);
    const std::string now = ReadAll("F.AQB");
    ASSERT_TRUE(now == versionOne || now == versionTwo)
        << "round " << round << ": " << now.size() << " bytes";
  }
}
#endif

}  // namespace
}  // namespace tq
