/*
 * Drives the commands that create, open and close a desktop, using a fake frame and scripted user
 * answers inside a temporary directory. The commands report through three pieces of process-wide
 * state: the count of open desktops, the last desktop setting and the current directory. The fake
 * frame changes the first two as a real window would, and the tests read all three afterwards. The
 * fixture therefore resets the count before and after each test.
 */
#include "shell/core/desktop_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "platform/fs.h"
#include "shell/core/frame_rules.h"
#include "shell_fixture.h"

namespace tq::shell {
namespace {

namespace fs = std::filesystem;
using tq::test::ReadAll;
using tq::test::WriteAll;

// The frame as the commands see it: it records what it was asked to do and
// plays the open desktop's window.
class FakeHost : public DesktopHost {
 public:
  void CloseDesktopWindow() override {
    ++close_requests;
    // The setting is emptied even when the close is then refused, so a new desktop's name has to
    // be stored after the close request or it would be lost.
    settings::SetLastDesktop("");
    if (desktop_closes) SetOpenDesktops(0);
  }
  void CreateDesktopWindow(const std::string& file) override {
    created.push_back(file);
    // Taken at the moment of the call, which proves that the command had entered the project
    // directory before it asked for the window.
    created_in.push_back(platform::CurrentDirectory());
    SetOpenDesktops(1);
  }
  // False plays a desktop that refuses to close: the request is counted but the open count stays
  // as it was.
  bool desktop_closes = true;
  int close_requests = 0;
  std::vector<std::string> created;
  std::vector<std::string> created_in;
};

// Records the start text of every input and what the file dialog does to
// the current directory.
class RecordingUI : public ScriptedUI {
 public:
  bool Input(Owner owner, const std::string& title, const std::string& prompt, std::string& text,
             std::size_t max_len) override {
    titles.push_back(title);
    // The text is passed by reference and also carries the answer back, so the start value is
    // copied before the scripted input runs.
    start_texts.push_back(text);
    max_lens.push_back(max_len);
    return ScriptedUI::Input(owner, title, prompt, text, max_len);
  }
  bool FileDialog(const FileDialogRequest& r, std::string& name) override {
    // A person may move about in the dialog before cancelling it.
    if (!wander_to.empty()) platform::SetCurrentDirectory(wander_to);
    return ScriptedUI::FileDialog(r, name);
  }
  std::vector<std::string> titles, start_texts;
  std::vector<std::size_t> max_lens;
  // While empty, the dialog leaves the current directory alone.
  std::string wander_to;
};

class DesktopCommandsTest : public test::ShellTest {
 protected:
  // Supplies the two default files that a new project receives. Their contents differ, so a test
  // can tell that each copy came from the right source.
  DesktopCommandsTest() {
    SetOpenDesktops(0);
    fs::create_directory(dir_.path() / "source");
    WriteAll(dir_.file("source/Default.ico"), "icon bytes");
    WriteAll(dir_.file("source/Default.tqm"), "menu bytes\r\n");
    settings::SetTarquilSource(dir_.file("source").c_str());
  }
  ~DesktopCommandsTest() override { SetOpenDesktops(0); }

