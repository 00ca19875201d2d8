// The application options, its two sub-dialogs and the library rebuild.
#include "desktop/app_options.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/strings.h"
#include "common/text_rules.h"
#include "platform/fs.h"

namespace tq {

namespace {

// Holds the state behind the application options dialog and prepares the run-time library's
// project and makefile for a rebuild. Open copies the desktop file's settings into the model, the
// two sub-dialogs work on copies that come back through IncludeFilesOk and WirelessOk, and only Ok
// writes the settings to the desktop file. The rebuild functions stand apart from that: they read
// a project or skeleton from the source directory, adapt it in memory and write the result there.
constexpr unsigned kOfnNoChangeDir = 0x00000008;

// MS-DOS error texts for a file that cannot be opened.
constexpr int kErrFileNotFound = 2;
constexpr int kErrPathNotFound = 3;
constexpr int kErrAccessDenied = 5;

std::string Joined(const std::string& dir, const char* name) { return dir + "\\" + name; }

// The three characters after the first dot of a filter.
std::string DefaultExtension(std::string_view filter) {
  const std::size_t dot = filter.find('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(filter.substr(dot + 1, 3));
  // The length 2 is given so that the NUL counts as a character to search for. An extension
  // shorter than three characters is cut at the bracket or NUL: "*.H)" first yields "H)" and then
  // "H".
  const std::size_t end = ext.find_first_of(std::string_view(")\0", 2));
  return end == std::string::npos ? ext : ext.substr(0, end);
}

// The number of the MS-DOS error text that fits a file that did not open.
int OpenErrorCode(const std::string& path) {
  // A file that is there but did not open counts as access denied; only then is a missing
  // directory told from a missing file.
  if (platform::FileExists(path)) return kErrAccessDenied;
  const std::size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos && cut > 0 && !platform::DirectoryExists(path.substr(0, cut)))
    return kErrPathNotFound;
  return kErrFileNotFound;
}

// Puts `text` into the field of `size` bytes at `offset`, NUL-padded; a
// text too long keeps room for its NUL.
void PutField(std::string& bytes, long offset, long size, const std::string& text) {
  // The buffer must already reach offset plus size, as nothing here makes it grow, and size must
  // be at least 1. With a size of 8, a text of 10 characters keeps its first 7. Clearing the whole
  // field first removes the tail of a longer old text.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memset(&bytes[static_cast<std::size_t>(offset)], 0, static_cast<std::size_t>(size));
  std::memcpy(&bytes[static_cast<std::size_t>(offset)], text.data(), n);
}

// Appends to what the buffer already holds, which WriteLibraryMakefile uses to put its own line
// first. Only a final count of 0 is the end of the file; a negative one is a failed read.
bool ReadWhole(platform::File& f, std::string& bytes) {
  char block[4096];
  long n;
  while ((n = f.Read(block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(n));
  return n == 0;
}

bool WriteAllTo(const std::string& path, const std::string& bytes) {
  platform::File out;
  if (!out.Create(path)) return false;
  const long n = out.Write(bytes.data(), bytes.size());
  out.Close();
  // A write that stored only part of the bytes counts as failed.
  return n == static_cast<long>(bytes.size());
}

}  // namespace

// ---- Include Files ----------------------------------------------------------

IncludeFilesModel::IncludeFilesModel(const std::vector<std::string>& entries, Owner owner)
    : entries_(entries), owner_(owner) {
  // The list is the dialog's own copy, so changes reach the options only through IncludeFilesOk.
  SortNames(entries_);
}

void IncludeFilesModel::SetTypedName(const std::string& text) { typed_ = text.substr(0, kNameMax); }

// Names that differ only in letter case are the same entry. False means the list is unchanged; a
// new name is sorted into place, so positions held from before may no longer fit.
bool IncludeFilesModel::Insert(const std::string& name) {
  for (const std::string& e : entries_)
    if (textrules::EqualsNoCase(e, name)) return false;
  entries_.push_back(name);
  SortNames(entries_);
  return true;
}

bool IncludeFilesModel::Add() {
  if (typed_.empty()) return false;
  return Insert(typed_);
}

bool IncludeFilesModel::Browse() {
  FileDialogRequest r;
  r.owner = owner_;
  r.filter = std::string(StringText(kStrIncludeFilter));
  r.title = std::string(StringText(kStrIncludeTitle));
  r.default_ext = DefaultExtension(r.filter);
  // Asks the dialog to leave the program's current directory as it was, whatever folder the user
  // browses to.
  r.flags = kOfnNoChangeDir;
  std::string chosen;
  if (!UI().FileDialog(r, chosen)) return false;
  const std::string name = NameWithExtension(chosen);
  return !name.empty() && Insert(name);
}

void IncludeFilesModel::Clear() { entries_.clear(); }

// The numbers are positions in the list as it stands before the call. Building a new list keeps
// them valid throughout: selecting 0 and 2 of A, B, C leaves B.
void IncludeFilesModel::Delete(const std::vector<int>& selected) {
  std::vector<std::string> kept;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (std::find(selected.begin(), selected.end(), static_cast<int>(i)) == selected.end())
      kept.push_back(entries_[i]);
  entries_ = std::move(kept);
}

// ---- Wireless Options -------------------------------------------------------

WirelessOptionsModel::WirelessOptionsModel(int choice)
    : checked_(choice == 1 ? kAllFiles : choice == 2 ? kNoFiles : kSelectedFiles) {}

void WirelessOptionsModel::Check(int button) {
  // The range test needs the button constants to be consecutive, from kSelectedFiles to kNoFiles;
  // other numbers leave the choice as it was.
  if (button >= kSelectedFiles && button <= kNoFiles) checked_ = button;
}

// ---- Options ----------------------------------------------------------------

ApplicationOptionsModel::ApplicationOptionsModel(const DesktopFile& desktop,
                                                 std::function<void()> rebuild_library,
                                                 Owner owner)
    : desktop_(desktop), rebuild_library_(std::move(rebuild_library)), owner_(owner) {}

void ApplicationOptionsModel::Open() {
  frames = ListDirectory(".SKF");
  mains = ListDirectory(".SKM");
  frame = desktop_.Frame();
  main = desktop_.Main();
  users = std::to_string(desktop_.MaxUsers());
  records = std::to_string(desktop_.MaxRecords());
  regenerate = desktop_.ReGenerate();
  LoadIncludes();
  wireless_ = desktop_.WirelessOption();
}

void ApplicationOptionsModel::LoadIncludes() {
  includes_.clear();
  // An empty string marks the end of the desktop file's entries.
  for (std::string e = desktop_.NextInclude(); !e.empty(); e = desktop_.NextInclude())
    includes_.push_back(e);
  SortNames(includes_);
  // The first entry is selected, or -1 stands for no selection in an empty list.
  selected_include_ = includes_.empty() ? -1 : 0;
}

// Changes only the two names held for the dialog; the desktop file gets them with Ok.
void ApplicationOptionsModel::Defaults() {
  frame = std::string(StringText(kStrFrameDefault));
  main = std::string(StringText(kStrMainDefault));
}

IncludeFilesModel ApplicationOptionsModel::OpenIncludeFiles() const {
  return IncludeFilesModel(includes_, owner_);
}

void ApplicationOptionsModel::IncludeFilesOk(const IncludeFilesModel& dialog) {
  includes_ = dialog.Entries();
  SortNames(includes_);
  selected_include_ = includes_.empty() ? -1 : 0;
}

// The list is read from the desktop file again, not restored from a copy taken when the sub-dialog
// opened.
void ApplicationOptionsModel::IncludeFilesCancelled() { LoadIncludes(); }

WirelessOptionsModel ApplicationOptionsModel::OpenWireless() const {
  return WirelessOptionsModel(wireless_);
}

void ApplicationOptionsModel::WirelessOk(const WirelessOptionsModel& dialog) {
  wireless_ = dialog.Value();
}

void ApplicationOptionsModel::Ok() {
  desktop_.SetFrame(frame);
  desktop_.SetMain(main);
  desktop_.SetMaxUsers(ParseLong(users));
  desktop_.SetMaxRecords(ParseLong(records));
  desktop_.SetReGenerate(regenerate);
  desktop_.SetWirelessOption(wireless_);
  // The old entries must go before the new ones are appended, or each Ok would add the list once
  // more.
  desktop_.ClearIncludes();
  for (const std::string& e : includes_) desktop_.AppendInclude(e);
}

void ApplicationOptionsModel::RebuildLibrary() {
  // An empty std::function throws when called, so a model made without a rebuild action does
  // nothing here.
  if (rebuild_library_) rebuild_library_();
}

// ---- The library rebuild ----------------------------------------------------

bool PatchLibraryProject(const std::string& source_dir, const std::string& include_path,
                         const std::string& library_path) {
  const std::string path = Joined(source_dir, kLibraryProjectFile);
  platform::File f;
  // Opened for writing too, although the patch goes to another file, so that a project that may
  // not be written is reported before any work is done.
  if (!f.Open(path, platform::File::ReadWrite)) {
    const int code = OpenErrorCode(path);
    MessageRequest m;
    m.kind = BoxKind::Warning;
    m.string_number = code;
    m.text = MessageText(code);
    m.caption = path;
    UI().Show(m);
    return false;
  }
  std::string bytes;
  const bool read = ReadWhole(f, bytes);
  f.Close();
  // The file must reach the end of the entry table, since the entries are overwritten in place.
  const long end = kLibEntriesOffset + kLibEntryCount * kLibEntrySize;
  if (!read || static_cast<long>(bytes.size()) < end) return false;

  for (int i = 0; i < kLibEntryCount; ++i) {
    const long at = kLibEntriesOffset + i * kLibEntrySize;
    // The old path is copied before its field is overwritten. The search for its end stops at the
    // field size, because a full field may have no NUL.
    const std::string old(bytes.c_str() + at,
                          strnlen(bytes.c_str() + at, static_cast<std::size_t>(kLibEntryPathSize)));
    // Each entry keeps its file name but moves to the source directory, in upper case; bytes of
    // the entry beyond the path field stay as they were.
    PutField(bytes, at, kLibEntryPathSize,
             textrules::UpperCase(source_dir + "\\" + NameWithExtension(old)));
  }
  PutField(bytes, kLibIncludeOffset, kLibPathFieldSize, source_dir + ";" + include_path);
  PutField(bytes, kLibLibraryOffset, kLibPathFieldSize, library_path + ";");

  // The patched project replaces the old one only once it is complete.
  const std::string temp = Joined(source_dir, "TQWB.$$$");
  // The replacement is tried only after a complete write. If either step fails, the temporary file
  // is removed and the caller gets false.
  if (!WriteAllTo(temp, bytes) || !platform::ReplaceFile(temp, path)) {
    platform::RemoveFile(temp);
    return false;
  }
  return true;
}

bool WriteLibraryMakefile(const std::string& source_dir) {
  platform::File skeleton;
  if (!skeleton.Open(Joined(source_dir, kLibraryMakeSkeleton), platform::File::ReadOnly))
    return false;
  // The makefile starts with the definition of SD and a blank line, and the skeleton's text is
  // appended unchanged after them. If the skeleton cannot be read to its end, no makefile is
  // written.
  std::string bytes = "SD = " + source_dir + "\r\n\r\n";
  const bool read = ReadWhole(skeleton, bytes);
  skeleton.Close();
  return read && WriteAllTo(Joined(source_dir, kLibraryMakefile), bytes);
}

}  // namespace tq
