/*
 * Feeds short script files to a ScriptFileUI and checks both the answers it gives and the log it
 * writes. Script lines queue up by kind (box, input, file, command), and a call takes the next
 * answer of its own kind or falls back to a default or a cancel. The fixture installs the scripted
 * interface, so it is reached through free functions such as MessageQuestionCancel as well as
 * directly. A second interface behind it receives meter steps and beeps, and the tests read its
 * counters to see what was handed on.
 */
#include "shell/core/script_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/messages.h"
#include "platform/fs.h"
#include "support/test_support.h"

namespace tq::shell {
namespace {

namespace fs = std::filesystem;
using tq::test::ReadAll;
using tq::test::WriteAll;

// The script is the installed interface; `shown_` stands for the one that
// shows meters and beeps.
class ScriptFileUITest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, so `shown_` must stay above `script_`, which
  // takes it here.
  ScriptFileUITest() : script_(shown_) { SetUI(&script_); }
  // Runs before the members are destroyed, so the installed interface is moved off `script_` while
  // both objects still exist.
  ~ScriptFileUITest() override { SetUI(&shown_); }
  bool Load(const std::string& text) {
    WriteAll(dir_.file("run.script"), text);
    return script_.Load(dir_.file("run.script"));
  }
  std::string Log() const { return ReadAll(script_.LogFile()); }

  tq::test::TempDir dir_;
  ScriptedUI shown_;
  ScriptFileUI script_;
};

TEST_F(ScriptFileUITest, AnswersComeInOrderPerKindThenDefaults) {
  // Lines may end in CR LF or in LF alone. A box answer may be a word or a number: "box 6" gives
  // the same kYes as "box yes".
  ASSERT_TRUE(Load("# a comment\r\nbox no\r\nbox cancel\r\nbox 6\r\ninput My Budget\r\ninput\r\n"
                   "command 1612\r\ncommand 24330\n"));
  MessageRequest q;
  q.kind = BoxKind::QuestionCancel;
  EXPECT_EQ(script_.Show(q), kNo);
  EXPECT_EQ(script_.Show(q), kCancel);
  EXPECT_EQ(script_.Show(q), kYes);
  // The three box lines are used up here, so the answer now depends on the kind of box: yes for a
  // question, OK for a warning.
  EXPECT_EQ(script_.Show(q), kYes) << "default of a question";
  MessageRequest w;
  w.kind = BoxKind::Warning;
  EXPECT_EQ(script_.Show(w), kOk);

  std::string text = "start";
  // The limit of 5 cuts "My Budget" to "My Bu".
  EXPECT_TRUE(script_.Input(0, "T", "P", text, 5));
  EXPECT_EQ(text, "My Bu") << "the field's limit holds";
  // The bare "input" line is an answer too: it cancels this call, and the next one is cancelled
  // because the queue is empty.
  EXPECT_FALSE(script_.Input(0, "T", "P", text, 129));
  EXPECT_FALSE(script_.Input(0, "T", "P", text, 129)) << "nothing left: cancelled";
  EXPECT_EQ(script_.Commands(), (std::vector<int>{1612, 24330}));
  EXPECT_TRUE(shown_.messages.empty()) << "boxes are not passed on";
}

TEST_F(ScriptFileUITest, EverythingShownIsLogged) {
  ASSERT_TRUE(Load("box yes\nfile C:\\P\\A.TQN\nfile\n"));
  EXPECT_EQ(MessageQuestionCancel(208, "A.TQN"), kYes);
  FileDialogRequest r;
  r.title = "Open Desktop File";
  r.initial = "*.TQN";
  r.default_ext = "TQN";
  // The length is given because the filter holds zero bytes: 20 + 1 + 5 + 1 = 27. Without it the
  // string would end at the first one.
  r.filter = std::string("Desktop Files (.TQN)\0*.TQN\0", 27);
  r.flags = 0x8;
  std::string name;
  EXPECT_TRUE(script_.FileDialog(r, name));
  EXPECT_EQ(name, "C:\\P\\A.TQN");
  r.save = true;
  EXPECT_FALSE(script_.FileDialog(r, name));
  std::string text = "x";
  script_.Input(0, "New Desktop", "Enter", text, 9);
  script_.Beep();
  script_.Note("command 24329");

  // Zero bytes in the filter are logged as "|", the closing one included, which is why a bar
  // stands before "->". A cancelled input logs the text it was offered.
  EXPECT_EQ(Log(),
            "box 208 QuestionCancel 6: DeskTop  A.TQN  Has Changed ... Update?\r\n"
            "file open Open Desktop File | *.TQN | TQN | Desktop Files (.TQN)|*.TQN| -> C:\\P\\A.TQN\r\n"
            "file save Open Desktop File | *.TQN | TQN | Desktop Files (.TQN)|*.TQN| -> cancel\r\n"
            "input New Desktop | Enter | x -> cancel\r\n"
            "beep\r\n"
            "command 24329\r\n");
  EXPECT_EQ(shown_.beeps, 1);
}

TEST_F(ScriptFileUITest, AChosenFileMakesItsFolderCurrentUnlessKept) {
  // Relative names work because the temporary folder is the current one, as the first check after
  // the dialog confirms.
  fs::create_directory("there");
  const std::string chosen = dir_.file("there/X.TQN");
  ASSERT_TRUE(Load("file " + chosen + "\nfile " + chosen + "\n"));
  FileDialogRequest r;
  // The keeping case has to run first; after the other one the current folder has already moved.
  r.flags = 0x8;
  std::string name;
  ASSERT_TRUE(script_.FileDialog(r, name));
  EXPECT_TRUE(fs::equivalent(platform::CurrentDirectory(), dir_.path()));
  r.flags = 0;
  ASSERT_TRUE(script_.FileDialog(r, name));
  EXPECT_TRUE(fs::equivalent(platform::CurrentDirectory(), dir_.path() / "there"));
}

TEST_F(ScriptFileUITest, TheLogGoesWhereTheScriptSays) {
  const std::string log = dir_.file("elsewhere.log");
  ASSERT_TRUE(Load("log " + log + "\n"));
  EXPECT_EQ(script_.LogFile(), log);
  // Opening the meter writes one log line with its title and total. The step adds nothing to the
  // log but reaches `shown_`.
  script_.OpenMeter(0, 27, "Generating Code", 0)->Step();
  EXPECT_EQ(ReadAll(log), "meter Generating Code 27\r\n");
  EXPECT_EQ(shown_.meter_steps_taken, 1);
}

TEST_F(ScriptFileUITest, AMissingScriptIsRefused) {
  EXPECT_FALSE(script_.Load(dir_.file("none.script")));
}

}  // namespace
}  // namespace tq::shell
