/*
 * Follows a request for help from the window that has the keyboard to the page shown in a browser.
 * The first tests give made-up windows, folders and browsers to the functions that choose a topic,
 * name its file and pick the program to open it. The later ones read the guide and the dialog
 * templates of the source tree and check them against the topic table, so a new dialog, topic or
 * page must be entered on both sides. The last test runs a script in place of the browser bridge
 * and is left out on Windows.
 */
#include "shell/core/help_guide.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tq::shell {
namespace {

namespace fs = std::filesystem;

// The path goes up two levels from the test data to the source tree, so these tests need the
// sources at hand and not just the program.
fs::path SourceFolder(const char* name) { return fs::path(tq::test::DataFile("../..")) / name; }

// Guide paths are built with backslashes, which are ordinary characters in a file name outside
// Windows. They are turned before such a path is used on the disk.
std::string Slashed(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

TEST(HelpTopics, TheWindowUnderTheKeyboardOrWhatItBelongsToChoosesTheTopic) {
  struct Case {
    const char* what;
    // Pairs of caption and window class, from the window with the keyboard outwards to its parents
    // or owners. "#32770" is the class Windows gives to dialogs.
    std::vector<HelpWindow> chain;
    const char* topic;
  };
  const Case cases[] = {
      {"a dialog of the data file designer", {{"Edit Field", "#32770"}, {"", "DATAFILE"}},
       "field-dialog"},
      {"a field of the desktop panel",
       {{"", "Edit"}, {"", "#32770"}, {"", "DESKTOP"}, {"", "MDIClient"}, {"", "OWLMDIFrame31"}},
       "desktop-panel"},
      {"an input box owned by the menu designer", {{"", "#32770"}, {"", "MENU"}},
       "menu-designer"},
      {"a button of the window designer's bar", {{"", "Button"}, {"", "#32770"}, {"", "WINDOW"}},
       "window-designer"},
      {"blanks around a template caption", {{"Window Settings    ", "#32770"}, {"", "WINDOW"}},
       "window-settings"},
      {"the first known window decides", {{"Formula Builder", "#32770"}, {"Edit Field", "#32770"}},
       "formulas"},
      {"a dialog of the frame", {{"Directories", "#32770"}, {"", "OWLMDIFrame31"}}, "directories"},
      {"the plain editor", {{"", "Edit"}, {"", "EDITFILE"}}, "file-editor"},
      {"an unknown dialog over the frame", {{"Open", "#32770"}, {"", "OWLMDIFrame31"}}, "index"},
      {"a caption is not a class", {{"", "Edit Field"}}, "index"},
      {"nothing", {}, "index"},
  };
  // The search goes outwards until a window is known. For the desktop panel the Edit and the
  // dialog without a caption say nothing, and DESKTOP settles it. A caption counts only together
  // with the dialog class, and if no window is known the answer is the index.
  for (const Case& c : cases) EXPECT_STREQ(TopicOfWindows(c.chain).id, c.topic) << c.what;
}

TEST(HelpTopics, HelpMenuCommandsOpenContentsListAndUsingTheGuide) {
  EXPECT_STREQ(TopicOfHelpCommand(1616).page, "index.html");
  EXPECT_STREQ(TopicOfHelpCommand(1617).page, "topics.html");
  EXPECT_STREQ(TopicOfHelpCommand(1618).page, "help.html");
  EXPECT_STREQ(TopicOfHelpCommand(24330).page, "index.html");
  // An unknown name gives the index and not a null, so callers can use the result without a check.
  EXPECT_STREQ(TopicById("no-such-topic").id, "index");
}

TEST(HelpTopics, AWholePageOpensItselfASectionItsOwnFileInTopics) {
  struct Case {
    const char* dir;
    const char* topic;
    const char* file;
  };
  // A topic that is a whole page opens that page. A section such as field-dialog has a small file
  // of its own in the topics folder, which leads on to its anchor. The folder may end in a
  // backslash or not, and an empty one gives a relative path.
  const Case cases[] = {
      {"C:\\TQ4W\\BIN", "index", "C:\\TQ4W\\BIN\\guide\\index.html"},
      {"C:\\TQ4W\\BIN\\", "window-designer", "C:\\TQ4W\\BIN\\guide\\window-designer.html"},
      {"Z:\\work\\bin", "field-dialog", "Z:\\work\\bin\\guide\\topics\\field-dialog.html"},
      {"", "registry", "guide\\registry.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(GuideFile(c.dir, TopicById(c.topic)), c.file) << c.topic;
}

TEST(HelpTopics, TheBridgeIsStartedDirectlyAnyOtherBrowserByTheShell) {
  const std::string bridge = "C:\\windows\\system32\\winebrowser.exe";
  struct Case {
    const char* associated;
    std::string bridge;
    BrowserStart start;
    const char* program;
  };
  // Only the last part of the associated path decides, whole and without regard to case, after
  // either kind of slash. So notwinebrowser.exe and winebrowser.exe.old do not count. A known
  // bridge is used when nothing is associated, but it does not displace another browser. With
  // Shell the program stays empty.
  const Case cases[] = {
      {"C:\\windows\\system32\\winebrowser.exe", bridge, BrowserStart::Bridge,
       "C:\\windows\\system32\\winebrowser.exe"},
      {"C:/WINDOWS/SYSWOW64/WINEBROWSER.EXE", "", BrowserStart::Bridge,
       "C:/WINDOWS/SYSWOW64/WINEBROWSER.EXE"},
      {"winebrowser.exe", "", BrowserStart::Bridge, "winebrowser.exe"},
      // No program for .html files (a prefix without the HTML engine): the bridge.
      {"", bridge, BrowserStart::Bridge, "C:\\windows\\system32\\winebrowser.exe"},
      // Windows: the shell's own program, or the shell's answer when there is none.
      {"C:\\Program Files\\Browser\\browser.exe", "", BrowserStart::Shell, ""},
      {"C:\\Program Files\\Browser\\browser.exe", bridge, BrowserStart::Shell, ""},
      {"", "", BrowserStart::Shell, ""},
      {"C:\\tools\\notwinebrowser.exe", "", BrowserStart::Shell, ""},
      {"C:\\tools\\winebrowser.exe.old", "", BrowserStart::Shell, ""},
  };
  for (const Case& c : cases) {
    const BrowserChoice choice = ChooseBrowser(c.associated, c.bridge);
    EXPECT_EQ(choice.start, c.start) << c.associated << " / " << c.bridge;
    EXPECT_EQ(choice.program, c.program) << c.associated << " / " << c.bridge;
  }
  // Both paths contain a blank, so each needs its own quotes to arrive as one argument.
  EXPECT_EQ(BridgeCommand("C:\\w b\\winebrowser.exe", "C:\\a b\\guide\\index.html"),
            "\"C:\\w b\\winebrowser.exe\" \"C:\\a b\\guide\\index.html\"");
}

TEST(HelpTopics, TheMessagesSayWhereTheGuideIsInFull) {
  // Longer than the 260 characters of the usual Windows path limit, so a message built in a buffer
  // of that size would lose the end of the path.
  const std::string file = "C:\\" + std::string(300, 'd') + "\\guide\\index.html";
  for (const std::string& text : {GuideMissingText(file), NoBrowserText(file)}) {
    // Also keeps the subtraction on the next line from wrapping below zero.
    ASSERT_GT(text.size(), file.size());
    EXPECT_EQ(text.substr(text.size() - file.size()), file);
  }
  EXPECT_NE(GuideMissingText(file), NoBrowserText(file));
}

// A file that cannot be opened gives an empty string, which the callers' checks then report.
// Binary mode keeps the line ends as they are.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The closing quote is part of the search, so the anchor "edit" is not found in id="edit-field".
bool HasAnchor(const std::string& html, const std::string& anchor) {
  return html.find("id=\"" + anchor + "\"") != std::string::npos;
}

TEST(HelpGuide, EveryTopicHasItsFileAndASectionLeadsToItsAnchor) {
  const fs::path guide = SourceFolder("guide");
  std::set<std::string> ids;
  for (const HelpTopic& t : HelpTopics()) {
    // insert reports false in second when the id was there already.
    EXPECT_TRUE(ids.insert(t.id).second) << "two topics " << t.id;
    const std::string page = Read(guide / t.page);
    ASSERT_FALSE(page.empty()) << t.page;
    const fs::path file = guide / Slashed(TopicFile(t));
    ASSERT_TRUE(fs::exists(file)) << file;
    // A topic without an anchor is a whole page, and its file is that page, so there is no
    // redirect to check.
    if (*t.anchor == '\0') continue;
    EXPECT_TRUE(HasAnchor(page, t.anchor)) << t.page << "#" << t.anchor;
    // The redirect lies in the topics folder, one level below the pages, hence the "../".
    const std::string target = std::string("../") + t.page + "#" + t.anchor;
    const std::string redirect = Read(file);
    // The target must be there twice: for the automatic jump and as a link to click if the browser
    // does not follow it. The quote at the end rules out a longer anchor that merely starts the
    // same.
    EXPECT_NE(redirect.find("url=" + target + "\""), std::string::npos) << file;
    EXPECT_NE(redirect.find("href=\"" + target + "\""), std::string::npos) << file;
  }
}

// Every dialog template of the program is a topic's, and every topic named
// for a dialog names one that exists.
TEST(HelpGuide, EveryDialogTemplateWithACaptionHasATopic) {
  const std::regex caption_line(R"re(^CAPTION\s+"([^"]*)")re");
  std::set<std::string> captions;
  for (const auto& entry : fs::directory_iterator(SourceFolder("resources"))) {
    if (entry.path().extension() != ".rc") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, caption_line)) captions.insert(m[1]);
    }
  }
  // Without this a wrong folder or a changed template format would leave the set empty, and the
  // loop below would pass without testing anything.
  ASSERT_GT(captions.size(), 10u);
  for (const std::string& caption : captions) {
    const HelpTopic& t = TopicOfWindows({{caption, "#32770"}});
    EXPECT_STRNE(t.id, "index") << "no topic for the dialog \"" << caption << "\"";
  }
  for (const HelpTopic& t : HelpTopics()) {
    if (*t.dialog_caption == '\0') continue;
    bool found = false;
    // Captions in the templates may be padded with blanks, which are cut before comparing: "Window
    // Settings    " becomes "Window Settings". For a caption of blanks only, npos + 1 is 0 and the
    // result is empty.
    for (const std::string& caption : captions)
      found = found || caption.substr(0, caption.find_last_not_of(' ') + 1) == t.dialog_caption;
    EXPECT_TRUE(found) << t.id << " names a dialog that is not there: " << t.dialog_caption;
  }
}

// Links between the guide's pages, and their images, lead somewhere.
TEST(HelpGuide, EveryLinkOfTheGuideFindsItsFileAndAnchor) {
  const fs::path guide = SourceFolder("guide");
  const std::regex link(R"re((?:href|src)="([^"]*)")re");
  int pages = 0;
  for (const auto& entry : fs::recursive_directory_iterator(guide)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    // Kept in a variable because the regex iterators point into this string while the loop runs.
    const std::string html = Read(entry.path());
    for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
         it != std::sregex_iterator(); ++it) {
      const std::string target = (*it)[1];
      if (target.rfind("http:", 0) == 0 || target.rfind("https:", 0) == 0) {
        ADD_FAILURE() << entry.path() << " reaches outside the guide: " << target;
        continue;
      }
      // For "a.html#b" the file is a.html and the anchor b. Without a "#" the position is npos,
      // and substr then takes the whole target. For "#b" the file is empty, which means the page
      // itself.
      const std::size_t hash = target.find('#');
      const std::string file = target.substr(0, hash);
      const fs::path to = file.empty() ? entry.path() : entry.path().parent_path() / file;
      ASSERT_TRUE(fs::exists(to)) << entry.path() << " links to " << target;
      if (hash != std::string::npos) {
        EXPECT_TRUE(HasAnchor(Read(to), target.substr(hash + 1)))
            << entry.path() << " links to " << target;
      }
    }
  }
  EXPECT_GT(pages, 10);
}

#ifndef _WIN32
// Under Wine the bridge is a Windows program whose end code is read; here a
// script stands in for it.
TEST(HelpGuide, TheBridgeOpensTheFileWhenItEndsWithZero) {
  tq::test::TempDir dir;
  struct Case {
    const char* script;
    bool shown;
  };
  const Case cases[] = {
      {"printf '%s' \"$1\" > asked.txt\nexit 0\n", true},
      {"printf '%s' \"$1\" > asked.txt\nexit 1\n", false},
  };
  for (const Case& c : cases) {
    tq::test::WriteAll(dir.file("bridge.sh"), std::string("#!/bin/sh\n") + c.script);
    // The script is started as a program, so it needs the right to execute.
    fs::permissions(dir.file("bridge.sh"), fs::perms::owner_all);
    // Otherwise the second case could pass on the file left by the first, even if its script had
    // never run.
    fs::remove(dir.file("asked.txt"));
    EXPECT_EQ(RunBridge(dir.file("bridge.sh"), "/opt/tq/guide/index.html"), c.shown) << c.script;
    // The path must reach the script unchanged in both cases. Only the end code decides whether
    // the guide counts as shown.
    EXPECT_EQ(tq::test::ReadAll(dir.file("asked.txt")), "/opt/tq/guide/index.html");
  }
  // A bridge that cannot be started counts as not shown, the same as one that ends with an error.
  EXPECT_FALSE(RunBridge(dir.file("no-such-bridge"), "/opt/tq/guide/index.html"));
}
#endif

}  // namespace
}  // namespace tq::shell
