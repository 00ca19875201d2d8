#include "profile.h"

// How a profile file is read.
//
// The whole file is read on every call and split into lines at CR LF, LF or
// a lone CR. Text after a NUL byte is not part of its line. Each line is
// trimmed of blanks (space, TAB, VT, FF and 0x1A) and is then one of:
//
//   blank    nothing left; dropped
//   header   starts with `[` and has a `]` after it: the name is the text
//            between the `[` and the last `]`, trimmed; the rest is ignored
//   entry    holds an `=`: key before the first `=`, value after it, trimmed
//   bare     anything else: a key without a value (lookups give the default)
//
// Entries and bare lines that start with `;` are comments: lists leave them
// out, but a lookup spelled with the `;` still finds them.
//
// Lines before the first header form the section "", which is always there
// (also when empty) and hides every `[]` section. Names asked for are trimmed
// (except the section of a key list) and match with ASCII letters folded;
// the first matching section and, in it, the first matching key wins.
//
// A change rewrites the whole file from its lines: `[name]`, `key=value`,
// bare and comment lines trimmed, CR LF after each, blank lines gone. A
// write or delete that changes nothing leaves the file's bytes alone.

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "fs.h"
#include "plain_text.h"

namespace tq::platform {
namespace {

// Longest section, key or value a write accepts. Longer strings are known to
// break other writers of these files, so ours refuses them.
constexpr std::size_t kMaxWritten = 32766;
// ProfileGetInt reads its value with a buffer of this size: longer values are
// cut (a value of 30 digits loses its last one).
constexpr std::size_t kIntBuffer = 30;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// The blanks around names and values in these files.
constexpr std::string_view kBlanks = " \t\v\f\x1a";

std::string_view TrimLeft(std::string_view s) { return TrimEnds(s, kBlanks, {}); }
std::string_view Trim(std::string_view s) { return TrimEnds(s, kBlanks, kBlanks); }

bool SameName(std::string_view a, std::string_view b) { return EqualsNoCase(a, b); }

// ---------------------------------------------------------------------------
// Encodings. A file without a byte-order mark is bytes of the ANSI code page
// and is used as it stands. A UTF-8 file is kept as its own bytes (so that a
// rewrite keeps even malformed sequences); a UTF-16 file is held as UTF-8,
// with unpaired surrogates kept as three-byte sequences so that they survive
// a rewrite. Names and values cross between the caller's code page 1252 and
// such a file through the converters below.

enum class Encoding { Ansi, Utf8, Utf16Le, Utf16Be };

// Code page 1252 from 0x80 to 0x9F. The five unassigned bytes map to the C1
// control characters of the same number, so every byte survives a round trip.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr std::uint32_t kInvalid = 0xFFFFFFFFu;

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes the sequence at s[i]: answers the bytes it takes and sets `cp`, or
// kInvalid for a malformed sequence (which then takes its longest valid
// prefix, at least one byte). Encoded surrogates are accepted.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  std::size_t need;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0Fu;
    if (b0 == 0xE0) lo = 0xA0;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07u;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    cp = kInvalid;
    return 1;
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) {
      cp = kInvalid;
      return k;
    }
    const auto c = static_cast<unsigned char>(s[i + k]);
    if (c < lo || c > hi) {
      cp = kInvalid;
      return k;
    }
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (c & 0x3Fu);
  }
  return need + 1;
}

std::string AnsiToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : b);
  }
  return out;
}

// Characters that code page 1252 lacks become `?`; one outside the 16-bit
// range counts as two characters (its surrogate pair), so `??`.
std::string Utf8ToAnsi(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    std::uint32_t cp;
    i += DecodeUtf8(s, i, cp);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF) ||
        (cp >= 0x80 && cp < 0xA0 && kCp1252High[cp - 0x80] == cp)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (std::size_t k = 0; k < 32; ++k)
      if (kCp1252High[k] == cp) mapped = static_cast<char>(0x80 + k);
    out += mapped;
    if (cp != kInvalid && cp > 0xFFFF) out += '?';
  }
  return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool little) {
  std::vector<std::uint32_t> units;
  units.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(little ? (a | (b << 8)) : ((a << 8) | b));
  }
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    std::uint32_t u = units[i];
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] < 0xE000) {
      u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, u);
  }
  return out;
}

