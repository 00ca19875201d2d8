#include "drivers/tqsql/dialect.h"

#include "platform/plain_text.h"

namespace tq::drv::sql {

namespace {

constexpr Dialect::Server kPostgreSql = Dialect::Server::PostgreSql;
constexpr Dialect::Server kSqlite = Dialect::Server::Sqlite;

bool Contains(const std::string& text, const char* part) {
  return platform::UpperCase(text).find(platform::UpperCase(part)) != std::string::npos;
}

}  // namespace

const Dialect& Dialect::Of(Server server) {
  static constexpr Dialect postgresql(Server::PostgreSql), sqlite(Server::Sqlite),
      standard(Server::Standard);
  switch (server) {
    case Server::PostgreSql: return postgresql;
    case Server::Sqlite: return sqlite;
    default: return standard;
  }
}

const Dialect& Dialect::ForServer(const std::string& dbms_name) {
  if (Contains(dbms_name, "PostgreSQL")) return Of(Server::PostgreSql);
  if (Contains(dbms_name, "SQLite")) return Of(Server::Sqlite);
  return Of(Server::Standard);
}

std::string Dialect::DriverOptions(const std::string& driver_name, int lock_ms) {
  if (Contains(driver_name, "psqlodbc")) return ";Protocol=7.4-1";
  if (Contains(driver_name, "sqlite3odbc")) return ";Timeout=" + std::to_string(lock_ms);
  return "";
}

std::string Dialect::FieldType(const Column& c) const {
  // Standard SQL, which every server here takes as it is.
  switch (c.type) {
    case TQ_FT_CHAR: return "varchar(" + std::to_string(c.width) + ")";
    case TQ_FT_NUMERIC:
      return "numeric(" + std::to_string(c.width) + "," + std::to_string(c.decimals) + ")";
    case TQ_FT_LOGICAL: return "boolean";
    case TQ_FT_DATE: return "date";
    case TQ_FT_TIME: return "time";
    default: return "integer";
  }
}

const char* Dialect::LongTextType() const { return server_ == Server::Standard ? "clob" : "text"; }

const char* Dialect::BytesType() const {
  switch (server_) {
    case kPostgreSql: return "bytea";
    case kSqlite: return "blob";
    default: return "varbinary(255)";
  }
}

std::string Dialect::ValueOf(const std::string& sql_type) const {
  // A column of SQLite takes text as it comes and keeps what its type's
  // affinity makes of it; a cast there would turn a long number into a
  // floating point one and lose digits.
  if (server_ == kSqlite) return "?";
  return "CAST(? AS " + sql_type + ")";
}

std::string Dialect::LockTimeout(int ms) const {
  switch (server_) {
    case kPostgreSql: return "SET lock_timeout = " + std::to_string(ms);
    case kSqlite: return "PRAGMA busy_timeout = " + std::to_string(ms);
    default: return "";
  }
}

std::string Dialect::LockTableForWriting(const std::string& quoted_table) const {
  if (server_ == kSqlite) {
    // A write, even of no row, takes the database's write lock at once.
    return "UPDATE " + quoted_table + " SET tq_deleted = tq_deleted WHERE 1 = 0";
  }
  return "LOCK TABLE " + quoted_table + " IN EXCLUSIVE MODE";
}

std::string Dialect::NumberNewRows(const std::string& quoted_table) const {
  // The rows in the order they lie in the table (ctid, rowid), numbered on
  // from the highest number there is.
  const std::string& t = quoted_table;
  const char* place = server_ == kPostgreSql ? "ctid" : server_ == kSqlite ? "rowid" : nullptr;
  if (!place) return "";
  const std::string p = place;
  return "UPDATE " + t + " SET tq_recno = n.base + n.place FROM (SELECT " + p +
         " AS at, ROW_NUMBER() OVER (ORDER BY " + p +
         ") AS place, (SELECT COALESCE(MAX(tq_recno), 0) FROM " + t + ") AS base FROM " + t +
         " WHERE tq_recno IS NULL) AS n WHERE " + t + "." + p + " = n.at";
}

std::string Dialect::FirstRows(const std::string& select, std::size_t rows) const {
  if (server_ == kSqlite) return select + " LIMIT " + std::to_string(rows);
  return select + " FETCH FIRST " + std::to_string(rows) + " ROWS ONLY";
}

std::string Dialect::PairAfter(const char* a, const char* b, const char* op,
                               bool& first_twice) const {
  const std::string x = a, y = b, o = op;
  if (server_ != Server::Standard) {
    first_twice = false;
    return "(" + x + ", " + y + ") " + o + " (?, ?)";
  }
  first_twice = true;
  const std::string strict = o.substr(0, 1);   // ">=" is ">" on the first column
  return "(" + x + " " + strict + " ? OR (" + x + " = ? AND " + y + " " + o + " ?))";
}

const char* Dialect::NumberListCondition() const {
  return server_ == kPostgreSql ? " = ANY (CAST(? AS integer[]))" : "";
}

std::string Dialect::NumberListText(const std::int32_t* numbers, std::size_t count) {
  std::string text = "{";
  text.reserve(count * 8 + 2);
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ',';
    text += std::to_string(numbers[i]);
  }
  return text + "}";
}

