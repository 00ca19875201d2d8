#include "drivers/common/btree_index.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <queue>

#include "dataaccess/driver_abi.h"
#include "dataaccess/file_locks.h"
#include "drivers/common/bytes.h"
#include "drivers/common/key_order.h"

namespace tq::drv {

namespace {

constexpr std::uint8_t kMagic[8] = {'T', 'Q', 'I', 'N', 'D', 'E', 'X', 0x1A};
constexpr std::uint32_t kHeaderBytes = 64;
constexpr std::uint32_t kHeaderState = 40;
constexpr std::uint32_t kHeaderStamp = 44;

// The header's state word (see btree_index.h). A file written before the
// word existed has 0 there: not stamped, so it is checked and rebuilt.
constexpr std::uint32_t kDirty = 0x1;
constexpr std::uint32_t kStamped = 0x2;
constexpr std::uint32_t kReplaced = 0x4;

// Page layout.
constexpr std::uint32_t kCrc = 0;
constexpr std::uint32_t kType = 4;
constexpr std::uint32_t kCount = 6;
constexpr std::uint32_t kNext = 8;    // leaf: next leaf; free page: next free page
constexpr std::uint32_t kPrev = 12;   // leaf: previous leaf
constexpr std::uint32_t kBody = 16;

constexpr std::uint8_t kLeaf = 1;
constexpr std::uint8_t kBranch = 2;
constexpr std::uint8_t kFree = 3;

constexpr std::uint32_t kMaxHeight = 32;
constexpr std::size_t kMaxEntry = TQ_MAX_KEY_LENGTH + 8;
constexpr std::size_t kDefaultCacheMib = 32;
constexpr std::size_t kWalkCachePages = 256;             // 1 MiB
// A batch of at least the tree's entries divided by this makes a new tree
// by the bulk build rather than going in one key at a time.
constexpr std::uint32_t kBulkFraction = 8;
constexpr std::size_t kMaxWriteRun = 64;                 // pages in one write
constexpr std::size_t kCollectBytes = 8u << 20;          // per sorted run
constexpr std::size_t kRunBuffer = 64u << 10;
// How long a call waits for another handle's commit: commits are short, but
// the merge of a large batch or a re-index put in place takes a while.
constexpr int kLockWaitMs = 30000;

std::uint32_t PageCount(const std::uint8_t* p) { return Get16(p + kCount); }
void SetPageCount(std::uint8_t* p, std::uint32_t n) { Put16(p + kCount, n); }

// The checksum covers everything after its own four bytes, so it has to be set after the last
// change to the page.
void SealPage(std::uint8_t* p) {
  Put32(p + kCrc, Crc32(p + 4, BTreeIndex::kPageSize - 4));
}

// The one page of an empty tree.
std::vector<std::uint8_t> EmptyLeaf() {
  std::vector<std::uint8_t> page(BTreeIndex::kPageSize, 0);
  page[kType] = kLeaf;
  SealPage(page.data());
  return page;
}

}  // namespace

// ---- The lock of one call ------------------------------------------------

// Open for the outermost call on the index; the lock taken within it goes at
// its end.
class BTreeIndex::CallScope {
 public:
  explicit CallScope(BTreeIndex& index) : index_(index), outer_(!index.in_call_) {
    index_.in_call_ = true;
  }
  ~CallScope() {
    if (!outer_) return;
    if (index_.held_ != 0 && index_.file_.IsOpen()) index_.file_.UnlockByte(kIndexLockByte);
    index_.held_ = 0;
    index_.in_call_ = false;
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  BTreeIndex& index_;
  bool outer_;
};

bool BTreeIndex::Hold(bool exclusive) {
  exclusive = exclusive && writable_;
  const int want = exclusive ? 2 : 1;
  if (held_ >= want || !file_.IsOpen()) return true;
  if (!file_.LockByte(kIndexLockByte, exclusive, kLockWaitMs)) {
    error_ = TQ_ERR_LOCKED;
    return false;
  }
  held_ = want;
  return true;
}

void BTreeIndex::Rehold() {
  const int mode = held_;
  held_ = 0;
  if (mode != 0) Hold(mode == 2);
}

// ---- Bottom-up construction from sorted entries -------------------------

class BTreeIndex::Builder {
 public:
  explicit Builder(BTreeIndex& ix) : ix_(ix) {}

  bool Add(const std::uint8_t* entry) {
    if (have_last_) {
      // (Text keys compare as bytes: the same entry is the same bytes.)
      const bool same = ix_.kind_ == TQ_KEY_STRING
                            ? std::memcmp(last_.data(), entry, ix_.leaf_entry_) == 0
                            : ix_.CompareEntry(last_.data(), entry) == 0;
      if (same) return true;   // the same entry twice
      if (!ix_.dupes_ && ix_.CompareKey(last_.data(), entry) == 0) {
        unique_violation_ = true;
        return true;
      }
    }
    last_.assign(entry, entry + ix_.leaf_entry_);
    have_last_ = true;
    ++entries_;
    return Push(0, entry, 0);
  }

  bool Finish() {
    std::uint32_t root = 1, height = 1;
    if (levels_.empty()) {
      Level empty;
      empty.page.assign(kPageSize, 0);
      empty.no = next_page_++;
      if (!Write(empty, kLeaf, 0)) return false;
      root = empty.no;
    } else {
      for (std::size_t lv = 0; lv < levels_.size(); ++lv) {
        if (!Write(levels_[lv], lv == 0 ? kLeaf : kBranch, 0)) return false;
        if (lv + 1 == levels_.size()) {
          root = levels_[lv].no;
          height = static_cast<std::uint32_t>(lv + 1);
          break;
        }
        std::vector<std::uint8_t> first = levels_[lv].first;
        if (!Push(lv + 1, first.data(), levels_[lv].no)) return false;
      }
    }
    ix_.root_ = root;
    ix_.height_ = height;
    ix_.pages_ = next_page_;
    ix_.free_ = 0;
    ix_.entries_ = entries_;
    ix_.header_dirty_ = true;
    if (!ix_.WriteHeader(false)) return false;
    return ix_.file_.Truncate(static_cast<std::int64_t>(next_page_) * kPageSize);
  }

  bool UniqueViolation() const { return unique_violation_; }

 private:
  struct Level {
    std::vector<std::uint8_t> page;
    std::vector<std::uint8_t> first;   // the node's lowest entry (key, record)
    std::uint32_t no = 0;
    std::uint32_t count = 0;
    std::uint32_t prev = 0;
  };

  // Branch pages have no chain, so their link fields stay zero from the cleared page buffer.
  bool Write(Level& l, std::uint8_t type, std::uint32_t next) {
    l.page[kType] = type;
    SetPageCount(l.page.data(), l.count);
    if (type == kLeaf) {
      Put32(l.page.data() + kNext, next);
      Put32(l.page.data() + kPrev, l.prev);
    }
    SealPage(l.page.data());
    return ix_.WritePage(l.no, l.page.data());
  }

  // Adds an entry to the open page of a level, creating the level on first use. The open page
  // itself is not yet known to its parent; that happens when it fills up or in Finish.
  bool Push(std::size_t level, const std::uint8_t* entry, std::uint32_t child) {
    if (levels_.size() <= level) {
      levels_.emplace_back();
      levels_.back().page.assign(kPageSize, 0);
      levels_.back().no = next_page_++;
    }
    const bool leaf = level == 0;
    const std::uint32_t stride = leaf ? ix_.leaf_entry_ : ix_.branch_entry_;
    const std::uint32_t cap = (kPageSize - kBody) / stride;
    bool carry = false;
    std::vector<std::uint8_t> carry_first;
    std::uint32_t carry_child = 0;
    {
      Level& l = levels_[level];
      if (l.count == cap) {
        // The number of the next page is taken before the full one is written, because a leaf on
        // disk must already name its successor.
        std::uint32_t fresh = next_page_++;
        if (!Write(l, leaf ? kLeaf : kBranch, fresh)) return false;
        carry = true;
        carry_first = l.first;
        carry_child = l.no;
        std::uint32_t old = l.no;
        std::fill(l.page.begin(), l.page.end(), 0);
        l.no = fresh;
        l.count = 0;
        l.prev = leaf ? old : 0;
      }
      std::uint8_t* slot = l.page.data() + kBody + l.count * stride;
      std::memcpy(slot, entry, ix_.leaf_entry_);
      if (!leaf) Put32(slot + ix_.leaf_entry_, child);
      if (l.count == 0) l.first.assign(entry, entry + ix_.leaf_entry_);
      ++l.count;
    }
    // The recursion may add to levels_ and move its elements, so the reference into it has to be
    // out of scope and the carried values copied first.
    if (carry) return Push(level + 1, carry_first.data(), carry_child);
    return true;
  }

