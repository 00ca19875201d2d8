#include "drivers/tqsql/server_table.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "drivers/common/bytes.h"
#include "drivers/common/field_text.h"
#include "drivers/qxb/dbf.h"
#include "drivers/tqsql/dialect.h"
#include "platform/plain_text.h"

namespace tq::drv::sql {

namespace {

// Blanks only: a tab stays part of a value.
std::string Trim(const std::string& s) { return std::string(platform::TrimEnds(s, " ", " ")); }

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool NumberText(const std::string& s) {
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) ++digits;
  }
  return digits > 0 && i == s.size();
}

// A stored value (`width` bytes) as the text of its SQL column; false for
// none (SQL null).
bool ToColumn(const Column& c, const char* stored, std::string& out) {
  const std::string v(stored, c.width);
  switch (c.type) {
    case TQ_FT_CHAR: {
      std::size_t end = v.find_last_not_of(std::string(" \0", 2));
      out = end == std::string::npos ? "" : v.substr(0, end + 1);
      return true;
    }
    case TQ_FT_NUMERIC:
      out = Trim(v);
      return NumberText(out);
    case TQ_FT_LOGICAL:
      if (v[0] == 'T' || v[0] == 't') out = "true";
      else if (v[0] == 'F' || v[0] == 'f') out = "false";
      else return false;
      return true;
    case TQ_FT_DATE:
      if (!AllDigits(v) || v == "00000000") return false;
      out = v.substr(0, 4) + "-" + v.substr(4, 2) + "-" + v.substr(6, 2);
      return true;
    case TQ_FT_TIME:
      if (!AllDigits(v)) return false;
      out = v.substr(0, 2) + ":" + v.substr(2, 2) + ":" + v.substr(4, 2);
      return true;
    case TQ_FT_MEMO: {
      std::uint32_t block = 0;
      if (!ParseMemoReference(stored, c.width, block) || block == 0) return false;
      out = std::to_string(block);
      return true;
    }
    default:
      return false;
  }
}

// The text of a SQL column (null: `null`) as the stored value, `width`
// bytes at `stored`.
void FromColumn(const Column& c, const std::string& text, bool null, char* stored) {
  std::memset(stored, ' ', c.width);
  if (null) return;
  std::string v;
  switch (c.type) {
    case TQ_FT_CHAR:
      v = text.substr(0, c.width);
      std::memcpy(stored, v.data(), v.size());
      return;
    case TQ_FT_NUMERIC: {
      v = Trim(text);
      if (c.decimals > 0) {
        // The column's scale: the server may show fewer places.
        std::size_t dot = v.find('.');
        if (dot == std::string::npos) {
          v += '.';
          dot = v.size() - 1;
        }
        std::size_t places = v.size() - dot - 1;
        if (places < c.decimals) v.append(c.decimals - places, '0');
        if (places > c.decimals) v.resize(dot + 1 + c.decimals);
      } else {
        std::size_t dot = v.find('.');
        if (dot != std::string::npos) v.resize(dot);
      }
      if (v.size() > c.width) v = std::string(c.width, '*');
      std::memcpy(stored + (c.width - v.size()), v.data(), v.size());
      return;
    }
    case TQ_FT_LOGICAL:
      stored[0] = text == "1" || text == "t" || text == "true" || text == "T" ? 'T' : 'F';
      return;
    case TQ_FT_DATE:
      for (char ch : text) {
        if (ch >= '0' && ch <= '9') v += ch;
      }
      if (v.size() >= 8) std::memcpy(stored, v.data(), 8);
      return;
    case TQ_FT_TIME:
      for (char ch : text) {
        if (ch == '.') break;   // fractions of a second
        if (ch >= '0' && ch <= '9') v += ch;
      }
      if (v.size() >= 6) std::memcpy(stored, v.data(), 6);
      return;
    case TQ_FT_MEMO: {
      std::uint32_t id = 0;
      for (char ch : text) {
        if (ch >= '0' && ch <= '9') id = id * 10 + static_cast<std::uint32_t>(ch - '0');
      }
      FormatMemoReference(id, stored, c.width);
      return;
    }
    default:
      return;
  }
}

