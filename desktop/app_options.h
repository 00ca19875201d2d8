#pragma once
// The application options (dialog 8000 "Options") as a model, with its two
// sub-dialogs "Include Files" (4350) and "Wireless Options" (2315), and the
// rebuild of the run-time library that the dialog offers.
//
// The dialog works on a copy of the panel's desktop that refers to the same
// files, so what it writes lands in the open desktop's live file; it writes
// only on OK. The view copies the values into the controls, the typed texts
// back, and forwards the buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/directory_list.h"
#include "common/ui.h"
#include "desktop/desktop_file.h"

namespace tq {

// Dialog 4350: the include files of the application.
class IncludeFilesModel {
 public:
  enum Control : int {
    kDialogId = 4350,
    kAddButton = 200,      // the default button
    kClearButton = 201,
    kDeleteButton = 202,
    kNameEdit = 203,
    kList = 204,           // sorted, extended multiple selection
    kBrowseButton = 108,
  };
  static constexpr std::size_t kNameMax = 135;

  // The list starts with the entries of the options dialog's list.
  explicit IncludeFilesModel(const std::vector<std::string>& entries, Owner owner = 0);

  const std::vector<std::string>& Entries() const { return entries_; }
  // The edit field (at most 135 characters).
  void SetTypedName(const std::string& text);
  const std::string& TypedName() const { return typed_; }
  // Add: a non-empty typed name joins the list unless an equal entry is
  // there; the view then selects the whole typed text and keeps the focus
  // on the edit. True when an entry was added.
  bool Add();
  // Browse: the file dialog for include files; the chosen file's name and
  // extension, without directory, join the list unless present.
  bool Browse();
  void Clear();
  // Removes the entries at these positions of the list.
  void Delete(const std::vector<int>& selected);

 private:
  bool Insert(const std::string& name);

  std::vector<std::string> entries_;
  std::string typed_;
  Owner owner_;
};

// Dialog 2315: for which files the generated application offers wireless
// updates.
class WirelessOptionsModel {
 public:
  enum Control : int {
    kDialogId = 2315,
    kSelectedFiles = 300,   // value 0
    kAllFiles = 301,        // value 1
    kNoFiles = 302,         // value 2
  };
  // The radio button of the choice is checked; a value other than 1 and 2
  // checks "Selected Files".
  explicit WirelessOptionsModel(int choice);
  int Checked() const { return checked_; }
  void Check(int button);
  // The value of the checked button.
  std::int16_t Value() const { return static_cast<std::int16_t>(checked_ - kSelectedFiles); }

 private:
  int checked_;
};

class ApplicationOptionsModel {
 public:
  enum Control : int {
    kDialogId = 8000,
    kUsersEdit = 118,
    kDefaultsButton = 119,
    kRegenerateCheck = 121,
    kMainCombo = 122,
    kIncludeButton = 123,
    kIncludeList = 124,      // drop-down list, sorted
    kWirelessButton = 129,
    kRebuildButton = 205,
    kFrameCombo = 1150,
    kRecordsEdit = 1223,
  };

  // `rebuild_library` is the panel's RebuildLibrary.
  ApplicationOptionsModel(const DesktopFile& desktop, std::function<void()> rebuild_library,
                          Owner owner = 0);

  // Fills the controls from the desktop: the skeleton combos with the
  // *.SKF and *.SKM files of the current directory and the desktop's
  // Frame and Main, the two numbers, the check box, the include list
  // (sorted, the first selected) and the wireless choice.
  void Open();

  // ---- The controls' values (the view writes what the user types)
  bool regenerate = true;
  std::string users;                    // 118
  std::string records;                  // 1223
  std::vector<std::string> frames;      // 1150's list
  std::string frame;                    // 1150's text
  std::vector<std::string> mains;       // 122's list
  std::string main;                     // 122's text
  const std::vector<std::string>& Includes() const { return includes_; }
  int SelectedInclude() const { return selected_include_; }
  std::int16_t WirelessChoice() const { return wireless_; }

  // Defaults: the standard skeletons "Frame.skf" and "Main.skm".
  void Defaults();

  // Include Files: the sub-dialog starts with the list of 124. OK replaces
  // the list by the sub-dialog's and selects the first; Cancel reloads the
  // list from the desktop.
  IncludeFilesModel OpenIncludeFiles() const;
  void IncludeFilesOk(const IncludeFilesModel& dialog);
  void IncludeFilesCancelled();

  // Wireless: the sub-dialog with the current choice; OK takes its value.
  WirelessOptionsModel OpenWireless() const;
  void WirelessOk(const WirelessOptionsModel& dialog);

  // OK writes, in this order, Frame, Main, MaxUsers and MaxRecords (text
  // that is no number gives 0), ReGenerate, WirelessOption, then the
  // include list in its sorted order.
  void Ok();
  // Cancel writes nothing.
  void Cancel() {}
  // Rebuild Library: the dialog ends as cancelled (nothing typed in it is
  // written) and the panel rebuilds the library.
  void RebuildLibrary();

 private:
  void LoadIncludes();

  DesktopFile desktop_;
  std::function<void()> rebuild_library_;
  Owner owner_;
  std::vector<std::string> includes_;
  int selected_include_ = -1;
  std::int16_t wireless_ = 0;
};


// ---- The library rebuild --------------------------------------------------

// The library project file of the two IDE compilers, "TQWB.PRJ" in the
// source directory, patched at its fixed offsets:
//   4607  28 file entries 108 bytes apart: the first 80 bytes of each, a
//         path, become the source directory, "\" and the path's file name,
//         in upper case, NUL-padded; the other 28 bytes are kept
//    904  128 bytes: the source directory, ";", the include path
//   1036  128 bytes: the library path, ";"
inline constexpr char kLibraryProjectFile[] = "TQWB.PRJ";
inline constexpr long kLibEntriesOffset = 4607;
inline constexpr int kLibEntryCount = 28;
inline constexpr long kLibEntrySize = 108;
inline constexpr long kLibEntryPathSize = 80;
inline constexpr long kLibIncludeOffset = 904;
inline constexpr long kLibLibraryOffset = 1036;
inline constexpr long kLibPathFieldSize = 128;

// Patches the project file. A file that cannot be opened shows the text of
// the open error with the file's path as caption; a file too short for the
// fields is left as it was without a message. The new content replaces the
// old only once it is complete. True when patched.
bool PatchLibraryProject(const std::string& source_dir, const std::string& include_path,
                         const std::string& library_path);

// The library makefile of the Microsoft compilers: "TQWM.MAK" in the source
// directory is the line "SD = " and the source directory, an empty line,
// then the skeleton "TQWM.SKL" unchanged. False, without a message, when the
// skeleton cannot be read or the makefile not written.
inline constexpr char kLibraryMakefile[] = "TQWM.MAK";
inline constexpr char kLibraryMakeSkeleton[] = "TQWM.SKL";
bool WriteLibraryMakefile(const std::string& source_dir);

}  // namespace tq