  BTreeIndex& ix_;
  std::vector<Level> levels_;
  std::vector<std::uint8_t> last_;
  bool have_last_ = false;
  bool unique_violation_ = false;
  std::uint32_t next_page_ = 1;
  std::uint32_t entries_ = 0;
};

// ---- Merging the sorted runs of a large collection ----------------------

class BTreeIndex::RunMerger {
 public:
  RunMerger(BTreeIndex& ix, platform::File& file) : ix_(ix), file_(file) {}

  bool Start() {
    readers_.resize(ix_.runs_.size());
    for (std::size_t i = 0; i < readers_.size(); ++i) {
      readers_[i].offset = ix_.runs_[i].first;
      readers_[i].left = ix_.runs_[i].second;
      if (!Refill(readers_[i])) return false;
      if (readers_[i].available > 0) {
        heap_.push_back(Head(i));
        std::push_heap(heap_.begin(), heap_.end(), Greater{this});
      }
    }
    return true;
  }

  // The next entry in order, or nullptr at the end (ok() tells an error).
  // It stays where it is, in its run's buffer, until the next call.
  const std::uint8_t* Next() {
    if (handed_out_) {
      // The run of the entry handed out last moves on: its next entry takes
      // the top of the heap and sinks to its place, or the run leaves.
      handed_out_ = false;
      const std::size_t i = heap_.front().reader;
      Reader& r = readers_[i];
      ++r.pos;
      if (r.pos == r.available && !Refill(r)) {
        failed_ = true;
        return nullptr;
      }
      if (r.pos < r.available) {
        heap_.front() = Head(i);
      } else {
        heap_.front() = heap_.back();
        heap_.pop_back();
      }
      SiftDown();
    }
    if (heap_.empty()) return nullptr;
    handed_out_ = true;
    return readers_[heap_.front().reader].Entry(ix_.leaf_entry_);
  }

  bool ok() const { return !failed_; }

 private:
  struct Reader {
    std::vector<std::uint8_t> buffer;
    std::int64_t offset = 0;   // next byte of the run in the file
    std::size_t left = 0;      // entries not yet read from the file
    std::size_t available = 0, pos = 0;
    const std::uint8_t* Entry(std::uint32_t size) const { return buffer.data() + pos * size; }
  };
  // A run's current entry: for text keys its first eight bytes as one
  // number, which decide most comparisons without touching the entries.
  struct Node {
    std::uint64_t prefix;
    std::size_t reader;
  };

  Node Head(std::size_t i) const {
    std::uint64_t prefix = 0;
    if (ix_.kind_ == TQ_KEY_STRING) {
      const std::uint8_t* e = readers_[i].Entry(ix_.leaf_entry_);
      const int head = std::min(ix_.key_length_, 8);
      for (int k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < head ? e[k] : 0);
    }
    return {prefix, i};
  }

  // Reads the next block of a run, at most 65,536 bytes of whole entries: 2,730 of 24 bytes each.
  // All runs share one file, so each read seeks first. An exhausted run ends with available and
  // pos both 0, which keeps it out of the heap.
  bool Refill(Reader& r) {
    std::size_t n = std::min(r.left, kRunBuffer / ix_.leaf_entry_);
    r.buffer.resize(n * ix_.leaf_entry_);
    r.available = n;
    r.pos = 0;
    if (n == 0) return true;
    if (file_.Seek(r.offset, 0) < 0 ||
        file_.Read(r.buffer.data(), r.buffer.size()) != static_cast<long>(r.buffer.size())) {
      return false;
    }
    r.offset += static_cast<std::int64_t>(r.buffer.size());
    r.left -= n;
    return true;
  }

  struct Greater {
    const RunMerger* m;
    bool operator()(const Node& a, const Node& b) const {
      if (a.prefix != b.prefix) return a.prefix > b.prefix;
      const std::uint32_t size = m->ix_.leaf_entry_;
      return m->ix_.CompareEntry(m->readers_[a.reader].Entry(size),
                                 m->readers_[b.reader].Entry(size)) > 0;
    }
  };

  // The top of the heap to its place below.
  void SiftDown() {
    const Greater greater{this};
    const std::size_t n = heap_.size();
    std::size_t at = 0;
    for (;;) {
      std::size_t least = at;
      const std::size_t left = 2 * at + 1, right = left + 1;
      if (left < n && greater(heap_[least], heap_[left])) least = left;
      if (right < n && greater(heap_[least], heap_[right])) least = right;
      if (least == at) return;
      std::swap(heap_[at], heap_[least]);
      at = least;
    }
  }

