/*
 * Keeps a file's bytes in fixed-size pages in memory and serves them to a driver through the read,
 * write, size and truncate callbacks in io_. A read is answered from the mapped view if there is
 * one, then for a read-only file from a block read ahead, and otherwise from the pages. A write
 * changes pages only; they reach the disk at Flush or Close, or when TakeSlot needs their slot.
 * size_ is the length callers see and disk_size_ the part the disk can supply, so the two differ
 * while pages wait to be written. KeepUndo starts saving old bytes, which Undo puts back.
 */
#include "dataaccess/data_file_cache.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tq {

namespace {

constexpr std::size_t kMaxRun = 512;            // pages written back in one write
constexpr std::size_t kPagesPerBlock = 2048;    // pages allocated at once (1 MiB)

}  // namespace

// The capacity in bytes: 4 MiB unless the variable holds a number from 1 to 4096. With "16" it is
// 16 << 20 = 16777216; text without a leading number parses as 0 and leaves the 4.
std::size_t CachedFile::DefaultCapacity() {
  std::size_t mib = 4;
  if (const char* text = std::getenv("TQ_DATA_CACHE_MB")) {
    const long n = std::strtol(text, nullptr, 10);
    if (n >= 1 && n <= 4096) mib = static_cast<std::size_t>(n);
  }
  return mib << 20;
}

CachedFile::CachedFile(std::size_t capacity)
    : max_pages_(std::max<std::size_t>(capacity / kPageSize, 4)) {
  // The callbacks get this address back as `self`, so the object must stay where it was built
  // while a driver holds io_.
  io_.context = this;
  io_.read_at = &CachedFile::ReadAt;
  io_.write_at = &CachedFile::WriteAt;
  io_.size = &CachedFile::Size;
  io_.truncate = &CachedFile::Truncate;
}

// The answer of Close is lost here; a caller that must know whether the last changes were written
// calls Close itself first.
CachedFile::~CachedFile() { Close(); }

// Discards changed pages without writing them, so it runs only after Close. It alone clears
// failed_, which otherwise outlives the closing of the file. In sequential_ and last_end_, -1
// means that no read has set a position yet.
void CachedFile::Reset() {
  DropUndo();
  pages_.clear();
  where_.clear();
  blocks_.clear();
  failed_ = false;
  maybe_dirty_ = false;
  size_ = disk_size_ = 0;
  sequential_ = -1;
  window_at_ = 0;
  window_length_ = 0;
  last_end_ = -1;
  hand_ = 0;
}

