#pragma once
// The bytes that programs lock to share a data file (platform::RangeLock):
// tqdata, the designer's maintenance, the import program and generated
// applications take the same ones.
//
// kDataAccessLockByte, on the data file: shared while a program reads the
// records or indexes, exclusive while it changes them (appends, re-indexes,
// an index found stale and rebuilt on open).
// kIndexLockByte, on an index file: shared while a call of the index engine
// reads the file, exclusive while one writes it (a commit, a re-index put
// in place). Held only within one call, so it never waits for a program.
// kJournalLockByte, on a restructure's journal: exclusive while the
// restructure runs; an opener that cannot take it knows the restructure is
// alive and leaves the journal alone.
#include <cstdint>

namespace tq {

inline constexpr std::int64_t kDataAccessLockByte = 0x7FFFFFF0;
inline constexpr std::int64_t kIndexLockByte = 0x7FFFFFF0;
inline constexpr std::int64_t kJournalLockByte = 0;

}  // namespace tq