  BTreeIndex& ix_;
  platform::File& file_;
  std::vector<Reader> readers_;
  std::vector<Node> heap_;   // a heap with the least entry on top
  bool handed_out_ = false;
  bool failed_ = false;
};

// ---- Opening and closing -------------------------------------------------

// The page cache's size in pages: kDefaultCacheMib, or the number of MiB in
// the environment variable TQ_INDEX_CACHE_MB (1 to 4096).
std::size_t BTreeIndex::CacheLimit() {
  std::size_t mib = kDefaultCacheMib;
  if (const char* text = std::getenv("TQ_INDEX_CACHE_MB")) {
    const long n = std::strtol(text, nullptr, 10);
    if (n >= 1 && n <= 4096) mib = static_cast<std::size_t>(n);
  }
  return (mib << 20) / kPageSize;
}

BTreeIndex::~BTreeIndex() { Close(); }

void BTreeIndex::Open(const std::string& name, int key_length, int key_kind, bool create) {
  const CallScope scope(*this);
  Close();
  error_ = 0;
  name_ = name;
  key_length_ = key_length;
  kind_ = key_kind;
  if (key_length < 1 || key_length > TQ_MAX_KEY_LENGTH ||
      (key_kind != TQ_KEY_STRING && key_kind != TQ_KEY_NUMERIC)) {
    error_ = TQ_ERR_BAD_POINTER;
    return;
  }
  leaf_entry_ = static_cast<std::uint32_t>(key_length) + 4;
  branch_entry_ = leaf_entry_ + 4;
  current_.assign(leaf_entry_, 0);
  cursor_ = Cursor::None;

  if (create) {
    if (!file_.Create(name)) {
      error_ = platform::FileExists(name) ? TQ_ERR_INDEX_READ : TQ_ERR_INDEX_PATH;
      return;
    }
    writable_ = true;
    Hold(true);
    SetEmptyTree();
    changes_ = 0;
    declared_ = -1;
    declared_set_ = false;
    disk_state_ = 0;
    const std::vector<std::uint8_t> zero(kPageSize, 0);
    bool ok = file_.Write(zero.data(), kPageSize) == static_cast<long>(kPageSize);
    ok = ok && file_.Write(EmptyLeaf().data(), kPageSize) == static_cast<long>(kPageSize);
    if (!ok || !WriteHeader(false)) {
      error_ = TQ_ERR_WRITE_FAULT;
      file_.Close();
    }
    return;
  }

  if (file_.Open(name, platform::File::ReadWrite)) {
    writable_ = true;
  } else if (file_.Open(name, platform::File::ReadOnly)) {
    writable_ = false;
  } else {
    error_ = platform::FileExists(name) ? TQ_ERR_INDEX_READ : TQ_ERR_INDEX_NOT_FOUND;
    return;
  }
  declared_ = -1;
  declared_set_ = false;
  if (!Hold(false)) {
    file_.Close();
    return;
  }
  if (!ReadHeader(true)) {
    error_ = TQ_ERR_INDEX_VERSION;
    file_.Close();
  }
}

void BTreeIndex::Close() {
  const CallScope scope(*this);
  if (collecting_) FinishCollecting();
  ApplyBatch();
  batching_ = false;
  DiscardCollection();
  // A declaration that no change carried to the file yet (a stamp of -1
  // after a failed change, say) is written now.
  if (file_.IsOpen() && writable_ && StampPending() && Hold(true) && ReadHeader(false) &&
      StampPending()) {
    if (!WriteHeader((disk_state_ & kDirty) != 0)) error_ = TQ_ERR_WRITE_FAULT;
  }
  DropCache();
  file_.Close();
  held_ = 0;   // the lock went with the file
}

bool BTreeIndex::StampPending() const {
  if (!declared_set_) return false;
  const bool stamped = (disk_state_ & kStamped) != 0;
  if (declared_ < 0) return stamped;
  return !stamped || disk_stamp_ != static_cast<std::uint32_t>(declared_);
}

void BTreeIndex::SetRecords(std::int64_t records) {
  const CallScope scope(*this);
  declared_ = records < 0 || records > UINT32_MAX ? -1 : records;
  declared_set_ = true;
  // Unknown takes effect on the file at once: the caller is about to change
  // the data file in a way the count does not show (a key's record
  // rewritten), and a kill before its next commit must find the index stale.
  if (declared_ < 0 && !collecting_ && writable_ && file_.IsOpen() && Begin(true) &&
      (disk_state_ & kStamped) != 0) {
    if (!WriteHeader((disk_state_ & kDirty) != 0)) error_ = TQ_ERR_WRITE_FAULT;
  }
}

std::int32_t BTreeIndex::Check(std::int64_t records, bool deep) {
  const CallScope scope(*this);
  if (!file_.IsOpen()) return error_ ? error_ : TQ_ERR_INDEX_READ;
  if (collecting_ && !FinishCollecting()) return error_;
  if (batch_pending_ && !ApplyBatch()) return error_;
  if (!Hold(false)) return error_;
  if (!ReadHeader(true)) return error_ = TQ_ERR_INDEX_READ;
  if ((disk_state_ & kReplaced) != 0 && !Reopen()) return error_;
  if ((disk_state_ & kDirty) != 0 || (disk_state_ & kStamped) == 0 || records < 0 ||
      disk_stamp_ != static_cast<std::uint64_t>(records) ||
      entries_ > static_cast<std::uint64_t>(records)) {
    return kStale;
  }
  if (deep && !Verify(records)) return TQ_ERR_INDEX_READ;
  return TQ_OK;
}

bool BTreeIndex::Reopen() {
  DropCache();
  file_.Close();
  if (!file_.Open(name_, writable_ ? platform::File::ReadWrite : platform::File::ReadOnly)) {
    error_ = TQ_ERR_INDEX_READ;
    return false;
  }
  Rehold();
  if (!ReadHeader(true)) {
    file_.Close();
    error_ = TQ_ERR_INDEX_READ;
    return false;
  }
  ++epoch_;
  return true;
}

// ---- Header ----------------------------------------------------------------

bool BTreeIndex::ReadHeader(bool at_open) {
  std::uint8_t h[kHeaderBytes];
  if (file_.ReadAt(0, h, kHeaderBytes) != static_cast<long>(kHeaderBytes)) return false;
  if (std::memcmp(h, kMagic, sizeof kMagic) != 0 || Get16(h + 8) != kFormatVersion ||
      Get16(h + 10) != kPageSize || h[12] != key_length_ || h[13] != kind_ ||
      Get32(h + 60) != Crc32(h, 60)) {
    return false;
  }
  std::uint32_t root = Get32(h + 16), pages = Get32(h + 20), free = Get32(h + 24);
  std::uint32_t height = Get32(h + 32), changes = Get32(h + 36);
  disk_state_ = Get32(h + kHeaderState);
  disk_stamp_ = Get32(h + kHeaderStamp);
  if (pages < 2 || root == 0 || root >= pages || free >= pages || height == 0 ||
      height > kMaxHeight) {
    return false;
  }
  if (at_open) {
    std::int64_t size = file_.Seek(0, 2);
    if (size < static_cast<std::int64_t>(pages) * kPageSize) return false;
  }
  if (at_open || changes != changes_) {
    DropCache();
    root_ = root;
    pages_ = pages;
    free_ = free;
    entries_ = Get32(h + 28);
    height_ = height;
    changes_ = changes;
  }
  return true;
}

bool BTreeIndex::WriteHeader(bool dirty) {
  std::uint8_t h[kHeaderBytes] = {};
  std::uint32_t state = 0, stamp = 0;
  if (dirty) {
    state = kDirty;
  } else if (declared_set_ && declared_ >= 0) {
    state = kStamped;
    stamp = static_cast<std::uint32_t>(declared_);
  }
  std::memcpy(h, kMagic, sizeof kMagic);
  Put16(h + 8, kFormatVersion);
  Put16(h + 10, kPageSize);
  h[12] = static_cast<std::uint8_t>(key_length_);
  h[13] = static_cast<std::uint8_t>(kind_);
  Put32(h + 16, root_);
  Put32(h + 20, pages_);
  Put32(h + 24, free_);
  Put32(h + 28, entries_);
  Put32(h + 32, height_);
  Put32(h + 36, ++changes_);
  Put32(h + kHeaderState, state);
  Put32(h + kHeaderStamp, stamp);
  Put32(h + 60, Crc32(h, 60));
  if (!dirty) header_dirty_ = false;
  if (file_.Seek(0, 0) != 0 || file_.Write(h, kHeaderBytes) != static_cast<long>(kHeaderBytes)) {
    return false;
  }
  disk_state_ = state;
  disk_stamp_ = stamp;
  return true;
}

bool BTreeIndex::Commit() {
  if (!(disk_state_ & kDirty) && !WriteHeader(true)) return false;
  return FlushPages() && WriteHeader(false);
}

// ---- Pages -----------------------------------------------------------------

std::uint32_t BTreeIndex::Capacity(const std::uint8_t* page) const {
  return (kPageSize - kBody) / (page[kType] == kBranch ? branch_entry_ : leaf_entry_);
}

// The entry size is taken from the page's type byte, so the type must be set before entries are
// addressed.
std::uint8_t* BTreeIndex::EntryAt(std::uint8_t* page, std::uint32_t i) const {
  return page + kBody + i * (page[kType] == kBranch ? branch_entry_ : leaf_entry_);
}

bool BTreeIndex::ValidPage(std::uint32_t no, const std::uint8_t* p) const {
  if (Get32(p + kCrc) != Crc32(p + 4, kPageSize - 4)) return false;
  const std::uint8_t type = p[kType];
  const std::uint32_t count = PageCount(p);
  switch (type) {
    case kLeaf: {
      std::uint32_t next = Get32(p + kNext), prev = Get32(p + kPrev);
      if (count > (kPageSize - kBody) / leaf_entry_ || next >= pages_ || prev >= pages_ ||
          next == no || prev == no) {
        return false;
      }
      for (std::uint32_t i = 1; i < count; ++i) {
        if (CompareEntry(p + kBody + (i - 1) * leaf_entry_, p + kBody + i * leaf_entry_) >= 0)
          return false;
      }
      return true;
    }
    case kBranch: {
      if (count == 0 || count > (kPageSize - kBody) / branch_entry_) return false;
      for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t child = Get32(p + kBody + i * branch_entry_ + leaf_entry_);
        if (child == 0 || child >= pages_ || child == no) return false;
        // The first entry only bounds from below what the parent already
        // bounds; it may be left blank.
        if (i >= 2 && CompareEntry(p + kBody + (i - 1) * branch_entry_,
                                   p + kBody + i * branch_entry_) >= 0) {
          return false;
        }
      }
      return true;
    }
    case kFree:
      return Get32(p + kNext) < pages_ && Get32(p + kNext) != no;
    default:
      return false;
  }
}

// Marks the current call as failed. Helpers that return false for "no entry" as well as for damage
// rely on this flag, and End turns it into an error even when it is passed true.
void BTreeIndex::Fault() {
  error_ = TQ_ERR_INDEX_READ;
  fault_ = true;
}

std::uint8_t* BTreeIndex::Page(std::uint32_t no) {
  if (no == 0 || no >= pages_) {
    Fault();
    return nullptr;
  }
  auto it = cache_.find(no);
  if (it != cache_.end()) {
    it->second.used = ++clock_;
    return it->second.data.data();
  }
  CachedPage page;
  page.data.resize(kPageSize);
  if (file_.ReadAt(static_cast<std::int64_t>(no) * kPageSize, page.data.data(), kPageSize) !=
          static_cast<long>(kPageSize) ||
      !ValidPage(no, page.data.data())) {
    Fault();
    return nullptr;
  }
  page.used = ++clock_;
  return cache_.emplace(no, std::move(page)).first->second.data.data();
}

std::uint8_t* BTreeIndex::PageOfType(std::uint32_t no, std::uint8_t type) {
  std::uint8_t* p = Page(no);
  if (p && p[kType] != type) {
    Fault();
    return nullptr;
  }
  return p;
}

// Takes the head of the free list, or else a new number at the end; the file itself grows only
// when the page is flushed. If the call fails, End reads free_ and pages_ back from the header and
// the page counts as never taken.
std::uint8_t* BTreeIndex::NewPage(std::uint8_t type, std::uint32_t& no) {
  std::uint8_t* p = nullptr;
  if (free_ != 0) {
    no = free_;
    p = PageOfType(no, kFree);
    if (!p) return nullptr;
    free_ = Get32(p + kNext);
  } else {
    no = pages_++;
    CachedPage page;
    page.data.assign(kPageSize, 0);
    page.used = ++clock_;
    p = cache_.insert_or_assign(no, std::move(page)).first->second.data.data();
  }
  std::memset(p, 0, kPageSize);
  p[kType] = type;
  header_dirty_ = true;
  MarkDirty(no);
  return p;
}

// Puts the page at the head of the free list, linked through the next field. Freeing 5 and then 9
// on an empty list gives free_ = 9, 9 linking to 5, and 5 to 0. A page that cannot be read sets
// the fault flag, so End still fails the call.
void BTreeIndex::FreePage(std::uint32_t no) {
  std::uint8_t* p = Page(no);
  if (!p) return;
  std::memset(p, 0, kPageSize);
  p[kType] = kFree;
  Put32(p + kNext, free_);
  free_ = no;
  header_dirty_ = true;
  MarkDirty(no);
}

void BTreeIndex::MarkDirty(std::uint32_t no) {
  auto it = cache_.find(no);
  if (it != cache_.end()) {
    if (!it->second.dirty) dirty_pages_.push_back(no);
    it->second.dirty = true;
    pages_dirty_ = true;
  }
}

// The changed pages in file order, neighbours in one write; only the pages
// on the list of changed ones are looked at, however large the cache.
bool BTreeIndex::FlushPages() {
  std::sort(dirty_pages_.begin(), dirty_pages_.end());
  dirty_pages_.erase(std::unique(dirty_pages_.begin(), dirty_pages_.end()), dirty_pages_.end());
  std::vector<std::uint8_t> run;
  std::uint32_t run_start = 0, run_pages = 0;
  auto write_run = [&] {
    const bool ok = run_pages == 0 || file_.WriteAt(static_cast<std::int64_t>(run_start) * kPageSize,
                                                   run.data(), run.size()) ==
                                          static_cast<long>(run.size());
    run.clear();
    run_pages = 0;
    return ok;
  };
  for (std::uint32_t no : dirty_pages_) {
    auto it = cache_.find(no);
    if (it == cache_.end() || !it->second.dirty) continue;
    CachedPage& page = it->second;
    SealPage(page.data.data());
    if (run_pages > 0 && (run_start + run_pages != no || run_pages == kMaxWriteRun) && !write_run())
      return false;
    if (run_pages == 0) run_start = no;
    run.insert(run.end(), page.data.begin(), page.data.end());
    ++run_pages;
    page.dirty = false;
  }
  if (!write_run()) return false;
  dirty_pages_.clear();
  pages_dirty_ = false;
  return true;
}

bool BTreeIndex::WritePage(std::uint32_t no, const std::uint8_t* data) {
  return file_.WriteAt(static_cast<std::int64_t>(no) * kPageSize, data, kPageSize) ==
         static_cast<long>(kPageSize);
}

void BTreeIndex::SetEmptyTree() {
  root_ = 1;
  pages_ = 2;
  free_ = 0;
  entries_ = 0;
  height_ = 1;
}

void BTreeIndex::DropCache() {
  cache_.clear();
  dirty_pages_.clear();
  pages_dirty_ = false;
  ++epoch_;
}

// ---- The structural check ------------------------------------------------

struct BTreeIndex::VerifyWalk {
  std::vector<bool> seen;
  std::vector<std::uint8_t> last;   // the last leaf entry met
  std::uint32_t prev_leaf = 0;
  std::uint32_t expected_next = 0;  // the previous leaf's link
  std::uint64_t entries = 0;
};

bool BTreeIndex::ReadPageCopy(std::uint32_t no, std::uint8_t* out) {
  return no != 0 && no < pages_ &&
         file_.Seek(static_cast<std::int64_t>(no) * kPageSize, 0) >= 0 &&
         file_.Read(out, kPageSize) == static_cast<long>(kPageSize) && ValidPage(no, out);
}

// One subtree: its entries lie in [low, high) (null: unbounded), its leaves
// come in chain order, every page is met once.
bool BTreeIndex::VerifyNode(std::uint32_t no, std::uint32_t level, const std::uint8_t* low,
                            const std::uint8_t* high, std::int64_t records, VerifyWalk& walk) {
  if (no == 0 || no >= pages_ || walk.seen[no]) return false;
  walk.seen[no] = true;
  std::vector<std::uint8_t> page(kPageSize);
  if (!ReadPageCopy(no, page.data())) return false;
  const bool leaf = level + 1 == height_;
  if (page[kType] != (leaf ? kLeaf : kBranch)) return false;
  const std::uint32_t count = PageCount(page.data());
  if (!leaf) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = EntryAt(page.data(), i);
      const std::uint8_t* child_low = i == 0 ? low : e;
      const std::uint8_t* child_high = i + 1 < count ? EntryAt(page.data(), i + 1) : high;
      if (i > 0 && low && CompareEntry(e, low) < 0) return false;
      if (!VerifyNode(Get32(e + leaf_entry_), level + 1, child_low, child_high, records, walk))
        return false;
    }
    return true;
  }
  if (count == 0 && no != root_) return false;   // empty leaves leave the tree
  if (Get32(page.data() + kPrev) != walk.prev_leaf) return false;
  if (walk.prev_leaf != 0 && walk.expected_next != no) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* e = EntryAt(page.data(), i);
    const auto record = static_cast<std::int32_t>(Get32(e + key_length_));
    if (record < 1 || (records >= 0 && record > records)) return false;
    if (!walk.last.empty() && CompareEntry(walk.last.data(), e) >= 0) return false;
    if (low && CompareEntry(e, low) < 0) return false;
    if (high && CompareEntry(e, high) >= 0) return false;
    walk.last.assign(e, e + leaf_entry_);
  }
  walk.prev_leaf = no;
  walk.expected_next = Get32(page.data() + kNext);
  walk.entries += count;
  return true;
}

