#pragma once
// Private-profile (INI) files, read and written the way the Windows profile
// functions do, so that files stay interchangeable with programs that use
// those functions. Our own reader and writer on every platform.
//
// `file` is a path (relative names are taken from the current directory;
// `\` and `/` are both separators). A null `section`, `key` or `value` has
// the meaning it has for the Windows functions (lists, section deletion,
// key deletion). The file is read again on every call: nothing is cached,
// except by a ProfileSnapshot, which reads it once for several look-ups.
//
// Files with a UTF-8 or UTF-16 byte-order mark are read and kept in their
// encoding; the strings passed in and handed back are always bytes of the
// ANSI code page 1252.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tq::platform {

// Like GetPrivateProfileStringA: copies at most n-1 characters and a NUL into
// `buf` and answers the number of characters stored. With key == nullptr the
// section's key names, with section == nullptr the section names, each ended
// by a NUL, with one more NUL at the end.
std::size_t ProfileGetString(const char* section, const char* key, const char* def,
                             char* buf, std::size_t n, const std::string& file);

// Convenience form: the value as a std::string read with a buffer of n bytes.
// A list comes back with the NUL after each name (the final NUL is left out).
std::string ProfileString(const char* section, const char* key, const char* def,
                          const std::string& file, std::size_t n = 4096);

// A profile file read once: its look-ups answer what ProfileGetString and
// ProfileString would have answered at the moment it was read, for callers
// that take several keys of one file at a time (a file that does not exist
// or cannot be read has no keys). Copies share the contents.
class ProfileSnapshot {
 public:
  explicit ProfileSnapshot(const std::string& file);
  std::size_t GetString(const char* section, const char* key, const char* def, char* buf,
                        std::size_t n) const;
  std::string String(const char* section, const char* key, const char* def,
                     std::size_t n = 4096) const;

 private:
  struct Contents;
  std::shared_ptr<const Contents> contents_;
};

// How many times this layer has read a profile file since the program
// started, writes included (a write reads the file first). Tests count the
// reads that an operation makes with it.
std::size_t ProfileFileReads();

// Like GetPrivateProfileIntA. A null section or key answers the default.
std::uint32_t ProfileGetInt(const char* section, const char* key, int def, const std::string& file);

// Like WritePrivateProfileStringA: value == nullptr deletes the key,
// key == nullptr deletes the section. The file is rewritten through a
// temporary file in the same folder; a failure leaves the old file intact.
// A write that would not read back as written is refused (false, nothing
// changed): a CR or LF anywhere, an empty section or key name, a key that
// holds `=` or starts with `;` or `[`, or a string of more than 32766 bytes.
bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const std::string& file);

}  // namespace tq::platform
