// The installed user interface, the console one and the scripted one.
#include "common/ui.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

// Owner and string number are left at their defaults; the tests that need them set them
// afterwards.
MessageRequest Box(BoxKind kind, std::string text = "text", std::string caption = "caption") {
  MessageRequest m;
  m.kind = kind;
  m.text = std::move(text);
  m.caption = std::move(caption);
  return m;
}

// The button a box answers when nobody chooses one.
const struct {
  BoxKind kind;
  // Yes for Question, QuestionCancel and WarningCancel, OK for the other kinds listed. Both the
  // console and the scripted interface are checked against this one table, so they must agree; a
  // new kind has to be added by hand.
  int answer;
} kDefaults[] = {
    {BoxKind::Plain, kOk},        {BoxKind::Error, kOk},
    {BoxKind::Warning, kOk},      {BoxKind::Information, kOk},
    {BoxKind::Question, kYes},    {BoxKind::QuestionCancel, kYes},
    {BoxKind::WarningCancel, kYes}, {BoxKind::SystemError, kOk}, {BoxKind::SystemWarning, kOk},
    {BoxKind::Assertion, kOk},
};

// Scripted interfaces nest like a stack: each puts back the one it found, so they must be
// destroyed in reverse order of construction. The first check also relies on no earlier test
// having left its own interface installed.
TEST(UserInterface, ScriptedInstallsItselfAndRestoresWhatItReplaced) {
  UserInterface* console = &UI();
  EXPECT_NE(dynamic_cast<ConsoleUI*>(console), nullptr);
  {
    ScriptedUI outer;
    EXPECT_EQ(&UI(), &outer);
    {
      ScriptedUI inner;
      EXPECT_EQ(&UI(), &inner);
    }
    EXPECT_EQ(&UI(), &outer);
  }
  EXPECT_EQ(&UI(), console);

  ConsoleUI other;
  SetUI(&other);
  EXPECT_EQ(&UI(), &other);
  // Null brings back the built-in console interface. It also has to happen before the local object
  // goes out of scope, or UI() would refer to a destroyed one.
  SetUI(nullptr);
  EXPECT_EQ(&UI(), console);
}

TEST(UserInterface, ConsolePrintsCaptionAndTextAndAnswersTheDefault) {
  ConsoleUI ui;
  for (const auto& d : kDefaults) {
    // Capture is started and collected once per row, so each box's output is compared alone.
    testing::internal::CaptureStderr();
    const int answer = ui.Show(Box(d.kind, "Unable To Create File: A.TQN", "Tarquil For Windows!"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Tarquil For Windows!: Unable To Create File: A.TQN\n");
    EXPECT_EQ(answer, d.answer) << static_cast<int>(d.kind);
  }
}

// A cancelled dialog must leave the caller's text untouched, hence the check that it is still
// "start".
TEST(UserInterface, ConsoleCancelsDialogsAndItsMetersOnlyCount) {
  ConsoleUI ui;
  std::string name = "start";
  EXPECT_FALSE(ui.FileDialog(FileDialogRequest{}, name));
  EXPECT_FALSE(ui.Input(0, "New Desktop", "Enter", name, 129));
  EXPECT_EQ(name, "start");

  testing::internal::CaptureStderr();
  auto meter = ui.OpenMeter(0, 3, "Generating Code", 0);
  // The meter was opened for 3 steps but counts all 10, so the total is no upper limit. Step
  // answers whether the work was cancelled, which stays false until Cancel is called.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(meter->Step());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(meter->Position(), 10);
  EXPECT_FALSE(meter->Cancelled());
  meter->Cancel();
  EXPECT_TRUE(meter->Cancelled());
  EXPECT_TRUE(meter->Step());
}

TEST(ScriptedUI, RecordsBoxesAndAnswersFromTheScriptThenByDefault) {
  for (const auto& d : kDefaults) {
    ScriptedUI ui;
    EXPECT_EQ(ui.Show(Box(d.kind)), d.answer) << static_cast<int>(d.kind);
  }

  ScriptedUI ui;
  EXPECT_EQ(ui.Last(), nullptr);
  ui.answers = {kNo, kCancel};
  MessageRequest first = Box(BoxKind::QuestionCancel, "first");
  first.string_number = 208;
  first.owner = 42;
  EXPECT_EQ(ui.Show(first), kNo);
  // A scripted answer is returned as it stands, whatever the kind of box.
  EXPECT_EQ(ui.Show(Box(BoxKind::Question, "second")), kCancel);
  EXPECT_EQ(ui.Show(Box(BoxKind::Question, "third")), kYes);  // the script has run out
  EXPECT_TRUE(ui.answers.empty());

  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].message.text, "first");
  EXPECT_EQ(ui.messages[0].message.owner, 42u);
  EXPECT_EQ(ui.messages[0].answer, kNo);
  EXPECT_EQ(ui.messages[2].answer, kYes);
  // Numbers() gives one entry per box in order, with 0 for those that carry no string number.
  EXPECT_EQ(ui.Numbers(), (std::vector<int>{208, 0, 0}));
  ASSERT_NE(ui.Last(), nullptr);
  EXPECT_EQ(ui.Last()->text, "third");

  ui.Beep();
  ui.Beep();
  EXPECT_EQ(ui.beeps, 2);
}

