#pragma once
// The settings store: everything that outlives one run and does not belong to
// one desktop lives in the profile file "Tarquil.Ini", section "Tarquil", and
// the driver registry in its section "FileAccessDLLs".
//
// One reader and one writer per key. Nothing is cached: every reader asks the
// file again and every writer writes at once. A missing file or key gives the
// default; failed writes are not reported.
//
// Text readers return a pointer to one shared result buffer of 130 characters
// that the next reader overwrites: copy the text before the next settings
// call.
#include <cstdint>
#include <string>
#include <vector>

namespace tq::settings {

// Compiler codes are the numbers of the compiler menu commands.
enum CompilerCode : int {
  kBorland = 1605,
  kTurbo = 1606,
  kMicrosoft = 1607,
  kVisual = 1608,
  kWatcom = 1609,
  kZortech = 1610,
  kOtherCompiler = 1611,
};

// Toolbar codes are the numbers of the toolbar menu commands.
enum ToolbarCode : int {
  kToolbarNone = 1601,
  kToolbarHorizontal = 1602,
  kToolbarVertical = 1603,
  kToolbarPopup = 1604,
};

constexpr std::size_t kResultSize = 130;     // shared result buffer, paths
constexpr std::size_t kWordSize = 50;        // Compiler and Toolbar values
constexpr std::size_t kRegistrySize = 200;   // driver registry values

extern const char kSection[];            // "Tarquil"
extern const char kRegistrySection[];    // "FileAccessDLLs"

// Where the settings file is: the environment variable TARQUIL_INI when set;
// on Windows "Tarquil.Ini" in the Windows directory; elsewhere
// $XDG_CONFIG_HOME/tarquil/Tarquil.Ini (~/.config when XDG_CONFIG_HOME is
// unset). The per-user folder is created by the first write.
std::string SettingsFile();

// The compiler's word as written ("Borlandc", ... "Other"); empty for a code
// outside 1605-1611.
const char* CompilerWord(int code);
// The prefix rule: the first word, compared without regard to case over the
// word's own length, that `value` begins with gives the code; 1611 otherwise.
int CompilerFromText(const char* value);
// The same rule for the toolbar words; 1601 when none matches.
int ToolbarFromText(const char* value);
const char* ToolbarWord(int code);       // 1601 and unknown codes give "None"

int Compiler();                          // default "Turboc"
void SetCompiler(int code);              // a code outside 1605-1611 writes nothing

// The default include and library paths of the compiler in force, without
// reading those keys.
const char* CompilerIncludeDefault();
const char* CompilerLibraryDefault();
const char* CompilerInclude();
void SetCompilerInclude(const char* value);
const char* CompilerLibrary();
void SetCompilerLibrary(const char* value);

const char* TarquilSource();             // default "C:\TQ4W\SOURCE"
void SetTarquilSource(const char* value);

int Toolbar();                           // default "Horizontal"
void SetToolbar(int code);

std::int16_t GridWidth();                // default 10
void SetGridWidth(std::int16_t value);
std::int16_t GridHeight();               // default 10
void SetGridHeight(std::int16_t value);
bool GridOn();                           // true unless the value begins with "FALSE"
void SetGridOn(bool on);

const char* WorkingDir();
void SetWorkingDir();                    // stores the current directory
void SetWorkingDir(const char* value);   // for the first run, which stores the parent
const char* LastDesktop();
void SetLastDesktop(const char* value);
const char* UserName();
void SetUserName(const char* value);
const char* CompanyName();
void SetCompanyName(const char* value);
const char* CustomEditor();              // default "Default"
void SetCustomEditor(const char* value);
const char* IconEditor();                // default "Workshop"
void SetIconEditor(const char* value);
const char* DefaultDLLExt();             // default ".DBF"
void SetDefaultDLLExt(const char* value);

// The program is configured once the Toolbar key is present, even empty.
bool IsConfigured();

// One word of a registry entry: not empty and without blanks, so that the
// entry reads back as the same three words.
bool IsRegistryWord(const char* w);
// Driver registry: keys DLL1, DLL2, ... each "TYPE .EXT DRIVER".
// Walk it with
//   int i; FirstRegistryEntry(i); while (NextRegistryEntry(i, t, e, d)) ...
// and rewrite it with ClearRegistry(i) and AddRegistryEntry(i, ...) in order.
void ClearRegistry(int& index);
// Writes DLL<index+1>. A word that is empty or holds a blank could not be
// read back as one word: such an entry is refused (false, index unchanged).
bool AddRegistryEntry(int& index, const char* type, const char* ext, const char* driver);
// Writes the default entry XBASE .DBF QXB.DLL when DLL1 is missing or empty,
// followed by the entries of `more` (each "TYPE .EXT DRIVER") as DLL2
// onwards, and sets the index to 0.
void FirstRegistryEntry(int& index, const std::vector<std::string>& more = {});
// Reads DLL<index+1>; false when it is missing or empty. Words missing from
// the value come back empty.
bool NextRegistryEntry(int& index, std::string& type, std::string& ext, std::string& driver);
// The whole walk above from one read of the settings file (two when DLL1
// is missing and the default entries are written first): the entries up to
// the first missing or empty key, each as its three words.
struct RegistryEntryWords {
  std::string type, ext, driver;
};
std::vector<RegistryEntryWords> ReadRegistry(const std::vector<std::string>& more = {});

}  // namespace tq::settings
