/*
 * Searches and replaces in a string held in memory, and moves whole files between disk and such a
 * string. Both search directions test positions one by one with MatchesAt, and ReplaceAllText is a
 * loop over FindInText. Reading keeps line ends as they are; WithCrLf is a separate step.
 */
#include "shell/core/text_editing.h"

#include <cctype>

#include "common/text_rules.h"
#include "platform/fs.h"

namespace tq::shell {
namespace {

bool IsWordChar(char c) {
  // isalnum is undefined for negative values, which a plain char above 127 can give.
  const unsigned char u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u == '_';
}

bool MatchesAt(const std::string& text, const std::string& what, std::size_t at,
               const SearchOptions& o) {
  if (at + what.size() > text.size()) return false;
  const std::string_view here = std::string_view(text).substr(at, what.size());
  if (o.match_case ? here != what : !textrules::EqualsNoCase(here, what)) return false;
  if (o.whole_word) {
    if (at > 0 && IsWordChar(text[at - 1])) return false;
    const std::size_t end = at + what.size();
    if (end < text.size() && IsWordChar(text[end])) return false;
  }
  return true;
}

// The folder part of a name, with its separator; empty for none.
std::string FolderOf(const std::string& name) {
  const std::size_t sep = name.find_last_of("\\/:");
  return sep == std::string::npos ? "" : name.substr(0, sep + 1);
}

}  // namespace

std::size_t FindInText(const std::string& text, const std::string& what, std::size_t from,
                     const SearchOptions& options) {
  if (what.empty() || what.size() > text.size()) return std::string::npos;
  // The last position where a match still fits; the check above keeps this unsigned subtraction
  // from wrapping.
  const std::size_t last = text.size() - what.size();
  if (options.down) {
    for (std::size_t at = from; at <= last; ++at)
      if (MatchesAt(text, what, at, options)) return at;
    return std::string::npos;
  }
  if (from == 0) return std::string::npos;
  // Starts strictly before `from`, so passing the last hit's position moves on to an earlier one.
  // With from 9 and last 3 it starts at 3.
  std::size_t at = from - 1 < last ? from - 1 : last;
  for (;; --at) {
    if (MatchesAt(text, what, at, options)) return at;
    // Tested before the decrement, because `at` is unsigned and would wrap below 0.
    if (at == 0) break;
  }
  return std::string::npos;
}

std::size_t ReplaceAllText(std::string& text, const std::string& what, const std::string& with,
                           const SearchOptions& options) {
  SearchOptions down = options;
  down.down = true;
  std::size_t count = 0;
  std::size_t at = 0;
  while ((at = FindInText(text, what, at, down)) != std::string::npos) {
    text.replace(at, what.size(), with);
    // Steps over the inserted text, so replacing "a" with "aa" ends: "aa" becomes "aaaa", count 2.
    at += with.size();
    ++count;
  }
  return count;
}

std::string WithCrLf(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 32);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      out += "\r\n";
      // A CR LF pair is taken as one line end, so text already in that form comes out unchanged.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

bool ReadTextFile(const std::string& name, std::string& bytes) {
  platform::File f;
  if (!f.Open(name, platform::File::ReadOnly)) return false;
  // Cleared only after the open succeeds, so a failed open keeps the caller's content; a failed
  // read leaves what was read so far.
  bytes.clear();
  char block[8192];
  for (;;) {
    const long n = f.Read(block, sizeof block);
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(block, static_cast<std::size_t>(n));
  }
}

bool WriteTextFile(const std::string& name, const std::string& bytes) {
  // The temporary name is made in the file's folder, so that replacing the
  // file is one rename there.
  const std::string back = platform::CurrentDirectory();
  const std::string folder = FolderOf(name);
  if (!folder.empty() && !platform::SetCurrentDirectory(folder)) return false;
  std::string temp;
  const bool named = platform::MakeTempName("CPXXXXXX", temp);
  // Restored before the result is checked, so both outcomes return to the old directory and a
  // relative `folder` resolves from there again.
  platform::SetCurrentDirectory(back);
  if (!named) return false;
  temp = folder + temp;
  platform::File f;
  // A short write counts as a failure, so an incomplete file never replaces the old one.
  bool ok = f.Create(temp) && f.Write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
  f.Close();
  ok = ok && platform::ReplaceFile(temp, name);
  if (!ok) platform::RemoveFile(temp);
  return ok;
}

}  // namespace tq::shell
