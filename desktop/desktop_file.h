#pragma once
// The desktop file: the project of one generated application.
//
// A desktop NAME is the live profile file NAME.TQN, into which every edit is
// written at once, and the snapshot NAME.TQO, a byte copy of the live file
// taken when the desktop is opened and whenever changes are accepted. Both
// hold one section, [Generic App]. "Modified" means the live file differs
// from the snapshot in one of the compared keys.
//
// Both files are in the current directory at the moment of opening; paths
// are built with the native separator.
#include <cstdint>
#include <memory>
#include <string>

#include "common/appearance.h"

namespace tq {

class DesktopFile {
 public:
  DesktopFile() = default;
  ~DesktopFile();
  // A copy refers to the same files (the options dialog edits through one).
  DesktopFile(const DesktopFile& other);
  DesktopFile& operator=(const DesktopFile& other);
  DesktopFile(DesktopFile&&) noexcept = default;
  DesktopFile& operator=(DesktopFile&&) noexcept = default;

  // Opens NAME.TQN (with_snapshot) or NAME.TQO (without) in the current
  // directory. A missing file is created empty ("Unable To Create File: %s"
  // when that fails; the model stays usable). A file in the old line format
  // is converted in place through NAME.TQK. With the snapshot, the live file
  // is copied to NAME.TQO and a snapshot model is opened on it.
  void Open(const std::string& name, bool with_snapshot);

  bool Commit();   // live over snapshot: accept the changes
  bool Revert();   // snapshot over live: discard the changes
  // Discards pending changes, then copies the live file to NEW.TQN and
  // NEW.TQO in the current directory (NEW: the base name of `new_name`) and
  // refers to that pair from now on. False, with the model unchanged, when
  // the new live file could not be made.
  bool SaveAs(const std::string& new_name);
  // 1 when a compared key differs between live file and snapshot, else 0.
  int IsModified();

  std::string Title() const;
  std::string Icon() const;
  std::string Menu() const;
  std::string Frame() const;   // default "Frame.skf"
  std::string Main() const;    // default "Main.skm"
  void SetTitle(const std::string& value);
  void SetIcon(const std::string& value);
  void SetMenu(const std::string& value);
  void SetFrame(const std::string& value);
  void SetMain(const std::string& value);
  void SetToolbar(const std::string& value);

  bool ReGenerate() const;     // only the exact text "TRUE" is true
  void SetReGenerate(bool on);
  std::int32_t MaxUsers() const;     // text that is no number reads 0
  void SetMaxUsers(std::int32_t value);
  std::int32_t MaxRecords() const;
  void SetMaxRecords(std::int32_t value);
  std::int16_t WirelessOption() const;
  void SetWirelessOption(std::int16_t value);
  std::string MenuBitmap() const;
  void SetMenuBitmap(const std::string& value);
  // The colour is kept as two signed 16-bit halves, MenuBrushColor1 the low
  // and MenuBrushColor2 the high word; both default to -1.
  LogBrush MenuBrush() const;
  void SetMenuBrush(const LogBrush& brush);

  // The include list Includes0, Includes1, ... ends at the first empty or
  // absent value. NextInclude answers the entry under the cursor and
  // advances, or answers "" at the end and puts the cursor back to 0.
  std::string NextInclude();
  void ClearIncludes();
  void AppendInclude(const std::string& value);

  const std::string& LivePath() const { return live_path_; }
  const std::string& SnapshotPath() const { return snapshot_path_; }
  std::int16_t IncludeCursor() const { return cursor_; }

 private:
  std::string Read(int key_string, const char* def) const;
  std::string Read(const char* key, const char* def) const;
  std::int32_t ReadNumber(int key_string, int default_string) const;
  std::int16_t ReadInt16(const char* key, int def) const;
  void Write(int key_string, const char* value);
  void Write(const char* key, const char* value);
  void WriteInt16(const char* key, std::int16_t value);
  void ConvertOldFormat(const std::string& name);

  std::string live_path_;
  std::int16_t cursor_ = 0;
  std::string snapshot_path_;
  std::unique_ptr<DesktopFile> snapshot_;
};

}  // namespace tq