bool CachedFile::Open(const std::string& name, platform::File::Mode mode) {
  Close();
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

// For a file that others may have changed while it stayed open. Raising generation_ makes every
// unchanged page stale at once without visiting it: Get compares the numbers and reads such a page
// again when it is next wanted. The view and the read-ahead block are dropped for the same reason.
bool CachedFile::Refresh() {
  if (!file_.IsOpen()) return false;
  DropUndo();
  map_.Unmap();
  ++generation_;
  sequential_ = -1;
  window_at_ = 0;
  window_length_ = 0;
  last_end_ = -1;
  const std::int64_t size = file_.Seek(0, 2);
  if (size < 0) return false;
  disk_size_ = size;
  // Pages that could not be written back are still ahead of the file.
  if (!maybe_dirty_) size_ = size;
  return true;
}

bool CachedFile::Create(const std::string& name) {
  Close();
  Reset();
  if (!file_.Create(name)) return false;
  writable_ = true;
  return true;
}

// May return a page from before the last Refresh; Get is where its generation is checked.
CachedFile::Page* CachedFile::Cached(std::int64_t number) {
  const auto n = static_cast<std::size_t>(number);
  if (number < 0 || n >= where_.size() || where_[n] == kNoPage) return nullptr;
  return &pages_[where_[n]];
}

void CachedFile::Place(std::int64_t number, std::size_t slot) {
  const auto n = static_cast<std::size_t>(number);
  // At least doubles the table, so that a file growing page by page seldom moves it: with 100
  // entries, page 100 makes it 200.
  if (n >= where_.size()) where_.resize(std::max(n + 1, where_.size() * 2), kNoPage);
  where_[n] = static_cast<std::uint32_t>(slot);
}

// The pages must follow one another in the file, and all but the last must be full, because their
// valid bytes are packed into one write. With 512-byte pages, page 3 full and page 4 holding 100
// bytes give 612 bytes at offset 1536.
bool CachedFile::WriteRun(const std::vector<Page*>& run) {
  if (run.empty()) return true;
  const std::int64_t at = run.front()->number * kPageSize;
  std::size_t bytes = 0;
  for (const Page* p : run) bytes += p->valid;
  for (Page* p : run) p->dirty = false;
  if (bytes == 0) return true;
  const char* data = run.front()->bytes;
  if (run.size() > 1) {
    write_buffer_.resize(bytes);
    std::size_t off = 0;
    for (const Page* p : run) {
      std::memcpy(write_buffer_.data() + off, p->bytes, p->valid);
      off += p->valid;
    }
    data = write_buffer_.data();
  }
  if (file_.WriteAt(at, data, bytes) != static_cast<long>(bytes)) {
    failed_ = true;
    return false;
  }
  disk_size_ = std::max(disk_size_, at + static_cast<std::int64_t>(bytes));
  return true;
}

// Takes the changed pages that follow along, since one longer write costs less than several short
// ones. A partly filled page ends the run, as the page after it would land at the wrong offset.
bool CachedFile::WriteBack(std::size_t slot) {
  Page& first = pages_[slot];
  if (!first.dirty) return true;
  std::vector<Page*> run{&first};
  while (run.size() < kMaxRun && run.back()->valid == kPageSize) {
    if (run.back()->number == 0) break;   // the first page goes on its own
    Page* next = Cached(run.back()->number + 1);
    if (!next || !next->dirty) break;
    run.push_back(next);
  }
  return WriteRun(run);
}

bool CachedFile::Flush() {
  if (!file_.IsOpen()) return !failed_;
  if (!maybe_dirty_) return !failed_;
  // In file order, so that the file grows without holes; neighbours in one
  // write; the first page last.
  std::vector<Page*> dirty;
  for (Page& p : pages_)
    if (p.dirty && p.number >= 0) dirty.push_back(&p);
  std::sort(dirty.begin(), dirty.end(), [](Page* a, Page* b) { return a->number < b->number; });
  // Changed pages 0, 1, 2 and 5 become 1, 2, 5, 0 and go out as the runs 1-2, 5 and 0.
  if (!dirty.empty() && dirty.front()->number == 0) std::rotate(dirty.begin(), dirty.begin() + 1, dirty.end());
  std::vector<Page*> run;
  for (Page* p : dirty) {
    if (!run.empty() && (run.size() == kMaxRun || run.back()->number + 1 != p->number ||
                         run.back()->valid != kPageSize)) {
      WriteRun(run);
      run.clear();
    }
    run.push_back(p);
  }
  WriteRun(run);
  // After a failure the mark stays set, and Refresh then keeps size_ instead of taking the length
  // found on the disk.
  if (!failed_) maybe_dirty_ = false;
  return !failed_;
}

bool CachedFile::MapForReading() {
  // A view would not show changes that are still in pages, so a writable file gets none.
  if (!file_.IsOpen() || writable_) return false;
  return map_.Map(file_, disk_size_);
}

void CachedFile::Prefetch(std::int64_t offset, std::uint32_t count) const {
  if (!map_.Data() || offset < 0 || offset + count > map_.Size()) return;
  const char* p = map_.Data() + offset;
  // A line of 64 bytes at a time, the last byte's line too.
  for (std::uint32_t at = 0; at < count; at += 64) __builtin_prefetch(p + at);
  // The start need not lie on a line boundary: 10 bytes starting 60 bytes into a line end in the
  // next line, which the loop's single step does not touch.
  if (count > 0) __builtin_prefetch(p + count - 1);
}

bool CachedFile::Close() {
  DropUndo();
  map_.Unmap();
  if (!file_.IsOpen()) return true;
  // Must come before the pages are cleared, as they hold the only copy of unwritten changes.
  const bool ok = Flush();
  file_.Close();
  pages_.clear();
  where_.clear();
  blocks_.clear();
  return ok;
}

// Finds a slot for a new page: unused ones until the capacity is reached, then one taken from
// another page, which is written first if it changed. The caller sets the slot's number and enters
// it with Place.
std::size_t CachedFile::TakeSlot() {
  if (pages_.size() < max_pages_) {
    const std::size_t slot = pages_.size();
    if (slot % kPagesPerBlock == 0) {
      // The last block is cut to the capacity: with 3000 pages the second block holds 952.
      const std::size_t n = std::min(kPagesPerBlock, max_pages_ - slot);
      blocks_.emplace_back(new char[n * kPageSize]);   // not cleared: every page is filled
    }
    pages_.emplace_back();
    pages_.back().bytes = blocks_.back().get() + (slot % kPagesPerBlock) * kPageSize;
    return slot;
  }
  // The clock: a page used since the hand last passed gets another round.
  for (std::size_t tries = 0; tries <= 2 * pages_.size(); ++tries) {
    const std::size_t slot = hand_;
    hand_ = (hand_ + 1) % pages_.size();
    Page& p = pages_[slot];
    // If every page is marked, the first round clears the marks and the next try takes the slot
    // the round began at, so two rounds suffice.
    if (p.number >= 0 && p.referenced) {
      p.referenced = false;
      continue;
    }
    if (p.number >= 0) {
      // The first page goes after every other changed one. A page that
      // cannot be written back stays, so that nothing is lost.
      if (p.number == 0 && p.dirty ? !Flush() : !WriteBack(slot)) return kNoSlot;
      Forget(p.number);
      p.number = -1;
    }
    return slot;
  }
  return kNoSlot;
}

// Returns the page, reading it if needed, or null when the read fails or no slot can be had.
// Without `fill` the contents are undefined, so the caller must then overwrite the whole page.
CachedFile::Page* CachedFile::Get(std::int64_t number, bool fill) {
  if (Page* p = Cached(number)) {
    // A changed page is newer than the disk and stays good whatever its generation.
    if (p->dirty || p->generation == generation_) {
      p->referenced = true;
      return p;
    }
    // Read before the last Refresh: its slot is free, the page read again.
    Forget(number);
    p->number = -1;
    p->valid = 0;
    p->referenced = false;
  }
  const std::int64_t at = number * kPageSize;
  const bool from_disk = fill && at < disk_size_;
  std::int64_t count = 1;
  long got = 0;
  if (from_disk) {
    // Reading on where the last read ended: the pages after it come along.
    if (number == sequential_) {
      // Read-ahead takes at most half the cache and stops at the end of the disk file, counting a
      // partial page: from offset 512 of 1300 bytes, (788 + 511) / 512 = 2 pages.
      count = std::min<std::int64_t>({kReadAhead, static_cast<std::int64_t>(max_pages_ / 2),
                                      (disk_size_ - at + kPageSize - 1) / kPageSize});
      for (std::int64_t i = 1; i < count; ++i) {
        // A page already cached may hold unwritten changes, so the read stops before it rather
        // than placing a second copy.
        if (Cached(number + i)) {
          count = i;
          break;
        }
      }
      count = std::max<std::int64_t>(count, 1);
    }
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(count * kPageSize, disk_size_ - at));
    read_buffer_.resize(static_cast<std::size_t>(count) * kPageSize);
    got = file_.ReadAt(at, read_buffer_.data(), want);
    if (got < 0) return nullptr;
    // Set after a single page too: reading page 5 leaves 6 here, and a miss on page 6 then reads
    // ahead.
    sequential_ = number + count;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    const std::size_t slot = TakeSlot();
    if (slot == kNoSlot) {
      // Only the first page was asked for; the others can be left out.
      if (i == 0) return nullptr;
      break;
    }
    Page& p = pages_[slot];
    p.number = number + i;
    p.dirty = false;
    p.referenced = true;
    p.generation = generation_;
    const std::int64_t start = i * kPageSize;
    // With 700 bytes read, page 0 of the read has 512, the next 188 and a third 0.
    const auto have = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(got - start, 0, kPageSize));
    if (have > 0) std::memcpy(p.bytes, read_buffer_.data() + start, have);
    // Only what the file did not give is cleared: what lies in the file
    // beyond the disk (pages written since) reads as zeros up to its length,
    // like a hole. A page the caller overwrites whole needs nothing.
    if (fill) std::memset(p.bytes + have, 0, kPageSize - have);
    const std::int64_t page_at = at + start;
    const auto in_file = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(size_ - page_at, 0, kPageSize));
    // Counts the zeros that lie within the file's length as contents. With size_ 2000 and only 700
    // bytes on the disk, page 1 has 188 bytes from the disk but is valid to 512.
    p.valid = std::max(have, in_file);
    Place(p.number, slot);
  }
  return Cached(number);
}

