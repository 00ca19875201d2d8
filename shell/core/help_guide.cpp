/*
 * Picks the guide topic for a help command or for the window under the keyboard, turns it into a
 * file name below the program's folder, and starts or words what follows. Both routes end in one
 * constant table: the lookups return references into it, and TopicFile and GuideFile build the
 * path from the entry found. A lookup never fails, because it falls back to the contents page.
 * ChooseBrowser then decides between the bridge, which RunBridge starts and watches, and the
 * shell, which the caller has to use itself.
 */
#include "shell/core/help_guide.h"

#include <cctype>
#include <chrono>
#include <thread>

#include "common/string_numbers.h"
#include "common/string_table.h"
#include "platform/plain_text.h"
#include "platform/process.h"

namespace tq::shell {
namespace {

constexpr int kHelpIndex = 1616;
constexpr int kHelpTopics = 1617;
constexpr int kHelpUsing = 1618;

constexpr char kGuideFolder[] = "guide";
constexpr char kTopicFolder[] = "topics";
// Must stay in lower case: IsBridge lowers only the letters of the name it compares with this.
constexpr std::string_view kBridge = "winebrowser.exe";

// Takes the first table row that matches by either key, so with both keys given the row order
// decides and not the kind of key. Caption "Grid" with class "DESKTOP" gives the desktop panel,
// whose row stands before the grid's. Both comparisons are exact, including case.
const HelpTopic* FindTopic(std::string_view dialog_caption, std::string_view class_name) {
  // Blanks padding the caption are cut; a tab stays part of it.
  const std::string_view caption = platform::TrimEnds(dialog_caption, " ", " ");
  for (const HelpTopic& t : HelpTopics()) {
    // The tests for empty keys are needed because many rows leave one or both keys empty. Without
    // them a window with no caption would match the very first row, and the search would never
    // reach the windows further up the chain.
    if (!caption.empty() && caption == t.dialog_caption) return &t;
    if (!class_name.empty() && class_name == t.child_class) return &t;
  }
  return nullptr;
}

}  // namespace

const std::vector<HelpTopic>& HelpTopics() {
  // Built on the first call and not changed afterwards, so references to its rows stay valid while
  // the program runs. The contents row must stay first, since TopicById falls back to it.
  // "DataFile" and "DATAFILE" below are different keys: one is a dialog caption, the other a
  // window class.
  static const std::vector<HelpTopic> topics = {
      // id, page, anchor, title, dialog caption, child window class
      {"index", "index.html", "", "Tarquil User Guide", "", ""},
      {"topics", "topics.html", "", "All topics", "", ""},
      {"using-help", "help.html", "", "Using the guide", "", ""},
      {"about", "help.html", "about", "About Tarquil", "About Tarquil", ""},
      {"first-application", "first-application.html", "", "Your first application", "", ""},
      {"desktop-panel", "desktop-panel.html", "", "The desktop panel", "", "DESKTOP"},
      {"new-from-data", "first-application.html", "from-data-files", "New Desktop From Data Files",
       "New Desktop From Data Files", ""},
      {"generate-compile-run", "desktop-panel.html", "generate", "Generate, Compile and Run", "", ""},
      {"options", "options.html", "", "Application options", "Options", ""},
      {"include-files", "options.html", "include-files", "Include Files", "Include Files", ""},
      {"wireless", "options.html", "wireless", "Wireless Options", "Wireless Options", ""},
      {"data-file-designer", "data-file-designer.html", "", "The data file designer", "",
       "DATAFILE"},
      {"field-dialog", "data-file-designer.html", "field-dialog", "Edit Field", "Edit Field", ""},
      {"segmented-key", "data-file-designer.html", "segmented-key", "Segmented Key",
       "Segmented Key", ""},
      {"validation", "data-file-designer.html", "validation", "Validation", "Validation", ""},
      {"selections", "data-file-designer.html", "selections", "Selections", "Selections", ""},
      {"links", "data-file-designer.html", "links", "File Links", "File Links", ""},
      {"import-fields", "data-file-designer.html", "import-fields", "Import fields", "DataFile",
       ""},
      {"window-designer", "window-designer.html", "", "The window designer", "", "WINDOW"},
      {"grid", "window-designer.html", "grid", "Grid", "Grid", ""},
      {"field-select", "window-designer.html", "field-select", "Choosing a field", "File", ""},
      {"item-settings", "window-designer.html", "item-settings", "Text and button settings",
       "Text Settings", ""},
      {"field-settings", "window-designer.html", "field-settings", "Field Settings",
       "Field Settings", ""},
      {"control-settings", "window-designer.html", "control-settings", "Control Settings",
       "Control Settings", ""},
      {"window-settings", "window-designer.html", "window-settings", "Window Settings",
       "Window Settings", ""},
      {"window-brush", "window-designer.html", "window-brush", "Window Brush", "Window Brush",
       ""},
      {"menu-designer", "menu-designer.html", "", "The menu designer", "", "MENU"},
      {"menu-item-options", "menu-designer.html", "item-options", "Menu-Item Options",
       "Menu-Item Options", ""},
      {"menu-security", "menu-designer.html", "security", "Security", "Security", ""},
      {"menu-action", "menu-designer.html", "action", "Item action",
       "Action Menu Item Performs", ""},
      {"formulas", "formulas.html", "", "Formulas and the Formula Builder", "Formula Builder",
       ""},
      {"registry", "registry.html", "", "The driver registry", "DLL's For DataBase Files", ""},
      {"settings", "settings.html", "", "Tarquil's settings", "", ""},
      {"first-run", "settings.html", "first-run", "Tarquil Information", "Tarquil Information",
       ""},
      {"directories", "settings.html", "directories", "Directories", "Directories", ""},
      {"editor-programs", "settings.html", "editors", "Icon editor and custom editor",
       "Icon Editor", ""},
      {"file-editor", "settings.html", "file-editor", "The file editor", "", "EDITFILE"},
      {"generated-program", "generated-program.html", "", "The generated program's keys", "",
       ""},
  };
  return topics;
}

const HelpTopic& TopicById(std::string_view id) {
  for (const HelpTopic& t : HelpTopics())
    if (id == t.id) return t;
  // Also reached by a mistyped id in this file, which would open the contents without any message.
  // The table must not be empty here.
  return HelpTopics().front();
}

const HelpTopic& TopicOfHelpCommand(int command) {
  switch (command) {
    case kHelpTopics: return TopicById("topics");
    case kHelpUsing: return TopicById("using-help");
    // Shares the default's result and is listed only to show that the command is known.
    case kHelpIndex:
    default: return TopicById("index");
  }
}

// The nearest window wins, since the whole table is searched for one window before the next is
// looked at. For a control without a topic inside the "Grid" dialog, owned by a "WINDOW" child,
// the result is the grid section and not the window designer's page. An empty chain gives the
// contents.
const HelpTopic& TopicOfWindows(const std::vector<HelpWindow>& chain) {
  for (const HelpWindow& w : chain)
    if (const HelpTopic* t = FindTopic(w.dialog_caption, w.class_name)) return *t;
  return TopicById("index");
}

std::string TopicFile(const HelpTopic& topic) {
  // A whole page is named by its page, a section by its id and not by its anchor:
  // "generate-compile-run" has the anchor "generate" but gives topics\generate-compile-run.html.
  // Renaming such an id therefore means renaming its file.
  if (*topic.anchor == '\0') return topic.page;
  return std::string(kTopicFolder) + "\\" + topic.id + ".html";
}

std::string GuideFile(const std::string& program_dir, const HelpTopic& topic) {
  std::string dir = program_dir;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + kGuideFolder + "\\" + TopicFile(topic);
}

namespace {

bool IsBridge(std::string_view program) {
  const std::size_t slash = program.find_last_of("\\/");
  const std::string_view base = slash == std::string_view::npos ? program : program.substr(slash + 1);
  // Equal lengths are required first, which also keeps the index into kBridge in range.
  if (base.size() != kBridge.size()) return false;
  // The cast matters for bytes above 127: where char is signed they would reach tolower as
  // negative values, which it does not accept.
  for (std::size_t i = 0; i < base.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(base[i])) != kBridge[i]) return false;
  return true;
}

}  // namespace

