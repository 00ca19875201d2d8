// The index entry points of the SQL driver. Each index is a table of its own
// in the server, (s, r, k): the key as the program gave it (k), its record
// number (r) and the key in a form whose byte order is the key order (s),
// with the primary key (s, r) as the SQL index that keeps the order. The
// walk is a keyset query from the current entry; it reads a few entries
// ahead, so that a browse costs one query per batch, not per record.
//
// The record count an index matches (SetKeyRecords) is a row of the table
// tq_keystate, changed in the same transaction as the keys; no row is "not
// known to match", as after a change that came without a declaration.
#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <climits>
#include <memory>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "drivers/common/export.h"
#include "drivers/common/file_io.h"
#include "drivers/common/key_order.h"
#include "drivers/tqsql/descriptor.h"
#include "drivers/tqsql/odbc.h"
#include "drivers/tqsql/server_table.h"
#include "platform/fs.h"
#include "platform/plain_text.h"

using namespace tq::drv;
using namespace tq::drv::sql;

namespace {

// A walk reads kPageRows[0] entries at first, and more with each page it
// goes on in the same direction: a look at a few entries costs little, a
// walk of the whole index few queries.
constexpr std::size_t kPageRows[] = {100, 1000, 10000};
constexpr std::size_t kBlockRows = 1000;   // entries fetched by one call
constexpr std::size_t kLoadRows = 1000;

// An entry: its sortable form, record and key. Entries a walk read leave
// the sortable form empty until it is wanted (Sort): made from the key.
struct Entry {
  mutable std::string s;
  std::int32_t r = 0;
  std::string k;
  bool operator<(const Entry& o) const { return s != o.s ? s < o.s : r < o.r; }
};

// The descriptor of the data file whose index `index_name` is
// (NAME_FIELD.TQI beside NAME.TQS) and the field's name.
bool DataFileOf(const std::string& index_name, Descriptor& data, std::string& field) {
  std::size_t dot = ExtensionDot(index_name);
  const std::string base = index_name.substr(0, dot);
  const std::string dir = DirName(index_name);
  for (std::size_t at = base.rfind('_'); at != std::string::npos && at > dir.size();
       at = base.rfind('_', at - 1)) {
    for (const char* ext : {".TQS", ".tqs"}) {
      std::string text;
      const std::string candidate = base.substr(0, at) + ext;
      if (tq::platform::FileExists(candidate) && ReadSmallFile(candidate, text, 4096) &&
          ParseDescriptor(text, "DATA", data)) {
        field = base.substr(at + 1);
        return true;
      }
    }
    if (at == 0) break;
  }
  return false;
}

}  // namespace

struct TqIndex {
  enum class Cursor { None, At, BeforeFirst, AfterLast };

  std::shared_ptr<Connection> db;
  std::string table;   // quoted
  ServerTable* data_table = nullptr;   // the data file's table, told where a walk goes
  std::string field;                   // the name of the data file's field it indexes
  int length = 0;
  int kind = TQ_KEY_STRING;
  bool dupes = false;
  bool open = false;
  std::int32_t error = 0;

  Cursor cursor = Cursor::None;
  Entry current;
  std::vector<Entry> ahead;   // the entries after (or before) the current one, nearest last
  bool ahead_forward = true;
  // Pages the walk read in a row in one direction, less one; -1 when what
  // was read ahead went (a change, a seek): the next page starts small.
  int run = 0;
  std::chrono::steady_clock::time_point page_at;   // when `ahead` was read

  void DropAhead() {
    ahead.clear();
    run = -1;
  }

  bool collecting = false;
  std::vector<Entry> pending;

  std::string state_key;          // the key table's name in tq_keystate
  std::int64_t declared = -1;     // the count the caller declared
  bool declared_set = false;
  std::int64_t written = -1;      // the count the server has (-1: none)

  std::int64_t Wanted() const { return declared_set && declared >= 0 ? declared : -1; }

  // Statements prepared once per handle.
  std::unique_ptr<Statement> add_key, other_key, remove_key, set_state, clear_state, new_state;
  Statement* Prepared(std::unique_ptr<Statement>& s, const std::string& sql) {
    if (!s) {
      s = std::make_unique<Statement>(*db);
      if (!s->Prepare(sql)) {
        s.reset();
        return nullptr;
      }
    }
    return s.get();
  }