  // Constructing it is enough to make it the UI that the commands talk to; no test hands it over.
  RecordingUI ui;
  FakeHost host;
};

TEST_F(DesktopCommandsTest, NewDesktopReducesTheNameAndMakesItsProjectDirectory) {
  // The hyphen and the blank are dropped, giving MyBudget94, which is then cut to eight
  // characters: MyBudget.
  ui.input_answers = {"My-Budget 94"};
  ui.answers = {kYes};
  NewDesktop(host);

  ASSERT_EQ(ui.titles.size(), 1u);
  EXPECT_EQ(ui.titles[0], "New Desktop");
  EXPECT_EQ(ui.inputs_asked[0], "Enter New Desktop Name (Truncated to 8 chars)");
  EXPECT_EQ(ui.max_lens[0], 129u);
  ASSERT_EQ(ui.Numbers(), std::vector<int>{739});
  EXPECT_EQ(ui.messages[0].message.text, "Create Project Directory:  MyBudget ?");
  EXPECT_EQ(ui.messages[0].message.kind, BoxKind::QuestionCancel);

  // The bare name is enough because the current directory is already the new project folder.
  ASSERT_EQ(host.created, std::vector<std::string>{"MyBudget.TQN"});
  const fs::path project = dir_.path() / "MyBudget";
  // Compares the directories on disk, not their spelling, so two different paths to the same
  // folder still match.
  EXPECT_TRUE(fs::equivalent(host.created_in[0], project));
  EXPECT_EQ(ReadAll((project / "Default.ico").string()), "icon bytes");
  EXPECT_EQ(ReadAll((project / "Default.tqm").string()), "menu bytes\r\n");
  EXPECT_TRUE(fs::equivalent(fs::path(settings::LastDesktop()).parent_path(), project));
  EXPECT_EQ(fs::path(settings::LastDesktop()).filename(), "MyBudget.TQN");
}

TEST_F(DesktopCommandsTest, AnExistingNameIsReportedAndAskedAgainAdjusted) {
  WriteAll(dir_.file("Shop.TQN"), "");
  // The typed shop becomes shop.TQN and collides with Shop.TQN, so case does not count in the
  // check. The second answer loses its blank and becomes Shop2.TQN.
  ui.input_answers = {"shop", "Shop 2"};
  ui.answers = {kOk, kNo};
  NewDesktop(host);

  EXPECT_EQ(ui.start_texts, (std::vector<std::string>{"", "shop.TQN"}));
  ASSERT_EQ(ui.Numbers(), (std::vector<int>{674, 739}));
  EXPECT_EQ(ui.messages[0].message.text, "File Already Exists: shop.TQN");
  // No: no folder, but the project files still come into the current one.
  EXPECT_EQ(host.created, std::vector<std::string>{"Shop2.TQN"});
  EXPECT_FALSE(fs::exists(dir_.path() / "Shop2"));
  EXPECT_TRUE(fs::exists(dir_.path() / "Default.tqm"));
}

TEST_F(DesktopCommandsTest, ANameWithNothingLeftIsAskedAgain) {
  // The first answer holds no usable character and brings message 733. The second one cancels the
  // repeated input, which ends the loop.
  ui.input_answers = {"- -", "\x18"};
  NewDesktop(host);
  EXPECT_EQ(ui.Numbers(), std::vector<int>{733});
  EXPECT_EQ(ui.inputs_asked.size(), 2u);
  EXPECT_TRUE(host.created.empty());
}

TEST_F(DesktopCommandsTest, CancelledInputOrProjectDirectoryOpensNothing) {
  ui.input_answers = {"\x18"};
  NewDesktop(host);
  ui.input_answers = {"Fresh"};
  // The name has been accepted by now, so this cancel shows that neither the folder nor the
  // default files are made before the question is answered.
  ui.answers = {kCancel};
  NewDesktop(host);
  EXPECT_TRUE(host.created.empty());
  EXPECT_FALSE(fs::exists(dir_.path() / "Fresh"));
  EXPECT_FALSE(fs::exists(dir_.path() / "Default.tqm"));
}

TEST_F(DesktopCommandsTest, ProjectDirectoryFailuresAnswerCancel) {
  fs::create_directory(dir_.path() / "Taken");
  struct Case {
    const char* file;
    int message;
    const char* text;
  };
  // The folder is the name without its extension. Taken exists already, and no/such/Deep cannot be
  // made because its parent is missing.
  const Case cases[] = {
      {"Taken.TQN", 741, "Path Already Exists:  Taken"},
      {"no/such/Deep.TQN", 740, "Invalid Path:  no/such/Deep"},
  };
  for (const Case& c : cases) {
    ui.messages.clear();
    ui.answers = {kYes};
    std::string file = c.file;
    EXPECT_EQ(CreateProjectDirectory(file), kCancel) << c.file;
    // A failure leaves the caller's name and the current directory untouched, so the caller can
    // carry on as if nothing had been asked.
    EXPECT_EQ(file, c.file);
    ASSERT_EQ(ui.Numbers(), (std::vector<int>{739, c.message})) << c.file;
    EXPECT_EQ(ui.messages[1].message.text, c.text);
    EXPECT_TRUE(fs::equivalent(platform::CurrentDirectory(), dir_.path()));
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "Default.tqm"));
}

TEST_F(DesktopCommandsTest, ProjectDirectoryYesDropsTheFolderOfTheName) {
  fs::create_directory(dir_.path() / "work");
  ui.answers = {kYes};
  // The name is both input and output: work/Orders.TQN comes back as Orders.TQN, since the current
  // directory is now work/Orders and the old relative folder would no longer apply.
  std::string file = (dir_.path() / "work" / "Orders.TQN").string();
  EXPECT_EQ(CreateProjectDirectory(file), kYes);
  EXPECT_EQ(file, "Orders.TQN");
  EXPECT_TRUE(fs::equivalent(platform::CurrentDirectory(), dir_.path() / "work" / "Orders"));
  EXPECT_TRUE(fs::exists(dir_.path() / "work" / "Orders" / "Default.ico"));
}

TEST_F(DesktopCommandsTest, OpenDesktopOpensAnExistingOne) {
  fs::create_directory(dir_.path() / "proj");
  const std::string desktop = (dir_.path() / "proj" / "SHOP.TQN").string();
  WriteAll(desktop, "[Generic App]\r\n");
  ui.file_answers = {desktop};
  // The file exists, so no project question is asked and the full path reaches the frame
  // unchanged.
  OpenExistingDesktop(host);

  ASSERT_EQ(ui.file_dialogs.size(), 1u);
  const FileDialogRequest& r = ui.file_dialogs[0];
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.title, "Open Desktop File");
  // The length is given because the filter contains NULs: 20 characters of label, a NUL, five of
  // pattern and a final NUL make 27. Without it the string would end after the label.
  EXPECT_EQ(r.filter, std::string("Desktop Files (.TQN)\0*.TQN\0", 27));
  EXPECT_EQ(r.initial, "*.TQN");
  EXPECT_EQ(r.default_ext, "TQN");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(host.created, std::vector<std::string>{desktop});
  EXPECT_EQ(settings::LastDesktop(), desktop);
}