// When the associated program is itself the bridge, its own path is used and `bridge` is ignored.
// Any other associated program goes to the shell, even if a bridge exists.
BrowserChoice ChooseBrowser(std::string_view associated_program, std::string_view bridge) {
  if (IsBridge(associated_program)) return {BrowserStart::Bridge, std::string(associated_program)};
  if (associated_program.empty() && !bridge.empty()) return {BrowserStart::Bridge, std::string(bridge)};
  return {BrowserStart::Shell, ""};
}

std::string BridgeCommand(const std::string& program, const std::string& file) {
  // Both names are quoted so that a path with blanks, such as one below C:\Program Files, arrives
  // as one argument.
  return "\"" + program + "\" \"" + file + "\"";
}

// The file name goes after the sentence rather than through a format, so
// that a long name is never cut.
std::string GuideMissingText(const std::string& file) {
  return std::string(StringText(kStrGuideMissing)) + "\n\n" + file;
}

std::string NoBrowserText(const std::string& file) {
  return std::string(StringText(kStrNoBrowser)) + "\n\n" + file;
}

// Blocks the calling thread while it polls, for about `wait_ms` at the longest.
bool RunBridge(const std::string& program, const std::string& file, int wait_ms) {
  const platform::StartedProgram p = platform::StartProgram(BridgeCommand(program, file));
  // Results below 32 count as a failed start, the convention of WinExec.
  if (p.result < 32) return false;
  constexpr int kStep = 20;
  // `waited` adds up the requested sleeps and does not read a clock, so the real time can be
  // somewhat longer. With 15000 there are 750 sleeps and 751 checks.
  for (int waited = 0;; waited += kStep) {
    int code = 0;
    // The end is tested before the limit, so a bridge that finishes during the last sleep is still
    // judged by its code. A `wait_ms` of 0 gives exactly one check.
    if (platform::ProgramEnded(p, false, code)) return code == 0;
    if (waited >= wait_ms) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStep));
  }
}

}  // namespace tq::shell