// The field for a column of another tool's table: a name a field can have
// (letters, digits and underscores, at most ten, the first a letter; the
// driver's columns are lower case) and a type the driver maps with the
// width it needs. Other columns stay the other tool's: left out of reads
// and writes, so nothing of theirs is cut.
bool FieldOfColumn(const std::string& name, SqlKind kind, std::int64_t size, std::int64_t digits,
                   Column& c) {
  if (name.empty() || name.size() > qxb::kMaxNameLength || name[0] < 'a' || name[0] > 'z')
    return false;
  for (char ch : name) {
    if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_')) return false;
  }
  c.name = platform::UpperCase(name);
  c.decimals = 0;
  switch (kind) {
    case SqlKind::Text:
      if (size < 1 || size > qxb::kMaxCharWidth) return false;
      c.type = TQ_FT_CHAR;
      c.width = static_cast<std::uint16_t>(size);
      break;
    case SqlKind::Exact: {
      // A sign and the point beside the digits.
      const std::int64_t width = size + 1 + (digits > 0 ? 1 : 0);
      if (size < 1 || digits < 0 || digits > qxb::kMaxDecimals || width > qxb::kMaxNumericWidth)
        return false;
      c.type = TQ_FT_NUMERIC;
      c.width = static_cast<std::uint16_t>(width);
      c.decimals = static_cast<std::uint8_t>(digits);
      break;
    }
    case SqlKind::Integer:
      // Its digits and a sign; the widest numbers (19 digits) show as stars.
      if (size < 1) return false;
      c.type = TQ_FT_NUMERIC;
      c.width = static_cast<std::uint16_t>(std::min<std::int64_t>(size + 1, qxb::kMaxNumericWidth));
      break;
    case SqlKind::Boolean:
      c.type = TQ_FT_LOGICAL;
      c.width = 1;
      break;
    case SqlKind::Date:
      c.type = TQ_FT_DATE;
      c.width = 8;
      break;
    case SqlKind::Time:
      c.type = TQ_FT_TIME;
      c.width = static_cast<std::uint16_t>(qxb::kTimeWidth);
      break;
    default:
      return false;   // long text, floating point, and what has no field type
  }
  c.picture = DefaultPicture(c.type, c.width, c.decimals);
  return true;
}

// Another user took the record number first, or holds the row or table.
bool Conflict(const Connection& db, const Statement& s) {
  return db.dialect().Duplicate(s.state(), s.message()) ||
         db.dialect().LockConflict(s.state(), s.message());
}

constexpr std::size_t kBatchRows = 1000;   // appends sent together
constexpr std::size_t kMostParameters = 30000;   // in one statement (servers have a limit)
// A read-ahead holds at most kAheadBytes and kAheadRows records. A scan
// reads kScanRows[0] records ahead at first and more as it goes on, so a
// short look costs little and a long walk few queries.
constexpr std::size_t kAheadBytes = 4u << 20;
constexpr std::uint32_t kAheadRows = 10000;
constexpr std::uint32_t kScanRows[] = {100, 1000, 10000};
constexpr std::size_t kBlockBytes = 256u << 10;   // the buffers of a block of fetched rows
constexpr std::size_t kListedRows = 100;   // numbers named one by one in a query
constexpr std::size_t kOtherTextWidth = 64;       // text of a number, date, time or truth value

}  // namespace

std::string ColumnName(const Column& c) {
  std::string lower;
  for (char ch : c.name) lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
  return QuoteName(lower);
}

bool EnsureCatalog(Connection& db) {
  // Connections live as long as the process: the ones that found the
  // tables made.
  static std::set<const Connection*> ready;
  if (ready.count(&db)) return true;
  static const std::pair<const char*, const char*> kTables[] = {
      {"tq_layout",
       "(tbl varchar(128) NOT NULL, pos integer NOT NULL, "
       "name varchar(32) NOT NULL, type integer NOT NULL, width integer NOT NULL, "
       "decimals integer NOT NULL, indexed integer NOT NULL, picture varchar(254) NOT NULL, "
       "PRIMARY KEY (tbl, pos))"},
      {"tq_keystate", "(tbl varchar(128) NOT NULL PRIMARY KEY, records bigint NOT NULL)"},
  };
  for (const auto& [name, columns] : kTables) {
    // Programs that start on a new database make the tables at the same
    // moment: the server refuses all but one (the names are taken, or the
    // wait for the first one's commit ran out), and those find them made,
    // at once or after a few tries.
    bool made = false;
    for (int attempt = 0; attempt < 5 && !made; ++attempt) {
      const int exists = TableExists(db, name);
      if (exists < 0) return false;
      made = exists > 0 || CreateTableIfMissing(db, name, columns);
    }
    if (!made) return false;
  }
  ready.insert(&db);
  return true;
}

int TableExists(Connection& db, const std::string& name) {
  Statement q(db);
  if (!q.Tables(name)) return -1;
  bool found = false;
  while (!found && q.Fetch()) {
    std::string table;
    bool null = false;
    if (!q.GetText(3, table, null)) return -1;
    found = table == name;   // the pattern may match more where it has no escape
  }
  if (!q.state().empty()) return -1;
  q.CloseCursor();
  return found ? 1 : 0;
}

bool CreateTableIfMissing(Connection& db, const std::string& name, const std::string& columns) {
  if (db.dialect().IfExists())
    return db.Execute("CREATE TABLE IF NOT EXISTS " + QuoteName(name) + " " + columns);
  const int exists = TableExists(db, name);
  return exists > 0 || (exists == 0 && db.Execute("CREATE TABLE " + QuoteName(name) + " " + columns));
}

bool DropTableIfThere(Connection& db, const std::string& name) {
  if (db.dialect().IfExists()) return db.Execute("DROP TABLE IF EXISTS " + QuoteName(name));
  const int exists = TableExists(db, name);
  return exists == 0 || (exists > 0 && db.Execute("DROP TABLE " + QuoteName(name)));
}

