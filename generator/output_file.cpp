// The in-memory output of a generation run, its commit to disk, and the
// messages of file failures.
#include "generator/output_file.h"

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "generator/code_text.h"
#include "platform/fs.h"

namespace tq::gen {

namespace {

bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

}  // namespace

const OutputSet::Listing& OutputSet::Here() {
  if (!here_) {
    here_.emplace();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::CurrentDirectory(), ec), end;
         !ec && it != end; it.increment(ec)) {
      const std::string name = textrules::UpperCase(it->path().filename().string());
      if (it->is_directory(ec))
        here_->folders.insert(name);
      else if (it->is_regular_file(ec))
        here_->files.insert(name);
    }
  }
  return *here_;
}

bool OutputSet::IsFolder(const std::string& name) {
  // A name in the current folder is looked up in one listing of it, taken
  // once: most outputs do not exist yet, and looking for each without
  // regard to case would read the whole folder every time. A folder that
  // appears later is found by the commit.
  if (!IsBareName(name)) return platform::DirectoryExists(name);
  return Here().folders.count(textrules::UpperCase(name)) > 0;
}

std::string* OutputSet::Create(const std::string& name) {
  // The text is kept until the commit, but a name that can never become a
  // file is refused now, where the writer can still report it and stop.
  if (name.empty()) {
    errno = EINVAL;
    return nullptr;
  }
  if (IsFolder(name)) {
    errno = EISDIR;
    return nullptr;
  }
  std::string& text = files_[name];
  text.clear();
  // The file the last run left is the best guess of this one's length:
  // room for that much is taken at once, so that a long text is not moved
  // again and again as it grows.
  if (IsBareName(name) && Here().files.count(textrules::UpperCase(name)) > 0) {
    const std::int64_t size = platform::FileSize(name);
    if (size > 0) text.reserve(static_cast<std::size_t>(size));
  }
  return &text;
}

std::string* OutputSet::Open(const std::string& name) {
  const auto it = files_.find(name);
  if (it != files_.end()) return &it->second;
  std::string bytes;
  errno = 0;
  if (!platform::ReadFileBytes(name, bytes)) {
    if (errno == 0) errno = ENOENT;
    return nullptr;
  }
  return &(files_[name] = std::move(bytes));
}

const std::string* OutputSet::Find(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

bool OutputSet::Commit(Owner owner) {
  written_ = 0;
  std::vector<platform::FileUpdate> updates;
  updates.reserve(files_.size());
  for (const auto& [name, text] : files_) updates.push_back({name, text});
  const bool ok = platform::UpdateFiles(updates);
  for (const platform::FileUpdate& u : updates) {
    if (u.written) ++written_;
    if (u.error == 0) continue;
    errno = u.error;
    const int code = LastOpenError();
    MessageWarning(kStrUnableToCreateFile, u.name.c_str(), owner);
    ShowOpenError(code, owner);
  }
  return ok;
}

bool OutputFile::Create(OutputSet& set, const std::string& name) {
  name_ = name;
  text_ = set.Create(name);
  return text_ != nullptr;
}

bool OutputFile::Append(OutputSet& set, const std::string& name) {
  name_ = name;
  text_ = set.Open(name);
  return text_ != nullptr;
}

int LastOpenError() {
  switch (errno) {
    case ENOENT: return 2;        // File not found
    case ENOTDIR:
    case ENAMETOOLONG: return 3;  // Path not found
    case EMFILE:
    case ENFILE: return 4;        // Too many open files
    case EACCES:
    case EPERM:
    case EISDIR: return 5;        // Access denied
    case EROFS: return 19;        // Disk is write-protected
    case ENOSPC: return 39;       // Handle disk full
    case EEXIST: return 80;       // File exists
    case EINVAL: return 87;       // Invalid parameter
    default: return 31;           // General failure
  }
}

void ShowOpenError(int code, Owner owner) {
  MessageWarning(code < 0 || code > 88 ? 88 : code, owner);
}

bool CreateOutput(OutputFile& out, OutputSet& set, const std::string& name, Owner owner) {
  if (out.Create(set, name)) return true;
  const int code = LastOpenError();
  MessageWarning(kStrUnableToCreateFile, name.c_str(), owner);
  ShowOpenError(code, owner);
  return false;
}

bool AppendOutput(OutputFile& out, OutputSet& set, const std::string& name, Owner owner) {
  if (out.Append(set, name)) return true;
  const int code = LastOpenError();
  MessageWarning(kStrUnableToOpenFile, name.c_str(), owner);
  ShowOpenError(code, owner);
  return false;
}

}  // namespace tq::gen