  // Writes the matched count (-1: none) in the current transaction.
  bool WriteState(std::int64_t records) {
    Statement* s = nullptr;
    if (records < 0) {
      s = Prepared(clear_state, "DELETE FROM tq_keystate WHERE tbl = ?");
      if (!s) return false;
      s->SetText(1, state_key);
    } else if (written >= 0) {
      s = Prepared(set_state, "UPDATE tq_keystate SET records = ? WHERE tbl = ?");
      if (!s) return false;
      s->SetInt(1, records);
      s->SetText(2, state_key);
    } else {
      if (!WriteState(-1)) return false;   // a row another handle left
      s = Prepared(new_state, "INSERT INTO tq_keystate (tbl, records) VALUES (?, ?)");
      if (!s) return false;
      s->SetText(1, state_key);
      s->SetInt(2, records);
    }
    if (!s->Execute()) return false;
    if (records >= 0 && written >= 0 && s->RowsChanged() == 0) {
      written = -1;   // the row went meanwhile: made anew
      return WriteState(records);
    }
    written = records;
    return true;
  }

  // The count the server has now.
  bool ReadState(std::int64_t& records) {
    records = -1;
    Statement q(*db);
    if (!q.Prepare("SELECT records FROM tq_keystate WHERE tbl = ?")) return false;
    q.SetText(1, state_key);
    if (!q.Execute()) return false;
    bool null = false;
    if (q.Fetch() && !q.GetInt(1, records, null)) return false;
    return q.state().empty();
  }

  // Runs a change of the keys; with the count it makes true in the same
  // transaction when that is not what the server has.
  template <typename Body>
  std::int32_t Change(Body body) {
    const std::int64_t wanted = Wanted();
    if (wanted == written) {
      const std::int32_t rc = body();
      return rc;
    }
    if (!db->Begin()) return Fail(), TQ_ERR_INDEX_READ;
    const std::int64_t before = written;
    const std::int32_t rc = body();
    if ((rc != TQ_OK && rc != TQ_NO_RECORD) || !WriteState(wanted)) {
      db->Rollback();
      written = before;
      return rc != TQ_OK && rc != TQ_NO_RECORD ? rc : (Fail(), TQ_ERR_INDEX_READ);
    }
    if (!db->Commit()) {
      written = -2;   // not known after a failed commit
      return Fail(), TQ_ERR_INDEX_READ;
    }
    return rc;
  }

  // The key as stored: the program's key up to its NUL, blank-padded.
  std::string Stored(const char* key) const {
    std::string k(key, strnlen(key, static_cast<std::size_t>(length)));
    k.resize(static_cast<std::size_t>(length), ' ');
    return k;
  }
  std::string Sortable(const std::string& k) const {
    return SortableKey(kind, reinterpret_cast<const std::uint8_t*>(k.data()), k.size());
  }
  // The sortable form of an entry, made from its key when it has none yet.
  const std::string& Sort(const Entry& e) const {
    if (e.s.empty()) e.s = Sortable(e.k);
    return e.s;
  }

  // Notes a failure of the server; the caller ends its own transaction.
  bool Fail() {
    error = TQ_ERR_INDEX_READ;
    return false;
  }

  // The queries of a walk, prepared once for each kind and page size.
  enum Walk { kFirst, kLast, kAfter, kBefore, kAtOrAfter };
  struct WalkQuery {
    std::unique_ptr<Statement> statement;
    bool first_twice = false;   // the dialect's condition names the key twice
  };
  std::map<std::pair<int, std::size_t>, WalkQuery> walks;

