#pragma once
// Writing a text file so that it replaces its old content only once the new
// content is complete: the lines go to a temporary file in the same folder,
// which takes the target's name in one step on Commit. Until then, and on
// any failure, the old file stays as it was.
#include <string>
#include <string_view>

#include "common/linefile.h"

namespace tq {

class ReplacingLineWriter {
 public:
  ReplacingLineWriter() = default;
  ~ReplacingLineWriter();   // removes a temporary file that was not committed
  ReplacingLineWriter(const ReplacingLineWriter&) = delete;
  ReplacingLineWriter& operator=(const ReplacingLineWriter&) = delete;

  // Makes the temporary file beside `target`; false when none can be made.
  bool Create(const std::string& target);
  bool WriteLine(std::string_view text) { return out_.WriteLine(text); }
  // Closes the temporary file and puts it in the target's place. False when
  // a write failed or the replacement did not happen; the temporary file is
  // then removed and the target is untouched.
  bool Commit();

 private:
  void Discard();
  LineWriter out_;
  std::string target_;
  std::string temp_;
};

// The folder part of a name (up to and including its last `\`, `/` or
// drive colon); empty for a bare name.
std::string FolderOf(std::string_view path);

}  // namespace tq