std::string FreeTableName(Connection& db, const std::string& wanted) {
  for (int n = 1; n < 1000; ++n) {
    const std::string name = n == 1 ? wanted : wanted + "_" + std::to_string(n);
    const int exists = TableExists(db, name);
    if (exists < 0) return "";
    if (exists == 0) return name;
  }
  return "";
}

std::int32_t ServerTable::Of(const Descriptor& d, ServerTable*& out) {
  static std::map<std::string, std::unique_ptr<ServerTable>> tables;
  const std::string key = d.connect + '\n' + d.table;
  auto found = tables.find(key);
  if (found == tables.end()) {
    std::int32_t failure = TQ_ERR_READ_FAULT;
    std::shared_ptr<Connection> db = Connection::Get(d.connect, failure);
    if (!db) return failure;
    auto t = std::make_unique<ServerTable>();
    t->db_ = db;
    t->name_ = d.table;
    found = tables.emplace(key, std::move(t)).first;
  }
  out = found->second.get();
  return TQ_OK;
}

std::int32_t ServerTable::Open(TqFile* file, bool fresh, ServerTable*& out) {
  // Every record call opens its table: the table of the descriptor read
  // last is taken again while the text stays the same (tables live as long
  // as the process).
  static std::string last_text;
  static ServerTable* last = nullptr;
  std::string text;
  if (!ReadDescriptorFile(file, text)) return TQ_ERR_READ_FAULT;
  std::int32_t rc = TQ_OK;
  if (last && text == last_text) {
    out = last;
  } else {
    Descriptor d;
    if (!ParseDescriptor(text, "DATA", d)) return TQ_ERR_BAD_FORMAT;
    rc = Of(d, out);
    if (rc != TQ_OK) return rc;
    last = out;
    last_text = text;
  }
  if (fresh || !out->exists()) rc = out->LoadLayout();
  return rc;
}

std::int32_t ServerTable::LoadLayout() {
  columns_.clear();
  select_.reset();
  page_.Clear();
  if (!EnsureCatalog(*db_)) return TQ_ERR_READ_FAULT;
  Statement s(*db_);
  if (!s.Prepare("SELECT name, type, width, decimals, indexed, picture FROM tq_layout "
                 "WHERE tbl = ? ORDER BY pos")) {
    return TQ_ERR_READ_FAULT;
  }
  s.SetText(1, name_);
  if (!s.Execute()) return TQ_ERR_READ_FAULT;
  std::vector<Column> columns;
  while (s.Fetch()) {
    Column c;
    std::int64_t type = 0, width = 0, decimals = 0, indexed = 0;
    bool null = false;
    if (!s.GetText(1, c.name, null) || !s.GetInt(2, type, null) || !s.GetInt(3, width, null) ||
        !s.GetInt(4, decimals, null) || !s.GetInt(5, indexed, null) ||
        !s.GetText(6, c.picture, null)) {
      return TQ_ERR_READ_FAULT;
    }
    if (width < 1 || width > 4000 || decimals < 0 || decimals > 15) return TQ_ERR_BAD_FORMAT;
    c.type = static_cast<std::int32_t>(type);
    c.width = static_cast<std::uint16_t>(width);
    c.decimals = static_cast<std::uint8_t>(decimals);
    c.indexed = static_cast<std::int16_t>(indexed);
    columns.push_back(std::move(c));
  }
  if (!s.state().empty()) return TQ_ERR_READ_FAULT;
  s.CloseCursor();
  if (columns.empty()) {
    // A table another tool made: its columns tell the fields.
    const std::int32_t rc = LoadForeignLayout(columns);
    if (rc != TQ_OK) return rc;
  }
  if (columns.empty()) return TQ_ERR_BAD_FORMAT;
  record_length_ = LayOut(columns);
  columns_ = std::move(columns);
  return TQ_OK;
}