bool BTreeIndex::Verify(std::int64_t records) {
  const CallScope scope(*this);
  if (!Begin()) return false;
  VerifyWalk walk;
  walk.seen.assign(pages_, false);
  const bool ok = VerifyNode(root_, 0, nullptr, nullptr, records, walk) &&
                  walk.expected_next == 0 && walk.entries == entries_;
  if (!ok) error_ = TQ_ERR_INDEX_READ;
  return ok;
}

// ---- One call --------------------------------------------------------------

bool BTreeIndex::Begin(bool write) {
  fault_ = false;
  if (!file_.IsOpen()) {
    if (error_ == 0) error_ = TQ_ERR_INDEX_READ;
    return false;
  }
  // Finishing a collection or a batch writes too.
  if (!Hold(write || collecting_ || batch_pending_)) return false;
  if (collecting_ && !FinishCollecting()) return false;
  if (batch_pending_ && !ApplyBatch()) return false;
  if (!ReadHeader(false)) {
    error_ = TQ_ERR_INDEX_READ;
    return false;
  }
  if ((disk_state_ & kReplaced) != 0 && !Reopen()) return false;
  return true;
}

std::int32_t BTreeIndex::End(bool ok) {
  ok = ok && !fault_;
  const bool dirty = header_dirty_ || pages_dirty_;
  if (!ok) {
    // Nothing of a failed call reaches the file.
    DropCache();
    header_dirty_ = false;
    ReadHeader(true);
    return error_ ? error_ : TQ_ERR_INDEX_READ;
  }
  if (dirty) {
    if (!writable_) {
      DropCache();
      header_dirty_ = false;
      ReadHeader(true);
      return error_ = TQ_ERR_WRITE_FAULT;
    }
    if (!Commit()) return error_ = TQ_ERR_WRITE_FAULT;
  }
  TrimCache();
  return TQ_OK;
}

// ---- Entries ---------------------------------------------------------------

void BTreeIndex::MakeEntry(const char* key, std::int32_t record, std::uint8_t pad,
                           std::uint8_t* out) const {
  // Text longer than the key length is cut off and shorter text is padded. With a key length of 5
  // and blank padding, "AB" becomes "AB" and three blanks, followed by the record number.
  int n = 0;
  while (n < key_length_ && key[n] != '\0') {
    out[n] = static_cast<std::uint8_t>(key[n]);
    ++n;
  }
  std::memset(out + n, pad, static_cast<std::size_t>(key_length_ - n));
  Put32(out + key_length_, static_cast<std::uint32_t>(record));
}

int BTreeIndex::CompareKey(const std::uint8_t* a, const std::uint8_t* b) const {
  return CompareKeys(kind_, a, b, static_cast<std::size_t>(key_length_));
}

// The record number breaks ties, so each entry is distinct even when keys repeat. It is compared
// as signed, which lets a probe with INT32_MIN sort before the other entries of the same key.
int BTreeIndex::CompareEntry(const std::uint8_t* a, const std::uint8_t* b) const {
  int c = CompareKey(a, b);
  if (c != 0) return c;
  auto ra = static_cast<std::int32_t>(Get32(a + key_length_));
  auto rb = static_cast<std::int32_t>(Get32(b + key_length_));
  return ra < rb ? -1 : (ra > rb ? 1 : 0);
}

