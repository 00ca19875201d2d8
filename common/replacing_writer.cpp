/*
 * Sends lines to a temporary file and swaps it into the target's place on Commit. A non-empty
 * temp_ marks a file that still has to be committed or removed. Create sets it, a successful
 * Commit clears it, and Discard removes the file on failure, on a repeated Create and in the
 * destructor.
 */
#include "common/replacing_writer.h"

#include <cerrno>

#include "platform/fs.h"

namespace tq {

std::string FolderOf(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

ReplacingLineWriter::~ReplacingLineWriter() { Discard(); }

void ReplacingLineWriter::Discard() {
  // Closed before removal, since Windows normally refuses to delete an open file.
  if (out_.IsOpen()) out_.Close();
  if (!temp_.empty()) platform::RemoveFile(temp_);
  temp_.clear();
}

bool ReplacingLineWriter::Create(const std::string& target) {
  Discard();
  target_ = target;
  if (target.empty()) return false;
  std::string temp;
  if (!platform::MakeTempName(FolderOf(target) + "CPXXXXXX", temp)) return false;
  temp_ = temp;
  if (!out_.Create(temp_)) {
    Discard();
    return false;
  }
  return true;
}

bool ReplacingLineWriter::Commit() {
  if (temp_.empty()) return false;
  const bool written = out_.Close();
  if (!written || !platform::ReplaceFile(temp_, target_)) {
    Discard();
    return false;
  }
  temp_.clear();
  return true;
}

}  // namespace tq
