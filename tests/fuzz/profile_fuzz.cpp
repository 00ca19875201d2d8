// Fuzz target: the profile (INI) file reader and writer on an arbitrary
// file. Every section and key it lists can be read; a value written reads
// back as written, and a second write of the same value leaves the file as
// the first one did.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/profile.h"

namespace {

using tq::fuzz::Require;

std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find('\0', start);
    if (end == std::string::npos) end = list.size();
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace p = tq::platform;
  static const std::string name = tq::fuzz::FuzzPath("FUZZ.INI");
  tq::fuzz::WriteBytes(name, data, size);
  const std::vector<std::string> sections = Names(p::ProfileString(nullptr, nullptr, "", name, 1 << 16));
  std::size_t looked = 0;
  for (const std::string& section : sections) {
    if (++looked > 16) break;
    for (const std::string& key : Names(p::ProfileString(section.c_str(), nullptr, "", name, 1 << 16))) {
      p::ProfileString(section.c_str(), key.c_str(), "?", name);
      p::ProfileGetInt(section.c_str(), key.c_str(), -1, name);
    }
  }
  char small[8];
  p::ProfileGetString(sections.empty() ? "S" : sections[0].c_str(), nullptr, "", small, sizeof small,
                      name);

  const char* section = "Fuzz Written";
  const std::string value = "v=" + std::to_string(size);
  if (p::ProfileWriteString(section, "Key", value.c_str(), name)) {
    Require(p::ProfileString(section, "Key", "", name) == value);
    const std::string once = tq::fuzz::ReadBytes(name);
    Require(p::ProfileWriteString(section, "Key", value.c_str(), name));
    Require(tq::fuzz::ReadBytes(name) == once);
    Require(p::ProfileWriteString(section, "Key", nullptr, name));
    Require(p::ProfileString(section, "Key", "gone", name) == "gone");
  }
  return 0;
}
