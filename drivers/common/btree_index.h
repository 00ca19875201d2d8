#pragma once
// The index engine both drivers share: one paged B+tree file per index.
//
// File layout (little-endian), pages of 4096 bytes:
//   page 0      header: "TQINDEX" 0x1A, format version, page size, key length,
//               key kind, root, page count, free list, entry count, height,
//               change counter, state (byte 40), stamp (byte 44), CRC-32 of
//               the header
//   page 1..    leaf pages (entries: key, record number; chained both ways),
//               branch pages (entries: lowest entry of the child, child page)
//               and free pages; each page starts with the CRC-32 of the rest.
// Entries are kept in (key, record number) order, so duplicate keys need no
// special pages. A branch entry is a lower bound of its child's subtree.
//
// Every call starts by checking the header's change counter (another handle
// may have written the file) and ends by writing the pages it changed, so the
// file is complete between calls; a step of a walk inside the leaf it stands
// in is taken from the cache (a walk sees another handle's changes leaf by
// leaf). Pages are held in a cache of CacheLimit() pages.
//
// After Clear the engine collects added keys (sorted runs in a temporary file
// beside the index when they do not fit in memory) and builds the tree bottom
// up, packed, when any other call arrives: that is the re-index path.
//
// ---- Staying true to the data file across a crash ----------------------
//
// An index is derived from its data file and must never disagree with it
// silently. The header's state word and stamp carry what a later opener
// needs to tell:
//   state bit kDirty    the file is in the middle of a change: pages may be
//                       torn. Written, as a header of its own, BEFORE the
//                       first page of a change reaches the file (only when
//                       the header on disk does not have it already).
//   state bit kStamped  the stamp is valid: the entries are exactly the keys
//                       of a data file of `stamp` records. Set only by the
//                       header write that ENDS a change (the commit), and
//                       only when the caller declared that count
//                       (SetRecords) for the changes; a change made without
//                       a declaration leaves the stamp unknown.
//   state bit kReplaced this file was replaced by a re-index (see below):
//                       a handle still reading it opens the name again.
// So every commit is, in this order: (1) the header with kDirty, (2) the
// changed pages, (3) the header without kDirty, with the stamp. Whoever
// batches changes (keys applied at commit, header written once per commit)
// keeps that order: no page of a change may reach the file before the dirty
// header, and the clean header goes last. A kill at any point leaves either
// the dirty mark or a clean header whose stamp tells the truth.
//
// The caller's side (dataaccess/ DataFile, the run-time kit): declare the
// data file's record count before a change (append: the new count, before
// AddKey), write the data file's record first, and on open call Check with
// the data file's record count. A change that leaves the count as it is
// (a delete, an undelete, a record whose key changes) declares -1 BEFORE
// the record is written, and the count again only before the last key
// call of the change (RemoveKey, AddKey): a kill anywhere between the
// record and its keys then finds the index unstamped. kStale means rebuild (the index is dirty, unstamped,
// as written by an older engine, stamped with another count or holding more
// entries than the file has records). Clear forgets the declaration: an
// emptied index matches no file until the caller declares one again.
//
// A re-index (Clear, then the added keys) builds the new tree in a file
// beside the index ("<name>.$tn") and puts it in place by one rename; a
// kill before the rename leaves the old index, which is either still true
// or found stale by its stamp. Where the rename cannot replace a file that
// another program holds open, the new tree is copied over the old one under
// the dirty mark instead.
//
// ---- Sharing the file ------------------------------------------------------
//
// Each call holds the file's lock byte (kIndexLockByte) while it works on
// the file: shared while it reads, exclusive while it writes, and only for
// the call. So a reader in another program (or another handle) never reads
// the pages of a commit that is under way, whatever its caller locks: it
// sees the tree before the commit or after it. A step of a walk inside its
// leaf, from the cache, reads nothing and takes nothing.
//
// Pages are checked when read: the checksum, the entry count, the order of
// the entries within the page, the links; a walk also checks the order
// across leaves. Verify walks the whole tree (every leaf reachable from the
// root and along the chain, the entry count of the header). A failure is
// TQ_ERR_INDEX_READ (2122), and callers rebuild as for a stale index.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "platform/fs.h"

namespace tq::drv {

class BTreeIndex {
 public:
  static constexpr std::uint32_t kPageSize = 4096;
  static constexpr std::uint16_t kFormatVersion = 1;

  BTreeIndex() = default;
  ~BTreeIndex();
  BTreeIndex(const BTreeIndex&) = delete;
  BTreeIndex& operator=(const BTreeIndex&) = delete;

  // create: replaces any file by an empty index. The outcome is in Error().
  void Open(const std::string& name, int key_length, int key_kind, bool create);
  void Close();   // finishes a collection of keys and releases the file
  bool IsOpen() const { return file_.IsOpen(); }