  // Up to `limit` entries of a walk of `how`, from `from` for the kinds
  // that start at an entry.
  bool Query(Walk how, const Entry* from, std::size_t limit, std::vector<Entry>& out) {
    out.clear();
    WalkQuery& w = walks[{how, limit}];
    if (!w.statement) {
      static const char* const kOp[] = {"", "", ">", "<", ">="};
      const Dialect& dialect = db->dialect();
      const std::string where =
          how == kFirst || how == kLast
              ? ""
              : " WHERE " + dialect.PairAfter("s", "r", kOp[how], w.first_twice);
      const bool backward = how == kLast || how == kBefore;
      auto made = std::make_unique<Statement>(*db);
      // The entry's sortable form is the key's (Sortable), so only the key
      // and the record number travel.
      if (!made->Prepare(dialect.FirstRows("SELECT r, k FROM " + table + where + " ORDER BY " +
                                               (backward ? "s DESC, r DESC" : "s, r"),
                                           limit)) ||
          !made->BindBlock({{Statement::BlockColumn::kInt, 0},
                            {Statement::BlockColumn::kBytes, static_cast<std::size_t>(length)}},
                           std::min(limit, kBlockRows))) {
        return Fail();
      }
      w.statement = std::move(made);
    }
    Statement* q = w.statement.get();
    if (from) {
      int p = 1;
      q->SetBytes(p++, Sort(*from));
      if (w.first_twice) q->SetBytes(p++, Sort(*from));
      q->SetInt(p, from->r);
    }
    if (!q->Execute()) return Fail();
    out.reserve(limit);
    long rows = 0;
    while ((rows = q->FetchBlock()) > 0) {
      for (long i = 0; i < rows; ++i) {
        Entry e;
        e.r = static_cast<std::int32_t>(q->BlockInt(1, static_cast<std::size_t>(i)));
        q->BlockBytes(2, static_cast<std::size_t>(i), e.k);
        out.push_back(std::move(e));
      }
    }
    q->CloseCursor();
    return rows == 0 || Fail();
  }

  // Makes the first of `found` current (the rest read ahead); none: the
  // cursor goes past the end in that direction.
  bool Take(std::vector<Entry>& found, bool forward, char* key, std::int32_t* record) {
    ahead.clear();
    if (found.empty()) {
      cursor = forward ? Cursor::AfterLast : Cursor::BeforeFirst;
      if (record) *record = 0;
      return false;
    }
    current = found.front();
    cursor = Cursor::At;
    ahead.assign(std::make_move_iterator(found.rbegin()),
                 std::make_move_iterator(found.rend() - 1));
    ahead_forward = forward;
    page_at = std::chrono::steady_clock::now();
    if (data_table) {
      // A browse reads the records of these entries next: in one query.
      std::vector<std::int32_t> numbers;
      numbers.reserve(found.size());
      for (const Entry& e : found) numbers.push_back(e.r);
      data_table->Expect(numbers);
    }
    Deliver(key, record);
    return true;
  }

  void Deliver(char* key, std::int32_t* record) const {
    if (key) {
      std::memcpy(key, current.k.data(), current.k.size());
      key[current.k.size()] = '\0';
    }
    if (record) *record = current.r;
  }

  bool Edge(bool first, char* key, std::int32_t* record) {
    if (!Ready()) return false;
    run = 0;
    std::vector<Entry> found;
    if (!Query(first ? kFirst : kLast, nullptr, kPageRows[0], found)) return false;
    return Take(found, first, key, record);
  }

  bool Step(bool forward, char* key, std::int32_t* record) {
    const Cursor behind = forward ? Cursor::BeforeFirst : Cursor::AfterLast;
    const Cursor beyond = forward ? Cursor::AfterLast : Cursor::BeforeFirst;
    if (cursor == Cursor::None || cursor == behind) return Edge(forward, key, record);
    if (record) *record = 0;
    if (cursor == beyond || !Ready()) return false;
    if (ahead_forward == forward && !ahead.empty() &&
        std::chrono::steady_clock::now() - page_at <= ServerTable::kFreshFor) {
      current = std::move(ahead.back());
      ahead.pop_back();
      Deliver(key, record);
      return true;
    }
    // The next page: larger when the walk goes on as it went.
    const bool on = ahead_forward == forward && ahead.empty() && run >= 0;
    run = on ? std::min<int>(run + 1, static_cast<int>(std::size(kPageRows)) - 1) : 0;
    std::vector<Entry> found;
    if (!Query(forward ? kAfter : kBefore, &current, kPageRows[run], found)) return false;
    return Take(found, forward, key, record);
  }