// Binary search for the first entry not below the target or, with past_equal, the first one above
// it. For entries 10, 20, 30 and target 20 the results are 1 and 2; a target above all entries
// gives the count.
int BTreeIndex::Bound(std::uint8_t* page, const std::uint8_t* target, bool past_equal) const {
  int lo = 0, hi = static_cast<int>(PageCount(page));
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    const int c = CompareEntry(EntryAt(page, static_cast<std::uint32_t>(mid)), target);
    if (c < 0 || (past_equal && c == 0)) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Picks the last child whose separator is not above the target. With separators 10, 20, 40 a
// target of 30 gives child 1. Targets below the first separator go to child 0, so the key in slot
// 0 never decides anything and InsertInParent can leave it zero in a new root.
int BTreeIndex::ChildFor(std::uint8_t* page, const std::uint8_t* target) const {
  return std::max(Bound(page, target, true) - 1, 0);
}

// From the root down to a leaf, `choose(page number, page)` giving the child
// taken on each branch page; 0 for a tree that is damaged on the way.
template <typename Choose>
std::uint32_t BTreeIndex::DescendBy(Choose choose) {
  std::uint32_t no = root_;
  // The height bounds the walk and each page must have the type its level calls for, so a damaged
  // link cannot send the descent round in circles.
  for (std::uint32_t level = 0; level < height_; ++level) {
    const bool leaf_level = level + 1 == height_;
    std::uint8_t* p = PageOfType(no, leaf_level ? kLeaf : kBranch);
    if (!p) return 0;
    if (leaf_level) return no;
    no = Get32(EntryAt(p, choose(no, p)) + leaf_entry_);
  }
  Fault();
  return 0;
}

// The path lists the branch pages passed and the child slot taken in each, root first. It does not
// include the leaf, so it is empty when the root is a leaf.
std::uint32_t BTreeIndex::Descend(const std::uint8_t* target, std::vector<Step>* path) {
  return DescendBy([&](std::uint32_t no, std::uint8_t* p) {
    const int child = ChildFor(p, target);
    if (path) path->push_back({no, child});
    return static_cast<std::uint32_t>(child);
  });
}

std::uint32_t BTreeIndex::Edge(bool leftmost) {
  return DescendBy([&](std::uint32_t, std::uint8_t* p) {
    return leftmost ? 0 : PageCount(p) - 1;
  });
}

// Finds the lowest entry not below the target. False means either that there is none or that the
// tree is damaged; fault_ tells which.
bool BTreeIndex::FirstAtOrAfter(const std::uint8_t* target, std::uint32_t& leaf, int& pos) {
  leaf = Descend(target, nullptr);
  if (leaf == 0) return false;
  std::uint8_t* p = Page(leaf);
  pos = Bound(p, target, false);
  // The target can lie between the last entry of its leaf and the first of the next. With leaves
  // 10, 20 and 30, 40, a target of 25 descends to the first leaf, gets position 2 and moves on to
  // 30. The hop limit ends a chain that loops.
  for (std::uint32_t hops = 0; pos >= static_cast<int>(PageCount(p)); ++hops) {
    std::uint32_t next = Get32(p + kNext);
    if (next == 0) return false;
    if (hops > pages_) {
      Fault();
      return false;
    }
    leaf = next;
    p = PageOfType(leaf, kLeaf);
    if (!p) return false;
    pos = 0;
  }
  return true;
}

// Adds the entry to its leaf, splitting a full one and passing the new page to the parents. An
// entry already there is left alone and counts as success.
bool BTreeIndex::InsertEntry(const std::uint8_t* entry) {
  ++epoch_;
  std::vector<Step> path;
  std::uint32_t leaf = Descend(entry, &path);
  if (leaf == 0) return false;
  std::uint8_t* p = Page(leaf);
  const std::uint32_t count = PageCount(p);
  const auto pos = static_cast<std::uint32_t>(Bound(p, entry, false));
  if (pos < count && CompareEntry(EntryAt(p, pos), entry) == 0) return true;
  ++entries_;
  header_dirty_ = true;
  MarkDirty(leaf);
  if (count < Capacity(p)) {
    std::memmove(EntryAt(p, pos + 1), EntryAt(p, pos), (count - pos) * leaf_entry_);
    std::memcpy(EntryAt(p, pos), entry, leaf_entry_);
    SetPageCount(p, count + 1);
    return true;
  }
  std::uint32_t fresh = 0;
  std::uint8_t* q = NewPage(kLeaf, fresh);
  if (!q) return false;
  const std::uint32_t next = Get32(p + kNext);
  // Keys that arrive in ascending order would leave each page half empty if it were split in the
  // middle; a new last leaf holding just the new entry avoids that.
  if (pos == count && next == 0) {
    // Appending at the right edge: the full page stays full.
    std::memcpy(EntryAt(q, 0), entry, leaf_entry_);
    SetPageCount(q, 1);
  } else {
    // With 5 entries, half is 2: the old page keeps 0 and 1, the new one takes 2 to 4. Position 2
    // goes to the end of the old page, and position 3 becomes 1 in the new page.
    const std::uint32_t half = count / 2;
    std::memcpy(EntryAt(q, 0), EntryAt(p, half), (count - half) * leaf_entry_);
    SetPageCount(q, count - half);
    SetPageCount(p, half);
    std::uint8_t* into = pos <= half ? p : q;
    std::uint32_t at = pos <= half ? pos : pos - half;
    std::uint32_t n = PageCount(into);
    std::memmove(EntryAt(into, at + 1), EntryAt(into, at), (n - at) * leaf_entry_);
    std::memcpy(EntryAt(into, at), entry, leaf_entry_);
    SetPageCount(into, n + 1);
  }
  // The new page goes between the old one and its former successor, and the links must be set in
  // both directions because walks run either way.
  Put32(q + kNext, next);
  Put32(q + kPrev, leaf);
  Put32(p + kNext, fresh);
  if (next != 0) {
    std::uint8_t* r = Page(next);
    if (!r) return false;
    Put32(r + kPrev, fresh);
    MarkDirty(next);
  }
  std::vector<std::uint8_t> separator(EntryAt(q, 0), EntryAt(q, 0) + leaf_entry_);
  return InsertInParent(path, path.size(), leaf, separator.data(), fresh);
}

// Enters the right page of a split straight after the left one in the parent. depth counts the
// path steps still above the split; at 0 the old root itself was split, and a new root with two
// children raises the height. The left page needs no new separator because it keeps the lower
// entries.
bool BTreeIndex::InsertInParent(std::vector<Step>& path, std::size_t depth, std::uint32_t left,
                                const std::uint8_t* separator, std::uint32_t right) {
  if (depth == 0) {
    std::uint32_t top = 0;
    std::uint8_t* r = NewPage(kBranch, top);
    if (!r) return false;
    Put32(EntryAt(r, 0) + leaf_entry_, left);
    std::memcpy(EntryAt(r, 1), separator, leaf_entry_);
    Put32(EntryAt(r, 1) + leaf_entry_, right);
    SetPageCount(r, 2);
    root_ = top;
    ++height_;
    header_dirty_ = true;
    return true;
  }
  const Step step = path[depth - 1];
  std::uint8_t* p = Page(step.page);
  if (!p) return false;
  const std::uint32_t count = PageCount(p);
  const auto at = static_cast<std::uint32_t>(step.child) + 1;
  MarkDirty(step.page);
  if (count < Capacity(p)) {
    std::memmove(EntryAt(p, at + 1), EntryAt(p, at), (count - at) * branch_entry_);
    std::memcpy(EntryAt(p, at), separator, leaf_entry_);
    Put32(EntryAt(p, at) + leaf_entry_, right);
    SetPageCount(p, count + 1);
    return true;
  }
  // Split the full branch page: all entries plus the new one, in halves.
  std::vector<std::uint8_t> all((count + 1) * branch_entry_);
  std::memcpy(all.data(), EntryAt(p, 0), at * branch_entry_);
  std::memcpy(all.data() + at * branch_entry_, separator, leaf_entry_);
  Put32(all.data() + at * branch_entry_ + leaf_entry_, right);
  std::memcpy(all.data() + (at + 1) * branch_entry_, EntryAt(p, at), (count - at) * branch_entry_);
  std::uint32_t fresh = 0;
  std::uint8_t* q = NewPage(kBranch, fresh);
  if (!q) return false;
  const std::uint32_t total = count + 1, keep = total / 2;
  std::memcpy(EntryAt(p, 0), all.data(), keep * branch_entry_);
  SetPageCount(p, keep);
  std::memcpy(EntryAt(q, 0), all.data() + keep * branch_entry_, (total - keep) * branch_entry_);
  SetPageCount(q, total - keep);
  std::vector<std::uint8_t> up(EntryAt(q, 0), EntryAt(q, 0) + leaf_entry_);
  return InsertInParent(path, depth - 1, step.page, up.data(), fresh);
}

// Removes the exact pair of key and record. Leaves that become sparse are not merged; a page is
// given up only when its last entry goes. A missing entry is no failure and shows only in found.
bool BTreeIndex::RemoveEntry(const std::uint8_t* entry, bool& found) {
  ++epoch_;
  found = false;
  std::vector<Step> path;
  std::uint32_t leaf = Descend(entry, &path);
  if (leaf == 0) return false;
  std::uint8_t* p = Page(leaf);
  const std::uint32_t count = PageCount(p);
  const auto pos = static_cast<std::uint32_t>(Bound(p, entry, false));
  if (pos >= count || CompareEntry(EntryAt(p, pos), entry) != 0) return true;
  found = true;
  std::memmove(EntryAt(p, pos), EntryAt(p, pos + 1), (count - pos - 1) * leaf_entry_);
  SetPageCount(p, count - 1);
  MarkDirty(leaf);
  --entries_;
  header_dirty_ = true;
  if (count > 1 || leaf == root_) return true;

  // The leaf is empty: take it out of the chain and out of its parents.
  const std::uint32_t prev = Get32(p + kPrev), next = Get32(p + kNext);
  if (prev != 0) {
    std::uint8_t* a = Page(prev);
    if (!a) return false;
    Put32(a + kNext, next);
    MarkDirty(prev);
  }
  if (next != 0) {
    std::uint8_t* b = Page(next);
    if (!b) return false;
    Put32(b + kPrev, prev);
    MarkDirty(next);
  }
  FreePage(leaf);
  // Removes the slot of the freed page from its parent, and goes on upwards only while that leaves
  // a parent without children.
  for (std::size_t depth = path.size(); depth > 0; --depth) {
    const Step step = path[depth - 1];
    std::uint8_t* b = Page(step.page);
    if (!b) return false;
    const std::uint32_t n = PageCount(b);
    const auto slot = static_cast<std::uint32_t>(step.child);
    std::memmove(EntryAt(b, slot), EntryAt(b, slot + 1), (n - slot - 1) * branch_entry_);
    SetPageCount(b, n - 1);
    MarkDirty(step.page);
    if (n > 1) break;
    if (step.page == root_) {
      // The tree is empty: the root becomes an empty leaf.
      std::memset(b, 0, kPageSize);
      b[kType] = kLeaf;
      height_ = 1;
      return true;
    }
    FreePage(step.page);
  }
  // A root with a single child adds a level for nothing, so the child takes its place. If a root
  // had two leaves and one was emptied, the other becomes the root and the height falls from 2 to
  // 1.
  while (height_ > 1) {
    std::uint8_t* r = Page(root_);
    if (!r) return false;
    if (PageCount(r) != 1) break;
    std::uint32_t child = Get32(EntryAt(r, 0) + leaf_entry_);
    FreePage(root_);
    root_ = child;
    --height_;
  }
  return true;
}

// Makes the entry the current one and hands it out. The copy in current_ lets Neighbour find the
// place again after the tree changes. The key buffer needs key_length_ + 1 bytes, and the key
// comes with its padding.
bool BTreeIndex::Deliver(std::uint32_t leaf, int pos, char* key, std::int32_t* record) {
  std::uint8_t* p = Page(leaf);
  if (!p) return false;
  const std::uint8_t* e = EntryAt(p, static_cast<std::uint32_t>(pos));
  std::memcpy(current_.data(), e, leaf_entry_);
  cursor_ = Cursor::At;
  current_leaf_ = leaf;
  current_pos_ = pos;
  current_epoch_ = epoch_;
  if (key) {
    std::memcpy(key, e, static_cast<std::size_t>(key_length_));
    key[key_length_] = '\0';
  }
  if (record) *record = static_cast<std::int32_t>(Get32(e + key_length_));
  return true;
}

bool BTreeIndex::StepWithinLeaf(bool forward, char* key, std::int32_t* record) {
  if (collecting_ || !file_.IsOpen() || cursor_ != Cursor::At || current_epoch_ != epoch_)
    return false;
  auto it = cache_.find(current_leaf_);
  if (it == cache_.end()) return false;
  const int pos = current_pos_ + (forward ? 1 : -1);
  if (pos < 0 || pos >= static_cast<int>(PageCount(it->second.data.data()))) return false;
  return Deliver(current_leaf_, pos, key, record);
}

// One step from the current entry while the tree is as it was when the entry
// was delivered: within its leaf, or to the first or last entry of the
// neighbour. False when that cannot be told without a search.
bool BTreeIndex::StepFrom(bool forward, char* key, std::int32_t* record, bool& found) {
  if (cursor_ != Cursor::At || current_epoch_ != epoch_) return false;
  auto it = cache_.find(current_leaf_);
  if (it == cache_.end()) return false;
  std::uint8_t* p = it->second.data.data();
  const int count = static_cast<int>(PageCount(p));
  int pos = current_pos_ + (forward ? 1 : -1);
  if (pos >= 0 && pos < count) {
    found = Deliver(current_leaf_, pos, key, record);
    return true;
  }
  const std::uint32_t next = Get32(p + (forward ? kNext : kPrev));
  if (next == 0) {
    cursor_ = forward ? Cursor::AfterLast : Cursor::BeforeFirst;
    found = false;
    return true;
  }
  std::uint8_t* q = Page(next);
  if (!q || q[kType] != kLeaf || PageCount(q) == 0) return false;
  const int at = forward ? 0 : static_cast<int>(PageCount(q)) - 1;
  // Leaves in the chain follow each other in order.
  const int c = CompareEntry(EntryAt(q, static_cast<std::uint32_t>(at)), current_.data());
  if (forward ? c <= 0 : c >= 0) {
    Fault();
    found = false;
    return true;
  }
  const std::uint32_t left = current_leaf_;
  found = Deliver(next, at, key, record);
  // The leaf the walk has left goes from a cache that has grown: a walk
  // over a large index keeps a few pages, not the index.
  if (found && cache_.size() > kWalkCachePages) {
    auto old = cache_.find(left);
    if (old != cache_.end() && !old->second.dirty) cache_.erase(old);
  }
  return true;
}

// ---- The calls -------------------------------------------------------------

std::int32_t BTreeIndex::Add(const char* key, std::int32_t record) {
  const CallScope scope(*this);
  if (!key) return TQ_ERR_BAD_POINTER;
  if (!file_.IsOpen()) return error_ ? error_ : TQ_ERR_INDEX_READ;
  std::array<std::uint8_t, kMaxEntry> e;
  MakeEntry(key, record, ' ', e.data());
  if (collecting_) return Collect(e.data()) ? TQ_OK : error_;
  if (batching_ && dupes_) {
    // Kept for the commit of the batch; the file does not change until then.
    batch_pending_ = true;
    return Collect(e.data()) ? TQ_OK : error_;
  }
  if (!Begin(true)) return error_;
  if (!dupes_) {
    std::array<std::uint8_t, kMaxEntry> probe = e;
    Put32(probe.data() + key_length_, static_cast<std::uint32_t>(INT32_MIN));
    std::uint32_t leaf = 0;
    int pos = 0;
    if (FirstAtOrAfter(probe.data(), leaf, pos)) {
      const std::uint8_t* there = EntryAt(Page(leaf), static_cast<std::uint32_t>(pos));
      if (CompareKey(there, e.data()) == 0) {
        End(true);
        return CompareEntry(there, e.data()) == 0 ? TQ_OK : TQ_ERR_UNIQUE;
      }
    } else if (fault_) {
      return End(false);
    }
  }
  bool ok = InsertEntry(e.data());
  return End(ok);
}

std::int32_t BTreeIndex::Remove(const char* key, std::int32_t record) {
  const CallScope scope(*this);
  if (!key) return TQ_ERR_BAD_POINTER;
  if (!Begin(true)) return error_;
  std::vector<std::uint8_t> e(leaf_entry_);
  MakeEntry(key, record, ' ', e.data());
  bool found = false;
  bool ok = RemoveEntry(e.data(), found);
  std::int32_t rc = End(ok);
  if (rc == TQ_OK && !found) return TQ_NO_RECORD;
  return rc;
}

bool BTreeIndex::Search(const char* key, std::int32_t* record) {
  const CallScope scope(*this);
  if (record) *record = 0;
  if (!key || !Begin()) return false;
  std::vector<std::uint8_t> target(leaf_entry_);
  // The lowest entry that can start with the text: padded with the lowest byte.
  MakeEntry(key, INT32_MIN, kind_ == TQ_KEY_STRING ? 0 : ' ', target.data());
  std::uint32_t leaf = 0;
  int pos = 0;
  bool match = false;
  if (FirstAtOrAfter(target.data(), leaf, pos)) {
    const std::uint8_t* e = EntryAt(Page(leaf), static_cast<std::uint32_t>(pos));
    if (kind_ == TQ_KEY_STRING) {
      std::size_t n = 0;
      while (n < static_cast<std::size_t>(key_length_) && key[n] != '\0') ++n;
      match = std::memcmp(e, key, n) == 0;
    } else {
      MakeEntry(key, INT32_MIN, ' ', target.data());
      match = CompareKey(e, target.data()) == 0;
    }
    Deliver(leaf, pos, nullptr, record);
  } else {
    cursor_ = Cursor::AfterLast;
  }
  End(true);
  return match;
}

bool BTreeIndex::SearchExact(const char* key, std::int32_t record) {
  const CallScope scope(*this);
  if (!key || !Begin()) return false;
  std::vector<std::uint8_t> e(leaf_entry_);
  MakeEntry(key, record, ' ', e.data());
  std::uint32_t leaf = 0;
  int pos = 0;
  bool match = false;
  if (FirstAtOrAfter(e.data(), leaf, pos)) {
    match = CompareEntry(EntryAt(Page(leaf), static_cast<std::uint32_t>(pos)), e.data()) == 0;
    Deliver(leaf, pos, nullptr, nullptr);
  } else {
    cursor_ = Cursor::AfterLast;
  }
  End(true);
  return match;
}

bool BTreeIndex::First(char* key, std::int32_t* record) { return EdgeEntry(true, key, record); }

bool BTreeIndex::Last(char* key, std::int32_t* record) { return EdgeEntry(false, key, record); }

bool BTreeIndex::Next(char* key, std::int32_t* record) { return Neighbour(true, key, record); }

bool BTreeIndex::Previous(char* key, std::int32_t* record) {
  return Neighbour(false, key, record);
}

// The first (`first`) or the last entry.
bool BTreeIndex::EdgeEntry(bool first, char* key, std::int32_t* record) {
  const CallScope scope(*this);
  if (record) *record = 0;
  if (!Begin()) return false;
  std::uint32_t leaf = Edge(first);
  bool found = false;
  if (leaf != 0) {
    const auto n = static_cast<int>(PageCount(Page(leaf)));
    if (n > 0) {
      found = Deliver(leaf, first ? 0 : n - 1, key, record);
    } else {
      cursor_ = Cursor::None;
    }
  }
  End(leaf != 0);
  return found;
}

// The entry after (`forward`) or before the current one. When the quick
// step cannot tell, the current entry is searched for again: it may have
// gone, or the tree may have changed around it.
bool BTreeIndex::Neighbour(bool forward, char* key, std::int32_t* record) {
  // Without a current entry, or from before the first one, the walk starts
  // at its edge; past the last one it has nowhere to go.
  const Cursor behind = forward ? Cursor::BeforeFirst : Cursor::AfterLast;
  const Cursor beyond = forward ? Cursor::AfterLast : Cursor::BeforeFirst;
  if (cursor_ == Cursor::None || cursor_ == behind) return EdgeEntry(forward, key, record);
  if (record) *record = 0;
  if (cursor_ == beyond) return false;
  // A step inside the current entry's leaf needs neither the header nor a
  // search: a walk reads the header once a leaf, not once an entry.
  if (StepWithinLeaf(forward, key, record)) return true;
  const CallScope scope(*this);
  if (!Begin()) return false;
  bool found = false;
  if (StepFrom(forward, key, record, found)) {
    End(true);
    return found;
  }
  std::uint32_t leaf = Descend(current_.data(), nullptr);
  bool ok = leaf != 0;
  if (ok) {
    std::uint8_t* p = Page(leaf);
    int pos = forward ? Bound(p, current_.data(), true) : Bound(p, current_.data(), false) - 1;
    auto outside = [&] { return forward ? pos >= static_cast<int>(PageCount(p)) : pos < 0; };
    for (std::uint32_t hops = 0; ok && outside(); ++hops) {
      const std::uint32_t neighbour = Get32(p + (forward ? kNext : kPrev));
      if (neighbour == 0) break;
      p = Page(neighbour);
      ok = p && p[kType] == kLeaf && hops <= pages_;
      if (!ok) Fault();
      leaf = neighbour;
      if (ok) pos = forward ? 0 : static_cast<int>(PageCount(p)) - 1;
    }
    if (ok && !outside()) {
      found = Deliver(leaf, pos, key, record);
    } else if (ok) {
      cursor_ = beyond;
    }
  }
  End(ok);
  return found;
}

std::int32_t BTreeIndex::Clear() {
  if (!file_.IsOpen()) return error_ ? error_ : TQ_ERR_INDEX_READ;
  ++epoch_;
  DiscardCollection();
  collecting_ = false;
  batch_pending_ = false;   // what the batch held goes with the rest
  if (!writable_) return error_ = TQ_ERR_WRITE_FAULT;
  // The file stays as it is until the new tree is built beside it.
  DropCache();
  cursor_ = Cursor::None;
  declared_ = -1;
  declared_set_ = false;
  collecting_ = true;
  return TQ_OK;
}

std::int32_t BTreeIndex::Error() {
  const CallScope scope(*this);
  if (collecting_) FinishCollecting();
  return error_;
}

void BTreeIndex::SetDupes(bool on) {
  const CallScope scope(*this);
  if (collecting_) FinishCollecting();
  ApplyBatch();
  dupes_ = on;
}

// ---- Batches of added keys ---------------------------------------------------

std::int32_t BTreeIndex::SetBatch(int mode) {
  const CallScope scope(*this);
  if (mode > 0) {
    batching_ = true;
    batch_applied_ = false;
    batch_declared_ = declared_;
    batch_declared_set_ = declared_set_;
    return TQ_OK;
  }
  if (mode < 0 && batching_) {
    // Nothing of the batch reaches the file. When some of it did already
    // (a read in between), the index is declared unknown: found stale, and
    // rebuilt, by the next open.
    if (batch_pending_) DiscardCollection();
    batch_pending_ = batching_ = false;
    if (batch_applied_) {
      SetRecords(-1);
    } else {
      declared_ = batch_declared_;
      declared_set_ = batch_declared_set_;
    }
    return error_;
  }
  const bool ok = ApplyBatch();
  batching_ = false;
  return ok ? TQ_OK : (error_ ? error_ : TQ_ERR_WRITE_FAULT);
}

// Hands every collected entry to `take` in key order, from memory or by
// merging the sorted runs spilled to disk, until `take` answers false.
template <typename Take>
bool BTreeIndex::ForEachCollected(Take take) {
  if (runs_.empty()) {
    const std::vector<std::uint32_t> order = PendingOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
      if (!take(pending_.data() + order[i] * leaf_entry_)) return false;
    return true;
  }
  if (pending_count_ != 0 && !SpillRun()) return false;
  RunMerger merger(*this, *run_file_);
  if (!merger.Start()) return false;
  while (const std::uint8_t* e = merger.Next())
    if (!take(e)) return false;
  return merger.ok();
}

// The keys of the batch go into the tree in key order. Few against the
// tree: one by one, each page written once, with one commit (the dirty
// header, the pages, the clean header); pages written on the way, when the
// cache fills, go under the dirty mark. Many: the tree's own entries and the
// batch's, merged, make a new tree by the bulk build beside the index,
// which then replaces it in one rename.
bool BTreeIndex::ApplyBatch() {
  if (!batch_pending_) return true;
  batch_pending_ = false;
  batch_applied_ = true;
  std::size_t count = pending_count_;
  for (const auto& run : runs_) count += run.second;
  fault_ = false;
  if (!file_.IsOpen() || !Hold(true) || !ReadHeader(false) ||
      ((disk_state_ & kReplaced) != 0 && !Reopen())) {
    DiscardCollection();
    if (error_ == 0) error_ = TQ_ERR_INDEX_READ;
    return false;
  }
  if (!writable_) {
    DiscardCollection();
    error_ = TQ_ERR_WRITE_FAULT;
    return false;
  }
  ++epoch_;
  if (count >= entries_ / kBulkFraction) {
    // The tree's entries join the collection, leaf by leaf along the chain.
    std::uint32_t leaf = entries_ == 0 ? 0 : Edge(true);
    bool ok = entries_ == 0 || leaf != 0;
    for (std::uint32_t hops = 0; ok && leaf != 0; ++hops) {
      std::uint8_t* p = PageOfType(leaf, kLeaf);
      ok = p != nullptr && hops <= pages_;
      if (!ok) break;
      const std::uint32_t n = PageCount(p);
      for (std::uint32_t i = 0; ok && i < n; ++i) ok = Collect(EntryAt(p, i));
      leaf = Get32(p + kNext);
      if (cache_.size() > cache_limit_) DropCache();   // nothing in it is changed
    }
    if (!ok) {
      DiscardCollection();
      DropCache();
      if (error_ == 0) error_ = TQ_ERR_INDEX_READ;
      return false;
    }
    DropCache();
    return FinishCollecting();
  }
  bool ok = true;
  auto insert = [&](const std::uint8_t* e) {
    if (!InsertEntry(e)) return false;
    // A cache full of changed pages is written under the dirty mark.
    if (cache_.size() > cache_limit_ && pages_dirty_) {
      if ((!(disk_state_ & kDirty) && !WriteHeader(true)) || !FlushPages()) {
        error_ = TQ_ERR_WRITE_FAULT;
        return false;
      }
      TrimCache();
    }
    return true;
  };
  ok = ForEachCollected(insert);
  DiscardCollection();
  return End(ok) == TQ_OK;
}

void BTreeIndex::TrimCache() {
  if (cache_.size() <= cache_limit_) return;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> ages;
  ages.reserve(cache_.size());
  for (const auto& [no, page] : cache_)
    if (!page.dirty) ages.emplace_back(page.used, no);
  const std::size_t drop = std::min(ages.size(), cache_.size() - cache_limit_ * 3 / 4);
  std::nth_element(ages.begin(), ages.begin() + static_cast<std::ptrdiff_t>(drop), ages.end());
  for (std::size_t i = 0; i < drop; ++i) cache_.erase(ages[i].second);
  ++epoch_;
}

// ---- Collecting keys after Clear ------------------------------------------

bool BTreeIndex::Collect(const std::uint8_t* entry) {
  pending_.insert(pending_.end(), entry, entry + leaf_entry_);
  ++pending_count_;
  if (pending_.size() >= kCollectBytes) return SpillRun();
  return true;
}

std::vector<std::uint32_t> BTreeIndex::PendingOrder() const {
  std::vector<std::uint32_t> order(pending_count_);
  const auto entry = [this](std::uint32_t i) { return pending_.data() + i * leaf_entry_; };
  if (kind_ != TQ_KEY_STRING) {
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return CompareEntry(entry(a), entry(b)) < 0;
    });
    return order;
  }
  // Text keys order by their bytes: the first eight, as one number, decide
  // most comparisons without touching the entries.
  std::vector<PrefixItem> items(pending_count_);
  const int head = std::min(key_length_, 8);
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const std::uint8_t* e = entry(i);
    std::uint64_t prefix = 0;
    for (int k = 0; k < 8; ++k) prefix = (prefix << 8) | (k < head ? e[k] : 0);
    items[i] = {prefix, i};
  }
  SortByPrefix(items.data(), items.data() + items.size(), 56);
  for (std::size_t i = 0; i < items.size(); ++i) order[i] = items[i].at;
  return order;
}