// Requests and prompts are recorded even when the answer cancels, so three calls leave three
// entries. On a cancel the caller's text keeps its old value.
TEST(ScriptedUI, FileDialogsAndInputsTakeScriptedAnswers) {
  ScriptedUI ui;
  ui.file_answers = {"A.TQN", ""};
  FileDialogRequest r;
  r.title = "Open Desktop File";
  std::string name = "*.TQN";
  EXPECT_TRUE(ui.FileDialog(r, name));
  EXPECT_EQ(name, "A.TQN");
  name = "*.TQN";
  EXPECT_FALSE(ui.FileDialog(r, name));  // an empty answer cancels
  EXPECT_FALSE(ui.FileDialog(r, name));  // so does an empty script
  EXPECT_EQ(name, "*.TQN");
  ASSERT_EQ(ui.file_dialogs.size(), 3u);
  EXPECT_EQ(ui.file_dialogs[0].title, "Open Desktop File");

  ui.input_answers = {"MyBudget94", "\x18"};
  std::string text = "start";
  EXPECT_TRUE(ui.Input(0, "New Desktop", "Enter New Desktop Name", text, 8));
  EXPECT_EQ(text, "MyBudget");  // the field holds at most max_len characters
  text = "start";
  // The second scripted answer cancels this input; the next call cancels because the script is
  // empty.
  EXPECT_FALSE(ui.Input(0, "New Desktop", "second", text, 129));
  EXPECT_FALSE(ui.Input(0, "New Desktop", "third", text, 129));
  EXPECT_EQ(text, "start");
  EXPECT_EQ(ui.inputs_asked, (std::vector<std::string>{"Enter New Desktop Name", "second", "third"}));
}

// With the cancel set at 3, steps one and two answer false, and three and four answer true. Steps
// go on being counted after the cancel, so four are recorded.
TEST(ScriptedUI, MeterCountsAndCancelsFromTheScriptedStep) {
  ScriptedUI ui;
  ui.cancel_meter_at = 3;
  auto meter = ui.OpenMeter(0, 10, "Generating Code", 0);
  EXPECT_EQ(ui.meter_steps_total, 10);
  EXPECT_FALSE(meter->Step());
  EXPECT_FALSE(meter->Step());
  EXPECT_FALSE(meter->Cancelled());
  EXPECT_TRUE(meter->Step());
  EXPECT_TRUE(meter->Step());
  EXPECT_EQ(ui.meter_steps_taken, 4);
  EXPECT_EQ(meter->Position(), 4);

  // With -1 no step cancels, not even past the total of 5. Opening another meter sets the count of
  // steps taken back to 0, while the captions pile up.
  ui.cancel_meter_at = -1;
  auto second = ui.OpenMeter(0, 5, "Re-Index", 1);
  EXPECT_EQ(ui.meter_steps_taken, 0);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(second->Step());
  EXPECT_EQ(ui.meter_steps_taken, 7);
  second->Cancel();
  EXPECT_TRUE(second->Cancelled());
  EXPECT_EQ(ui.meter_captions, (std::vector<std::string>{"Generating Code", "Re-Index"}));
}

}  // namespace
}  // namespace tq