  // The first entry at or after `target`, current.
  bool Seek(const Entry& target, Entry& found) {
    std::vector<Entry> one;
    if (!Query(kAtOrAfter, &target, 1, one)) return false;
    DropAhead();
    if (one.empty()) {
      cursor = Cursor::AfterLast;
      return false;
    }
    Sort(one.front());
    found = current = one.front();
    cursor = Cursor::At;
    return true;
  }

  // Finishes a collection of keys: sorted, duplicates kept once when they
  // are not allowed, loaded with arrays of parameters in one transaction.
  bool Finish() {
    if (!collecting) return true;
    collecting = false;
    std::vector<Entry> keys;
    keys.swap(pending);
    std::sort(keys.begin(), keys.end());
    std::vector<Entry> kept;
    kept.reserve(keys.size());
    for (Entry& e : keys) {
      if (!kept.empty() && kept.back().s == e.s && (!dupes || kept.back().r == e.r)) {
        if (!dupes) error = TQ_ERR_UNIQUE;
        continue;
      }
      kept.push_back(std::move(e));
    }
    if (!db->Begin()) return Fail();
    // Whole statements of kLoadRows rows, and one for the rest.
    std::unique_ptr<Statement> add;
    std::size_t prepared = 0;
    for (std::size_t at = 0; at < kept.size(); at += kLoadRows) {
      const std::size_t n = std::min(kLoadRows, kept.size() - at);
      if (n != prepared) {
        add = std::make_unique<Statement>(*db);
        if (!add->Prepare("INSERT INTO " + table + " (s, r, k) VALUES " +
                          RowsOfValues("?, ?, ?", n))) {
          return db->Rollback(), Fail();
        }
        prepared = n;
      }
      for (std::size_t i = 0; i < n; ++i) {
        const int p = static_cast<int>(3 * i);
        add->SetBytes(p + 1, kept[at + i].s);
        add->SetInt(p + 2, kept[at + i].r);
        add->SetBytes(p + 3, kept[at + i].k);
      }
      if (!add->Execute()) return db->Rollback(), Fail();
    }
    if (Wanted() != written && !WriteState(Wanted())) return db->Rollback(), Fail();
    return db->Commit() || Fail();
  }

  // Right after a clear: the keys made by the server from the data table,
  // the text of a character field in the program's code page, padded or cut
  // to the key's length (as the program makes a key without a filter). A
  // duplicate, where none may be, keeps its first record and is reported, as
  // a collection does. False when the server cannot make them so: the index
  // stays cleared for the program's keys.
  bool FillFromData() {
    if (!open || !collecting || !pending.empty() || kind != TQ_KEY_STRING || !data_table ||
        !data_table->exists() || &data_table->db() != db.get() || db->InTransaction()) {
      return false;
    }
    const Column* column = nullptr;
    for (const Column& c : data_table->columns()) {
      if (c.type == TQ_FT_CHAR && tq::platform::EqualsNoCase(c.name, field)) column = &c;
    }
    const Dialect& dialect = db->dialect();
    if (!column || dialect.TextKeyBytes("c", length).empty()) return false;
    Statement exact(*db);
    std::string answer;
    bool null = false;
    if (!exact.Prepare(dialect.TextKeysExact()) || !exact.Execute() || !exact.Fetch() ||
        !exact.GetText(1, answer, null) || !Dialect::IsTrue(answer)) {
      return false;
    }
    exact.CloseCursor();
    const std::string rows = "SELECT " + dialect.TextKeyBytes(ColumnName(*column), length) +
                             " AS s, tq_recno AS r FROM " + QuoteName(data_table->name()) +
                             " WHERE tq_deleted = 0 AND tq_recno IS NOT NULL";
    const std::string fill =
        "INSERT INTO " + table + " (s, r, k) " +
        (dupes ? "SELECT x.s, x.r, x.s FROM (" + rows + ") x"
               : "SELECT x.s, MIN(x.r), x.s FROM (" + rows + ") x GROUP BY x.s");
    if (!db->Begin()) return false;
    // The rows go in in key order, so that a walk reads the table in the
    // order it lies; the table's key goes while it is filled and is built
    // once after (where the server can say its name).
    std::string key_name;
    if (*dialect.PrimaryKeyName()) {
      Statement name(*db);
      name.Prepare(dialect.PrimaryKeyName());
      name.SetText(1, table);
      if (!name.Execute() || !name.Fetch() || !name.GetText(1, key_name, null)) {
        db->Rollback();
        return false;
      }
      name.CloseCursor();
    }
    Statement insert(*db), count(*db);
    std::int64_t records = 0;
    bool ok = key_name.empty() ||
              db->Execute("ALTER TABLE " + table + " DROP CONSTRAINT " + QuoteName(key_name));
    ok = ok && insert.Prepare(fill + " ORDER BY 1, 2") && insert.Execute();
    ok = ok && (key_name.empty() ||
                db->Execute("ALTER TABLE " + table + " ADD PRIMARY KEY (s, r)"));
    const std::int64_t keys = ok ? insert.RowsChanged() : -1;
    if (ok && !dupes) {
      ok = count.Prepare("SELECT COUNT(*) FROM (" + rows + ") x") && count.Execute() &&
           count.Fetch() && count.GetInt(1, records, null);
      count.CloseCursor();
    }
    ok = ok && (Wanted() == written || WriteState(Wanted()));
    if (!ok) {
      db->Rollback();
      return false;
    }
    if (!db->Commit()) return false;
    collecting = false;
    if (!dupes && keys >= 0 && keys < records) error = TQ_ERR_UNIQUE;
    return true;
  }

