/*
 * Converts between a Descriptor and its small text form, moves that text to and from a file, and
 * derives the default connection and the table name for a file. ParseDescriptor reads what
 * DescriptorText writes and is strict: an unknown key or a missing end line refuses the whole
 * text. ConnectionWithoutPassword is applied both to parsed descriptors and to the connection
 * taken from the environment.
 */
#include "drivers/tqsql/descriptor.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/file_io.h"
#include "platform/fs.h"

namespace tq::drv::sql {

namespace {

constexpr std::size_t kMaxDescriptor = 4096;

// Changes only a to z, whatever the locale, and keeps the length, so positions found in the result
// also hold in the original.
std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// Four digits at most, so the value stays within 9999 and cannot overflow. Signs and spaces are
// refused.
bool ParseInt(const std::string& s, int& out) {
  if (s.empty() || s.size() > 4) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

}  // namespace

// Fills a local Descriptor and copies it to `out` only at the end, so a refused text leaves `out`
// unchanged.
bool ParseDescriptor(const std::string& text, const std::string& kind, Descriptor& out) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;   // every line ends, the last one too
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  if (lines.size() < 2 || lines.front() != "TQSQL " + kind + " 1" || lines.back() != "END") {
    return false;
  }
  Descriptor d;
  d.kind = kind;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Splits at the first equals sign only, since a connection has its own: CONNECT=DSN=SALES
    // gives the key CONNECT and the value DSN=SALES. A blank line has none and fails the text.
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "CONNECT") {
      d.connect = value;
    } else if (key == "TABLE") {
      d.table = value;
    } else if (key == "LENGTH") {
      if (!ParseInt(value, d.key_length)) return false;
    } else if (key == "KIND") {
      if (!ParseInt(value, d.key_kind)) return false;
    } else {
      return false;
    }
  }
  // CONNECT and TABLE are required; LENGTH and KIND may be missing and then keep the defaults of
  // Descriptor.
  if (d.connect.empty() || d.table.empty() || !ConnectionWithoutPassword(d.connect)) return false;
  for (char c : d.table) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  out = d;
  return true;
}

std::string DescriptorText(const Descriptor& d) {
  std::string text = "TQSQL " + d.kind + " 1\r\nCONNECT=" + d.connect + "\r\nTABLE=" + d.table +
                     "\r\n";
  if (d.kind == "INDEX") {
    text += "LENGTH=" + std::to_string(d.key_length) + "\r\nKIND=" +
            std::to_string(d.key_kind) + "\r\n";
  }
  return text + "END\r\n";
}

bool ReadDescriptorFile(TqFile* file, std::string& text) {
  if (!Usable(file)) return false;
  const std::int64_t size = Length(file);
  if (size < 0 || size > static_cast<std::int64_t>(kMaxDescriptor)) return false;
  text.assign(static_cast<std::size_t>(size), '\0');
  // An empty file is read successfully as empty text, which ParseDescriptor then refuses.
  return size == 0 || ReadExact(file, 0, text.data(), static_cast<std::uint32_t>(size));
}

bool WriteDescriptorFile(TqFile* file, const std::string& text) {
  if (!Usable(file) || !WriteExact(file, 0, text.data(), static_cast<std::uint32_t>(text.size()))) {
    return false;
  }
  // A shorter text over a longer one leaves old bytes after END, and ParseDescriptor would refuse
  // the file, so the rest is cut off.
  return Length(file) == static_cast<std::int64_t>(text.size()) ||
         file->truncate(file->context, static_cast<std::int64_t>(text.size())) == 0;
}

// Looks at the start of each part between semicolons, past leading spaces and in any letter case.
// "DSN=A; pwd=x" gives false; a part that merely contains PWD= further on does not count.
bool ConnectionWithoutPassword(const std::string& connect) {
  const std::string upper = UpperAscii(connect);
  std::size_t at = 0;
  for (;;) {
    std::size_t first = upper.find_first_not_of(' ', at);
    if (first == std::string::npos) return true;
    if (upper.compare(first, 4, "PWD=") == 0 || upper.compare(first, 9, "PASSWORD=") == 0) {
      return false;
    }
    std::size_t end = upper.find(';', first);
    if (end == std::string::npos) return true;
    at = end + 1;
  }
}

std::string DefaultConnection() {
  const char* c = std::getenv("TQSQL_CONNECT");
  return c && ConnectionWithoutPassword(c) ? c : "";
}

// Meant for when DefaultConnection came back empty: it tells a variable that is set but was
// refused from one that is unset or empty. It does not test the connection itself.
std::int32_t NoDefaultConnection() {
  const char* c = std::getenv("TQSQL_CONNECT");
  return c && *c ? TQ_ERR_ACCESS_DENIED : TQ_ERR_NETWORK_NAME;
}

std::string TableNameFor(const std::string& file_name, const char* own_extension) {
  std::string base = BaseName(file_name);
  const std::size_t dot = base.rfind('.');
  // Only the driver's own extension is dropped; another one stays in the name, so A.DAT becomes
  // a_dat before the suffix.
  if (own_extension && dot != std::string::npos &&
      UpperAscii(base.substr(dot)) == UpperAscii(own_extension)) {
    base = base.substr(0, dot);
  }
  // The folder the file is in, in one form: files of one name in two
  // projects get two tables.
  std::string folder = DirName(file_name);
  const bool absolute = !folder.empty() && (folder[0] == '/' || folder[0] == '\\' ||
                                            (folder.size() > 1 && folder[1] == ':'));
  // A relative name is resolved against the current directory, so the same relative name gives
  // another table after a change of directory.
  if (!absolute) folder = tq::platform::CurrentDirectory() + "/" + folder;
  std::string key;
  // Case, slash direction and trailing slashes are evened out, so C:\Data and c:/data/ give one
  // checksum.
  for (char c : UpperAscii(folder)) key += c == '\\' ? '/' : c;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  const std::uint32_t where = Crc32(key.data(), key.size());

  const char* prefix = std::getenv("TQSQL_PREFIX");
  std::string name;
  for (char c : std::string(prefix ? prefix : "") + base) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ? c : '_';
  }
  // The name must begin with a letter: "9 Lives" has become 9_lives and now turns into t9_lives.
  // An empty name becomes t.
  if (name.empty() || (name[0] >= '0' && name[0] <= '9') || name[0] == '_') name = "t" + name;
  // Cut before the suffix is added, so the folder's checksum is never lost: 50 characters plus an
  // underscore and 8 hex digits make 59 at most.
  if (name.size() > 50) name.resize(50);
  char suffix[10];
  std::snprintf(suffix, sizeof suffix, "_%08x", static_cast<unsigned>(where));
  return name + suffix;
}

}  // namespace tq::drv::sql