  std::int32_t Add(const char* key, std::int32_t record);
  std::int32_t Remove(const char* key, std::int32_t record);
  bool Search(const char* key, std::int32_t* record);
  bool SearchExact(const char* key, std::int32_t record);
  bool First(char* key, std::int32_t* record);
  bool Last(char* key, std::int32_t* record);
  bool Next(char* key, std::int32_t* record);
  bool Previous(char* key, std::int32_t* record);
  std::int32_t Clear();

  std::int32_t Error();
  void SetError(std::int32_t code) { error_ = code; }
  void SetDupes(bool on);

  std::uint32_t EntryCount() const { return entries_; }

  // Batches of added keys: between SetBatch(true) and SetBatch(false), keys
  // added to an index that takes duplicates are kept (in memory, in sorted
  // runs beside the index when they do not fit) and go into the tree, in key
  // order, at the commit: SetBatch(false), or any other call on the index
  // (so that what it reads holds them), or Close. The file does not change
  // before that, so a crash during a batch leaves the index as it was before,
  // with its old stamp. A commit of many keys against the tree's size builds
  // a new tree from both, merged, by the bulk build. `mode`: 1 starts a
  // batch, 0 commits it (answering the error of the commit), -1 drops what
  // it holds (the appends were undone), with the declarations made since it
  // began.
  std::int32_t SetBatch(int mode);

  // The data file's record count that the entries match once the changes
  // that follow are committed, written with the next commit or by Close.
  // Negative: unknown, written at once, so that the index is found stale by
  // the next open until a later declaration is committed.
  void SetRecords(std::int64_t records);
  // 0 when the file was left consistent with a data file of `records`
  // records (and, with `deep`, its whole tree passes Verify); kStale when it
  // must be rebuilt; TQ_ERR_INDEX_READ for a damaged page or tree.
  static constexpr std::int32_t kStale = TQ_ERR_INDEX_STALE;
  std::int32_t Check(std::int64_t records, bool deep);
  // Walks the whole tree; false (and error 2122) on a structural lie.
  bool Verify(std::int64_t records);

 private:
  struct CachedPage {
    std::vector<std::uint8_t> data;
    bool dirty = false;
    std::uint64_t used = 0;
  };
  struct Step {
    std::uint32_t page;
    int child;
  };
  enum class Cursor { None, At, BeforeFirst, AfterLast };
  class Builder;
  struct VerifyWalk;
  class RunMerger;

  class CallScope;
  // The file's lock for the call under way, taken in the mode asked for
  // unless held already in it (a read-only handle takes it shared); false,
  // with error 7014, when another handle keeps it too long.
  bool Hold(bool exclusive);
  void Rehold();   // the call's lock again, on the file opened anew

  static std::size_t CacheLimit();
  bool ApplyBatch();           // the keys of a batch into the tree; true when none
  void TrimCache();            // unchanged pages out, to 3/4 of the limit
  bool Begin(bool write = false);   // the lock, finishes collecting, re-reads a changed header
  std::int32_t End(bool ok);   // writes changed pages, trims the cache
  bool ReadHeader(bool at_open);
  bool WriteHeader(bool dirty);
  bool Commit();               // the dirty header, the pages, the clean header
  bool StampPending() const;   // a declared stamp the file does not carry yet
  bool Reopen();               // the file by its name, after a replacement
  bool InstallBuilt(const std::string& built);   // the re-index's file in place
  std::uint8_t* Page(std::uint32_t no);
  std::uint8_t* PageOfType(std::uint32_t no, std::uint8_t type);   // a page of another type is a fault
  std::uint8_t* NewPage(std::uint8_t type, std::uint32_t& no);
  void FreePage(std::uint32_t no);
  void MarkDirty(std::uint32_t no);
  bool FlushPages();
  bool WritePage(std::uint32_t no, const std::uint8_t* data);
  void SetEmptyTree();   // the header fields of a tree of one empty leaf
  void DropCache();
  bool ValidPage(std::uint32_t no, const std::uint8_t* p) const;
  bool ReadPageCopy(std::uint32_t no, std::uint8_t* out);   // bypasses the cache
  bool VerifyNode(std::uint32_t no, std::uint32_t level, const std::uint8_t* low,
                  const std::uint8_t* high, std::int64_t records, VerifyWalk& walk);
  void Fault();   // a page that cannot be read or makes no sense