std::int32_t ServerTable::LoadForeignLayout(std::vector<Column>& columns) {
  Statement q(*db_);
  if (!q.Columns(name_)) return TQ_ERR_READ_FAULT;
  bool found = false, has_number = false, has_mark = false;
  std::string schema;
  while (q.Fetch()) {
    std::string in_schema, table, name, type_name;
    std::int64_t data_type = 0, size = 0, digits = 0;
    bool null = false;
    if (!q.GetText(2, in_schema, null) || !q.GetText(3, table, null) ||
        !q.GetText(4, name, null) || !q.GetInt(5, data_type, null) ||
        !q.GetText(6, type_name, null) || !q.GetInt(7, size, null) ||
        !q.GetInt(9, digits, null)) {
      return TQ_ERR_READ_FAULT;
    }
    if (table != name_) continue;
    if (!found) schema = in_schema;
    found = true;
    if (in_schema != schema) continue;   // a table of that name in another schema
    if (name == "tq_recno") {
      has_number = true;
    } else if (name == "tq_deleted") {
      has_mark = true;
    } else {
      Column c;
      SqlKind kind = KindOf(static_cast<int>(data_type), type_name);
      db_->dialect().DeclaredColumn(type_name, kind, size, digits);
      if (FieldOfColumn(name, kind, size, digits, c))
        columns.push_back(std::move(c));
    }
  }
  if (!q.state().empty()) return TQ_ERR_READ_FAULT;
  q.CloseCursor();
  if (!found || columns.empty()) return TQ_ERR_BAD_FORMAT;
  // The rows get their record numbers and deleted marks: columns of their
  // own beside the table's, the rows another tool adds numbered after the
  // others at the next open.
  const std::string table = QuoteName(name_);
  if (!db_->Begin()) return TQ_ERR_READ_FAULT;
  bool ok = true;
  if (!has_mark)
    ok = db_->Execute("ALTER TABLE " + table + " ADD COLUMN tq_deleted smallint NOT NULL DEFAULT 0");
  if (ok && !has_number) {
    ok = db_->Execute("ALTER TABLE " + table + " ADD COLUMN tq_recno integer") &&
         db_->Execute("CREATE UNIQUE INDEX " + QuoteName(name_ + "__recno") + " ON " + table +
                      " (tq_recno)");
  }
  // A user without the right to change the table cannot open it: it has
  // no record numbers to go by (the table's owner adds the columns once,
  // by opening it, and grants the rest of the users their use).
  const bool refused = !ok && Dialect::NotAllowed(db_->state());
  const std::string number = db_->dialect().NumberNewRows(table);
  ok = ok && !number.empty() && db_->Execute(number);
  if (!ok) {
    const bool not_allowed = refused || Dialect::NotAllowed(db_->state());
    db_->Rollback();
    return not_allowed ? TQ_ERR_NO_ALTER_RIGHT : TQ_ERR_READ_FAULT;
  }
  return db_->Commit() ? TQ_OK : TQ_ERR_READ_FAULT;
}

std::int32_t ServerTable::Prepare() {
  if (select_) return TQ_OK;
  const std::string table = QuoteName(name_);
  std::string names, casts, sets;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const Dialect& dialect = db_->dialect();
    const std::string cast = dialect.ValueOf(dialect.FieldType(columns_[i]));
    names += ", " + ColumnName(columns_[i]);
    casts += ", " + cast;
    sets += ", " + ColumnName(columns_[i]) + " = " + cast;
  }
  insert_head_ = "INSERT INTO " + table + " (tq_recno, tq_deleted" + names + ") VALUES ";
  insert_row_ = "?, ?" + casts;
  insert_rows_.reset();
  auto make = [&](std::unique_ptr<Statement>& s, const std::string& sql) {
    s = std::make_unique<Statement>(*db_);
    return s->Prepare(sql);
  };
  const std::string row = "SELECT tq_recno, tq_deleted" + names + " FROM " + table;
  // The records of a walk's page: by a list of numbers in one parameter,
  // or where the server has none, kListedRows numbers one by one.
  std::string listed = db_->dialect().NumberListCondition();
  if (listed.empty()) {
    listed = " IN (?";
    for (std::size_t i = 1; i < kListedRows; ++i) listed += ", ?";
    listed += ")";
  }
  bool ok = make(select_, row + " WHERE tq_recno = ?") &&
            make(range_, row + " WHERE tq_recno BETWEEN ? AND ?") &&
            make(some_, row + " WHERE tq_recno" + listed) &&
            make(insert_, "INSERT INTO " + table + " (tq_recno, tq_deleted" + names +
                              ") VALUES (?, ?" + casts + ")") &&
            make(update_, "UPDATE " + table + " SET tq_deleted = ?" + sets +
                              " WHERE tq_recno = ?") &&
            make(flag_, "UPDATE " + table + " SET tq_deleted = ? WHERE tq_recno = ?") &&
            make(count_, "SELECT MAX(tq_recno) FROM " + table);
  // The reads of records fetch blocks of rows into bound buffers.
  std::vector<Statement::BlockColumn> block = {{Statement::BlockColumn::kInt, 0},
                                               {Statement::BlockColumn::kInt, 0}};
  std::size_t row_bytes = 2 * sizeof(std::int64_t);
  for (const Column& c : columns_) {
    const std::size_t width = c.type == TQ_FT_CHAR ? c.width : kOtherTextWidth;
    block.push_back({Statement::BlockColumn::kText, width});
    row_bytes += (width + 1) * sizeof(char16_t);
  }
  const std::size_t block_rows = std::clamp<std::size_t>(kBlockBytes / row_bytes, 16, 1000);
  ok = ok && select_->BindBlock(block, 1) && range_->BindBlock(block, block_rows) &&
       some_->BindBlock(block, block_rows);
  if (!ok) {
    select_.reset();
    return TQ_ERR_BAD_FORMAT;   // the table is not there or not of this layout
  }
  return TQ_OK;
}

std::int32_t ServerTable::Count(std::uint32_t& count) {
  if (batch_) {
    count = batch_count_;
    return TQ_OK;
  }
  std::int32_t rc = Prepare();
  if (rc != TQ_OK) return rc;
  if (!count_->Execute()) return TQ_ERR_BAD_FORMAT;
  std::int64_t n = 0;
  bool null = true;
  bool ok = count_->Fetch() && count_->GetInt(1, n, null);
  count_->CloseCursor();
  if (!ok) return TQ_ERR_READ_FAULT;
  count = null || n < 0 ? 0 : static_cast<std::uint32_t>(n);
  return TQ_OK;
}