// Serves small reads in file order from one large block, without filling pages. False means only
// that the caller should use the pages, not that the read failed.
bool CachedFile::ReadInOrder(std::int64_t offset, char* out, std::uint32_t count) {
  const std::int64_t end = offset + count;
  if (offset < window_at_ || end > window_at_ + window_length_) {
    // Only a read that goes on from the last one (give or take a page)
    // moves the block; others take the pages.
    if (last_end_ < 0 || offset < last_end_ - kPageSize || offset > last_end_ + kPageSize)
      return false;
    // The block starts on a page boundary: offset 1300 gives 1024.
    const std::int64_t at = offset / kPageSize * kPageSize;
    const std::int64_t want =
        std::min<std::int64_t>(static_cast<std::int64_t>(kReadAhead) * kPageSize, disk_size_ - at);
    if (end > at + want) return false;
    window_.resize(static_cast<std::size_t>(kReadAhead) * kPageSize);
    const long got = file_.ReadAt(at, window_.data(), static_cast<std::size_t>(want));
    window_at_ = at;
    // A failed read leaves an empty block and a short one a smaller block, so later calls never
    // take bytes that did not arrive.
    window_length_ = got > 0 ? static_cast<std::uint32_t>(got) : 0;
    if (end > window_at_ + window_length_) return false;
  }
  std::memcpy(out, window_.data() + (offset - window_at_), count);
  last_end_ = end;
  return true;
}

