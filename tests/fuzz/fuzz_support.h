#pragma once
// What the fuzz targets share: a check that stops the run, and a folder of
// the target's own for the files it writes (made on first use under the
// system's temporary folder, removed when the run ends normally), so that
// targets run side by side never share a file. Crash inputs still go where
// libFuzzer puts them (the current folder, or -artifact_prefix).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/fs.h"

namespace tq::fuzz {

inline void Require(bool condition) {
  if (!condition) __builtin_trap();
}

class OwnFolder {
 public:
  OwnFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tq-fuzz-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr);
    path_ = pattern;
  }
  ~OwnFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The path of `name` in the target's own folder.
inline std::string FuzzPath(const std::string& name) {
  static OwnFolder folder;
  return folder.path() + "/" + name;
}

inline void WriteBytes(const std::string& name, const std::uint8_t* data, std::size_t size) {
  platform::File out;
  Require(out.Create(name));
  Require(out.Write(data, size) == static_cast<long>(size));
}

inline std::string ReadBytes(const std::string& name) {
  platform::File in;
  std::string bytes;
  if (!in.Open(name, platform::File::ReadOnly)) return bytes;
  char buf[4096];
  for (long n; (n = in.Read(buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
  return bytes;
}

}  // namespace tq::fuzz
