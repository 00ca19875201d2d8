/*
 * Gives a driver byte-level access to a file through four static callbacks and keeps recently used
 * 64 KiB pages in memory. ReadAt and WriteAt cut a request at page borders and fetch each page
 * through Get, which may evict the least recently used page and write it back first. size_ is the
 * length the driver sees, while disk_size_ trails it until dirty pages reach the disk. Open or
 * Create must come before the callbacks, which answer -1 on a closed file.
 */
#include "dataaccess/data_file_cache.h"

#include <algorithm>
#include <cstring>

namespace tq {

// The callbacks are static and find their object through context, so the pointer from get() is
// good only while this object lives.
CachedFile::CachedFile() {
  io_.context = this;
  io_.read_at = &CachedFile::ReadAt;
  io_.write_at = &CachedFile::WriteAt;
  io_.size = &CachedFile::Size;
  io_.truncate = &CachedFile::Truncate;
}

// The result is dropped here; a caller that must know whether the last pages were written calls
// Close itself.
CachedFile::~CachedFile() { Close(); }

void CachedFile::Reset() {
  pages_.clear();
  where_.clear();
  failed_ = false;
  size_ = disk_size_ = 0;
}

bool CachedFile::Open(const std::string& name, platform::File::Mode mode) {
  Close();
  // Reset follows Close because Close still needs the old pages, and an earlier failure must not
  // carry over to the new file.
  Reset();
  if (!file_.Open(name, mode)) return false;
  writable_ = mode != platform::File::ReadOnly;
  disk_size_ = file_.Seek(0, 2);
  if (disk_size_ < 0) {
    file_.Close();
    return false;
  }
  size_ = disk_size_;
  return true;
}

bool CachedFile::Create(const std::string& name) {
  Close();
  Reset();
  if (!file_.Create(name)) return false;
  writable_ = true;
  return true;
}

bool CachedFile::WriteBack(Page& page) {
  if (!page.dirty) return true;
  page.dirty = false;
  const std::int64_t at = page.number * kPageSize;
  if (page.valid == 0) return true;
  // Only the valid bytes go out, so the last page does not pad the file: page 1 with 4464 valid
  // bytes ends it at 70000.
  if (file_.Seek(at, 0) != at ||
      file_.Write(page.bytes.data(), page.valid) != static_cast<long>(page.valid)) {
    failed_ = true;
    return false;
  }
  disk_size_ = std::max(disk_size_, at + page.valid);
  return true;
}

bool CachedFile::Flush() {
  if (!file_.IsOpen()) return !failed_;
  // In file order, so that the file grows without holes.
  std::vector<Page*> dirty;
  for (Page& p : pages_)
    if (p.dirty) dirty.push_back(&p);
  std::sort(dirty.begin(), dirty.end(), [](Page* a, Page* b) { return a->number < b->number; });
  // A failed page does not stop the others; failed_ stays set until the next Open or Create.
  for (Page* p : dirty) WriteBack(*p);
  return !failed_;
}

bool CachedFile::Close() {
  if (!file_.IsOpen()) return true;
  const bool ok = Flush();
  file_.Close();
  pages_.clear();
  where_.clear();
  return ok;
}

// The returned pointer holds only until the next Get, which may move the page vector or reuse the
// slot.
CachedFile::Page* CachedFile::Get(std::int64_t number, bool fill) {
  if (auto it = where_.find(number); it != where_.end()) {
    Page& p = pages_[it->second];
    p.used = ++clock_;
    return &p;
  }
  std::size_t slot;
  if (pages_.size() < kPages) {
    pages_.emplace_back();
    pages_.back().bytes.resize(kPageSize);
    slot = pages_.size() - 1;
  } else {
    slot = 0;
    for (std::size_t i = 1; i < pages_.size(); ++i)
      if (pages_[i].used < pages_[slot].used) slot = i;
    // A page that cannot be written back stays, so that nothing is lost.
    if (!WriteBack(pages_[slot])) return nullptr;
    where_.erase(pages_[slot].number);
  }
  Page& p = pages_[slot];
  p.number = number;
  p.dirty = false;
  p.used = ++clock_;
  p.valid = 0;
  // Old bytes must go, since a write starting inside a new page leaves a gap before it that has to
  // read as zeros.
  std::fill(p.bytes.begin(), p.bytes.end(), '\0');
  const std::int64_t at = number * kPageSize;
  if (fill && at < disk_size_) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kPageSize, disk_size_ - at));
    if (file_.Seek(at, 0) != at) {
      p.number = -1;
      return nullptr;
    }
    long got = file_.Read(p.bytes.data(), want);
    if (got < 0) {
      p.number = -1;
      return nullptr;
    }
    p.valid = static_cast<std::uint32_t>(got);
  }
  // What lies in the file beyond the disk (pages written since) reads as
  // zeros here up to the file's length, like a hole.
  const std::int64_t in_file = std::min<std::int64_t>(kPageSize, std::max<std::int64_t>(0, size_ - at));
  p.valid = std::max<std::uint32_t>(p.valid, static_cast<std::uint32_t>(in_file));
  where_[number] = slot;
  return &p;
}