const char* ServerTable::Page::Find(std::uint32_t number, std::size_t length) const {
  auto found = std::lower_bound(at.begin(), at.end(), std::make_pair(number, std::uint32_t{0}));
  if (found == at.end() || found->first != number || found->second == UINT32_MAX) return nullptr;
  return rows.data() + static_cast<std::size_t>(found->second) * length;
}

void ServerTable::Page::Drop(std::uint32_t number) {
  auto found = std::lower_bound(at.begin(), at.end(), std::make_pair(number, std::uint32_t{0}));
  if (found != at.end() && found->first == number) found->second = UINT32_MAX;
}

void ServerTable::Page::Clear() {
  rows.clear();
  at.clear();
}

std::int32_t ServerTable::Read(std::uint32_t number, char* buffer) {
  std::int32_t rc = Flush();
  if (rc != TQ_OK) return rc;
  const auto length = static_cast<std::size_t>(record_length_);
  const char* found = page_.Find(number, length);
  if (!found || std::chrono::steady_clock::now() - page_.fetched > kFreshFor) {
    rc = ReadAhead(number);
    if (rc != TQ_OK) return rc;
    found = page_.Find(number, length);
  }
  last_read_ = number;
  served_ = found && page_.at.size() > 1 ? number : 0;
  if (!found) return TQ_NO_RECORD;
  std::memcpy(buffer, found, length);
  buffer[record_length_] = '\0';
  return TQ_OK;
}

void ServerTable::Expect(const std::vector<std::int32_t>& numbers) { expected_ = numbers; }

// One query for `number` and the records likely to be read after it: the
// rest of what an index walk said comes next when `number` is among it,
// else the next records in the direction the reads go (a scan), else
// `number` alone.
std::int32_t ServerTable::ReadAhead(std::uint32_t number) {
  page_.Clear();
  Statement* s = select_.get();
  const auto at = std::find(expected_.begin(), expected_.end(), static_cast<std::int32_t>(number));
  const std::uint32_t most = static_cast<std::uint32_t>(std::clamp<std::size_t>(
      kAheadBytes / static_cast<std::size_t>(record_length_ + 1), 16, kAheadRows));
  const bool up = last_read_ != 0 && number == last_read_ + 1;
  const bool down = last_read_ != 0 && number + 1 == last_read_;
  scan_run_ = up || down ? std::min(scan_run_ + 1, 2) : -1;
  const std::uint32_t rows = std::min(most, kScanRows[std::max(scan_run_, 0)]);
  if (at != expected_.end()) {
    s = some_.get();
    const std::size_t first = static_cast<std::size_t>(at - expected_.begin());
    std::size_t n = std::min<std::size_t>(expected_.size() - first, most);
    if (*db_->dialect().NumberListCondition()) {
      s->SetText(1, Dialect::NumberListText(expected_.data() + first, n));
    } else {
      n = std::min(n, kListedRows);
      for (std::size_t i = 0; i < kListedRows; ++i)   // a short list repeats its last
        s->SetInt(static_cast<int>(i + 1), expected_[first + std::min(i, n - 1)]);
    }
    expected_.erase(expected_.begin(), expected_.begin() + static_cast<std::ptrdiff_t>(first + n));
  } else if (up) {
    s = range_.get();
    s->SetInt(1, number);
    s->SetInt(2, static_cast<std::int64_t>(number) + rows - 1);
  } else if (down) {
    s = range_.get();
    s->SetInt(1, number > rows ? number - rows + 1 : 1);
    s->SetInt(2, number);
  } else {
    s->SetInt(1, number);
  }
  return FetchAhead(*s) ? TQ_OK : TQ_ERR_READ_FAULT;
}

bool ServerTable::FetchAhead(Statement& s) {
  page_.Clear();
  memos_.clear();
  if (!s.Execute()) return false;
  page_.fetched = std::chrono::steady_clock::now();
  const auto length = static_cast<std::size_t>(record_length_);
  std::string text;
  long rows = 0;
  while ((rows = s.FetchBlock()) > 0) {
    for (long r = 0; r < rows; ++r) {
      const auto row = static_cast<std::size_t>(r);
      const std::size_t slot = page_.at.size();
      page_.rows.resize((slot + 1) * length, ' ');
      char* record = page_.rows.data() + slot * length;
      record[0] = s.BlockInt(2, row) ? '*' : ' ';
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int column = static_cast<int>(i + 3);
        s.BlockText(column, row, text);
        FromColumn(columns_[i], text, s.BlockNull(column, row), record + columns_[i].offset);
      }
      page_.at.emplace_back(static_cast<std::uint32_t>(s.BlockInt(1, row)),
                            static_cast<std::uint32_t>(slot));
    }
  }
  const bool ok = rows == 0;
  s.CloseCursor();
  if (!ok) {
    page_.Clear();
    return false;
  }
  std::sort(page_.at.begin(), page_.at.end());
  return page_.at.size() < 2 || FetchMemos();
}

