// Message boxes by string number, the formatter behind them, the
// start-failure message and the assertion box.
#include "common/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tq {
namespace {

// One message call and what its box must hold. The call is stored as a function so that it runs
// only inside the loop, once a ScriptedUI is there to record it.
struct Variant {
  const char* name;
  std::function<void()> call;
  BoxKind kind;
  // Expected string number of the request. It can differ from the number passed in:
  // MessageSystemError with 200, 89 or -1 must arrive as 88.
  int number;
  std::string text;
};

// The rows also fix what happens when arguments do not fit the string. MessagePlain takes none, so
// the %s of string 672 stays visible, and a number given for the second %s of string 531 leaves
// that %s in the text while the first is still replaced.
TEST(Messages, EveryVariantShowsItsStringFormattedUnderTheCaption) {
  const Variant variants[] = {
      {"plain", [] { MessagePlain(658); }, BoxKind::Plain, 658, "Tarquil For Windows!"},
      {"plain keeps %s", [] { MessagePlain(672); }, BoxKind::Plain, 672, "Unable To Create File: %s"},
      {"error", [] { MessageError(722); }, BoxKind::Error, 722, "Unable To Load Borland Controls"},
      {"warning", [] { MessageWarning(690); }, BoxKind::Warning, 690, "No Title Given"},
      {"warning text", [] { MessageWarning(672, "C:\\P\\A.TQN"); }, BoxKind::Warning, 672,
       "Unable To Create File: C:\\P\\A.TQN"},
      {"warning number", [] { MessageWarning(156, std::int32_t{794}); }, BoxKind::Warning, 156,
       "Unable To Load String #794"},
      {"warning two texts", [] { MessageWarning2(531, "A.DBF", "B.DBF"); }, BoxKind::Warning, 531,
       "There is a Many-To-Many Link Between\n   A.DBF and B.DBF .\nYour App May not Work Properly."},
      {"warning text and number", [] { MessageWarning2(531, "A.DBF", std::int32_t{7}); },
       BoxKind::Warning, 531,
       "There is a Many-To-Many Link Between\n   A.DBF and %s .\nYour App May not Work Properly."},
      {"information text", [] { MessageInformation(674, "NEW.TQN"); }, BoxKind::Information, 674,
       "File Already Exists: NEW.TQN"},
      {"information number", [] { MessageInformation(1002, std::int32_t{-12}); },
       BoxKind::Information, 1002, "Common Dialog Error# -12"},
      {"question", [] { MessageQuestion(153); }, BoxKind::Question, 153,
       "Errors in Compile ... View Errors ?"},
      {"question text", [] { MessageQuestion(212, "A.ICO"); }, BoxKind::Question, 212,
       "Icon  A.ICO  Doesn't Exist ... Create?"},
      {"question with cancel", [] { MessageQuestionCancel(208, "A.TQN"); },
       BoxKind::QuestionCancel, 208, "DeskTop  A.TQN  Has Changed ... Update?"},
      {"warning with cancel", [] { MessageWarningCancel(154); }, BoxKind::WarningCancel, 154,
       "Errors in Compile ... Run IDE ?"},
      {"system error", [] { MessageSystemError(2); }, BoxKind::SystemError, 2, "File not found"},
      {"system error 88", [] { MessageSystemError(88); }, BoxKind::SystemError, 88, "Net write fault"},
      {"system error above 88", [] { MessageSystemError(200); }, BoxKind::SystemError, 88,
       "Net write fault"},
      {"system error 89", [] { MessageSystemError(89); }, BoxKind::SystemError, 88, "Net write fault"},
      {"system error below 0", [] { MessageSystemError(-1); }, BoxKind::SystemError, 88,
       "Net write fault"},
  };
  for (const Variant& v : variants) {
    // Constructing the scripted interface installs it, so it must come before the call. A new one
    // for each row starts with an empty record, which is why exactly one box is expected below.
    ScriptedUI ui;
    v.call();
    ASSERT_EQ(ui.messages.size(), 1u) << v.name;
    const MessageRequest& m = ui.messages[0].message;
    EXPECT_EQ(m.kind, v.kind) << v.name;
    EXPECT_EQ(m.string_number, v.number) << v.name;
    EXPECT_EQ(m.text, v.text) << v.name;
    EXPECT_EQ(m.caption, "Tarquil For Windows!") << v.name;
    // No row passes an owner, so this checks the default argument.
    EXPECT_EQ(m.owner, 0u) << v.name;
  }
}

// Answers are taken from the front of the script, one per box. Three are scripted for five boxes,
// so the fourth call falls back to the default button. The owner is the last argument in each form
// used here, after the text if there is one.
TEST(Messages, OwnerAndAnswerPassThrough) {
  ScriptedUI ui;
  ui.answers = {kNo, kCancel, kNo};
  EXPECT_EQ(MessageQuestion(216, "A.TQM", 99), kNo);
  EXPECT_EQ(MessageQuestionCancel(739, "NEW", 98), kCancel);
  EXPECT_EQ(MessageWarningCancel(153, 97), kNo);
  EXPECT_EQ(MessageQuestion(153), kYes);  // unscripted: the first button
  MessageError(723, 96);
  ASSERT_EQ(ui.messages.size(), 5u);
  EXPECT_EQ(ui.messages[0].message.owner, 99u);
  EXPECT_EQ(ui.messages[1].message.owner, 98u);
  EXPECT_EQ(ui.messages[2].message.owner, 97u);
  EXPECT_EQ(ui.messages[4].message.owner, 96u);
}

// String 672 has 23 characters before its %s, so with a path of 400 the full text would be 423
// long. It must be cut to one less than the buffer size, keeping the beginning.
TEST(Messages, FormattedTextStaysInsideItsBuffer) {
  ScriptedUI ui;
  const std::string path(400, 'P');
  MessageWarning(672, path.c_str());
  // Last() is null when no box was recorded, so this must hold before the pointer is used.
  ASSERT_NE(ui.Last(), nullptr);
  EXPECT_EQ(ui.Last()->text.size(), kFormatBufferSize - 1);
  EXPECT_EQ(ui.Last()->text.substr(0, 23), "Unable To Create File: ");
  // Argument text is never read as a format.
  MessageWarning(672, "%s%n%p%999999d");
  EXPECT_EQ(ui.Last()->text, "Unable To Create File: %s%n%p%999999d");
}

// Widths do not depend on the platform's long. %hi keeps 16 bits, so 70000 gives 70000 - 65536 =
// 4464 and 65535 gives -1; %ld keeps 32 bits, so 2 to the power 40 gives 0, while %lld prints it
// whole. A conversion that is unsupported, lacks its argument or gets one of the wrong type stays
// in the text as written, but a null text prints as nothing.
TEST(FormatText, ConversionsTakeArgumentsOfTheirOwnWidth) {
  const struct {
    std::string_view format;
    std::initializer_list<FormatArg> args;
    std::string expected;
  } cases[] = {
      {"%li", {std::int32_t{-5}}, "-5"},
      {"%i", {70000}, "70000"},
      {"%hi", {70000}, "4464"},
      {"%i", {static_cast<std::int16_t>(-1)}, "-1"},
      {"%hi", {65535}, "-1"},
      {"%u", {-1}, "4294967295"},
      {"%lu", {-1}, "4294967295"},
      {"%ld", {1LL << 40}, "0"},
      {"%lld", {1LL << 40}, "1099511627776"},
      {"%-4i|", {7}, "7   |"},
      {"x:%-4i  y:%-4i  ", {1, 22}, "x:1     y:22    "},
      {"%08lX", {0xBEEF}, "0000BEEF"},
      {"%x", {255}, "ff"},
      {"%c", {'A'}, "A"},
      {"%05.1f", {3.14159}, "003.1"},
      {"%s%i]->%s(\"%s\", %i);", {"Databases[", 2, "AssignFileNumber", "NAME", 2},
       "Databases[2]->AssignFileNumber(\"NAME\", 2);"},
      {"%%s %s", {"x"}, "%s x"},
      {"100%", {}, "100%"},
      {"%s and %s", {"a"}, "a and %s"},
      {"%s", {nullptr}, ""},
      {"%s", {1}, "%s"},
      {"%i", {"x"}, "%i"},
      {"%n|%p|%*d|%ls", {1, 2, 3, 4}, "%n|%p|%*d|%ls"},
      {"%9999s", {"x"}, "%9999s"},
      {"a\0%s", {"x"}, "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
  }
  // Padding counts against the buffer too: a width of 300 and the bar would make 301 characters,
  // and the result is cut. A width of 9999, in the table above, is not taken as a conversion at
  // all.
  EXPECT_EQ(FormatText("%300s|", {"x"}).size(), kFormatBufferSize - 1);
  EXPECT_EQ(FormatString(732, std::string("TOOLONGNAME")), "TOOLONGNAME  Is Too Long");
}

// The first argument serves twice, as the caption and as the start of the text, joined to the
// second by " - ". Percent signs in either part must come out unchanged, and null pointers count
// as empty texts, which leaves only the separator.
TEST(Messages, DriverErrorIsCaptionedByTheOperation) {
  ScriptedUI ui;
  MessageDriverError("ReadRecord", "Bad Pointer");
  MessageDriverError("CloseFile", "50%s%n");
  MessageDriverError(nullptr, nullptr);
  ASSERT_EQ(ui.messages.size(), 3u);
  const MessageRequest& m = ui.messages[0].message;
  EXPECT_EQ(m.kind, BoxKind::SystemWarning);
  EXPECT_EQ(m.caption, "ReadRecord");
  EXPECT_EQ(m.text, "ReadRecord - Bad Pointer");
  EXPECT_EQ(ui.messages[1].message.text, "CloseFile - 50%s%n");
  EXPECT_EQ(ui.messages[2].message.text, " - ");
}

// The name shown is the command up to its first space, at most 20 characters:
// "C:\VERYLONGPATHNAME\" is exactly 20, so TOOL.EXE is lost. A leading space gives an empty name.
// Values 6000, 6020 and 6031 fall back to string 6001, while 33, 6032 and 6033 show no box.
TEST(Messages, StartFailureNamesTheProgramInItsString) {
  const struct {
    unsigned value;
    std::string command;
    int number;          // 0: nothing shown
    std::string text;
  } cases[] = {
      {6002, "Report.exe foo", 6002, "Report.exe --  File Not Found"},
      {6002, "Report.exe", 6002, "Report.exe --  File Not Found"},
      {6011, "C:\\VERYLONGPATHNAME\\TOOL.EXE x", 6011, "C:\\VERYLONGPATHNAME\\ --  Invalid Exe File"},
      {6003, " lead", 6003, " --  Path Not Found"},
      {6016, "50%s%n.exe A", 6016, "50%s%n.exe --  Second EXE Instance"},
      {6000, "Filter.exe A.FIL", 6001, "Filter.exe --  Undefined Error"},
      {6020, "Filter.exe A.FIL", 6001, "Filter.exe --  Undefined Error"},
      {6031, "X", 6001, "X --  Undefined Error"},
      {6032, "Report.exe foo", 0, ""},
      {6033, "Report.exe foo", 0, ""},
      {33, "Report.exe foo", 0, ""},
  };
  for (const auto& c : cases) {
    ScriptedUI ui;
    MessageStartFailure(c.value, c.command);
    // A row without a box ends here, because the checks below read the first recorded message.
    if (c.number == 0) {
      EXPECT_TRUE(ui.messages.empty()) << c.value;
      continue;
    }
    ASSERT_EQ(ui.messages.size(), 1u) << c.value;
    const MessageRequest& m = ui.messages[0].message;
    EXPECT_EQ(m.kind, BoxKind::Warning) << c.value;
    EXPECT_EQ(m.string_number, c.number) << c.value;
    EXPECT_EQ(m.text, c.text) << c.value;
    EXPECT_EQ(m.caption, "Tarquil For Windows!") << c.value;
  }
}

// The first part calls the box directly with a fixed place, the second goes through TQ_ASSERT,
// which supplies the condition's source text, file and line. With no answer scripted the box
// returns OK and the test simply runs on.
TEST(Messages, AssertionBoxBeepsShowsWhereAndGoesOnWithOk) {
  ScriptedUI ui;
  AssertionBox("x > 0", "usrapp.cpp", 42);
  EXPECT_EQ(ui.beeps, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  const MessageRequest& m = ui.messages[0].message;
  EXPECT_EQ(m.kind, BoxKind::Assertion);
  EXPECT_EQ(m.caption, "ASSERTION FAILURE");
  EXPECT_EQ(m.text, "at line 42 in file usrapp.cpp: \"x > 0\"");
  EXPECT_EQ(m.owner, 0u);

  // A condition that holds must show nothing, so the count stays at one.
  TQ_ASSERT(2 + 2 == 4);
  EXPECT_EQ(ui.messages.size(), 1u);
  // This works only while the failing assertion is on the very next line. Anything put between the
  // two, even a comment, makes the expected line number wrong.
  const int line = __LINE__ + 1;
  TQ_ASSERT(1 == 2);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].message.text,
            "at line " + std::to_string(line) + " in file " + __FILE__ + ": \"1 == 2\"");
  EXPECT_EQ(ui.beeps, 2);
}

// Cancel ends the process, so the box has to run in a child process. The scripted interface is
// built inside the statement, so that the child has its own with the answer ready. The empty
// pattern accepts whatever is printed; only the exit code 255 counts.
TEST(MessagesDeathTest, AssertionCancelEndsTheProgramWith255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ScriptedUI ui;
        ui.answers = {kCancel};
        AssertionBox("never", "file.cpp", 1);
      },
      testing::ExitedWithCode(255), "");
}

}  // namespace
}  // namespace tq
