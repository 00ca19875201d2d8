/*
 * Wraps the caller's file callbacks in exact-length reads and writes, loads and replaces whole
 * small files by name, and takes path names apart. The callback helpers call through the TqFile
 * pointers without testing them, so Usable has to be asked first.
 */
#include "drivers/common/file_io.h"

#include <ctime>

#include "platform/fs.h"

namespace tq::drv {

bool Usable(const TqFile* f) {
  return f && f->read_at && f->write_at && f->size && f->truncate;
}

bool ReadExact(TqFile* f, std::int64_t offset, void* buf, std::uint32_t n) {
  if (n == 0) return true;
  // A short count and a negative answer both fail here; ReadSome passes the raw count on for
  // callers that accept less.
  return f->read_at(f->context, offset, buf, n) == static_cast<std::int32_t>(n);
}

bool WriteExact(TqFile* f, std::int64_t offset, const void* buf, std::uint32_t n) {
  if (n == 0) return true;
  return f->write_at(f->context, offset, buf, n) == static_cast<std::int32_t>(n);
}

std::int32_t ReadSome(TqFile* f, std::int64_t offset, void* buf, std::uint32_t n) {
  return f->read_at(f->context, offset, buf, n);
}

std::int64_t Length(TqFile* f) { return f->size(f->context); }

bool ReadSmallFile(const std::string& name, std::string& bytes, std::size_t limit) {
  platform::File file;
  if (!file.Open(name, platform::File::ReadOnly)) return false;
  bytes.clear();
  char chunk[4096];
  for (;;) {
    long got = file.Read(chunk, sizeof chunk);
    if (got < 0) return false;
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    // Tested after the append, so exactly limit bytes pass, while a refused file leaves more than
    // limit bytes in the buffer.
    if (bytes.size() > limit) return false;
  }
  return true;
}

bool WriteFileSafely(const std::string& name, const std::string& bytes) {
  // The new content is written in full beside the target, which stays untouched until the replace;
  // a failed write or replace removes the temporary file.
  const std::string temp = name + ".$$$";
  {
    // The inner block ends this object's life before ReplaceFile works on the same name.
    platform::File file;
    if (!file.Create(temp)) return false;
    if (file.Write(bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) {
      file.Close();
      platform::RemoveFile(temp);
      return false;
    }
  }
  if (!platform::ReplaceFile(temp, name)) {
    platform::RemoveFile(temp);
    return false;
  }
  return true;
}

void Today(int& year, int& month, int& day) {
  // Every appended record stamps the date: the conversion is done once a second.
  thread_local std::time_t last = -1;
  thread_local std::tm tm{};
  std::time_t now = std::time(nullptr);
  if (now != last) {
#ifdef _WIN32
    localtime_s(&tm, &now);
#else
    localtime_r(&now, &tm);
#endif
    last = now;
  }
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
}

namespace {
std::size_t LastSeparator(const std::string& path) {
  // The colon counts too: "C:a.dat" splits into "C:" and "a.dat".
  std::size_t p = path.find_last_of("/\\:");
  return p;
}
}  // namespace

std::string BaseName(const std::string& path) {
  std::size_t p = LastSeparator(path);
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string DirName(const std::string& path) {
  std::size_t p = LastSeparator(path);
  // The separator stays on, so DirName followed by BaseName gives the path back.
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

std::size_t ExtensionDot(const std::string& path) {
  std::size_t sep = LastSeparator(path);
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return dot;
  // A dot inside a directory name is no extension, as in "a.b/c".
  if (sep != std::string::npos && dot < sep) return std::string::npos;
  return dot;
}

std::string ReplaceExtension(const std::string& path, const char* upper, const char* lower) {
  const std::size_t dot = ExtensionDot(path);
  // The first letter of the old extension picks the case: "x.dat" takes lower, while "x.DAT" or a
  // name without extension takes upper.
  const bool small = dot != std::string::npos && dot + 1 < path.size() && path[dot + 1] >= 'a' &&
                     path[dot + 1] <= 'z';
  // The cut removes the dot, so the replacement must bring its own; with no dot found, substr
  // keeps the whole path.
  return path.substr(0, dot) + (small ? lower : upper);
}

}  // namespace tq::drv