std::string Utf8ToUtf16(std::string_view s, bool little) {
  std::string out;
  out.reserve(s.size() * 2);
  auto put = [&](std::uint32_t u) {
    const char a = static_cast<char>(u & 0xFF), b = static_cast<char>(u >> 8);
    out += little ? a : b;
    out += little ? b : a;
  };
  for (std::size_t i = 0; i < s.size();) {
    std::uint32_t cp;
    i += DecodeUtf8(s, i, cp);
    if (cp == kInvalid) cp = 0xFFFD;
    if (cp > 0xFFFF) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

// Caller's bytes into the file's text, and back.
std::string ToFile(Encoding e, std::string_view s) {
  return e == Encoding::Ansi ? std::string(s) : AnsiToUtf8(s);
}
std::string FromFile(Encoding e, std::string_view s) {
  return e == Encoding::Ansi ? std::string(s) : Utf8ToAnsi(s);
}

// ---------------------------------------------------------------------------
// The parsed file.

struct Line {
  enum class Kind { Header, Entry, Bare };
  Kind kind;
  std::string name;   // the header's name, the entry's key, or a bare line's text
  std::string value;  // entries only: as it is written back
  bool IsComment() const { return kind != Kind::Header && !name.empty() && name[0] == ';'; }
};

struct Document {
  Encoding encoding = Encoding::Ansi;
  std::vector<Line> lines;
};

void ParseLine(std::string_view raw, std::vector<Line>& lines) {
  raw = raw.substr(0, raw.find('\0'));
  const std::string_view t = Trim(raw);
  if (t.empty()) return;
  if (t[0] == '[') {
    const std::size_t close = t.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      lines.push_back({Line::Kind::Header, std::string(Trim(t.substr(1, close - 1))), {}});
      return;
    }
  }
  const std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) {
    lines.push_back({Line::Kind::Bare, std::string(t), {}});
  } else {
    lines.push_back({Line::Kind::Entry, std::string(Trim(t.substr(0, eq))),
                     std::string(Trim(t.substr(eq + 1)))});
  }
}

std::vector<Line> ParseText(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    ParseLine(text.substr(pos, end - pos), lines);
    pos = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

Document Decode(std::string_view bytes) {
  Document doc;
  std::string converted;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    doc.encoding = Encoding::Utf8;
    bytes.remove_prefix(3);
  } else if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") {
    const bool little = bytes[0] == '\xFF';
    doc.encoding = little ? Encoding::Utf16Le : Encoding::Utf16Be;
    converted = Utf16ToUtf8(bytes.substr(2), little);
    bytes = converted;
  }
  doc.lines = ParseText(bytes);
  return doc;
}

std::string Encode(const Document& doc) {
  std::string text;
  for (const Line& l : doc.lines) {
    switch (l.kind) {
      case Line::Kind::Header:
        // `[]` headers are written back too. Left out, their keys would join
        // the section before them and change what that section reads.
        text += '[';
        text += l.name;
        text += ']';
        break;
      case Line::Kind::Entry:
        text += l.name;
        text += '=';
        text += l.value;
        break;
      case Line::Kind::Bare:
        text += l.name;
        break;
    }
    text += "\r\n";
  }
  switch (doc.encoding) {
    case Encoding::Ansi:
      // A first line that starts with the bytes of a byte-order mark would
      // make the file read as another encoding: a blank line goes first.
      if (text.rfind("\xEF\xBB\xBF", 0) == 0 || text.rfind("\xFF\xFE", 0) == 0 ||
          text.rfind("\xFE\xFF", 0) == 0) {
        return "\r\n" + text;
      }
      return text;
    case Encoding::Utf8: return "\xEF\xBB\xBF" + text;
    case Encoding::Utf16Le: return "\xFF\xFE" + Utf8ToUtf16(text, true);
    case Encoding::Utf16Be: return "\xFE\xFF" + Utf8ToUtf16(text, false);
  }
  return text;
}

// The body of a section: lines [begin, end), after its header (kNone for the
// headerless section at the top).
struct Section {
  std::size_t header;
  std::size_t begin;
  std::size_t end;
};

std::size_t NextHeader(const std::vector<Line>& lines, std::size_t from) {
  while (from < lines.size() && lines[from].kind != Line::Kind::Header) ++from;
  return from;
}

// `name` is trimmed and in the file's encoding. The name "" is always the
// headerless section, so sections under `[]` are never found.
std::optional<Section> FindSection(const std::vector<Line>& lines, std::string_view name) {
  if (name.empty()) return Section{kNone, 0, NextHeader(lines, 0)};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    if (l.kind == Line::Kind::Header && !l.name.empty() && SameName(l.name, name))
      return Section{i, i + 1, NextHeader(lines, i + 1)};
  }
  return std::nullopt;
}

