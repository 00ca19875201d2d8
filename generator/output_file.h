#pragma once
// Generated files: written as the passes say, byte for byte (every line end
// is part of the text the pass writes), through a buffer.
//
//   OutputFile out;
//   if (!CreateOutput(out, "APP.h")) return;       // messages already shown
//   out.Print("#define %s\t\t%i\r\n", id.c_str(), n);
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui.h"
#include "platform/fs.h"

namespace tq::gen {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();                            // closes, flushing
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Create(const std::string& name);     // create or truncate
  bool Append(const std::string& name);     // an existing file, written at its end
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return name_; }

  void Write(std::string_view text);
  void Write(const void* data, std::size_t count);
  void Print(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  // Flushes and closes; false when a write failed.
  bool Close();

 private:
  void Flush();
  platform::File file_;
  std::string name_;
  std::string pending_;
  bool failed_ = false;
};

// The files created during a generation run: while a collector lives, every
// output file created (through OutputFile or noted by a writer that creates
// its file itself) is counted once by name.
class CreatedFiles {
 public:
  CreatedFiles();
  ~CreatedFiles();
  CreatedFiles(const CreatedFiles&) = delete;
  CreatedFiles& operator=(const CreatedFiles&) = delete;
  // The number of files created that still exist (a temporary file that was
  // deleted again does not count).
  std::size_t Written() const;
  // Counts `name` with the living collector, if any.
  static void Note(const std::string& name);

 private:
  std::vector<std::string> names_;
  CreatedFiles* outer_;
};

// The MS-DOS error number (1 to 88, the numbers of the system-error texts)
// that stands for the reason the last file open failed.
int LastOpenError();

// The warning with the text of the system error `code` (string `code`).
void ShowOpenError(int code, Owner owner = 0);

// Creates an output file. On failure: "Unable To Create File: %s" with the
// name, then the open error text; false.
bool CreateOutput(OutputFile& out, const std::string& name, Owner owner = 0);
// Opens an output file that an earlier step created, to add to its end. On
// failure: "Unable To Open File: %s" with the name, then the open error
// text; false.
bool AppendOutput(OutputFile& out, const std::string& name, Owner owner = 0);

}  // namespace tq::gen