void ServerTable::SetMemoTable(const std::string& memo_table) {
  if (memo_table == memo_table_) return;
  memo_table_ = memo_table;
  memo_texts_.reset();
  memos_.clear();
}

namespace {

std::map<std::pair<const Connection*, std::string>, ServerTable*>& MemoOwners() {
  static std::map<std::pair<const Connection*, std::string>, ServerTable*> owners;
  return owners;
}

}  // namespace

ServerTable* ServerTable::OfMemoTable(const Connection& db, const std::string& memo_table) {
  auto found = MemoOwners().find({&db, memo_table});
  return found == MemoOwners().end() ? nullptr : found->second;
}

// The memos the page's records refer to, in one query. A single record
// read alone leaves its memos to ReadMemo.
bool ServerTable::FetchMemos() {
  memos_.clear();
  if (memo_table_.empty()) return true;
  std::vector<const Column*> memo_columns;
  for (const Column& c : columns_) {
    if (c.type == TQ_FT_MEMO) memo_columns.push_back(&c);
  }
  // (Without a list of numbers in one parameter, each memo comes alone.)
  if (memo_columns.empty() || !*db_->dialect().NumberListCondition()) return true;
  MemoOwners()[{db_.get(), memo_table_}] = this;
  std::vector<std::int32_t> ids;
  const auto length = static_cast<std::size_t>(record_length_);
  for (std::size_t row = 0; row < page_.at.size(); ++row) {
    for (const Column* c : memo_columns) {
      std::uint32_t id = 0;
      if (ParseMemoReference(page_.rows.data() + row * length + c->offset, c->width, id) && id)
        ids.push_back(static_cast<std::int32_t>(id));
    }
  }
  if (ids.empty()) return true;
  if (!memo_texts_) {
    memo_texts_ = std::make_unique<Statement>(*db_);
    if (!memo_texts_->Prepare("SELECT id, body FROM " + QuoteName(memo_table_) + " WHERE id" +
                              db_->dialect().NumberListCondition())) {
      memo_texts_.reset();
      return true;   // no such table: ReadMemo tells
    }
  }
  memo_texts_->SetText(1, Dialect::NumberListText(ids.data(), ids.size()));
  if (!memo_texts_->Execute()) return true;
  std::string text;
  bool ok = true;
  while (ok && memo_texts_->Fetch()) {
    std::int64_t id = 0;
    bool null = false;
    ok = memo_texts_->GetInt(1, id, null) && memo_texts_->GetText(2, text, null);
    if (ok) memos_[static_cast<std::uint32_t>(id)] = std::move(text);
  }
  if (!ok || !memo_texts_->state().empty()) memos_.clear();
  memo_texts_->CloseCursor();
  return true;
}

bool ServerTable::MemoOfLastRecord(std::uint32_t id, std::string& text) const {
  if (served_ == 0 || id == 0) return false;
  const char* record = page_.Find(served_, static_cast<std::size_t>(record_length_));
  if (!record || std::chrono::steady_clock::now() - page_.fetched > kFreshFor) return false;
  bool refers = false;
  for (const Column& c : columns_) {
    std::uint32_t in = 0;
    if (c.type == TQ_FT_MEMO && ParseMemoReference(record + c.offset, c.width, in) && in == id)
      refers = true;
  }
  if (!refers) return false;
  auto found = memos_.find(id);
  if (found == memos_.end()) return false;
  text = found->second;
  return true;
}

void ServerTable::BindFields(Statement& s, int first, const char* buffer, std::size_t row) {
  std::string text;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const int parameter = first + static_cast<int>(i);
    if (ToColumn(columns_[i], buffer + columns_[i].offset, text)) {
      s.SetText(parameter, text, row);
    } else {
      s.SetNull(parameter, row);
    }
  }
}

std::int32_t ServerTable::Write(std::uint32_t number, const char* buffer, bool append) {
  std::int32_t rc = Prepare();
  if (rc != TQ_OK) return rc;
  page_.Drop(number);
  const int deleted = buffer[0] == '*' ? 1 : 0;
  if (append && batch_) {
    held_.emplace_back(number, std::string(buffer, static_cast<std::size_t>(record_length_)));
    if (number > batch_count_) batch_count_ = number;
    return held_.size() >= kBatchRows ? Flush() : TQ_OK;
  }
  rc = Flush();
  if (rc != TQ_OK) return rc;
  if (append) {
    insert_->SetInt(1, number);
    insert_->SetInt(2, deleted);
    BindFields(*insert_, 3, buffer);
    if (insert_->Execute()) return TQ_OK;
    return Conflict(*db_, *insert_) ? TQ_ERR_LOCKED : TQ_ERR_WRITE_FAULT;
  }
  update_->SetInt(1, deleted);
  BindFields(*update_, 2, buffer);
  update_->SetInt(static_cast<int>(columns_.size()) + 2, number);
  if (update_->Execute()) return TQ_OK;
  return Conflict(*db_, *update_) ? TQ_ERR_LOCKED : TQ_ERR_WRITE_FAULT;
}

