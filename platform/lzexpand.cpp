// Expanding copies of files made by the Windows compression tool.
//
// Such a file starts with a 14-byte header: the magic bytes
// "SZDD" 0x88 0xF0 0x27 0x33, the mode byte 'A', the character that the
// compressed file's name lost at the end of its extension, and the length of
// the expanded data (4 bytes, little-endian). The data is LZSS: a 4096-byte
// window filled with blanks, written from position 4096-16; each control
// byte governs the next eight items, lowest bit first, a 1 meaning one
// literal byte and a 0 a two-byte reference to earlier text in the window
// (position b0 | (b1 & 0xF0) << 4, length (b1 & 0x0F) + 3).
#include "platform/fs.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tq::platform {

namespace {

constexpr unsigned char kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::size_t kHeader = 14;
constexpr unsigned kWindow = 4096;
constexpr unsigned kMask = kWindow - 1;

// Byte-wise reading from a file, in large blocks.
class Reader {
 public:
  explicit Reader(File& f) : f_(f) {}
  // The next byte, or -1 at the end or on error.
  int Get() {
    if (pos_ == len_) {
      const long n = f_.Read(buf_, sizeof buf_);
      if (n < 0) error_ = true;
      if (n <= 0) return -1;
      len_ = static_cast<std::size_t>(n);
      pos_ = 0;
    }
    return buf_[pos_++];
  }
  bool Error() const { return error_; }

 private:
  File& f_;
  unsigned char buf_[8192];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool error_ = false;
};

// Byte-wise writing to a file, in large blocks.
class Writer {
 public:
  explicit Writer(File& f) : f_(f) { buf_.reserve(kBlock); }
  void Put(unsigned char c) {
    buf_.push_back(static_cast<char>(c));
    if (buf_.size() == kBlock) Flush();
  }
  bool Flush() {
    if (!buf_.empty() && f_.Write(buf_.data(), buf_.size()) != static_cast<long>(buf_.size()))
      ok_ = false;
    buf_.clear();
    return ok_;
  }

 private:
  static constexpr std::size_t kBlock = 8192;
  File& f_;
  std::vector<char> buf_;
  bool ok_ = true;
};

}  // namespace

bool ExpandCopy(const std::string& from, const std::string& to) {
  File in;
  if (!in.Open(from, File::ReadOnly)) return false;
  Reader r(in);
  unsigned char head[kHeader];
  std::size_t got = 0;
  for (int c; got < kHeader && (c = r.Get()) >= 0;) head[got++] = static_cast<unsigned char>(c);
  if (r.Error()) return false;
  if (got < sizeof kMagic || std::memcmp(head, kMagic, sizeof kMagic) != 0) {
    in.Close();
    return CopyFileBytes(from, to);
  }
  if (got < kHeader || head[8] != 'A') return false;
  const std::uint32_t length = static_cast<std::uint32_t>(head[10]) |
                               static_cast<std::uint32_t>(head[11]) << 8 |
                               static_cast<std::uint32_t>(head[12]) << 16 |
                               static_cast<std::uint32_t>(head[13]) << 24;

  std::error_code ec;
  if (std::filesystem::equivalent(NativePath(from), NativePath(to), ec) && !ec) return false;
  File out;
  if (!out.Create(to)) return false;
  Writer w(out);

  unsigned char window[kWindow];
  std::memset(window, ' ', sizeof window);
  unsigned pos = kWindow - 16;
  std::uint32_t produced = 0;
  auto emit = [&](unsigned char c) {
    w.Put(c);
    window[pos] = c;
    pos = (pos + 1) & kMask;
    ++produced;
  };

  bool ended = false;
  while (produced < length && !ended) {
    const int control = r.Get();
    if (control < 0) break;
    for (int bit = 0; bit < 8 && produced < length; ++bit) {
      if (control & (1 << bit)) {
        const int c = r.Get();
        if (c < 0) {
          ended = true;
          break;
        }
        emit(static_cast<unsigned char>(c));
      } else {
        const int b0 = r.Get();
        const int b1 = b0 < 0 ? -1 : r.Get();
        if (b1 < 0) {
          ended = true;
          break;
        }
        const unsigned at = static_cast<unsigned>(b0) | (static_cast<unsigned>(b1) & 0xF0) << 4;
        const unsigned count = (static_cast<unsigned>(b1) & 0x0F) + 3;
        for (unsigned i = 0; i < count && produced < length; ++i)
          emit(window[(at + i) & kMask]);
      }
    }
  }
  const bool flushed = w.Flush();
  return flushed && !r.Error() && produced == length;
}

}  // namespace tq::platform