// Answers the bytes copied, cut at the end of the file: 200 bytes asked at 900 of 1000 give 100.
// It is 0 at or past the end and -1 on an error, even if part of the buffer was already filled.
std::int32_t TQ_DRIVER_CALL CachedFile::ReadAt(void* self, std::int64_t offset, void* buffer,
                                              std::uint32_t count) {
  auto* f = static_cast<CachedFile*>(self);
  if (!f->file_.IsOpen() || offset < 0 || !buffer) return -1;
  if (offset >= f->size_) return 0;
  const auto total =
      static_cast<std::uint32_t>(std::min<std::int64_t>(count, f->size_ - offset));
  auto* out = static_cast<char*>(buffer);
  // (A view is of a file opened for reading: its size is the file's.)
  if (f->map_.Data() && offset + total <= f->map_.Size()) {
    std::memcpy(out, f->map_.Data() + offset, total);
    return static_cast<std::int32_t>(total);
  }
  if (!f->writable_ && f->ReadInOrder(offset, out, total)) return static_cast<std::int32_t>(total);
  // Noted for reads the block did not serve as well, so that the next one can be recognised as
  // going on from here.
  f->last_end_ = offset + total;
  std::uint32_t done = 0;
  while (done < total) {
    const std::int64_t at = offset + done;
    Page* p = f->Get(at / kPageSize, true);
    if (!p) return -1;
    const auto in_page = static_cast<std::uint32_t>(at % kPageSize);
    // A read across a page boundary is split: 100 bytes at offset 500 take 12 from page 0 and 88
    // from page 1.
    const std::uint32_t n = std::min(total - done, kPageSize - in_page);
    std::memcpy(out + done, p->bytes + in_page, n);
    done += n;
  }
  return static_cast<std::int32_t>(done);
}