std::int32_t ServerTable::SetFlag(std::uint32_t number, char flag) {
  std::int32_t rc = Flush();
  if (rc != TQ_OK) return rc;
  page_.Drop(number);
  flag_->SetInt(1, flag == '*' ? 1 : 0);
  flag_->SetInt(2, number);
  if (flag_->Execute()) return TQ_OK;
  return Conflict(*db_, *flag_) ? TQ_ERR_LOCKED : TQ_ERR_WRITE_FAULT;
}

std::int32_t ServerTable::Flush() {
  std::int32_t rc = Prepare();
  if (rc != TQ_OK || held_.empty()) return rc;
  // As few statements as the server's limit of parameters allows.
  const std::size_t per_row = columns_.size() + 2;
  const std::size_t most = std::clamp<std::size_t>(kMostParameters / per_row, 1, kBatchRows);
  bool ok = true, conflict = false;
  for (std::size_t at = 0; ok && at < held_.size(); at += most) {
    const std::size_t n = std::min(most, held_.size() - at);
    if (!insert_rows_ || insert_rows_count_ != n) {
      insert_rows_ = std::make_unique<Statement>(*db_);
      insert_rows_count_ = n;
      if (!insert_rows_->Prepare(insert_head_ + RowsOfValues(insert_row_, n))) {
        conflict = Conflict(*db_, *insert_rows_);
        insert_rows_.reset();
        ok = false;
        break;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [number, record] = held_[at + i];
      const int p = static_cast<int>(i * per_row);
      insert_rows_->SetInt(p + 1, number);
      insert_rows_->SetInt(p + 2, record[0] == '*' ? 1 : 0);
      BindFields(*insert_rows_, p + 3, record.data());
    }
    ok = insert_rows_->Execute();
    if (!ok) conflict = Conflict(*db_, *insert_rows_);
  }
  held_.clear();
  if (ok) return TQ_OK;
  batch_failed_ = true;
  return conflict ? TQ_ERR_LOCKED : TQ_ERR_WRITE_FAULT;
}

std::int32_t ServerTable::BeginBatch() {
  if (batch_ > 0) {
    ++batch_;
    return TQ_OK;
  }
  std::uint32_t count = 0;
  std::int32_t rc = Prepare();
  if (rc != TQ_OK) return rc;
  if (!db_->Begin()) return TQ_ERR_WRITE_FAULT;
  // Other users read on while the batch lasts, and wait (a short time) to
  // write: the record numbers it takes stay its own.
  if (!db_->Execute(db_->dialect().LockTableForWriting(QuoteName(name_)))) {
    const bool conflict = db_->LockConflict();
    db_->Rollback();
    return conflict ? TQ_ERR_LOCKED : TQ_ERR_WRITE_FAULT;
  }
  rc = Count(count);   // now that nobody else appends
  if (rc != TQ_OK) {
    db_->Rollback();
    return rc;
  }
  batch_ = 1;
  batch_failed_ = false;
  batch_count_ = count;
  return TQ_OK;
}

std::int32_t ServerTable::EndBatch() {
  if (batch_ == 0) return TQ_OK;
  if (--batch_ > 0) return TQ_OK;
  std::int32_t rc = Flush();
  if (rc != TQ_OK || batch_failed_) {
    db_->Rollback();
    return rc != TQ_OK ? rc : TQ_ERR_WRITE_FAULT;
  }
  return db_->Commit() ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

std::int32_t ServerTable::LockRecord(std::uint32_t number, bool lock) {
  // The program reads a record again once it holds its lock: from the server.
  page_.Drop(number);
  // The table by a number of its name, the record by its number.
  const auto table = static_cast<std::int32_t>(Crc32(name_.data(), name_.size()));
  if (db_->dialect().LocksBesideTheFile()) {
    if (!lock) return db_->DropFileLock(static_cast<std::uint32_t>(table), number) ? TQ_OK
                                                                                  : TQ_ERR_UNLOCK;
    const int taken = db_->TakeFileLock(static_cast<std::uint32_t>(table), number);
    if (taken >= 0) return taken ? TQ_OK : TQ_ERR_LOCKED;
    no_record_locks_ = true;   // a database of the session's own
  }
  if (no_record_locks_) return TQ_OK;
  std::unique_ptr<Statement>& s = lock ? lock_ : unlock_;
  if (!s) {
    const Dialect& dialect = db_->dialect();
    const char* sql = lock ? dialect.TrySessionLock() : dialect.EndSessionLock();
    s = std::make_unique<Statement>(*db_);
    if (!*sql || !s->Prepare(sql)) {
      s.reset();
      no_record_locks_ = true;
      return TQ_OK;
    }
  }
  s->SetInt(1, table);
  s->SetInt(2, number);
  std::string got;
  bool null = false;
  const bool ok = s->Execute() && s->Fetch() && s->GetText(1, got, null);
  s->CloseCursor();
  if (!ok) return lock ? TQ_ERR_LOCKED : TQ_ERR_UNLOCK;
  const bool granted = Dialect::IsTrue(got);
  if (lock) return granted ? TQ_OK : TQ_ERR_LOCKED;
  return granted ? TQ_OK : TQ_ERR_UNLOCK;
}

bool ServerTable::SameColumns(const std::vector<Column>& columns) const {
  if (columns.size() != columns_.size()) return false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column &a = columns[i], &b = columns_[i];
    if (!platform::EqualsNoCase(a.name, b.name) || a.type != b.type || a.width != b.width ||
        a.decimals != b.decimals) {
      return false;
    }
  }
  return true;
}

void ServerTable::Forget() {
  select_.reset();
  range_.reset();
  some_.reset();
  insert_.reset();
  insert_rows_.reset();
  update_.reset();
  flag_.reset();
  count_.reset();
  page_.Clear();
  expected_.clear();
  columns_.clear();
  memo_texts_.reset();
  memos_.clear();
  served_ = 0;
}

bool InOwnTransaction(Connection& db, const std::function<bool()>& body) {
  // Inside a caller's transaction a refusal undoes the caller's work too:
  // the caller's to run again.
  const int attempts = db.InTransaction() ? 1 : 3;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (!db.Begin()) return false;
    if (body()) {
      if (db.Commit()) return true;
    } else {
      db.Rollback();
    }
    // Class 40: the server gave the transaction up (a serialization failure,
    // a deadlock); class 23: its rows met those another program's
    // transaction wrote meanwhile. Anything else stays a failure.
    const std::string& state = db.state();
    if (state.rfind("40", 0) != 0 && state.rfind("23", 0) != 0) break;
  }
  return false;
}