TEST_F(DesktopCommandsTest, OpenDesktopChecksTheNameAndCreatesMissingOnes) {
  // FARTOOLONG has ten characters and brings 732, and the txt extension brings 735. NEWONE gains
  // .TQN, is not found, and so goes through the project directory question like a new desktop.
  ui.file_answers = {dir_.file("FARTOOLONG.TQN"), dir_.file("notes.txt"), dir_.file("NEWONE")};
  ui.answers = {kOk, kOk, kYes};
  OpenExistingDesktop(host);
  OpenExistingDesktop(host);
  EXPECT_TRUE(host.created.empty());
  OpenExistingDesktop(host);
  ASSERT_EQ(ui.Numbers(), (std::vector<int>{732, 735, 739}));
  EXPECT_EQ(host.created, std::vector<std::string>{"NEWONE.TQN"});
  EXPECT_TRUE(fs::equivalent(host.created_in[0], dir_.path() / "NEWONE"));
}

TEST_F(DesktopCommandsTest, CancelledOpenDialogRestoresTheDirectory) {
  fs::create_directory(dir_.path() / "elsewhere");
  ui.wander_to = dir_.file("elsewhere");
  // No file answer is scripted, so the dialog cancels after it has already moved the current
  // directory.
  OpenExistingDesktop(host);
  EXPECT_TRUE(fs::equivalent(platform::CurrentDirectory(), dir_.path()));
  EXPECT_TRUE(host.created.empty());
}

TEST_F(DesktopCommandsTest, AnOpenDesktopThatStaysOpenStopsTheNextOne) {
  SetOpenDesktops(1);
  settings::SetLastDesktop("FIRST.TQN");
  host.desktop_closes = false;
  // The result depends on the open count after the close request, not on the request having been
  // made.
  EXPECT_FALSE(OpenDesktopWindow(host, "SECOND.TQN"));
  EXPECT_EQ(host.close_requests, 1);
  EXPECT_TRUE(host.created.empty());
  // The close request forgot the first desktop, though it stays open.
  EXPECT_STREQ(settings::LastDesktop(), "");

  host.desktop_closes = true;
  // The count is still one, so this attempt asks for a close again before it creates the window.
  EXPECT_TRUE(OpenDesktopWindow(host, "SECOND.TQN"));
  EXPECT_EQ(host.created, std::vector<std::string>{"SECOND.TQN"});
  // The setting holds a full path even when a bare name was given, hence the comparison by file
  // name.
  EXPECT_EQ(fs::path(settings::LastDesktop()).filename(), "SECOND.TQN");
}

TEST(DesktopMayCloseTest, AsksOnlyWhenModified) {
  struct Case {
    bool modified;
    int answer;
    bool may_close;
    int accepted, discarded;
    std::size_t questions;
  };
  // Yes runs the accept callback and No the discard callback; both allow the close. Cancel runs
  // neither and forbids it. In the unmodified row the scripted Cancel goes unused, because no
  // question is asked.
  const Case cases[] = {
      {false, kCancel, true, 0, 0, 0},
      {true, kYes, true, 1, 0, 1},
      {true, kNo, true, 0, 1, 1},
      {true, kCancel, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    ScriptedUI ui;
    ui.answers = {c.answer};
    int accepted = 0, discarded = 0;
    EXPECT_EQ(DesktopMayClose(c.modified, "C:\\P\\SHOP.TQN", 0, [&] { ++accepted; },
                              [&] { ++discarded; }),
              c.may_close);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(discarded, c.discarded);
    ASSERT_EQ(ui.messages.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(ui.messages[0].message.text, "DeskTop  C:\\P\\SHOP.TQN  Has Changed ... Update?");
    }
  }
}

}  // namespace
}  // namespace tq::shell