std::int32_t TQ_DRIVER_CALL CachedFile::ReadAt(void* self, std::int64_t offset, void* buffer,
                                              std::uint32_t count) {
  auto* f = static_cast<CachedFile*>(self);
  if (!f->file_.IsOpen() || offset < 0 || !buffer) return -1;
  if (offset >= f->size_) return 0;
  // Clipped to the end of the file: 20 bytes asked at 65530 of 65540 give 10, copied as 6 from
  // page 0 and 4 from page 1.
  const auto total =
      static_cast<std::uint32_t>(std::min<std::int64_t>(count, f->size_ - offset));
  auto* out = static_cast<char*>(buffer);
  std::uint32_t done = 0;
  while (done < total) {
    const std::int64_t at = offset + done;
    Page* p = f->Get(at / kPageSize, true);
    if (!p) return -1;
    const auto in_page = static_cast<std::uint32_t>(at % kPageSize);
    const std::uint32_t n = std::min(total - done, kPageSize - in_page);
    std::memcpy(out + done, p->bytes.data() + in_page, n);
    done += n;
  }
  return static_cast<std::int32_t>(done);
}

std::int32_t TQ_DRIVER_CALL CachedFile::WriteAt(void* self, std::int64_t offset,
                                               const void* buffer, std::uint32_t count) {
  auto* f = static_cast<CachedFile*>(self);
  if (!f->file_.IsOpen() || !f->writable_ || offset < 0 || (!buffer && count)) return -1;
  if (count > 0x7FFFFFFFu) return -1;
  const auto* in = static_cast<const char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    const std::int64_t at = offset + done;
    const auto in_page = static_cast<std::uint32_t>(at % kPageSize);
    const std::uint32_t n = std::min(count - done, kPageSize - in_page);
    // A piece covering a whole page needs no read from disk; a partial one does, to keep the bytes
    // around it.
    Page* p = f->Get(at / kPageSize, !(in_page == 0 && n == kPageSize));
    if (!p) return done ? static_cast<std::int32_t>(done) : -1;
    std::memcpy(p->bytes.data() + in_page, in + done, n);
    p->valid = std::max(p->valid, in_page + n);
    p->dirty = true;
    done += n;
    // Raised piece by piece, so that after a short write the length covers just what was stored.
    f->size_ = std::max(f->size_, at + n);
  }
  return static_cast<std::int32_t>(done);
}

std::int64_t TQ_DRIVER_CALL CachedFile::Size(void* self) {
  auto* f = static_cast<CachedFile*>(self);
  return f->file_.IsOpen() ? f->size_ : -1;
}

std::int32_t TQ_DRIVER_CALL CachedFile::Truncate(void* self, std::int64_t size) {
  auto* f = static_cast<CachedFile*>(self);
  if (!f->file_.IsOpen() || !f->writable_ || size < 0) return -1;
  // Pages past the new end go; the page that holds it keeps its start.
  for (Page& p : f->pages_) {
    if (p.number < 0) continue;
    const std::int64_t start = p.number * kPageSize;
    if (start >= size) {
      // Dropped pages leave the map and lose their dirty flag, or a later flush would write them
      // past the new end.
      f->where_.erase(p.number);
      p.number = -1;
      p.dirty = false;
      p.valid = 0;
      p.used = 0;
    } else if (start + p.valid > size) {
      // Cutting to 70000 keeps 4464 bytes of page 1; the rest is zeroed so that later growth does
      // not bring old data back.
      const auto keep = static_cast<std::uint32_t>(size - start);
      std::fill(p.bytes.begin() + keep, p.bytes.end(), '\0');
      p.valid = keep;
    }
  }
  if (!f->file_.Truncate(size)) return -1;
  f->size_ = size;
  f->disk_size_ = std::min(f->disk_size_, size);
  return 0;
}

}  // namespace tq