std::string IndexTableName(const std::string& table, const std::string& field) {
  std::string name = table + "__k_";
  for (char c : field) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return name;
}

bool DropTables(Connection& db, const std::vector<std::string>& tables) {
  if (!EnsureCatalog(db)) return false;
  return InOwnTransaction(db, [&] {
    Statement layout(db), keys(db);
    if (!layout.Prepare("DELETE FROM tq_layout WHERE tbl = ?") ||
        !keys.Prepare("DELETE FROM tq_keystate WHERE tbl = ?")) {
      return false;
    }
    for (const std::string& table : tables) {
      layout.SetText(1, table);
      keys.SetText(1, table);
      if (!DropTableIfThere(db, table) || !layout.Execute() || !keys.Execute()) return false;
    }
    return true;
  });
}

std::int32_t ServerTable::Define(const std::vector<Column>& columns, bool keep_rows) {
  Connection& db = *db_;
  if (!EnsureCatalog(db)) return TQ_ERR_WRITE_FAULT;
  Forget();
  const std::string table = QuoteName(name_);
  if (!keep_rows) {
    // A table that holds rows is never made anew (one another program made,
    // say): its rows would go.
    const int exists = TableExists(db, name_);
    if (exists < 0) return TQ_ERR_WRITE_FAULT;
    Statement probe(db);
    if (exists > 0 && probe.Prepare(db.dialect().FirstRows("SELECT 1 FROM " + table, 1)) &&
        probe.Execute() && probe.Fetch()) {
      return TQ_ERR_INVALID_DATA;
    }
  }
  const bool ok = InOwnTransaction(db, [&] {
    // Another program writing this table's header at the same moment waits
    // for this one (the table's lock, or its drop, is taken first), and then
    // finds the layout this one leaves.
    if (keep_rows && !db.Execute(db.dialect().LockTableForWriting(table))) return false;
    if (!keep_rows) {
      std::string create = "CREATE TABLE " + table +
                           " (tq_recno integer NOT NULL PRIMARY KEY, tq_deleted smallint NOT NULL";
      for (const Column& c : columns)
        create += ", " + ColumnName(c) + " " + db.dialect().FieldType(c);
      create += ")";
      if (!DropTableIfThere(db, name_) || !db.Execute(create)) return false;
    }
    Statement clear(db);
    if (!clear.Prepare("DELETE FROM tq_layout WHERE tbl = ?")) return false;
    clear.SetText(1, name_);
    if (!clear.Execute()) return false;
    Statement add(db);
    if (!add.Prepare("INSERT INTO tq_layout (tbl, pos, name, type, width, decimals, indexed, "
                     "picture) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) {
      return false;
    }
    add.SetRows(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const Column& c = columns[i];
      add.SetText(1, name_, i);
      add.SetInt(2, static_cast<std::int64_t>(i + 1), i);
      add.SetText(3, c.name, i);
      add.SetInt(4, c.type, i);
      add.SetInt(5, c.width, i);
      add.SetInt(6, c.decimals, i);
      add.SetInt(7, c.indexed ? 1 : 0, i);
      add.SetText(8, c.picture, i);
    }
    return add.Execute();
  });
  if (!ok) return db.LockConflict() ? TQ_ERR_LOCKED : TQ_ERR_WRITE_FAULT;
  columns_ = columns;
  record_length_ = LayOut(columns_);
  return TQ_OK;
}

}  // namespace tq::drv::sql
