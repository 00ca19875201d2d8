// Build invocation and error capture.
#include "generator/builder.h"

#include <cctype>
#include <cstring>
#include <vector>
#include <utility>

#include "common/messages.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "platform/fs.h"
#include "platform/process.h"

namespace tq {

namespace {

constexpr unsigned kShowNormal = 1;
constexpr std::size_t kScanPiece = 99;  // a 100-byte line buffer

}  // namespace

// Starts go straight to platform::StartProgram, so DirectBuildHooks has nothing that reports the
// program's end; the caller must learn of it in another way before it calls Finish. show_errors
// stays empty, which AskViewErrors tests before it calls the hook.
BuildHooks DirectBuildHooks() {
  BuildHooks h;
  h.start = [](const std::string& command) {
    const platform::StartedProgram p = platform::StartProgram(command, kShowNormal);
    // A result below 32 is an error code, 32 and above a started program. The code is shifted by
    // 6000 for the message, so result 2 is reported as 6002. Both lines must keep the same limit,
    // or a failure would go unreported.
    if (p.result < 32) MessageStartFailure(p.result + 6000, command);
    return p.result >= 32;
  };
  h.run = [](const std::string& command) { platform::StartProgram(command, kShowNormal); };
  return h;
}

namespace {

// Only the word is folded to lower case, so `end` must be given in lower case. A word that is
// nothing but the ending does not count: "a.c" ends with ".c", but ".c" alone gives false.
bool EndsWithNoCase(std::string_view word, std::string_view end) {
  if (word.size() <= end.size()) return false;
  word.remove_prefix(word.size() - end.size());
  for (std::size_t i = 0; i < end.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(word[i])) != end[i]) return false;
  return true;
}

// The words are views into `line` and live only as long as its text. CR separates words like a
// blank, so the lines of a CR LF file carry no stray CR on their last word; LF is not handled, as
// BuildStep has already cut there.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The step one line of make output tells, or empty.
std::string StepOfLine(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  // The link target is looked for before any source, because a link command may name sources too:
  // "-o SALES.exe main.cpp" tells SALES.exe. The bound i + 1 keeps the look at the following word
  // inside the list.
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "-o" && EndsWithNoCase(words[i + 1], ".exe")) return std::string(words[i + 1]);
  // Searching from the right makes the last source of a command line win: "/c a.cpp b.cpp" tells
  // b.cpp. Quotes come off first, since the ending test would otherwise meet the quote instead of
  // the extension.
  for (auto w = words.rbegin(); w != words.rend(); ++w) {
    std::string_view word = *w;
    if (word.size() > 1 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
    if (EndsWithNoCase(word, ".cpp") || EndsWithNoCase(word, ".c") || EndsWithNoCase(word, ".rc")) {
      // Either separator ends the folder part, so "src\main.cpp" and "src/main.cpp" both come out
      // as main.cpp.
      const std::size_t slash = word.find_last_of("\\/");
      return std::string(slash == std::string_view::npos ? word : word.substr(slash + 1));
    }
  }
  return "";
}

}  // namespace

