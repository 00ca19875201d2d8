#pragma once
// The help commands open pages of the user guide, a folder of HTML pages
// ("guide") beside the program, in the user's web browser. This is what they
// decide without a window: which topic belongs to which dialog or designer,
// the file that shows the topic, how the browser is asked, and what is said
// when the guide cannot be shown.
#include <string>
#include <string_view>
#include <vector>

namespace tq::shell {

// One topic of the guide: a whole page, or a section of a page (anchor).
struct HelpTopic {
  const char* id;        // a topic of a section opens the file topics/<id>.html
  const char* page;      // the page that holds it, relative to the guide folder
  const char* anchor;    // the section's id on that page; empty for a whole page
  const char* title;     // the topic's heading
  // The caption of the dialog template the topic explains, compared with
  // blanks at the ends dropped; empty when no dialog has it as its own.
  const char* dialog_caption;
  // The window class of the MDI child whose topic it is; empty for others.
  const char* child_class;
};

// Every topic, the guide's contents first.
const std::vector<HelpTopic>& HelpTopics();

// A topic by its id; the contents when there is no such topic.
const HelpTopic& TopicById(std::string_view id);

// The three commands of the Help menu: Index (1616) opens the contents,
// Topic Search (1617) the list of all topics, Using Help (1618) the page on
// using the guide. Other commands: the contents.
const HelpTopic& TopicOfHelpCommand(int command);

// What the help commands know of one window: the caption its dialog
// template had when it was made (empty for other windows) and its class.
struct HelpWindow {
  std::string dialog_caption;
  std::string class_name;
};

// The topic for the window under the keyboard (chain[0]) and the windows it
// belongs to (its parents and owners, in order): the first one that is a
// dialog with a topic or a child window of a kind with a topic decides;
// when none does, the contents.
const HelpTopic& TopicOfWindows(const std::vector<HelpWindow>& chain);

// The file that shows a topic, relative to the guide folder, with
// backslashes: a page itself, or for a section the small page in the
// folder "topics" that leads to it (a browser started on a file name
// loses what follows a '#', so each section has a file of its own).
std::string TopicFile(const HelpTopic& topic);

// The full name of the topic's file in the guide folder beside the program
// in `program_dir` (a Windows directory name, without a trailing slash).
std::string GuideFile(const std::string& program_dir, const HelpTopic& topic);

// How the browser is started. Under Wine the browser bridge (winebrowser)
// hands a file to the host's browser and ends with a nonzero code when it
// found none, so it is started directly and its code read. It is used when
// the shell's program for .html files (`associated_program`, empty when
// there is none) is the bridge, or when there is no such program and the
// bridge is there (`bridge`: its file, empty when there is none, as on
// Windows). Otherwise the shell opens the file with its own program.
enum class BrowserStart { Bridge, Shell };
struct BrowserChoice {
  BrowserStart start;
  std::string program;   // the bridge to start; empty for the shell
};
BrowserChoice ChooseBrowser(std::string_view associated_program, std::string_view bridge);

// The command line that starts the bridge `program` on `file`.
std::string BridgeCommand(const std::string& program, const std::string& file);

// The texts shown when the guide cannot be shown: its file is missing, or
// no browser could be started for it; both say where the file is.
std::string GuideMissingText(const std::string& file);
std::string NoBrowserText(const std::string& file);

// Starts the bridge `program` on `file` and waits, at most `wait_ms`, for
// it to end: true when it ended with code 0 or is still running (taken as
// handed on), false when it could not be started or ended with another
// code.
bool RunBridge(const std::string& program, const std::string& file, int wait_ms = 15000);

}  // namespace tq::shell
