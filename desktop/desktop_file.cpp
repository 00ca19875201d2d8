/*
 * Keeps the settings of one generated application as keys in a profile file, going to the file on
 * each get or set instead of caching values. The typed getters and setters convert to and from
 * text around Read and Write, which address one section of the live file. Open has to come first:
 * it sets the paths, creates or converts the file and then copies it to the snapshot. The snapshot
 * is a second model on that copy; IsModified compares the two, while Commit and Revert copy one
 * file over the other. Clearing, appending and comparing all put the shared include cursor back to
 * 0.
 */
#include "desktop/desktop_file.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/linefile.h"
#include "common/messages.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/text_rules.h"
#include "platform/fs.h"
#include "platform/profile.h"

namespace tq {

namespace {

constexpr std::size_t kValueSize = 100;   // at most 99 characters of a value are seen
constexpr std::size_t kKeyLength = 49;
constexpr std::size_t kSectionLength = 19;
// The include index is a 16-bit number.
constexpr int kMaxIncludes = 32767;

// These keys are spelled out here, while the other keys come from the string table through
// KeyName.
const char kWirelessKey[] = "WirelessOption";
const char kMenuBitmapKey[] = "MenuBitmap";
const char kBrushStyleKey[] = "MenuBrushStyle";
const char kBrushColor1Key[] = "MenuBrushColor1";
const char kBrushColor2Key[] = "MenuBrushColor2";
const char kBrushHatchKey[] = "MenuBrushHatch";

// The keys of the old line format, one line each, in file order.
constexpr int kOldFormatKeys[] = {kStrTitleKey,   kStrIconKey,       kStrMenuKey,
                                  kStrToolbarKey, kStrMaxUsersKey,   kStrFrameKey,
                                  kStrMainKey,    kStrMaxRecordsKey, kStrReGenerateKey};

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string Section() { return LoadString(kStrSectionString, kSectionLength); }
std::string KeyName(int n) { return LoadString(n, kKeyLength); }

// A file of the current directory: directory, separator, name, extension.
std::string InCurrentDirectory(const std::string& name, const char* ext) {
  std::string path = platform::CurrentDirectory();
  // A root directory such as "C:\" already ends in a separator and must not get a second one.
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += kSeparator;
  return path + name + ext;
}

std::string IncludeKey(int index) {
  // The 12 extra bytes hold the longest int, "-2147483648" with 11 characters, and the terminating
  // NUL.
  char key[kKeyLength + 12];
  std::snprintf(key, sizeof key, "%s%i", KeyName(kStrIncludesKey).c_str(), index);
  return key;
}

// The base name of a path: no directory, no extension.
std::string BaseName(const std::string& path) {
  // The colon counts as a separator too, so "C:shop.tqn" gives "shop". Only the last extension
  // goes: "a.b.tqn" gives "a.b", and ".tqn" gives an empty name, which SaveAs refuses.
  std::size_t start = path.find_last_of("\\/:");
  std::string name = start == std::string::npos ? path : path.substr(start + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Paths name the same file when they differ at most in letter case (file
// names are matched that way on every platform we run on).
bool SamePath(const std::string& a, const std::string& b) {
  return textrules::EqualsNoCase(a, b);
}

// Text without a leading number gives 0 and "12abc" gives 12. Values out of range are clamped
// instead of wrapped: "3000000000" becomes 2147483647.
std::int32_t ToInt32(const std::string& text) {
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace

DesktopFile::~DesktopFile() = default;

// The snapshot model is cloned because a unique_ptr cannot be shared. The recursion ends one level
// down, since a snapshot is opened without a snapshot of its own. The cursor is copied as well, so
// both models continue a walk from the same entry but independently.
DesktopFile::DesktopFile(const DesktopFile& other)
    : live_path_(other.live_path_),
      cursor_(other.cursor_),
      snapshot_path_(other.snapshot_path_),
      snapshot_(other.snapshot_ ? std::make_unique<DesktopFile>(*other.snapshot_) : nullptr) {}

DesktopFile& DesktopFile::operator=(const DesktopFile& other) {
  if (this != &other) {
    // Copying first and moving afterwards leaves this object unchanged if the copy throws.
    DesktopFile copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void DesktopFile::Open(const std::string& name, bool with_snapshot) {
  live_path_ = InCurrentDirectory(name, with_snapshot ? ".TQN" : ".TQO");
  cursor_ = 0;
  snapshot_path_.clear();
  snapshot_.reset();

  if (!platform::FileExists(live_path_)) {
    platform::File created;
    if (!created.Create(live_path_)) MessageWarning(kStrUnableToCreateFile, live_path_.c_str());
  } else {
    LineReader reader;
    // A profile file begins with its section line, so another first character marks the old
    // format. An empty file has no line to read and counts as new.
    bool old_format = reader.Open(live_path_) && reader.ReadLine() && reader.Line()[0] != '[';
    // The reader has to let go of the file before the conversion empties and rewrites it.
    reader.Close();
    if (old_format) ConvertOldFormat(name);
  }

  if (with_snapshot) {
    snapshot_path_ = InCurrentDirectory(name, ".TQO");
    // The copy comes after any conversion, so the snapshot gets the keyed format, and before the
    // snapshot model opens, so that model does not see the content of an earlier session.
    platform::CopyFileBytes(live_path_, snapshot_path_);
    snapshot_ = std::make_unique<DesktopFile>();
    snapshot_->Open(name, false);
  }
}

// The old format holds one value per line. The file is kept as NAME.TQK while
// its lines are written back as keys. Should anything fail on the way, the
// old content is put back (or, failing that, left in NAME.TQK) rather than
// lost.
void DesktopFile::ConvertOldFormat(const std::string& name) {
  std::string keep = InCurrentDirectory(name, ".TQK");
  // Until this copy exists the live file is not touched, so giving up here loses nothing.
  if (!platform::CopyFileBytes(live_path_, keep)) return;
  {
    // The inner block ends the file object's life before the profile calls write to the same path.
    platform::File emptied;
    if (!emptied.Create(live_path_)) {
      platform::RemoveFile(keep);
      return;
    }
  }
  bool ok = true;
  LineReader reader;
  if (!reader.Open(keep)) ok = false;
  std::string section = Section();
  for (int key : kOldFormatKeys) {
    // An old file with fewer lines than keys is no failure: the remaining keys stay absent and
    // read as their defaults.
    if (!ok || !reader.ReadLine()) break;
    ok = platform::ProfileWriteString(section.c_str(), KeyName(key).c_str(), reader.Line(), live_path_);
  }
  reader.Close();
  // After success the short-circuit skips the restoring copy. The kept file is removed only when
  // the live file holds either the converted or the restored content.
  if (ok || platform::CopyFileBytes(keep, live_path_)) platform::RemoveFile(keep);
}

bool DesktopFile::Commit() {
  if (snapshot_path_.empty()) return false;
  return platform::CopyFileBytes(live_path_, snapshot_path_);
}

bool DesktopFile::Revert() {
  if (snapshot_path_.empty()) return false;
  return platform::CopyFileBytes(snapshot_path_, live_path_);
}

bool DesktopFile::SaveAs(const std::string& new_name) {
  // The new pair therefore starts from the last accepted state, and the old live file loses its
  // pending edits even when a later step returns false.
  Revert();
  std::string base = BaseName(new_name);
  if (base.empty()) return false;
  std::string new_live = InCurrentDirectory(base, ".TQN");
  std::string new_snapshot = InCurrentDirectory(base, ".TQO");
  // Copying a file onto itself would truncate it: a pair that is already the
  // one in use only needs the copies it does not have.
  if (!SamePath(new_live, live_path_) && !platform::CopyFileBytes(live_path_, new_live)) return false;
  // The live path can itself be a .TQO file when the model was opened without a snapshot; saving
  // that one under its own name needs only the .TQN copy.
  if (!SamePath(new_snapshot, live_path_)) platform::CopyFileBytes(live_path_, new_snapshot);
  live_path_ = new_live;
  snapshot_path_ = new_snapshot;
  cursor_ = 0;
  snapshot_ = std::make_unique<DesktopFile>();
  snapshot_->Open(base, false);
  return true;
}

int DesktopFile::IsModified() {
  if (!snapshot_) return 0;
  DesktopFile& s = *snapshot_;
  // Toolbar, wireless option, menu bitmap and menu brush are not compared, so a change to those
  // alone still gives 0.
  bool differs = ReGenerate() != s.ReGenerate() || MaxUsers() != s.MaxUsers() ||
                 MaxRecords() != s.MaxRecords() || Frame() != s.Frame() || Main() != s.Main() ||
                 Menu() != s.Menu() || Icon() != s.Icon() || Title() != s.Title();
  if (!differs) {
    // The lists are compared from their first entries, wherever a walk of
    // either list stopped.
    cursor_ = 0;
    s.cursor_ = 0;
    for (int i = 0; i < kMaxIncludes; ++i) {
      std::string mine = NextInclude();
      std::string theirs = s.NextInclude();
      // Lists of different length differ here as well, because the shorter one answers an empty
      // string first: with A, B against A, the second round compares "B" with "".
      if (mine != theirs) {
        differs = true;
        break;
      }
      if (mine.empty()) break;
    }
  }
  // A difference stops both walks in the middle, so the cursors are reset for the next caller of
  // NextInclude.
  cursor_ = 0;
  s.cursor_ = 0;
  return differs ? 1 : 0;
}

std::string DesktopFile::Read(const char* key, const char* def) const {
  char value[kValueSize];
  platform::ProfileGetString(Section().c_str(), key, def, value, sizeof value, live_path_);
  return value;
}

std::string DesktopFile::Read(int key_string, const char* def) const {
  return Read(KeyName(key_string).c_str(), def);
}

// The default is text from the string table too and takes the same conversion as a stored value.
std::int32_t DesktopFile::ReadNumber(int key_string, int default_string) const {
  return ToInt32(Read(key_string, LoadString(default_string).c_str()));
}

std::int16_t DesktopFile::ReadInt16(const char* key, int def) const {
  // The cast keeps the low 16 bits, so a stored 65535 reads as -1.
  return static_cast<std::int16_t>(platform::ProfileGetInt(Section().c_str(), key, def, live_path_));
}

void DesktopFile::Write(const char* key, const char* value) {
  platform::ProfileWriteString(Section().c_str(), key, value, live_path_);
}

void DesktopFile::Write(int key_string, const char* value) { Write(KeyName(key_string).c_str(), value); }

void DesktopFile::WriteInt16(const char* key, std::int16_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
  Write(key, text);
}

std::string DesktopFile::Title() const { return Read(kStrTitleKey, ""); }
std::string DesktopFile::Icon() const { return Read(kStrIconKey, ""); }
std::string DesktopFile::Menu() const { return Read(kStrMenuKey, ""); }
std::string DesktopFile::Frame() const {
  return Read(kStrFrameKey, LoadString(kStrFrameDefault).c_str());
}
std::string DesktopFile::Main() const {
  return Read(kStrMainKey, LoadString(kStrMainDefault).c_str());
}
void DesktopFile::SetTitle(const std::string& value) { Write(kStrTitleKey, value.c_str()); }
void DesktopFile::SetIcon(const std::string& value) { Write(kStrIconKey, value.c_str()); }
void DesktopFile::SetMenu(const std::string& value) { Write(kStrMenuKey, value.c_str()); }
void DesktopFile::SetFrame(const std::string& value) { Write(kStrFrameKey, value.c_str()); }
void DesktopFile::SetMain(const std::string& value) { Write(kStrMainKey, value.c_str()); }
void DesktopFile::SetToolbar(const std::string& value) { Write(kStrToolbarKey, value.c_str()); }

bool DesktopFile::ReGenerate() const {
  return Read(kStrReGenerateKey, LoadString(kStrReGenerateDefault).c_str()) ==
         LoadString(kStrTrueWord);
}

void DesktopFile::SetReGenerate(bool on) {
  Write(kStrReGenerateKey, LoadString(on ? kStrTrueWord : kStrFalseWord).c_str());
}

std::int32_t DesktopFile::MaxUsers() const {
  return ReadNumber(kStrMaxUsersKey, kStrMaxUsersDefault);
}
std::int32_t DesktopFile::MaxRecords() const {
  return ReadNumber(kStrMaxRecordsKey, kStrMaxRecordsDefault);
}

void DesktopFile::SetMaxUsers(std::int32_t value) {
  char text[16];
  // The cast to long matches %li on platforms where int32_t is a plain int.
  std::snprintf(text, sizeof text, "%li", static_cast<long>(value));
  Write(kStrMaxUsersKey, text);
}

void DesktopFile::SetMaxRecords(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%li", static_cast<long>(value));
  Write(kStrMaxRecordsKey, text);
}

std::int16_t DesktopFile::WirelessOption() const { return ReadInt16(kWirelessKey, 0); }
void DesktopFile::SetWirelessOption(std::int16_t value) { WriteInt16(kWirelessKey, value); }

std::string DesktopFile::MenuBitmap() const { return Read(kMenuBitmapKey, ""); }
void DesktopFile::SetMenuBitmap(const std::string& value) { Write(kMenuBitmapKey, value.c_str()); }

LogBrush DesktopFile::MenuBrush() const {
  LogBrush brush;
  brush.style = ReadInt16(kBrushStyleKey, 0);
  // Going through uint16_t stops sign extension. Colour 0x00FF8040 is stored as the low half
  // -32704 and the high half 255; widened directly, -32704 would fill the upper 16 bits with ones
  // and destroy the high half. With both keys absent the two -1 defaults give 0xFFFFFFFF.
  auto low = static_cast<std::uint16_t>(ReadInt16(kBrushColor1Key, -1));
  auto high = static_cast<std::uint16_t>(ReadInt16(kBrushColor2Key, -1));
  brush.color = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
  brush.hatch = ReadInt16(kBrushHatchKey, 0);
  return brush;
}

void DesktopFile::SetMenuBrush(const LogBrush& brush) {
  WriteInt16(kBrushStyleKey, brush.style);
  WriteInt16(kBrushColor1Key, static_cast<std::int16_t>(brush.color & 0xFFFFu));
  WriteInt16(kBrushColor2Key, static_cast<std::int16_t>(brush.color >> 16));
  WriteInt16(kBrushHatchKey, brush.hatch);
}

std::string DesktopFile::NextInclude() {
  // The last 16-bit index ends every list, so that a walk always ends.
  std::string value = cursor_ < kMaxIncludes ? Read(IncludeKey(cursor_).c_str(), "") : std::string();
  if (value.empty())
    cursor_ = 0;
  else
    ++cursor_;
  return value;
}

void DesktopFile::ClearIncludes() {
  std::string section = Section();
  for (int i = 0; i < kMaxIncludes; ++i) {
    std::string key = IncludeKey(i);
    // Stops at the same first empty value that ends a walk, so the keys removed are the ones
    // NextInclude would answer.
    if (Read(key.c_str(), "").empty()) break;
    platform::ProfileWriteString(section.c_str(), key.c_str(), nullptr, live_path_);
  }
  cursor_ = 0;
}

void DesktopFile::AppendInclude(const std::string& value) {
  // Takes the first free index: with Includes0 and Includes1 present the value goes to Includes2.
  // When all 32767 indexes are taken nothing is written. An empty value adds no visible entry,
  // since it reads as the end of the list.
  for (int i = 0; i < kMaxIncludes; ++i) {
    std::string key = IncludeKey(i);
    if (Read(key.c_str(), "").empty()) {
      Write(key.c_str(), value.c_str());
      break;
    }
  }
  // A walk in progress starts over from the first entry after an append.
  cursor_ = 0;
}

}  // namespace tq