  // Every call but the collection's own: an open index, collection done.
  bool Ready() {
    if (!open) return false;
    return Finish();
  }
};

TQ_DRIVER_EXPORT TqIndex* TQ_DRIVER_CALL CreateIndex(const char* file_name, int32_t key_length,
                                                    int32_t key_kind, int32_t /*key_parts*/,
                                                    int32_t create) {
  auto* index = new (std::nothrow) TqIndex;
  if (!index) return nullptr;
  if (!file_name || key_length < 1 || key_length > TQ_MAX_KEY_LENGTH ||
      (key_kind != TQ_KEY_STRING && key_kind != TQ_KEY_NUMERIC)) {
    index->error = TQ_ERR_BAD_POINTER;
    return index;
  }
  index->length = key_length;
  index->kind = key_kind;
  const std::string name = file_name;
  Descriptor d, data;
  std::string field;
  const bool found_data = DataFileOf(name, data, field);
  if (found_data && ServerTable::Of(data, index->data_table) == TQ_OK) index->field = field;
  if (create) {
    d.kind = "INDEX";
    if (found_data) {
      d.connect = data.connect;
      d.table = IndexTableName(data.table, field);
    } else {
      d.connect = DefaultConnection();
      d.table = TableNameFor(name, nullptr);
    }
    d.key_length = key_length;
    d.key_kind = key_kind;
    std::int32_t failure = TQ_ERR_INDEX_PATH;
    if (d.connect.empty() || !(index->db = Connection::Get(d.connect, failure))) {
      index->error = failure;
      return index;
    }
    index->table = QuoteName(d.table);
    index->state_key = d.table;
    Connection& db = *index->db;
    const std::string bytes = db.dialect().BytesType();
    if (!EnsureCatalog(db) || !index->WriteState(-1) || !DropTableIfThere(db, d.table) ||
        !db.Execute("CREATE TABLE " + index->table + " (s " + bytes + " NOT NULL, r integer " +
                    "NOT NULL, k " + bytes + " NOT NULL, PRIMARY KEY (s, r))") ||
        !WriteFileSafely(name, DescriptorText(d))) {
      index->error = TQ_ERR_INDEX_PATH;
      return index;
    }
  } else {
    std::string text;
    if (!tq::platform::FileExists(name)) {
      index->error = TQ_ERR_INDEX_NOT_FOUND;
      return index;
    }
    if (!ReadSmallFile(name, text, 4096) || !ParseDescriptor(text, "INDEX", d) ||
        d.key_length != key_length || d.key_kind != key_kind) {
      index->error = TQ_ERR_INDEX_VERSION;
      return index;
    }
    std::int32_t failure = TQ_ERR_INDEX_READ;
    index->db = Connection::Get(d.connect, failure);
    index->table = QuoteName(d.table);
    if (!index->db) {
      index->error = failure;
      return index;
    }
    index->state_key = d.table;
    // An index whose table went (a restructure that was undone drops the
    // tables it made) is made anew, as one of another version is.
    if (TableExists(*index->db, d.table) == 0) {
      index->error = TQ_ERR_INDEX_VERSION;
      return index;
    }
    Statement probe(*index->db);
    if (!probe.Prepare("SELECT r FROM " + index->table + " WHERE r = 0") || !probe.Execute() ||
        !EnsureCatalog(*index->db) || !index->ReadState(index->written)) {
      index->error = TQ_ERR_INDEX_READ;
      return index;
    }
  }
  index->open = true;
  return index;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL DeleteIndex(TqIndex* index) {
  if (!index) return TQ_ERR_BAD_POINTER;
  bool ok = !index->open || index->Finish();
  // A declaration no change carried to the server yet.
  if (ok && index->open && index->declared_set && index->Wanted() != index->written) {
    ok = index->WriteState(index->Wanted());
  }
  delete index;
  return ok ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL AddKey(TqIndex* index, const char* key,
                                               int32_t record_number) {
  if (!index || !key) return TQ_ERR_BAD_POINTER;
  if (!index->open) return index->error ? index->error : TQ_ERR_INDEX_READ;
  Entry e;
  e.k = index->Stored(key);
  e.s = index->Sortable(e.k);
  e.r = record_number;
  if (index->collecting) {
    index->pending.push_back(std::move(e));
    return TQ_OK;
  }
  index->DropAhead();
  return index->Change([&]() -> std::int32_t {
    if (!index->dupes) {
      // Another entry of the key (the same entry again changes nothing).
      Statement* exists = index->Prepared(
          index->other_key, index->db->dialect().FirstRows(
                                "SELECT r FROM " + index->table + " WHERE s = ? AND r <> ?", 1));
      if (!exists) return index->Fail(), TQ_ERR_INDEX_READ;
      exists->SetBytes(1, e.s);
      exists->SetInt(2, e.r);
      if (!exists->Execute()) return index->Fail(), TQ_ERR_INDEX_READ;
      const bool found = exists->Fetch();
      exists->CloseCursor();
      if (found) return TQ_ERR_UNIQUE;
    }
    Statement* add = index->Prepared(
        index->add_key, "INSERT INTO " + index->table + " (s, r, k) VALUES (?, ?, ?)");
    if (!add) return index->Fail(), TQ_ERR_INDEX_READ;
    add->SetBytes(1, e.s);
    add->SetInt(2, e.r);
    add->SetBytes(3, e.k);
    if (add->Execute() || index->db->dialect().Duplicate(add->state(), add->message()))
      return TQ_OK;   // the entry is there
    index->Fail();
    return TQ_ERR_INDEX_READ;
  });
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RemoveKey(TqIndex* index, const char* key,
                                                  int32_t record_number) {
  if (!index || !key) return TQ_ERR_BAD_POINTER;
  if (!index->Ready()) return index->error ? index->error : TQ_ERR_INDEX_READ;
  index->DropAhead();
  const std::string k = index->Stored(key);
  return index->Change([&]() -> std::int32_t {
    Statement* remove = index->Prepared(
        index->remove_key, "DELETE FROM " + index->table + " WHERE s = ? AND r = ?");
    if (!remove) return index->Fail(), TQ_ERR_INDEX_READ;
    remove->SetBytes(1, index->Sortable(k));
    remove->SetInt(2, record_number);
    if (!remove->Execute()) return index->Fail(), TQ_ERR_INDEX_READ;
    return remove->RowsChanged() > 0 ? TQ_OK : TQ_NO_RECORD;
  });
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SearchKey(TqIndex* index, const char* key,
                                                  int32_t* record_number) {
  if (record_number) *record_number = 0;
  if (!index || !key || !index->Ready()) return 0;
  Entry target;
  const std::string prefix(key, strnlen(key, static_cast<std::size_t>(index->length)));
  // The lowest entry that can start with the text, or of that value.
  target.s = index->kind == TQ_KEY_STRING ? prefix : index->Sortable(index->Stored(key));
  target.r = INT32_MIN;
  Entry found;
  if (!index->Seek(target, found)) return 0;
  if (record_number) *record_number = found.r;
  return index->kind == TQ_KEY_STRING ? found.k.compare(0, prefix.size(), prefix) == 0
                                      : found.s == target.s;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SearchExactKey(TqIndex* index, const char* key,
                                                       int32_t record_number) {
  if (!index || !key || !index->Ready()) return 0;
  Entry target;
  target.s = index->Sortable(index->Stored(key));
  target.r = record_number;
  Entry found;
  return index->Seek(target, found) && found.s == target.s && found.r == record_number;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL FirstKey(TqIndex* index, char* key,
                                                 int32_t* record_number) {
  return index && index->Edge(true, key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL LastKey(TqIndex* index, char* key,
                                                int32_t* record_number) {
  return index && index->Edge(false, key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL NextKey(TqIndex* index, char* key,
                                                int32_t* record_number) {
  return index && index->Step(true, key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL PreviousKey(TqIndex* index, char* key,
                                                    int32_t* record_number) {
  return index && index->Step(false, key, record_number) ? 1 : 0;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ClearKeyFile(TqIndex* index) {
  if (!index) return TQ_ERR_BAD_POINTER;
  if (!index->open) return index->error ? index->error : TQ_ERR_INDEX_READ;
  index->pending.clear();
  index->collecting = false;
  index->DropAhead();
  index->cursor = TqIndex::Cursor::None;
  index->declared_set = false;
  Connection& db = *index->db;
  if (!db.Begin()) return index->Fail(), TQ_ERR_INDEX_READ;
  if (!db.Execute(db.dialect().EmptyTable(index->table)) || !index->WriteState(-1)) {
    db.Rollback();
    return index->Fail(), TQ_ERR_INDEX_READ;
  }
  if (!db.Commit()) return index->Fail(), TQ_ERR_INDEX_READ;
  index->collecting = true;
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetKeyError(TqIndex* index) {
  if (!index) return TQ_ERR_BAD_POINTER;
  if (index->open) index->Finish();
  return index->error;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetKeyError(TqIndex* index, int32_t code) {
  if (!index) return TQ_ERR_BAD_POINTER;
  index->error = code;
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetKeyDupes(TqIndex* index, int32_t flag) {
  if (!index) return TQ_ERR_BAD_POINTER;
  index->dupes = flag != 0;
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetKeyRecords(TqIndex* index, int32_t record_count) {
  if (!index) return TQ_ERR_BAD_POINTER;
  index->declared = record_count < 0 ? -1 : record_count;
  index->declared_set = true;
  // Unknown takes effect at once: the data file is about to change in a way
  // the count does not show.
  if (index->declared < 0 && index->open && !index->collecting && index->written != -1) {
    if (!index->WriteState(-1)) index->Fail();
  }
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL CheckKeyFile(TqIndex* index, int32_t record_count,
                                                     int32_t /*deep*/) {
  if (!index) return TQ_ERR_BAD_POINTER;
  if (!index->Ready()) return index->error ? index->error : TQ_ERR_INDEX_READ;
  std::int64_t records = -1;
  if (!index->ReadState(records)) return index->Fail(), TQ_ERR_INDEX_READ;
  index->written = records;
  if (records < 0 || record_count < 0 || records != record_count) return TQ_ERR_INDEX_STALE;
  Statement count(*index->db);
  std::int64_t entries = 0;
  bool null = false;
  if (!count.Prepare("SELECT COUNT(*) FROM " + index->table) || !count.Execute() ||
      !count.Fetch() || !count.GetInt(1, entries, null)) {
    return index->Fail(), TQ_ERR_INDEX_READ;
  }
  return entries > record_count ? TQ_ERR_INDEX_STALE : TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL FillKeysFromField(TqIndex* index) {
  if (!index) return TQ_ERR_BAD_POINTER;
  return index->FillFromData() ? TQ_OK : TQ_ERR_INVALID_FUNCTION;
}

TQ_INDEX_ENTRY_POINTS(TQ_CHECK_ENTRY)
TQ_INDEX_FILL_POINTS(TQ_CHECK_ENTRY)
TQ_INDEX_EXTENSION_POINTS(TQ_CHECK_ENTRY)
