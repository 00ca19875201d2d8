#pragma once
// The text work of the plain editor window: searching and replacing in its
// text, and reading and writing the file it edits.
#include <cstddef>
#include <string>

namespace tq::shell {

struct SearchOptions {
  bool match_case = false;
  bool whole_word = false;
  bool down = true;   // towards the end of the text
};

// Where `what` next occurs in `text`: searching down from `from`, or up
// from before `from`. npos when it does not occur, or `what` is empty.
std::size_t FindInText(const std::string& text, const std::string& what, std::size_t from,
                     const SearchOptions& options);

// Replaces every occurrence (searching down from the start) and answers how
// many there were.
std::size_t ReplaceAllText(std::string& text, const std::string& what, const std::string& with,
                           const SearchOptions& options);

// An edit control shows lines ended by CR LF: a lone LF or CR becomes CR LF.
std::string WithCrLf(const std::string& bytes);

// Reads a whole file; false when it cannot be opened or read.
bool ReadTextFile(const std::string& name, std::string& bytes);
// Writes a whole file through a temporary file in the same folder that
// replaces it only once complete, so a failed write leaves the old content.
bool WriteTextFile(const std::string& name, const std::string& bytes);

}  // namespace tq::shell