// A radix sort in place on the prefixes, a byte at a time from the first
// (each byte's buckets by swaps along the cycles of the permutation), and a
// comparison sort for a few items or for items whose prefixes are all
// alike; entries are compared only where the prefixes tie. The order is the
// one CompareEntry gives: it is total, so any sort ends in the same order.
void BTreeIndex::SortByPrefix(PrefixItem* begin, PrefixItem* end, int shift) const {
  const auto by_entry = [this](const PrefixItem& a, const PrefixItem& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return CompareEntry(pending_.data() + a.at * leaf_entry_,
                        pending_.data() + b.at * leaf_entry_) < 0;
  };
  constexpr std::ptrdiff_t kFew = 48;
  for (;;) {
    if (end - begin < kFew || shift < 0) {
      std::sort(begin, end, by_entry);
      return;
    }
    const auto digit = [shift](const PrefixItem& item) {
      return static_cast<std::size_t>((item.prefix >> shift) & 0xFF);
    };
    std::array<std::size_t, 256> count{};
    for (const PrefixItem* p = begin; p != end; ++p) ++count[digit(*p)];
    if (count[digit(*begin)] == static_cast<std::size_t>(end - begin)) {
      shift -= 8;   // one byte for all: on to the next
      continue;
    }
    std::array<std::size_t, 256> start{}, next{};
    for (std::size_t d = 0, at = 0; d < 256; ++d) {
      start[d] = next[d] = at;
      at += count[d];
    }
    for (std::size_t d = 0; d < 256; ++d) {
      while (next[d] < start[d] + count[d]) {
        PrefixItem item = begin[next[d]];
        for (std::size_t to = digit(item); to != d; to = digit(item)) std::swap(item, begin[next[to]++]);
        begin[next[d]++] = item;
      }
    }
    for (std::size_t d = 0; d < 256; ++d)
      if (count[d] > 1) SortByPrefix(begin + start[d], begin + start[d] + count[d], shift - 8);
    return;
  }
}

