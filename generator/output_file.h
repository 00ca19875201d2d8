#pragma once
// The output of one generation run, held in memory until the run is over.
//
// The passes write their files into an OutputSet; a pass that reads what an
// earlier one wrote reads it there. Only a run that ends well commits the
// set: each file whose bytes differ from what is on disk is written through
// a temporary file that takes its name in one step, and a file that has not
// changed is not touched. A run that fails or is cancelled commits nothing,
// so the files of the last good run stay as they were.
//
//   OutputFile out;
//   if (!CreateOutput(out, ctx.outputs, "APP.h")) return;   // messages shown
//   out.Print("#define $id$\t\t$n$\n", {Emitter::Identifier("id", id), Emitter::Number("n", 101)});
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "common/ui.h"
#include "generator/emitter.h"

namespace tq::gen {

class OutputSet {
 public:
  // Starts `name` empty (text of it from earlier in the run is dropped).
  // Null, with the reason in errno, when no file can stand under that name
  // (a folder of that name is there, say).
  std::string* Create(const std::string& name);
  // The text of `name` to add to: this run's, else the file on disk read in.
  // Null when there is neither.
  std::string* Open(const std::string& name);
  // This run's text of `name`; null when the run has not made it.
  const std::string* Find(const std::string& name) const;
  // The number of files the run has made.
  std::size_t Size() const { return files_.size(); }

  // Writes every file whose bytes differ from the disk's. A file that
  // cannot be written is reported ("Unable To Create File", then the
  // system's reason) and the others are still written; false then.
  bool Commit(Owner owner = 0);
  // The number of files the last Commit wrote.
  std::size_t Written() const { return written_; }

 private:
  // The current folder's folders and files, upper case, listed once.
  struct Listing {
    std::set<std::string> folders, files;
  };
  const Listing& Here();
  bool IsFolder(const std::string& name);
  std::map<std::string, std::string> files_;   // nodes stay put: writers keep pointers
  std::size_t written_ = 0;
  std::optional<Listing> here_;
};

// A writer onto one file of a set. Print writes a pattern through the
// emitter (its "\n" the line end); Write adds text as it stands.
class OutputFile {
 public:
  bool Create(OutputSet& set, const std::string& name);   // new or emptied
  bool Append(OutputSet& set, const std::string& name);   // an existing file, at its end
  bool IsOpen() const { return text_ != nullptr; }
  const std::string& Name() const { return name_; }

  void Write(std::string_view text) {
    if (text_) text_->append(text);
  }
  void Print(std::string_view pattern, std::initializer_list<Emitter::Hole> holes = {}) {
    if (text_) Emitter(*text_).Print(pattern, holes);
  }
  // A line of text that is safe as it stands (a line of a kit file copied),
  // and its line end.
  void WriteLine(std::string_view text) {
    if (!text_) return;
    text_->append(text);
    text_->append(kLineEnd);
  }
  // The text written so far, for a writer that adds to it in place (the
  // controls' code, which is long); null when the file is not open.
  std::string* Text() { return text_; }
  // Ends the writing; the text stays in the set.
  bool Close() {
    text_ = nullptr;
    return true;
  }

 private:
  std::string* text_ = nullptr;
  std::string name_;
};

// The MS-DOS error number (1 to 88, the numbers of the system-error texts)
// that stands for the reason the last file open failed.
int LastOpenError();

// The warning with the text of the system error `code` (string `code`).
void ShowOpenError(int code, Owner owner = 0);

// Creates an output file in the set. On failure: "Unable To Create File: %s"
// with the name, then the open error text; false.
bool CreateOutput(OutputFile& out, OutputSet& set, const std::string& name, Owner owner = 0);
// Opens an output file that an earlier step made, to add to its end. On
// failure: "Unable To Open File: %s" with the name, then the open error
// text; false.
bool AppendOutput(OutputFile& out, OutputSet& set, const std::string& name, Owner owner = 0);

}  // namespace tq::gen