std::size_t FindKey(const std::vector<Line>& lines, const Section& s, std::string_view key) {
  for (std::size_t i = s.begin; i < s.end; ++i)
    if (SameName(lines[i].name, key)) return i;
  return kNone;
}

// ---------------------------------------------------------------------------
// Files. Small private helpers on the C library so that this layer stands on
// its own.

// Both separators are accepted, and on POSIX a name that differs only in
// letter case from an existing file finds that file, as on Windows.
std::string NativeName(const std::string& name) { return NativePath(name); }

enum class Read { Ok, Missing, Failed };

#ifdef _WIN32
// Opened with every share mode, delete included: a program that reads the
// file at the moment another one puts a new version in its place must not
// make that replacement fail.
Read ReadBytes(const std::string& path, std::string& out) {
  out.clear();
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    return (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) ? Read::Missing : Read::Failed;
  }
  // A folder cannot be opened this way; anything else that is not a disk
  // file is no profile file either, and never to be replaced.
  bool ok = GetFileType(h) == FILE_TYPE_DISK;
  char chunk[4096];
  for (DWORD got = 0; ok;) {
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) ok = false;
    else if (got == 0) break;
    else out.append(chunk, got);
  }
  CloseHandle(h);
  return ok ? Read::Ok : Read::Failed;
}
#else
Read ReadBytes(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return (errno == ENOENT || errno == ENOTDIR) ? Read::Missing : Read::Failed;
#ifdef _WIN32
  struct _stat st {};
  const bool regular = _fstat(_fileno(f), &st) == 0 && (st.st_mode & _S_IFREG) != 0;
#else
  struct stat st {};
  const bool regular = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
#endif
  if (!regular) {  // a folder, say: not a profile file, and never to be replaced
    std::fclose(f);
    return Read::Failed;
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = std::fread(out.data(), 1, out.size(), f);
  out.resize(got);
  // The file may have grown since its size was taken.
  char chunk[4096];
  while (!std::ferror(f) && !std::feof(f)) {
    const std::size_t k = std::fread(chunk, 1, sizeof chunk, f);
    out.append(chunk, k);
  }
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok ? Read::Ok : Read::Failed;
}
#endif

// How many times a profile file has been read (ProfileFileReads).
std::atomic<std::size_t> g_reads{0};

Read Load(const std::string& path, Document& doc) {
  g_reads.fetch_add(1, std::memory_order_relaxed);
  std::string bytes;
  const Read r = ReadBytes(path, bytes);
  doc = r == Read::Ok ? Decode(bytes) : Document{};
  return r;
}

#ifdef _WIN32
int OpenNew(const std::string& name) {
  return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}
long WriteSome(int fd, const char* p, std::size_t n) {
  return _write(fd, p, static_cast<unsigned>(n > 0x10000000 ? 0x10000000 : n));
}
bool Flush(int fd) { return _commit(fd) == 0; }
bool CloseFd(int fd) { return _close(fd) == 0; }
// Another program that has the file open for a moment without sharing its
// deletion (reading it, say) makes the replacement fail: it is tried again
// for up to two seconds before the write is given up.
bool Replace(const std::string& from, const std::string& to) {
  for (DWORD waited = 0;; waited += 10) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD e = GetLastError();
    if ((e != ERROR_SHARING_VIOLATION && e != ERROR_ACCESS_DENIED) || waited >= 2000) return false;
    Sleep(10);
  }
}
#else
int OpenNew(const std::string& name) { return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666); }
long WriteSome(int fd, const char* p, std::size_t n) { return static_cast<long>(write(fd, p, n)); }
bool Flush(int fd) { return fsync(fd) == 0; }
bool CloseFd(int fd) { return close(fd) == 0; }
bool Replace(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
#endif

std::string TempSuffix() {
  static const unsigned seed = std::random_device{}();
  static std::atomic<unsigned> counter{0};
  const unsigned v = seed ^ (counter.fetch_add(1) * 2654435761u);
  char s[16];
  std::snprintf(s, sizeof s, ".~%08x", v);
  return s;
}

// Writes `bytes` to a new file beside `path`, then puts it in the place of
// `path` in one step. Until that step the old file is untouched, and on any
// failure the temporary file is removed again.
bool ReplaceContents(const std::string& path, const std::string& bytes) {
  std::string target = path;
#ifndef _WIN32
  struct stat st {};
  bool existed = false;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Write through a symbolic link rather than replace the link itself.
    if (char* real = realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  if (stat(target.c_str(), &st) == 0) {
    existed = true;
    // A read-only file stays as it is, as it would on Windows.
    if (access(target.c_str(), W_OK) != 0) return false;
  }
#endif
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + TempSuffix();
    fd = OpenNew(temp);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    const long k = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (k <= 0) ok = false;
    else done += static_cast<std::size_t>(k);
  }
#ifndef _WIN32
  if (ok && existed) ok = fchmod(fd, st.st_mode & 07777) == 0;
#endif
  ok = Flush(fd) && ok;
  ok = CloseFd(fd) && ok;
  ok = ok && Replace(temp, target);
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// ---------------------------------------------------------------------------
// Results into the caller's buffer (n >= 1).

std::size_t CopyRaw(std::string_view s, char* buf, std::size_t n) {
  const std::size_t take = std::min(s.size(), n - 1);
  std::memcpy(buf, s.data(), take);
  buf[take] = '\0';
  return take;
}

// A value whose first and last characters are the same quote loses them.
// The value is cut to the buffer before the closing quote is taken off, so
// a quoted value needs room for its quotes: `"quoted"` read with n = 7 gives
// "quote". (An empty cut never loses a further character.)
std::size_t CopyValue(std::string_view s, char* buf, std::size_t n) {
  const bool quoted = s.size() >= 2 && (s[0] == '"' || s[0] == '\'') && s.back() == s[0];
  if (!quoted) return CopyRaw(s, buf, n);
  const std::string_view rest = s.substr(1);
  std::size_t take = std::min(rest.size(), n - 1);
  if (n >= rest.size() && take > 0) --take;
  std::memcpy(buf, rest.data(), take);
  buf[take] = '\0';
  return take;
}

// `list` is the names, each ended by a NUL, and the final NUL. It counts as
// fitting only with a byte to spare; otherwise n-1 bytes are stored, the last
// of them a NUL, and the answer is n-2.
std::size_t CopyList(const std::string& list, char* buf, std::size_t n) {
  if (list.size() < n) {
    std::memcpy(buf, list.data(), list.size());
    return list.size() - 1;
  }
  if (n == 1) {
    buf[0] = '\0';
    return 0;
  }
  std::memcpy(buf, list.data(), n - 2);
  buf[n - 2] = '\0';
  return n - 2;
}

// Whether a write of `value` stores something that reads back as written.
// Nothing is escaped in these files, so a CR or LF would start a new line;
// a key with `=` would read back split, one starting with `;` as a comment
// and one starting with `[` as a header; an empty name cannot be read back
// reliably. Very long strings are refused as well (see kMaxWritten).
bool Storable(const char* section, const char* key, const char* value) {
  for (const char* s : {section, key, value}) {
    const std::string_view v(s);
    if (v.size() > kMaxWritten || v.find_first_of("\r\n") != std::string_view::npos) return false;
  }
  const std::string_view k = Trim(key);
  return !Trim(section).empty() && !k.empty() && k.find('=') == std::string_view::npos &&
         k[0] != ';' && k[0] != '[';
}

}  // namespace

struct ProfileSnapshot::Contents {
  Document doc;
};

ProfileSnapshot::ProfileSnapshot(const std::string& file) {
  auto contents = std::make_shared<Contents>();
  Load(NativeName(file), contents->doc);
  contents_ = std::move(contents);
}

std::size_t ProfileSnapshot::GetString(const char* section, const char* key, const char* def,
                                       char* buf, std::size_t n) const {
  if (!buf || n == 0) return 0;
  std::string_view fallback = def ? def : "";
  const Document& doc = contents_->doc;

  if (!section) {
    std::string list;
    for (const Line& l : doc.lines) {
      if (l.kind != Line::Kind::Header || l.name.empty()) continue;
      list += FromFile(doc.encoding, l.name);
      list += '\0';
    }
    list += '\0';
    return CopyList(list, buf, n);
  }

  if (!key) {
    // The key names. Here the section name is taken as given, not trimmed.
    // When the buffer would start with a NUL (no keys, nothing fits, or the
    // first key is the empty one) the default is stored instead; it keeps
    // its trailing spaces.
    const std::optional<Section> sect = FindSection(doc.lines, ToFile(doc.encoding, section));
    std::string list;
    if (sect) {
      for (std::size_t i = sect->begin; i < sect->end; ++i) {
        const Line& l = doc.lines[i];
        if (l.kind != Line::Kind::Entry || l.IsComment()) continue;
        list += FromFile(doc.encoding, l.name);
        list += '\0';
      }
    }
    if (!list.empty()) {
      list += '\0';
      const bool starts_empty = list[0] == '\0' || (list.size() >= n && n <= 2);
      if (!starts_empty) return CopyList(list, buf, n);
    }
    return CopyValue(fallback, buf, n);
  }

  const std::optional<Section> sect = FindSection(doc.lines, ToFile(doc.encoding, Trim(section)));
  if (sect) {
    const std::size_t i = FindKey(doc.lines, *sect, ToFile(doc.encoding, Trim(key)));
    if (i != kNone && doc.lines[i].kind == Line::Kind::Entry)
      return CopyValue(FromFile(doc.encoding, doc.lines[i].value), buf, n);
  }
  // The default loses its trailing spaces (spaces only), then reads like a value.
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return CopyValue(fallback, buf, n);
}

std::string ProfileSnapshot::String(const char* section, const char* key, const char* def,
                                    std::size_t n) const {
  if (n == 0) return {};
  std::string buf(n, '\0');
  buf.resize(GetString(section, key, def, buf.data(), n));
  return buf;
}

std::size_t ProfileGetString(const char* section, const char* key, const char* def,
                             char* buf, std::size_t n, const std::string& file) {
  if (!buf || n == 0) return 0;
  return ProfileSnapshot(file).GetString(section, key, def, buf, n);
}

std::size_t ProfileFileReads() { return g_reads.load(std::memory_order_relaxed); }

std::string ProfileString(const char* section, const char* key, const char* def,
                          const std::string& file, std::size_t n) {
  if (n == 0) return {};
  return ProfileSnapshot(file).String(section, key, def, n);
}

// An empty value is the default. Otherwise: blanks, an optional sign, then
// hexadecimal digits after a lowercase "0x" or decimal digits, up to the
// first other character; the number wraps modulo 2^32.
std::uint32_t ProfileGetInt(const char* section, const char* key, int def, const std::string& file) {
  const auto fallback = static_cast<std::uint32_t>(def);
  if (!section || !key) return fallback;
  char buf[kIntBuffer];
  const std::size_t len = ProfileGetString(section, key, "", buf, sizeof buf, file);
  if (len == 0) return fallback;
  const std::string_view s = TrimLeft(std::string_view(buf, len));
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::uint32_t v = 0;
  if (i + 1 < s.size() && s[i] == '0' && s[i + 1] == 'x') {
    for (i += 2; i < s.size(); ++i) {
      const char c = s[i];
      unsigned d;
      if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
      else break;
      v = v * 16u + d;
    }
  } else {
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10u + static_cast<unsigned>(s[i] - '0');
  }
  return negative ? 0u - v : v;
}

bool ProfileWriteString(const char* section, const char* key, const char* value,
                        const std::string& file) {
  if (!section) return false;
  const bool store = key && value;
  if (store && !Storable(section, key, value)) return false;

  const std::string path = NativeName(file);
  Document doc;
  switch (Load(path, doc)) {
    case Read::Failed: return false;  // never replace a file we could not read
    case Read::Missing:
      if (!store) return true;  // nothing to delete, and no file is made for it
      break;
    case Read::Ok: break;
  }
  std::vector<Line>& lines = doc.lines;
  const std::optional<Section> sect = FindSection(lines, ToFile(doc.encoding, Trim(section)));

  if (!key) {
    if (!sect || (sect->header == kNone && sect->end == 0)) return true;
    const std::size_t first = sect->header == kNone ? 0 : sect->header;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first),
                lines.begin() + static_cast<std::ptrdiff_t>(sect->end));
  } else if (!value) {
    const std::size_t i = sect ? FindKey(lines, *sect, ToFile(doc.encoding, Trim(key))) : kNone;
    if (i == kNone) return true;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  } else {
    // New names and the value lose their leading blanks and keep their
    // trailing ones until the next rewrite; they are never seen on reading.
    std::string k = ToFile(doc.encoding, TrimLeft(key));
    std::string v = ToFile(doc.encoding, TrimLeft(value));
    if (!sect) {
      lines.push_back({Line::Kind::Header, ToFile(doc.encoding, TrimLeft(section)), {}});
      lines.push_back({Line::Kind::Entry, std::move(k), std::move(v)});
    } else if (const std::size_t i = FindKey(lines, *sect, Trim(k)); i != kNone) {
      // Rewritten where it stands, keeping the file's spelling of the key.
      Line& l = lines[i];
      if (l.kind == Line::Kind::Entry && l.value == v) return true;
      l.kind = Line::Kind::Entry;
      l.value = std::move(v);
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(sect->end),
                   Line{Line::Kind::Entry, std::move(k), std::move(v)});
    }
  }
  return ReplaceContents(path, Encode(doc));
}

}  // namespace tq::platform
