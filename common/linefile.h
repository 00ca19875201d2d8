#pragma once
// Line files: the program's text files are read and written line by line.
// Lines end with CR LF. The reader keeps the classic line rules while reading
// the file in large blocks:
//  - bytes go into a 164-byte line buffer; after the 164th byte of a line
//    the position wraps to the start, so a long line keeps only what came
//    after its last wrap (lines stay below 162 characters to be read whole);
//  - where the line stops at position two or more, the last two bytes (CR LF)
//    are replaced by the end of the text; below two it ends where it stops;
//  - a read that meets the end of the file answers false and its line is
//    dropped by the caller, so a last line without a line feed is unseen.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace tq {

constexpr std::size_t kLineBufferSize = 164;

class LineReader {
 public:
  LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;
  bool Open(const std::string& name);
  bool IsOpen() const { return file_.IsOpen(); }
  void Close();
  // Reads the next line into the line buffer. Answers false at the end of
  // the file; the caller drops the line of a read that answered false.
  bool ReadLine();
  // The line last read (without CR LF).
  const char* Line() const { return buf_; }
  std::string_view LineView() const { return std::string_view(buf_); }

 private:
  bool Fill();
  platform::File file_;
  char block_[8192];
  std::size_t block_len_ = 0, block_pos_ = 0;
  char buf_[kLineBufferSize + 1] = {};
};

class LineWriter {
 public:
  LineWriter() = default;
  ~LineWriter();                           // closes an open file, flushing it
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  bool Create(const std::string& name);   // create or truncate
  bool IsOpen() const { return file_.IsOpen(); }
  // Each write appends CR LF; answers false when a write has failed.
  bool WriteLine(std::string_view text);
  bool WriteStringLine(int string_number); // string of the table, at most 199 characters
  bool WriteBlockLine(const char* data, std::size_t count);  // a counted block
  bool Close();                            // flushes; false when a write failed

 private:
  bool Flush();
  platform::File file_;
  std::string pending_;
  bool failed_ = false;
};

}  // namespace tq
