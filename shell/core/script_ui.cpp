/*
 * Answers message boxes, file dialogs and input dialogs from queues filled by a script, and logs
 * each request with the answer it got. Load comes first: it fills the queues and names the log,
 * and until then Note drops its lines. Each kind of answer has its own queue, so the order of
 * script lines matters only within a kind. Beeps and meters are logged and then passed to the
 * wrapped interface, which must outlive this object.
 */
#include "shell/core/script_ui.h"

#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/fs.h"

namespace tq::shell {
namespace {

constexpr unsigned kKeepFolder = 0x00000008;   // the dialog leaves the current folder
constexpr char kCancelled[] = "\x18";          // an answer that cancels

const char* KindName(BoxKind kind) {
  switch (kind) {
    case BoxKind::Plain: return "Plain";
    case BoxKind::Error: return "Error";
    case BoxKind::Warning: return "Warning";
    case BoxKind::Information: return "Information";
    case BoxKind::Question: return "Question";
    case BoxKind::QuestionCancel: return "QuestionCancel";
    case BoxKind::WarningCancel: return "WarningCancel";
    case BoxKind::SystemError: return "SystemError";
    case BoxKind::SystemWarning: return "SystemWarning";
    case BoxKind::Assertion: return "Assertion";
  }
  return "?";
}

int DefaultAnswer(BoxKind kind) {
  switch (kind) {
    case BoxKind::Question:
    case BoxKind::QuestionCancel:
    case BoxKind::WarningCancel: return kYes;
    default: return kOk;
  }
}

int ParseAnswer(const std::string& word) {
  if (word == "ok") return kOk;
  if (word == "cancel") return kCancel;
  if (word == "yes") return kYes;
  if (word == "no") return kNo;
  // The words above match in lower case only. Anything else is read as a number, and text that is
  // not one gives 0.
  return std::atoi(word.c_str());
}

// Leaves `out` untouched when the queue is empty, so callers can tell a missing answer from a
// given one only by the result.
template <class T>
bool TakeFront(std::vector<T>& queue, T& out) {
  if (queue.empty()) return false;
  out = std::move(queue.front());
  queue.erase(queue.begin());
  return true;
}

// NULs (between the items of a filter) as bars, so that a log line stays one line.
std::string Printable(std::string s) {
  for (char& c : s)
    if (c == '\0') c = '|';
  return s;
}

// The folder of a chosen file, with its separator; empty for none.
std::string FolderOf(const std::string& name) {
  const std::size_t sep = name.find_last_of("\\/");
  if (sep == std::string::npos) return "";
  // A root keeps its separator, because "C:" alone means the current folder of that drive.
  // C:\a.txt gives C:\, \a.txt gives \, and C:\dir\a.txt gives C:\dir.
  return name.substr(0, sep == 0 || (sep == 2 && name[1] == ':') ? sep + 1 : sep);
}

}  // namespace

bool ScriptFileUI::Load(const std::string& script_file) {
  std::ifstream in(platform::NativePath(script_file), std::ios::binary);
  if (!in) return false;
  // Set before the lines are read, so that a "log" line can replace it.
  log_file_ = script_file + ".log";
  std::string line;
  while (std::getline(in, line)) {
    // The file is opened in binary mode, so the CR of a CR LF line end is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // Only the first blank separates, so the rest may contain blanks itself. Lines with an unknown
    // word are skipped without notice.
    const std::size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : line.substr(blank + 1);
    if (word == "log") {
      log_file_ = rest;
    } else if (word == "box") {
      boxes_.push_back(ParseAnswer(rest));
    } else if (word == "file") {
      files_.push_back(rest);
    } else if (word == "input") {
      // "input" followed by a blank and nothing else answers with an empty text; without the blank
      // it cancels. The marker keeps the two apart in the queue.
      inputs_.push_back(blank == std::string::npos ? kCancelled : rest);
    } else if (word == "command") {
      commands_.push_back(std::atoi(rest.c_str()));
    }
  }
  return true;
}

void ScriptFileUI::Note(const std::string& line) {
  if (log_file_.empty()) return;
  // Opened and closed for each line, so the line has been handed to the system when Note returns.
  // Appending also keeps what an earlier run left in the same file.
  std::ofstream out(platform::NativePath(log_file_), std::ios::binary | std::ios::app);
  out << line << "\r\n";
}

int ScriptFileUI::Show(const MessageRequest& m) {
  int answer = 0;
  if (!TakeFront(boxes_, answer)) answer = DefaultAnswer(m.kind);
  Note("box " + std::to_string(m.string_number) + " " + KindName(m.kind) + " " +
       std::to_string(answer) + ": " + m.text);
  return answer;
}

bool ScriptFileUI::FileDialog(const FileDialogRequest& r, std::string& name) {
  std::string answer;
  // The entry is taken from the queue even when it is empty and so cancels. `name` is changed only
  // after a choice.
  const bool chosen = TakeFront(files_, answer) && !answer.empty();
  Note(std::string("file ") + (r.save ? "save " : "open ") + r.title + " | " + r.initial + " | " +
       r.default_ext + " | " + Printable(r.filter) + " -> " + (chosen ? answer : "cancel"));
  if (!chosen) return false;
  name = answer;
  // Like the real dialogs, the chosen folder becomes current unless the
  // caller keeps its own.
  const std::string folder = FolderOf(name);
  if (!(r.flags & kKeepFolder) && !folder.empty()) platform::SetCurrentDirectory(folder);
  return true;
}

bool ScriptFileUI::Input(Owner, const std::string& title, const std::string& prompt,
                         std::string& text, std::size_t max_len) {
  std::string answer;
  const bool given = TakeFront(inputs_, answer) && answer != kCancelled;
  Note("input " + title + " | " + prompt + " | " + text + " -> " + (given ? answer : "cancel"));
  if (!given) return false;
  // Cuts the answer to the caller's limit; the log line above holds it uncut.
  text = answer.substr(0, max_len);
  return true;
}

void ScriptFileUI::Beep() {
  Note("beep");
  shown_.Beep();
}

std::unique_ptr<Meter> ScriptFileUI::OpenMeter(Owner owner, long steps, const std::string& caption,
                                               int kind) {
  Note("meter " + caption + " " + std::to_string(steps));
  return shown_.OpenMeter(owner, steps, caption, kind);
}

std::string ScriptFileFromEnvironment() {
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  const char* value = std::getenv("TARQUIL_SCRIPT");
  return value ? value : "";
}

}  // namespace tq::shell