// Walks the lines from the end of the text to its start and stops at the first one that tells a
// step, so the newest step wins and lines without one, such as warnings, are passed over.
std::string BuildStep(std::string_view messages) {
  std::size_t end = messages.size();
  while (end > 0) {
    // `end` is above zero here, so end - 1 cannot wrap. For "a.c\n" the first pass finds the LF at
    // 3 and looks at an empty line, and the second looks at "a.c".
    const std::size_t start = messages.rfind('\n', end - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    const std::string step = StepOfLine(messages.substr(from, end - from));
    if (!step.empty()) return step;
    if (start == std::string_view::npos) break;
    // Leaves the LF itself out of the next search; otherwise rfind would find the same one again
    // and the loop would not end.
    end = start;
  }
  return "";
}

bool MessageFileHasErrors(const std::string& message_file) {
  platform::File f;
  if (!f.Open(message_file, platform::File::ReadOnly)) return false;
  // The file is read as text: CR LF counts as one line end, and a line of
  // more than 99 characters is looked at in pieces of 99, so a word that
  // straddles a piece boundary is not seen.
  std::string piece;
  bool pending_cr = false;
  const auto has_error = [&piece] {
    const std::string upper = gen::UpperText(piece);
    return upper.find("ERROR") != std::string::npos || upper.find("FATAL") != std::string::npos;
  };
  // Answers true as soon as a finished piece holds an error word, which ends the whole scan. The
  // LF counts towards the 99 characters, and a piece that is neither full nor ended stays in
  // `piece` for the check after the loop.
  const auto add = [&](char c) {
    piece += c;
    if (c == '\n' || piece.size() == kScanPiece) {
      if (has_error()) return true;
      piece.clear();
    }
    return false;
  };
  char block[4096];
  long n;
  while ((n = f.Read(block, sizeof block)) > 0) {
    for (long i = 0; i < n; ++i) {
      const char c = block[i];
      // A CR is held back until the next character is known: before an LF it is dropped, otherwise
      // it is added as a character of its own. The flag lives outside the read loop, so a CR LF
      // split between two blocks still counts as one line end.
      if (pending_cr) {
        pending_cr = false;
        if (c != '\n' && add('\r')) return true;
      }
      if (c == '\r') {
        pending_cr = true;
        continue;
      }
      if (add(c)) return true;
    }
  }
  // A CR at the very end of the file has no next character to release it, and a last line without
  // an LF has not been looked at yet; both are settled here.
  if (pending_cr) piece += '\r';
  return !piece.empty() && has_error();
}

// ---- Builder ----

Builder::Builder(const std::string& base, Owner owner, BuildHooks hooks)
    : base_(base), message_file_(base + ".msg"), owner_(owner), hooks_(std::move(hooks)) {}

// The length check comes before anything is touched, so a refused start leaves the old message
// file in place. As ".msg" takes four characters, a base name can have at most 75.
bool Builder::Start() {
  const std::string command = CommandLine();
  // Command lines and names are limited to 79 characters. One that does not
  // fit is not started at all: cutting it would run a different command.
  if (command.size() > kTextMax || message_file_.size() > kTextMax) {
    MessageStartFailure(6001, command);
    return false;
  }
  // Must come before the start: Finish judges the build by this file alone, and errors left from
  // an earlier build would be taken for errors of this one.
  platform::RemoveFile(message_file_);
  return hooks_.start ? hooks_.start(command) : false;
}

// The program must have ended, as a file still being written may not hold its errors yet. What is
// asked after errors is left to the virtual OnErrors.
bool Builder::Finish() {
  if (!MessageFileHasErrors(message_file_)) {
    MessagePlain(kStrCompileSuccessful, owner_);
    return true;
  }
  OnErrors();
  return false;
}

void Builder::OnErrors() { AskViewErrors(); }

void Builder::AskViewErrors() {
  if (MessageQuestion(kStrViewErrors, owner_) == kYes && hooks_.show_errors)
    hooks_.show_errors(message_file_);
}

// ---- IdeBuilder ----

IdeBuilder::IdeBuilder(const std::string& ide, const std::string& base, Owner owner,
                       BuildHooks hooks)
    : Builder(base, owner, std::move(hooks)), ide_(ide) {}

// The /m switch makes the difference between building the project and merely opening it, as
// IdeCommandLine does: "BCW SAMPLE.prj /m" against "BCW SAMPLE.prj".
std::string IdeBuilder::CommandLine() const {
  return gen::Filled("$ide$ $project$ /m", {gen::Emitter::CommandWord("ide", ide_),
                                             gen::Emitter::CommandWord("project", BaseName() + ".prj")});
}

std::string IdeBuilder::IdeCommandLine() const {
  return gen::Filled("$ide$ $project$", {gen::Emitter::CommandWord("ide", ide_),
                                          gen::Emitter::CommandWord("project", BaseName() + ".prj")});
}

// The two offers exclude each other: Yes to the IDE ends here, and only another answer leads on to
// the question about viewing the errors.
void IdeBuilder::OnErrors() {
  if (MessageQuestion(kStrRunIde, OwnerWindow()) == kYes) {
    if (Hooks().run) Hooks().run(IdeCommandLine());
    return;
  }
  AskViewErrors();
}

// ---- NmakeBuilder, VisualBuilder ----

std::string NmakeBuilder::CommandLine() const {
  return gen::Filled("NMAKE -f $makefile$ /X $messages$",
                     {gen::Emitter::CommandWord("makefile", BaseName() + ".mak"),
                      gen::Emitter::CommandWord("messages", MessageFile())});
}

// The IDE is opened on the same .mak file that the inherited NMAKE command line builds from.
std::string VisualBuilder::IdeCommandLine() const {
  return gen::Filled("MSVC $makefile$", {gen::Emitter::CommandWord("makefile", BaseName() + ".mak")});
}

void VisualBuilder::OnErrors() {
  if (MessageQuestion(kStrRunIde, OwnerWindow()) == kYes) {
    if (Hooks().run) Hooks().run(IdeCommandLine());
    return;
  }
  AskViewErrors();
}

// ---- RedirectBuilder ----

RedirectBuilder::RedirectBuilder(const std::string& tool, const std::string& base, Owner owner,
                                 BuildHooks hooks)
    : Builder(base, owner, std::move(hooks)), tool_(tool) {}

std::string RedirectBuilder::CommandLine() const {
  // The message file's name follows the ">" at once: the make launcher and
  // the make tools read it as the output's name.
  return gen::Filled("$tool$ -f $makefile$>$messages$",
                     {gen::Emitter::CommandWord("tool", tool_),
                      gen::Emitter::CommandWord("makefile", BaseName() + ".mak"),
                      gen::Emitter::CommandWord("messages", MessageFile())});
}

// Just one case runs, so the hooks are moved from once. The caller must test for null before
// calling Start, as an unknown compiler code yields no builder.
std::unique_ptr<Builder> MakeBuilder(int compiler, const std::string& base, Owner owner,
                                     BuildHooks hooks) {
  switch (compiler) {
    case settings::kBorland: return std::make_unique<IdeBuilder>("BCW", base, owner, std::move(hooks));
    case settings::kTurbo: return std::make_unique<IdeBuilder>("TCW", base, owner, std::move(hooks));
    case settings::kMicrosoft: return std::make_unique<NmakeBuilder>(base, owner, std::move(hooks));
    case settings::kVisual: return std::make_unique<VisualBuilder>(base, owner, std::move(hooks));
    case settings::kWatcom:
      return std::make_unique<RedirectBuilder>("WMAKE", base, owner, std::move(hooks));
    case settings::kZortech:
    case settings::kOtherCompiler:
      return std::make_unique<RedirectBuilder>("MAKE", base, owner, std::move(hooks));
    default: return nullptr;
  }
}

}  // namespace tq
