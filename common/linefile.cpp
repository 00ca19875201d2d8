#include "common/linefile.h"

#include "common/string_table.h"

namespace tq {

// --- LineReader

bool LineReader::Open(const std::string& name) {
  Close();
  buf_[0] = '\0';
  return file_.Open(name, platform::File::ReadOnly);
}

void LineReader::Close() {
  file_.Close();
  block_len_ = block_pos_ = 0;
}

// Refills the block; false at the end of the file or on a read error.
bool LineReader::Fill() {
  if (!file_.IsOpen()) return false;
  long n = file_.Read(block_, sizeof block_);
  block_pos_ = 0;
  block_len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  return block_len_ > 0;
}

bool LineReader::ReadLine() {
  std::size_t pos = 0;
  bool more = true;
  for (;;) {
    if (block_pos_ == block_len_ && !Fill()) {
      more = false;
      break;
    }
    char c = block_[block_pos_++];
    buf_[pos++] = c;
    // The wrap comes straight after the 164th byte, even when that byte is
    // the line feed: a line of 162 characters plus CR LF ends at position 0.
    if (pos == kLineBufferSize) pos = 0;
    if (c == '\n') break;
  }
  buf_[pos >= 2 ? pos - 2 : pos] = '\0';
  return more;
}

// --- LineWriter

namespace {
constexpr std::size_t kWriteBlock = 8192;
}

LineWriter::~LineWriter() {
  if (file_.IsOpen()) Close();
}

bool LineWriter::Create(const std::string& name) {
  if (file_.IsOpen()) Close();
  pending_.clear();
  failed_ = false;
  return file_.Create(name);
}

bool LineWriter::WriteLine(std::string_view text) {
  if (!file_.IsOpen()) return false;
  pending_.append(text);
  pending_.append("\r\n");
  if (pending_.size() >= kWriteBlock) Flush();
  return !failed_;
}

bool LineWriter::WriteStringLine(int string_number) {
  return WriteLine(LoadString(string_number, 199));
}

bool LineWriter::WriteBlockLine(const char* data, std::size_t count) {
  return WriteLine(std::string_view(data, count));
}

bool LineWriter::Flush() {
  if (!pending_.empty()) {
    long n = file_.Write(pending_.data(), pending_.size());
    if (n < 0 || static_cast<std::size_t>(n) != pending_.size()) failed_ = true;
    pending_.clear();
  }
  return !failed_;
}

bool LineWriter::Close() {
  if (!file_.IsOpen()) return false;
  Flush();
  file_.Close();
  return !failed_;
}

}  // namespace tq
