#pragma once
// Line files: the program's text files are read and written line by line.
// Lines end with CR LF. The reader keeps the classic line rules (a 164-byte
// line buffer that wraps, CR LF removed, a last line without a line feed
// unseen) while reading the file in large blocks.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace tq {

constexpr std::size_t kLineBufferSize = 164;

class LineReader {
 public:
  LineReader() = default;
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
  bool Create(const std::string& name);   // create or truncate
  bool IsOpen() const { return file_.IsOpen(); }
  // Each write appends CR LF; answers false when a write fails.
  bool WriteLine(std::string_view text);
  bool WriteStringLine(int string_number); // string of the table, at most 199 characters
  bool Close();                            // flushes; false when a write failed

 private:
  bool Flush();
  platform::File file_;
  std::string pending_;
  bool failed_ = false;
};

}  // namespace tq