  void MakeEntry(const char* key, std::int32_t record, std::uint8_t pad, std::uint8_t* out) const;
  int CompareKey(const std::uint8_t* a, const std::uint8_t* b) const;
  int CompareEntry(const std::uint8_t* a, const std::uint8_t* b) const;
  std::uint32_t Capacity(const std::uint8_t* page) const;
  std::uint8_t* EntryAt(std::uint8_t* page, std::uint32_t i) const;
  // The first entry of the page not below `target`, or (`past_equal`)
  // above it.
  int Bound(std::uint8_t* page, const std::uint8_t* target, bool past_equal) const;
  int ChildFor(std::uint8_t* page, const std::uint8_t* target) const;
  template <typename Choose>
  std::uint32_t DescendBy(Choose choose);
  std::uint32_t Descend(const std::uint8_t* target, std::vector<Step>* path);
  std::uint32_t Edge(bool leftmost);
  bool FirstAtOrAfter(const std::uint8_t* target, std::uint32_t& leaf, int& pos);
  bool InsertEntry(const std::uint8_t* entry);
  bool InsertInParent(std::vector<Step>& path, std::size_t depth, std::uint32_t left,
                      const std::uint8_t* separator, std::uint32_t right);
  bool RemoveEntry(const std::uint8_t* entry, bool& found);
  bool Deliver(std::uint32_t leaf, int pos, char* key, std::int32_t* record);
  bool StepFrom(bool forward, char* key, std::int32_t* record, bool& found);
  // The neighbour inside the current entry's leaf, from the cache; false
  // when it lies elsewhere or the cache cannot tell.
  bool StepWithinLeaf(bool forward, char* key, std::int32_t* record);
  bool EdgeEntry(bool first, char* key, std::int32_t* record);
  bool Neighbour(bool forward, char* key, std::int32_t* record);

  bool Collect(const std::uint8_t* entry);
  bool SpillRun();
  bool FinishCollecting();
  void DiscardCollection();
  bool AbandonCollection();   // after a failed write: nothing collected, answers false
  std::vector<std::uint32_t> PendingOrder() const;   // the collected entries, sorted
  template <typename Take>
  bool ForEachCollected(Take take);   // every collected entry in key order
  // A collected text entry's first eight key bytes as one number, and where it is.
  struct PrefixItem {
    std::uint64_t prefix;
    std::uint32_t at;
  };
  void SortByPrefix(PrefixItem* begin, PrefixItem* end, int shift) const;

  platform::File file_;
  std::string name_;
  bool writable_ = false;
  std::int32_t error_ = 0;
  bool fault_ = false;     // the current call met a damaged page
  bool in_call_ = false;   // a CallScope is open
  int held_ = 0;           // the call's lock: 0 none, 1 shared, 2 exclusive
  bool dupes_ = false;

  int key_length_ = 0;
  int kind_ = 0;
  std::uint32_t leaf_entry_ = 0;     // key + record
  std::uint32_t branch_entry_ = 0;   // key + record + child

  std::uint32_t root_ = 1;
  std::uint32_t pages_ = 2;
  std::uint32_t free_ = 0;
  std::uint32_t entries_ = 0;
  std::uint32_t height_ = 1;
  std::uint32_t changes_ = 0;
  std::uint32_t disk_state_ = 0;   // the state word of the header on disk
  std::uint32_t disk_stamp_ = 0;
  std::int64_t declared_ = -1;     // SetRecords: -1 unknown
  bool declared_set_ = false;      // the caller declared since open or Clear
  bool header_dirty_ = false;
  bool pages_dirty_ = false;   // some cached page differs from the file

  std::unordered_map<std::uint32_t, CachedPage> cache_;
  std::vector<std::uint32_t> dirty_pages_;   // the changed pages in the cache (may repeat)
  std::size_t cache_limit_ = CacheLimit();   // pages
  std::uint64_t clock_ = 0;

  Cursor cursor_ = Cursor::None;
  std::vector<std::uint8_t> current_;
  // Where the current entry stood, valid while the tree has not changed.
  std::uint32_t current_leaf_ = 0;
  int current_pos_ = 0;
  std::uint64_t current_epoch_ = 0;
  std::uint64_t epoch_ = 1;      // counts changes of the tree and of the cache

  bool collecting_ = false;
  bool batching_ = false;        // SetBatch(true)
  bool batch_pending_ = false;   // the collection holds keys of a batch
  bool batch_applied_ = false;   // some of the batch reached the file
  std::int64_t batch_declared_ = -1;   // the declaration when the batch began
  bool batch_declared_set_ = false;
  std::vector<std::uint8_t> pending_;            // collected entries, unsorted
  std::size_t pending_count_ = 0;
  std::string run_file_name_;
  std::unique_ptr<platform::File> run_file_;
  std::vector<std::pair<std::int64_t, std::size_t>> runs_;   // offset, entries
};

}  // namespace tq::drv