bool BTreeIndex::AbandonCollection() {
  DiscardCollection();
  collecting_ = false;
  error_ = TQ_ERR_WRITE_FAULT;
  return false;
}

// Sorts the collected entries and appends them as one run to a temporary file beside the index,
// noting where the run starts and how many entries it has.
bool BTreeIndex::SpillRun() {
  if (!run_file_) {
    run_file_name_ = name_ + ".$tq";
    run_file_ = std::make_unique<platform::File>();
    if (!run_file_->Create(run_file_name_)) {
      // Without this reset, DiscardCollection would remove a file of that name which this object
      // did not create.
      run_file_.reset();   // nothing of ours to remove
      return AbandonCollection();
    }
  }
  const std::vector<std::uint32_t> order = PendingOrder();
  std::int64_t start = run_file_->Seek(0, 2);
  std::vector<std::uint8_t> out;
  out.reserve(kRunBuffer + leaf_entry_);
  bool ok = start >= 0;
  for (std::size_t i = 0; ok && i < order.size(); ++i) {
    const std::uint8_t* e = pending_.data() + order[i] * leaf_entry_;
    out.insert(out.end(), e, e + leaf_entry_);
    if (out.size() >= kRunBuffer || i + 1 == order.size()) {
      ok = run_file_->Write(out.data(), out.size()) == static_cast<long>(out.size());
      out.clear();
    }
  }
  if (!ok) return AbandonCollection();
  runs_.emplace_back(start, pending_count_);
  pending_.clear();
  pending_count_ = 0;
  return true;
}