bool Dialect::DeclaredColumn(const std::string& type_name, SqlKind& kind, std::int64_t& size,
                             std::int64_t& digits) const {
  if (server_ != kSqlite) return false;
  // NAME, NAME(n) or NAME(n,m), blanks allowed around the numbers.
  const std::string t = platform::UpperCase(type_name);
  const std::size_t open = t.find('(');
  const std::string name(platform::TrimEnds(t.substr(0, open), " ", " "));
  std::int64_t numbers[2] = {-1, -1};
  if (open != std::string::npos) {
    const std::size_t close = t.find(')', open);
    if (close == std::string::npos) return false;
    int at = 0;
    std::int64_t n = -1;
    for (std::size_t i = open + 1; i < close; ++i) {
      const char c = t[i];
      if (c >= '0' && c <= '9') {
        n = (n < 0 ? 0 : n * 10) + (c - '0');
        if (n > 100000) return false;
      } else if (c == ',' && at == 0) {
        numbers[at++] = n;
        n = -1;
      } else if (c != ' ') {
        return false;
      }
    }
    numbers[at] = n;
    if (numbers[0] < 0) return false;
  }
  digits = 0;
  if (name == "VARCHAR" || name == "CHAR" || name == "CHARACTER" || name == "NVARCHAR" ||
      name == "NCHAR" || name == "CHARACTER VARYING" || name == "TEXT") {
    kind = numbers[0] < 0 ? SqlKind::LongText : SqlKind::Text;
    size = numbers[0];
  } else if (name == "NUMERIC" || name == "DECIMAL") {
    if (numbers[0] < 0) return false;
    kind = SqlKind::Exact;
    size = numbers[0];
    digits = numbers[1] < 0 ? 0 : numbers[1];
  } else if (name == "INTEGER" || name == "INT" || name == "SMALLINT" || name == "BIGINT") {
    // The digits each holds, as other servers report them.
    kind = SqlKind::Integer;
    size = name == "SMALLINT" ? 5 : name == "BIGINT" ? 19 : 10;
  } else if (name == "BOOLEAN" || name == "BOOL") {
    kind = SqlKind::Boolean;
    size = 1;
  } else if (name == "DATE") {
    kind = SqlKind::Date;
    size = 10;
  } else if (name == "TIME") {
    kind = SqlKind::Time;
    size = 8;
  } else {
    kind = SqlKind::Other;
    size = 0;
  }
  return true;
}

std::string Dialect::TextKeyBytes(const std::string& column, int length) const {
  if (server_ != kPostgreSql) return "";
  return "convert_to(rpad(COALESCE(" + column + ", ''), " + std::to_string(length) +
         ", ' '), 'WIN1252')";
}

const char* Dialect::TextKeysExact() const {
  return server_ == kPostgreSql ? "SELECT current_setting('server_encoding') = 'UTF8'" : "";
}

std::string Dialect::EmptyTable(const std::string& quoted_table) const {
  if (server_ == kPostgreSql) return "TRUNCATE TABLE " + quoted_table;
  return "DELETE FROM " + quoted_table;
}

const char* Dialect::PrimaryKeyName() const {
  return server_ == kPostgreSql ? "SELECT conname FROM pg_constraint WHERE conrelid = "
                                  "CAST(? AS regclass) AND contype = 'p'"
                                : "";
}

const char* Dialect::TrySessionLock() const {
  return server_ == kPostgreSql ? "SELECT pg_try_advisory_lock(?, ?)" : "";
}

const char* Dialect::EndSessionLock() const {
  return server_ == kPostgreSql ? "SELECT pg_advisory_unlock(?, ?)" : "";
}

const char* Dialect::CountSessionLocks() const {
  // A lock of two 32-bit numbers: classid the first, objsubid 2.
  if (server_ != kPostgreSql) return "";
  return "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
         "objsubid = 2 AND classid = CAST(CAST(? AS integer) AS oid)";
}

bool Dialect::IsTrue(const std::string& text) {
  return text == "1" || text == "t" || text == "true";
}

bool Dialect::LockConflict(const std::string& state, const std::string& message) const {
  // 55P03 lock not available, 40001 serialization failure, 40P01 deadlock,
  // HYT00 timeout expired; SQLite says only that the database is locked
  // (busy), under the general state.
  if (state == "55P03" || state == "40001" || state == "40P01" || state == "HYT00") return true;
  return server_ == kSqlite && (Contains(message, "database is locked") ||
                                Contains(message, "database table is locked"));
}

bool Dialect::Duplicate(const std::string& state, const std::string& message) const {
  // Class 23, integrity constraint violation; SQLite's driver gives its
  // own text under the general state.
  if (state.rfind("23", 0) == 0) return true;
  return server_ == kSqlite && Contains(message, "constraint failed");
}

bool Dialect::PasswordRefused(const std::string& state, const std::string& message) {
  // 28000/28P01 invalid authorization; the PostgreSQL ODBC driver reports
  // most refusals as 08001 with the server's text ("password
  // authentication failed", "no password supplied").
  return state == "28000" || state == "28P01" ||
         (state == "08001" && message.find("password") != std::string::npos);
}

bool Dialect::NotAllowed(const std::string& state) {
  // 42501 insufficient privilege.
  return state == "42501";
}

}  // namespace tq::drv::sql
