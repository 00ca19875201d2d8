// Buffered output files of the generator and the messages of their failures.
#include "generator/output_file.h"

#include <cerrno>
#include <cstdarg>

#include "common/messages.h"
#include "common/string_numbers.h"
#include "generator/code_text.h"

namespace tq::gen {

namespace {
constexpr std::size_t kFlushSize = 16384;
CreatedFiles* collector = nullptr;
}  // namespace

CreatedFiles::CreatedFiles() : outer_(collector) { collector = this; }

CreatedFiles::~CreatedFiles() { collector = outer_; }

std::size_t CreatedFiles::Written() const {
  std::size_t n = 0;
  for (const std::string& name : names_)
    if (platform::FileExists(name)) ++n;
  return n;
}

void CreatedFiles::Note(const std::string& name) {
  if (!collector) return;
  for (const std::string& known : collector->names_)
    if (known == name) return;
  collector->names_.push_back(name);
}

OutputFile::~OutputFile() {
  if (file_.IsOpen()) Close();
}

bool OutputFile::Create(const std::string& name) {
  if (file_.IsOpen()) Close();
  name_ = name;
  pending_.clear();
  failed_ = false;
  if (!file_.Create(name)) return false;
  CreatedFiles::Note(name);
  return true;
}

bool OutputFile::Append(const std::string& name) {
  if (file_.IsOpen()) Close();
  name_ = name;
  pending_.clear();
  failed_ = false;
  if (!file_.Open(name, platform::File::WriteOnly)) return false;
  if (file_.Seek(0, 2) < 0) {
    file_.Close();
    return false;
  }
  return true;
}

void OutputFile::Write(std::string_view text) {
  if (!file_.IsOpen()) return;
  pending_.append(text);
  if (pending_.size() >= kFlushSize) Flush();
}

void OutputFile::Write(const void* data, std::size_t count) {
  Write(std::string_view(static_cast<const char*>(data), count));
}

void OutputFile::Print(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = VPrintf(format, args);
  va_end(args);
  Write(text);
}

void OutputFile::Flush() {
  if (pending_.empty()) return;
  if (file_.Write(pending_.data(), pending_.size()) != static_cast<long>(pending_.size()))
    failed_ = true;
  pending_.clear();
}

bool OutputFile::Close() {
  if (!file_.IsOpen()) return !failed_;
  Flush();
  file_.Close();
  return !failed_;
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

bool CreateOutput(OutputFile& out, const std::string& name, Owner owner) {
  if (out.Create(name)) return true;
  const int code = LastOpenError();
  MessageWarning(kStrUnableToCreateFile, name.c_str(), owner);
  ShowOpenError(code, owner);
  return false;
}

bool AppendOutput(OutputFile& out, const std::string& name, Owner owner) {
  if (out.Append(name)) return true;
  const int code = LastOpenError();
  MessageWarning(kStrUnableToOpenFile, name.c_str(), owner);
  ShowOpenError(code, owner);
  return false;
}

}  // namespace tq::gen