bool BTreeIndex::FinishCollecting() {
  collecting_ = false;
  // The new tree is built and put in place with the file to this call: a
  // reader meanwhile would find the old one replaced under it.
  if (!Hold(true)) {
    DiscardCollection();
    return false;
  }
  // The new tree goes into a file beside the index.
  const std::string built = name_ + ".$tn";
  platform::File old = std::move(file_);
  if (!file_.Create(built)) {
    file_ = std::move(old);
    DiscardCollection();
    error_ = TQ_ERR_WRITE_FAULT;
    return false;
  }
  changes_ = 0;
  Builder builder(*this);
  bool ok = ForEachCollected([&](const std::uint8_t* e) { return builder.Add(e); });
  ok = ok && builder.Finish();
  DiscardCollection();
  DropCache();
  file_.Close();
  if (ok) {
    std::swap(file_, old);   // the old file, to be replaced
    ok = InstallBuilt(built);
  } else {
    file_ = std::move(old);
  }
  platform::RemoveFile(built);
  if (!file_.IsOpen() || !ReadHeader(true)) ok = false;
  if (!ok) {
    if (error_ == 0) error_ = TQ_ERR_WRITE_FAULT;
    return false;
  }
  if (builder.UniqueViolation() && error_ == 0) error_ = TQ_ERR_UNIQUE;
  return true;
}

// Puts the complete file `built` in the place of the open index file. The
// rename is the one step that switches from the old tree to the new; where
// it cannot be made (another program holds the file open on a system that
// then refuses), the new tree is copied over the old one under the dirty
// mark. The index file is open again afterwards.
bool BTreeIndex::InstallBuilt(const std::string& built) {
  if (platform::ReplaceFile(built, name_)) {
    // Handles elsewhere still reading the old file are told to open the
    // name again.
    std::uint8_t h[kHeaderBytes];
    if (file_.Seek(0, 0) == 0 && file_.Read(h, kHeaderBytes) == static_cast<long>(kHeaderBytes)) {
      Put32(h + kHeaderState, Get32(h + kHeaderState) | kReplaced | kDirty);
      Put32(h + 36, Get32(h + 36) + 1);
      Put32(h + 60, Crc32(h, 60));
      if (file_.Seek(0, 0) == 0) file_.Write(h, kHeaderBytes);
    }
    file_.Close();
    return Reopen();
  }
  file_.Close();
  if (platform::ReplaceFile(built, name_)) return Reopen();
  // In place: dirty header, the pages, then the new header.
  platform::File from;
  if (!from.Open(built, platform::File::ReadOnly) ||
      !file_.Open(name_, platform::File::ReadWrite)) {
    return false;
  }
  Rehold();
  std::vector<std::uint8_t> page(kPageSize);
  std::uint8_t h[kHeaderBytes];
  if (from.Seek(0, 0) != 0 || from.Read(h, kHeaderBytes) != static_cast<long>(kHeaderBytes)) {
    return false;
  }
  const std::uint32_t pages = Get32(h + 20);
  if (!ReadHeader(true)) SetEmptyTree();
  if (!WriteHeader(true)) return false;
  for (std::uint32_t no = 1; no < pages; ++no) {
    if (from.Seek(static_cast<std::int64_t>(no) * kPageSize, 0) < 0 ||
        from.Read(page.data(), kPageSize) != static_cast<long>(kPageSize) ||
        !WritePage(no, page.data())) {
      return false;
    }
  }
  if (!file_.Truncate(static_cast<std::int64_t>(pages) * kPageSize)) return false;
  Put32(h + 36, changes_ + 1);
  Put32(h + 60, Crc32(h, 60));
  return file_.Seek(0, 0) == 0 &&
         file_.Write(h, kHeaderBytes) == static_cast<long>(kHeaderBytes) && Reopen();
}

// Gives back the memory and removes the run file. It leaves collecting_ alone, so the callers set
// that themselves.
void BTreeIndex::DiscardCollection() {
  pending_.clear();
  pending_.shrink_to_fit();
  pending_count_ = 0;
  runs_.clear();
  if (run_file_) {
    run_file_->Close();
    run_file_.reset();
    platform::RemoveFile(run_file_name_);
  }
}

}  // namespace tq::drv