// Answers the bytes stored in pages, fewer than asked when a later page cannot be had. Success
// does not mean they are on the disk; Flush or Close tells that.
std::int32_t TQ_DRIVER_CALL CachedFile::WriteAt(void* self, std::int64_t offset,
                                               const void* buffer, std::uint32_t count) {
  auto* f = static_cast<CachedFile*>(self);
  if (!f->file_.IsOpen() || !f->writable_ || offset < 0 || (!buffer && count)) return -1;
  // The count is returned as a signed 32-bit number, where a larger one would turn negative.
  if (count > 0x7FFFFFFFu) return -1;
  const auto* in = static_cast<const char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    const std::int64_t at = offset + done;
    const auto in_page = static_cast<std::uint32_t>(at % kPageSize);
    const std::uint32_t n = std::min(count - done, kPageSize - in_page);
    const std::int64_t number = at / kPageSize;
    // Old bytes are saved only at the first change of a page since KeepUndo; a second save would
    // record the batch's own data. Pages wholly past the old end need none, as Undo cuts them off.
    const bool keep = f->undo_on_ && number * kPageSize < f->undo_size_ &&
                      !f->undo_pages_.count(number);
    // The page must be read if part of it survives the write or its old bytes are to be saved.
    Page* p = f->Get(number, keep || !(in_page == 0 && n == kPageSize));
    if (!p) return done ? static_cast<std::int32_t>(done) : -1;
    if (keep) {
      const auto old = static_cast<std::size_t>(
          std::min<std::int64_t>(kPageSize, f->undo_size_ - number * kPageSize));
      f->undo_pages_.emplace(number, std::string(p->bytes, old));
    }
    std::memcpy(p->bytes + in_page, in + done, n);
    p->valid = std::max(p->valid, in_page + n);
    p->dirty = true;
    f->maybe_dirty_ = true;
    done += n;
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
  // The bytes cut off were not saved, so Undo can no longer restore the file and will answer
  // false.
  if (f->undo_on_ && size < f->undo_size_) f->undo_lost_ = true;
  // Pages past the new end go; the page that holds it keeps its start.
  for (Page& p : f->pages_) {
    if (p.number < 0) continue;
    const std::int64_t start = p.number * kPageSize;
    if (start >= size) {
      f->Forget(p.number);
      p.number = -1;
      p.dirty = false;
      p.valid = 0;
      p.referenced = false;
    } else if (start + p.valid > size) {
      const auto keep = static_cast<std::uint32_t>(size - start);
      // Cleared so that the old bytes do not reappear if the file grows again.
      std::memset(p.bytes + keep, 0, kPageSize - keep);
      p.valid = keep;
    }
  }
  if (!f->file_.Truncate(size)) return -1;
  f->size_ = size;
  // When the file is lengthened this stays at the old value, and Get supplies zeros for the new
  // part without reading.
  f->disk_size_ = std::min(f->disk_size_, size);
  f->sequential_ = -1;
  return 0;
}

// Copies nothing yet; WriteAt saves each page when it first changes. On a closed or read-only file
// undo stays off and Undo answers false.
void CachedFile::KeepUndo() {
  DropUndo();
  undo_on_ = file_.IsOpen() && writable_;
  undo_size_ = size_;
}

void CachedFile::DropUndo() {
  undo_on_ = undo_lost_ = false;
  undo_pages_.clear();
}

bool CachedFile::Undo() {
  if (!undo_on_) return false;
  bool ok = !undo_lost_ && !failed_;
  const std::int64_t size = undo_size_;
  // The pages past the old end go first, so that nothing of them is
  // written back, then the old bytes come back and reach the file.
  undo_on_ = false;
  // Cutting to the old length removes what was appended, including pages already written to the
  // disk. With an old size of 700, at most pages 0 and 1 are then restored, with 512 and 188
  // bytes.
  if (ok) ok = Truncate(this, size) == 0;
  for (const auto& [number, bytes] : undo_pages_) {
    if (!ok) break;
    Page* p = Get(number, true);
    if (!p) {
      ok = false;
      break;
    }
    std::memcpy(p->bytes, bytes.data(), bytes.size());
    p->valid = std::max(p->valid, static_cast<std::uint32_t>(bytes.size()));
    p->dirty = true;
    maybe_dirty_ = true;
  }
  // The old bytes must reach the disk too, since changed pages may have been written there during
  // the batch.
  ok = ok && Flush();
  DropUndo();
  return ok;
}

}  // namespace tq
