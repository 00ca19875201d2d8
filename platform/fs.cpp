// The parts of the file layer that are the same on every system: ownership
// of a file handle, copies and temporary names, built on the File class and
// the name functions.
#include "platform/fs.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

namespace tq::platform {

// True when both names lead to one existing file: a copy onto itself would
// truncate the source before reading it.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(NativePath(a), NativePath(b), ec) && !ec;
}

std::string FullPath(const std::string& name) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(NativePath(name), ec);
  return ec ? NativePath(name) : full.lexically_normal().string();
}

std::vector<std::string> FilesInFolder(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir.empty() ? CurrentDirectory() : NativePath(dir), ec),
       end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  return names;
}

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool ReadFileBytes(const std::string& name, std::string& out) {
  out.clear();
  File f;
  if (!f.Open(name, File::ReadOnly)) return false;
  // One read of the size the file has, then blocks for whatever it may
  // have grown by since.
  const std::int64_t size = f.Seek(0, 2);
  if (size > 0) {
    if (f.Seek(0, 0) != 0) return false;
    out.resize(static_cast<std::size_t>(size));
    const long n = f.Read(out.data(), out.size());
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  char block[4096];
  long n;
  while ((n = f.Read(block, sizeof block)) > 0) out.append(block, static_cast<std::size_t>(n));
  return true;
}

bool CopyFileBytes(const std::string& from, const std::string& to, std::size_t block) {
  if (block == 0) block = 1;
  File in;
  if (!in.Open(from, File::ReadOnly)) return false;
  if (SameFile(from, to)) return false;
  File out;
  if (!out.Create(to)) return false;
  std::vector<char> buf(block);
  for (;;) {
    const long n = in.Read(buf.data(), block);
    if (n < 0) return false;
    if (n == 0) break;
    if (out.Write(buf.data(), static_cast<std::size_t>(n)) != n) return false;
  }
  return true;
}

bool MakeTempName(const std::string& pattern, std::string& out, const std::string& extension) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr std::uint64_t kRadix = sizeof kChars - 1;
  constexpr std::uint64_t kMaxTries = 100000;

  std::size_t xs = 0;
  while (xs < pattern.size() && pattern[pattern.size() - 1 - xs] == 'X') ++xs;
  if (xs == 0) return false;
  const std::size_t first = pattern.size() - xs;

  // The number of distinct names, capped: short patterns are searched
  // through completely, long ones tried at random.
  std::uint64_t space = 1;
  bool all = true;
  for (std::size_t i = 0; i < xs; ++i) {
    if (space > kMaxTries) {
      all = false;
      break;
    }
    space *= kRadix;
  }

  static std::mutex lock;
  static std::mt19937_64 gen{std::random_device{}()};
  std::uint64_t start;
  {
    std::lock_guard<std::mutex> hold(lock);
    start = gen();
  }

  std::string name = pattern;
  const std::uint64_t tries = all ? space : kMaxTries;
  for (std::uint64_t i = 0; i < tries; ++i) {
    std::uint64_t v;
    if (all) {
      v = (start + i) % space;
    } else {
      std::lock_guard<std::mutex> hold(lock);
      v = gen();
    }
    for (std::size_t k = pattern.size(); k-- > first;) {
      name[k] = kChars[v % kRadix];
      v /= kRadix;
    }
    File f;
    bool exists = false;
    if (f.CreateNew(name + extension, &exists)) {
      out = name + extension;
      return true;
    }
    if (!exists) return false;  // a missing or closed folder: no name will do
  }
  return false;
}

}  // namespace tq::platform
