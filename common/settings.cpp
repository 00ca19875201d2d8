/*
 * Keeps the program's lasting settings as text in a profile file, whose path is worked out again
 * rather than remembered. Text getters go through ReadText into g_result, while the getters of
 * codes and switches use a local buffer of their own. Setters end in Write, which makes the folder
 * first. The driver registry is a run of numbered keys that starts at DLL1 and ends at the first
 * missing or empty one, so its entries must be written without gaps. g_result is shared without a
 * lock, so text getters belong on one thread.
 */
#include "common/settings.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include "common/string_table.h"
#include "common/text_rules.h"
#include "platform/fs.h"
#include "platform/profile.h"

namespace tq::settings {

const char kSection[] = "Tarquil";
const char kRegistrySection[] = "FileAccessDLLs";

namespace {

const char kFileName[] = "Tarquil.Ini";

// The one result buffer that every text reader hands back.
char g_result[kResultSize];

struct CompilerEntry {
  int code;
  const char* word;
  int include_string;   // default CompilerInclude
  int library_string;   // default CompilerLibrary
};

// In the order the prefix rule tries them; "Other" is never matched, it is
// what a value that begins with none of the others means.
constexpr CompilerEntry kCompilers[] = {
    {kBorland, "Borlandc", 626, 627},  {kTurbo, "Turboc", 628, 629},
    {kMicrosoft, "MSC", 630, 631},     {kVisual, "VisualC", 639, 638},
    {kWatcom, "Watcom", 632, 633},     {kZortech, "Zortech", 634, 635},
    {kOtherCompiler, "Other", 636, 637},
};
// Counts the entries ahead of "Other". A compiler added to the table must go before "Other" and
// raise this number, or the last word before "Other" is never matched.
constexpr std::size_t kMatchedCompilers = 6;

struct ToolbarEntry {
  int code;
  const char* word;
};
constexpr ToolbarEntry kToolbars[] = {
    {kToolbarHorizontal, "Horizontal"},
    {kToolbarVertical, "Vertical"},
    {kToolbarPopup, "Popup"},
};

// Null for an unknown code. CompilerFromText answers only codes of this table, which is why the
// two default-path getters use the result without a test.
const CompilerEntry* FindCompiler(int code) {
  for (const CompilerEntry& c : kCompilers)
    if (c.code == code) return &c;
  return nullptr;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

#ifndef _WIN32
// The folder that holds the per-user settings file; empty when the settings
// file is named by TARQUIL_INI.
std::string ConfigHome() {
  std::string xdg = Env("XDG_CONFIG_HOME");
  // A relative value such as "cfg" is passed over, because the settings file would then move with
  // the current directory.
  if (!xdg.empty() && xdg[0] == '/') return xdg;
  std::string home = Env("HOME");
  // HOME can be unset, so the account database is asked next and /tmp is the last resort; the path
  // is never built on an empty folder.
  if (home.empty()) {
    if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir ? pw->pw_dir : "";
  }
  if (home.empty()) home = "/tmp";
  return home + "/.config";
}
#endif

// The folder of the per-user location is made on demand; a file named by
// TARQUIL_INI or in the Windows directory is used as it is.
void EnsureFolder() {
#ifndef _WIN32
  if (!Env("TARQUIL_INI").empty()) return;
  // With an error code, create_directories does not throw on a file system error. The result is
  // not looked at: the write that follows is tried either way.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(ConfigHome()) / "tarquil", ec);
#endif
}

void Write(const char* section, const char* key, const char* value) {
  EnsureFolder();
  platform::ProfileWriteString(section, key, value, SettingsFile());
}

void WriteText(const char* key, const char* value) {
  // Null turns into an empty text here, while Write hands null on unchanged, as ClearRegistry
  // needs.
  Write(kSection, key, value ? value : "");
}

// Reads a text key into the shared buffer. `def` must not point into it.
const char* ReadText(const char* key, const char* def) {
  platform::ProfileGetString(kSection, key, def, g_result, kResultSize, SettingsFile());
  return g_result;
}

const char* LoadInto(int string_number) {
  // At most 129 characters are loaded, so that the text and its closing NUL fit the 130 bytes of
  // g_result.
  std::string s = LoadString(string_number, kResultSize - 1);
  std::memcpy(g_result, s.c_str(), s.size() + 1);
  return g_result;
}

std::int16_t ReadInt16(const char* key, int def) {
  // The cast keeps the low 16 bits: 70000 comes back as 4464 and is not held at 32767.
  return static_cast<std::int16_t>(platform::ProfileGetInt(kSection, key, def, SettingsFile()));
}

void WriteInt16(const char* key, std::int16_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  WriteText(key, text);
}

std::string RegistryKey(int index) {
  char key[24];
  std::snprintf(key, sizeof key, "DLL%i", index);
  return key;
}

}  // namespace

bool IsRegistryWord(const char* w) {
  if (w == nullptr || *w == '\0') return false;
  // The cast matters for bytes above 127: where char is signed they are negative, and isspace is
  // undefined for such values.
  for (; *w; ++w)
    if (std::isspace(static_cast<unsigned char>(*w))) return false;
  return true;
}

std::string SettingsFile() {
  std::string named = Env("TARQUIL_INI");
  if (!named.empty()) return named;
#ifdef _WIN32
  // The Windows directory as the system reports it to every process, Wine
  // included.
  std::string dir = Env("WINDIR");
  if (dir.empty()) dir = Env("SystemRoot");
  if (dir.empty()) dir = "C:\\Windows";
  // A root such as "D:\" already ends in a separator and gets no second one.
  if (dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + kFileName;
#else
  return ConfigHome() + "/tarquil/" + kFileName;
#endif
}

const char* CompilerWord(int code) {
  const CompilerEntry* c = FindCompiler(code);
  return c ? c->word : "";
}

int CompilerFromText(const char* value) {
  if (value == nullptr) return kOtherCompiler;
  // The value may go on after the word but not stop short of it: "Turboc 3" gives kTurbo, while
  // "Turbo" lacks the last letter and gives kOtherCompiler.
  for (std::size_t i = 0; i < kMatchedCompilers; ++i)
    if (textrules::StartsWithNoCase(value, kCompilers[i].word)) return kCompilers[i].code;
  return kOtherCompiler;
}

int ToolbarFromText(const char* value) {
  if (value == nullptr) return kToolbarNone;
  for (const ToolbarEntry& t : kToolbars)
    if (textrules::StartsWithNoCase(value, t.word)) return t.code;
  return kToolbarNone;
}

const char* ToolbarWord(int code) {
  for (const ToolbarEntry& t : kToolbars)
    if (t.code == code) return t.word;
  return "None";
}

int Compiler() {
  char value[kWordSize];
  // Read into a local buffer, so asking for the code does not overwrite a text that a caller still
  // holds in g_result.
  platform::ProfileGetString(kSection, "Compiler", "Turboc", value, sizeof value, SettingsFile());
  return CompilerFromText(value);
}

void SetCompiler(int code) {
  const CompilerEntry* c = FindCompiler(code);
  if (c) WriteText("Compiler", c->word);
}

const char* CompilerIncludeDefault() {
  // The compiler is read from the file first, so the default follows whatever SetCompiler stored
  // last. The text itself lands in g_result.
  return LoadInto(FindCompiler(Compiler())->include_string);
}

const char* CompilerLibraryDefault() {
  return LoadInto(FindCompiler(Compiler())->library_string);
}

const char* CompilerInclude() {
  // The copy is needed: the default sits in g_result, and ReadText fills that same buffer while it
  // still has to read the default.
  std::string def = CompilerIncludeDefault();
  return ReadText("CompilerInclude", def.c_str());
}

void SetCompilerInclude(const char* value) { WriteText("CompilerInclude", value); }

const char* CompilerLibrary() {
  // Copied out of g_result for the same reason as in CompilerInclude.
  std::string def = CompilerLibraryDefault();
  return ReadText("CompilerLibrary", def.c_str());
}

void SetCompilerLibrary(const char* value) { WriteText("CompilerLibrary", value); }

const char* TarquilSource() { return ReadText("TarquilSource", "C:\\TQ4W\\SOURCE"); }
void SetTarquilSource(const char* value) { WriteText("TarquilSource", value); }

int Toolbar() {
  char value[kWordSize];
  platform::ProfileGetString(kSection, "Toolbar", "Horizontal", value, sizeof value, SettingsFile());
  return ToolbarFromText(value);
}

void SetToolbar(int code) { WriteText("Toolbar", ToolbarWord(code)); }

std::int16_t GridWidth() { return ReadInt16("GridWidth", 10); }
void SetGridWidth(std::int16_t value) { WriteInt16("GridWidth", value); }
std::int16_t GridHeight() { return ReadInt16("GridHeight", 10); }
void SetGridHeight(std::int16_t value) { WriteInt16("GridHeight", value); }

bool GridOn() {
  char value[kWordSize];
  platform::ProfileGetString(kSection, "GridOn", "FALSE", value, sizeof value, SettingsFile());
  // Whatever does not begin with "FALSE" counts as on, so "1" and even "0" switch the grid on.
  return !textrules::StartsWithNoCase(value, "FALSE");
}

void SetGridOn(bool on) { WriteText("GridOn", on ? "TRUE" : "FALSE"); }

const char* WorkingDir() { return ReadText("WorkingDir", ""); }
void SetWorkingDir() { WriteText("WorkingDir", platform::CurrentDirectory().c_str()); }
void SetWorkingDir(const char* value) { WriteText("WorkingDir", value); }
const char* LastDesktop() { return ReadText("LastDesktop", ""); }
void SetLastDesktop(const char* value) { WriteText("LastDesktop", value); }
const char* UserName() { return ReadText("UserName", ""); }
void SetUserName(const char* value) { WriteText("UserName", value); }
const char* CompanyName() { return ReadText("CompanyName", ""); }
void SetCompanyName(const char* value) { WriteText("CompanyName", value); }
const char* CustomEditor() { return ReadText("CustomEditor", "Default"); }
void SetCustomEditor(const char* value) { WriteText("CustomEditor", value); }
const char* IconEditor() { return ReadText("IconEditor", "Workshop"); }
void SetIconEditor(const char* value) { WriteText("IconEditor", value); }
const char* DefaultDLLExt() { return ReadText("DefaultDLLExt", ".DBF"); }
void SetDefaultDLLExt(const char* value) { WriteText("DefaultDLLExt", value); }

bool IsConfigured() {
  // A marker as default tells an absent key from an empty one, which an empty default could not.
  // The comparison covers its seven letters, so a stored value that begins with them also reads as
  // absent.
  static const char kAbsent[] = "BadData";
  char value[kWordSize];
  platform::ProfileGetString(kSection, "Toolbar", kAbsent, value, sizeof value, SettingsFile());
  return std::strncmp(value, kAbsent, 7) != 0;
}

void ClearRegistry(int& index) {
  // From 0 the next AddRegistryEntry writes DLL1.
  index = 0;
  Write(kRegistrySection, nullptr, nullptr);
}

bool AddRegistryEntry(int& index, const char* type, const char* ext, const char* driver) {
  // The words are checked before the index moves, so a refused entry leaves no gap that would end
  // a later walk early.
  if (!IsRegistryWord(type) || !IsRegistryWord(ext) || !IsRegistryWord(driver)) return false;
  std::string value = std::string(type) + " " + ext + " " + driver;
  ++index;
  Write(kRegistrySection, RegistryKey(index).c_str(), value.c_str());
  return true;
}

namespace {

// The default entry XBASE .DBF QXB.DLL as DLL1, followed by `more`.
void WriteFirstRegistry(const std::vector<std::string>& more) {
  std::string entry = LoadString(594) + " " + LoadString(595) + " " + LoadString(596);
  Write(kRegistrySection, "DLL1", entry.c_str());
  // DLL1 is taken by the default entry; the increment comes before the key is built, so the first
  // extra entry becomes DLL2.
  int key = 1;
  for (const std::string& m : more) Write(kRegistrySection, RegistryKey(++key).c_str(), m.c_str());
}

// A registry value read as three blank-separated words.
RegistryEntryWords SplitRegistryValue(const char* value) {
  RegistryEntryWords e;
  std::string* words[] = {&e.type, &e.ext, &e.driver};
  const char* p = value;
  // Each pass skips blanks and takes the run of other characters up to the next blank. For "XBASE
  // .DBF" the third pass starts at the NUL, both loops stop at once and the driver stays empty.
  // Text after a third word is ignored.
  for (std::string* w : words) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* start = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    w->assign(start, p);
  }
  return e;
}

}  // namespace

void FirstRegistryEntry(int& index, const std::vector<std::string>& more) {
  char value[kRegistrySize];
  platform::ProfileGetString(kRegistrySection, "DLL1", "", value, sizeof value, SettingsFile());
  if (value[0] == '\0') WriteFirstRegistry(more);
  // Zero and not one, because NextRegistryEntry moves the index before it reads.
  index = 0;
}

bool NextRegistryEntry(int& index, std::string& type, std::string& ext, std::string& driver) {
  // The index moves even when the call then fails: after a walk over two entries it is 3. The
  // three output texts keep their former values in that case.
  ++index;
  char value[kRegistrySize];
  platform::ProfileGetString(kRegistrySection, RegistryKey(index).c_str(), "", value, sizeof value,
                             SettingsFile());
  if (value[0] == '\0') return false;
  RegistryEntryWords e = SplitRegistryValue(value);
  type = std::move(e.type);
  ext = std::move(e.ext);
  driver = std::move(e.driver);
  return true;
}

std::vector<RegistryEntryWords> ReadRegistry(const std::vector<std::string>& more) {
  platform::ProfileSnapshot ini(SettingsFile());
  char value[kRegistrySize];
  ini.GetString(kRegistrySection, "DLL1", "", value, sizeof value);
  if (value[0] == '\0') {
    WriteFirstRegistry(more);
    // The first snapshot was taken before the default entries were written, so the file is read
    // again. If that write failed, DLL1 is still empty and the list comes back empty.
    ini = platform::ProfileSnapshot(SettingsFile());
  }
  std::vector<RegistryEntryWords> entries;
  // There is no upper limit: the first empty key ends the loop, so DLL1, DLL2 and DLL4 give two
  // entries.
  for (int index = 1;; ++index) {
    ini.GetString(kRegistrySection, RegistryKey(index).c_str(), "", value, sizeof value);
    if (value[0] == '\0') break;
    entries.push_back(SplitRegistryValue(value));
  }
  return entries;
}

}  // namespace tq::settings
