#include "drivers/tqsql/odbc.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "drivers/tqsql/dialect.h"
#include "platform/plain_text.h"

namespace tq::drv::sql {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five it leaves undefined stand for
// themselves, as the system's own conversion does.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const SQLWCHAR* W(const std::u16string& s) { return reinterpret_cast<const SQLWCHAR*>(s.c_str()); }

long ProcessId() {
#if defined(_WIN32)
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

// The log of failures, for learning why a statement failed: with TQSQL_LOG
// naming a file, each failure appends one line to it, with the time, the
// process, what failed (the statement's text, or "commit" and the like)
// and every diagnostic record (SQLSTATE, native code, message). Values go
// to the server as parameters, never in a statement's text, so no record's
// data reaches the log; connection texts are never written, and a message
// of a failed connection has the password blanked out.
void LogFailure(SQLSMALLINT type, SQLHANDLE handle, const std::string& what,
                const std::string& secret = "") {
  const char* name = std::getenv("TQSQL_LOG");
  if (!name || !*name || what.empty()) return;
  auto one_line = [](std::string text) {
    for (char& c : text) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
  };
  std::string line;
  for (SQLSMALLINT record = 1; handle && record <= 8; ++record) {
    SQLWCHAR state[6] = {};
    SQLWCHAR text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, state, &native, text, 1024, &length)))
      break;
    std::u16string s, t;
    for (int i = 0; i < 5 && state[i]; ++i) s += static_cast<char16_t>(state[i]);
    for (int i = 0; i < length && i < 1023 && text[i]; ++i) t += static_cast<char16_t>(text[i]);
    std::string message = Narrow(t);
    for (std::size_t at; !secret.empty() && (at = message.find(secret)) != std::string::npos;)
      message.replace(at, secret.size(), "***");
    line += " [" + Narrow(s) + " " + std::to_string(native) + "] " + one_line(message);
  }
  if (line.empty()) line = " [no diagnostic record]";
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%lld.%03lld pid %ld", static_cast<long long>(ms / 1000),
                static_cast<long long>(ms % 1000), ProcessId());
  const std::string entry = std::string(stamp) + ": " + one_line(what) + " --" + line + "\n";
  // One write of the whole line: the lines of several programs do not mix.
  if (std::FILE* f = std::fopen(name, "ab")) {
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
  }
}

// The state of the first diagnostic record of a handle; the failure of
// `what` (when named) goes to the log.
std::string StateOf(SQLSMALLINT type, SQLHANDLE handle, const std::string& what,
                    std::string* message = nullptr) {
  LogFailure(type, handle, what);
  SQLWCHAR state[6] = {};
  SQLWCHAR text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, 1, state, &native, text, 512, &length))) {
    return "HY000";
  }
  if (message) {
    std::u16string t;
    for (int i = 0; i < length && i < 511 && text[i]; ++i) t += static_cast<char16_t>(text[i]);
    *message = Narrow(t);
  }
  std::u16string s;
  for (int i = 0; i < 5 && state[i]; ++i) s += static_cast<char16_t>(state[i]);
  return Narrow(s);
}

// True when the connection text names one of `keys` (upper case, each
// with its "=") itself.
bool NamesKey(const std::string& connect, std::initializer_list<const char*> keys) {
  const std::string upper = platform::UpperCase(connect);
  std::size_t at = 0;
  while (at < upper.size()) {
    std::size_t end = upper.find(';', at);
    std::string item = upper.substr(at, end == std::string::npos ? std::string::npos : end - at);
    std::size_t first = item.find_first_not_of(' ');
    if (first != std::string::npos) item = item.substr(first);
    for (const char* key : keys) {
      if (item.rfind(key, 0) == 0) return true;
    }
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return false;
}

bool HasPassword(const std::string& connect) { return NamesKey(connect, {"PWD=", "PASSWORD="}); }

// The options of `options` (";KEY=value" each) that `connect` does not name.
std::string MissingOptions(const std::string& connect, const std::string& options) {
  std::string out;
  std::size_t at = 0;
  while ((at = options.find(';', at)) != std::string::npos) {
    std::size_t end = options.find(';', at + 1);
    const std::string item = options.substr(at, end == std::string::npos ? end : end - at);
    const std::string key = platform::UpperCase(item.substr(1, item.find('=')));
    if (!NamesKey(connect, {key.c_str()})) out += item;
    at = at + 1;
  }
  return out;
}

// A text answer of SQLGetInfo.
std::string InfoText(SQLHDBC dbc, SQLUSMALLINT what) {
  SQLWCHAR text[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, what, text, sizeof text, &length))) return "";
  std::u16string t;
  for (int i = 0; i < 255 && text[i]; ++i) t += static_cast<char16_t>(text[i]);
  return Narrow(t);
}

}  // namespace

std::u16string Widen(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    out += b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b);
  }
  return out;
}

void NarrowInto(const char16_t* text, std::size_t length, std::string& out) {
  out.clear();
  out.reserve(length);
  for (std::size_t at = 0; at < length; ++at) {
    const char16_t c = text[at];
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
      out += static_cast<char>(c);
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHigh[i] == c) b = static_cast<char>(0x80 + i);
    }
    out += b;
  }
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  NarrowInto(text.data(), text.size(), out);
  return out;
}

std::string QuoteName(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

SqlKind KindOf(int data_type, const std::string& type_name) {
  // A driver may give booleans as text (the PostgreSQL one does by
  // default): the type's name tells.
  if (type_name == "bool" || type_name == "boolean") return SqlKind::Boolean;
  switch (data_type) {
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR: return SqlKind::Text;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return SqlKind::LongText;
    case SQL_NUMERIC:
    case SQL_DECIMAL: return SqlKind::Exact;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT: return SqlKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return SqlKind::Float;
    case SQL_BIT: return SqlKind::Boolean;
    case SQL_TYPE_DATE:
    case SQL_DATE: return SqlKind::Date;
    case SQL_TYPE_TIME:
    case SQL_TIME: return SqlKind::Time;
    default: return SqlKind::Other;
  }
}

std::string RowsOfValues(const std::string& row, std::size_t rows) {
  std::string out;
  out.reserve((row.size() + 4) * rows);
  for (std::size_t i = 0; i < rows; ++i) {
    if (i) out += ", ";
    out += "(" + row + ")";
  }
  return out;
}

// ---- Connection ----------------------------------------------------------------

namespace {

TqPasswordPromptFn g_prompt = nullptr;

// Passwords the user typed, by connection text: in memory for the session.
std::map<std::string, std::string>& Typed() {
  static std::map<std::string, std::string> typed;
  return typed;
}

void Blank(std::string& s) { std::fill(s.begin(), s.end(), ' '); }

}  // namespace

void InstallPasswordPrompt(TqPasswordPromptFn prompt) { g_prompt = prompt; }

namespace {

// How long a lock another user holds is waited for, in milliseconds:
// TQSQL_LOCK_TIMEOUT, 2000 when it is not set or out of range.
int LockWait() {
  const char* wait = std::getenv("TQSQL_LOCK_TIMEOUT");
  const int ms = wait && *wait ? std::atoi(wait) : 2000;
  return ms < 1 || ms > 600000 ? 2000 : ms;
}

}  // namespace

namespace {

// The driver stays loaded once it has a connection, so that its
// connections (and the passwords typed for them) last the process's life
// even when the program frees and loads the library again between files.
void PinDriver() {
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
#if defined(_WIN32)
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     reinterpret_cast<LPCWSTR>(&PinDriver), &self);
#else
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&PinDriver), &info) && info.dli_fname)
    dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

bool Connection::Connect(const std::string& connect, const std::string& password,
                         std::string& state, std::string& message) {
  std::string options;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string full = connect + options;
    if (!password.empty()) {
      // Braced, a closing brace doubled: the password cannot end the item.
      std::string braced = "{";
      for (char c : password) {
        braced += c;
        if (c == '}') braced += '}';
      }
      full += ";PWD=" + braced + "}";
      Blank(braced);
    }
    std::u16string wide = Widen(full);
    SQLWCHAR out[1024];
    SQLSMALLINT out_length = 0;
    SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR*>(W(wide)), SQL_NTS, out,
                                     1024, &out_length, SQL_DRIVER_NOPROMPT);
    // The texts that held the password are blanked at once.
    std::fill(wide.begin(), wide.end(), u' ');
    Blank(full);
    std::fill(std::begin(out), std::end(out), static_cast<SQLWCHAR>(0));
    if (!SQL_SUCCEEDED(rc)) {
      message.clear();
      LogFailure(SQL_HANDLE_DBC, dbc_, "connect", password);
      state = StateOf(SQL_HANDLE_DBC, dbc_, "", &message);
      return false;
    }
    // The ODBC driver is known only once connected: a driver that wants
    // options of its own gets them in a second connection.
    if (attempt == 0) {
      options = MissingOptions(
          connect, Dialect::DriverOptions(InfoText(dbc_, SQL_DRIVER_NAME), LockWait()));
      if (!options.empty()) {
        SQLDisconnect(dbc_);
        continue;
      }
    }
    dialect_ = &Dialect::ForServer(InfoText(dbc_, SQL_DBMS_NAME));
    return true;
  }
  return false;
}

std::shared_ptr<Connection> Connection::Get(const std::string& connect, std::int32_t& failure) {
  static std::map<std::string, std::shared_ptr<Connection>> open;
  auto found = open.find(connect);
  if (found != open.end()) return found->second;

  std::shared_ptr<Connection> c(new Connection);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &c->env_))) {
    // No driver manager to speak to (under Wine: no 32-bit ODBC client).
    failure = TQ_ERR_NETWORK_NAME;
    return nullptr;
  }
  SQLSetEnvAttr(c->env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, c->env_, &c->dbc_))) {
    return nullptr;
  }
  // The password: the connection text's own (the data source's), else the
  // one typed for it before, else the environment's; when the server wants
  // one still, the program's prompt asks the user (three times at most).
  const bool own = HasPassword(connect);
  std::string password;
  if (!own) {
    auto typed = Typed().find(connect);
    const char* variable = std::getenv("TQSQL_PASSWORD");
    if (typed != Typed().end()) password = typed->second;
    else if (variable) password = variable;
  }
  std::string state, message;
  bool connected = c->Connect(connect, password, state, message);
  for (int asked = 0; !connected && !own && g_prompt && asked < 3 &&
                      Dialect::PasswordRefused(state, message);
       ++asked) {
    char typed[256] = {};
    const bool given = g_prompt(connect.c_str(), password.empty() ? 0 : 1, typed,
                                static_cast<std::int32_t>(sizeof typed)) != 0;
    typed[sizeof typed - 1] = '\0';
    Blank(password);
    password = given ? typed : "";
    std::fill(std::begin(typed), std::end(typed), '\0');
    if (!given) break;
    connected = c->Connect(connect, password, state, message);
    if (connected) Typed()[connect] = password;
  }
  Blank(password);
  if (!connected) {
    // Said as what stands in the way: the password, the set-up of ODBC on
    // this machine (the driver manager's states, IM...), or the server.
    if (Dialect::PasswordRefused(state, message)) failure = TQ_ERR_ACCESS_DENIED;
    else if (state.rfind("IM", 0) == 0) failure = TQ_ERR_NETWORK_NAME;
    else if (state.rfind("08", 0) == 0) failure = TQ_ERR_NOT_LISTENING;
    return nullptr;
  }
  // A lock another user holds is waited for a short time only (the
  // server's setting; a server without one keeps its own).
  const std::string timeout = c->dialect().LockTimeout(LockWait());
  if (!timeout.empty()) c->Execute(timeout);
  PinDriver();
  open[connect] = c;
  return c;
}

Connection::~Connection() {
  if (dbc_) {
    if (depth_ > 0) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  }
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

bool Connection::Execute(const std::string& sql) {
  std::u16string wide = Widen(sql);
  SQLHSTMT h = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &h))) return false;
  SQLRETURN rc = SQLExecDirectW(h, const_cast<SQLWCHAR*>(W(wide)), SQL_NTS);
  bool ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
  message_.clear();
  state_ = ok ? "" : StateOf(SQL_HANDLE_STMT, h, sql, &message_);
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return ok;
}

bool Connection::Begin() {
  if (depth_ > 0) {
    ++depth_;
    return true;
  }
  if (!SQL_SUCCEEDED(SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT,
                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0))) {
    message_.clear();
    state_ = StateOf(SQL_HANDLE_DBC, dbc_, "begin", &message_);
    return false;
  }
  depth_ = 1;
  failed_ = false;
  return true;
}

bool Connection::EndTransaction(bool commit) {
  bool ok = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, dbc_, commit ? SQL_COMMIT : SQL_ROLLBACK));
  if (!ok) {
    message_.clear();
    state_ = StateOf(SQL_HANDLE_DBC, dbc_, commit ? "commit" : "rollback", &message_);
  }
  if (!ok && commit) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
  SQLSetConnectAttrW(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                     0);
  depth_ = 0;
  failed_ = false;
  return ok;
}

bool Connection::Commit() {
  if (depth_ == 0) return true;
  if (--depth_ > 0) return !failed_;
  const bool failed = failed_;
  return EndTransaction(!failed) && !failed;
}

bool Connection::Rollback() {
  if (depth_ == 0) return true;
  if (--depth_ > 0) {
    failed_ = true;
    return true;
  }
  return EndTransaction(false);
}

namespace {

// The byte of a lock: the group in the high half (kept positive), the item
// in the low one.
std::int64_t LockByteOf(std::uint32_t group, std::uint32_t item) {
  return static_cast<std::int64_t>(group & 0x7FFFFFFFu) << 32 | item;
}

}  // namespace

int Connection::OpenLockFile() {
  if (lock_file_.IsOpen()) return 1;
  if (!dialect_->LocksBesideTheFile()) return -1;
  // The database's file as the driver names it; an in-memory database is
  // this session's alone and needs no locks.
  const std::string database = InfoText(dbc_, SQL_DATABASE_NAME);
  if (database.empty() || database == ":memory:") return -1;
  const std::string name = database + ".tqlocks";
  // A lock file that cannot be made (a folder without the right to write)
  // refuses every lock rather than leave records unguarded.
  return lock_file_.Open(name, platform::File::ReadWrite) || lock_file_.CreateNew(name) ||
                 lock_file_.Open(name, platform::File::ReadWrite)
             ? 1
             : 0;
}

int Connection::TakeFileLock(std::uint32_t group, std::uint32_t item) {
  const int file = OpenLockFile();
  if (file <= 0) return file;
  const std::int64_t at = LockByteOf(group, item);
  if (file_locks_.count(at)) return 1;
  if (!lock_file_.LockByte(at, true, 0)) return 0;
  file_locks_.insert(at);
  return 1;
}

bool Connection::DropFileLock(std::uint32_t group, std::uint32_t item) {
  const std::int64_t at = LockByteOf(group, item);
  if (!lock_file_.IsOpen() || !file_locks_.erase(at)) return false;
  lock_file_.UnlockByte(at);
  return true;
}

int Connection::FileLockHeld(std::uint32_t group, std::uint32_t item) {
  if (OpenLockFile() <= 0) return -1;
  const std::int64_t at = LockByteOf(group, item);
  if (file_locks_.count(at)) return 1;
  // Free when this session can take it; given back at once.
  if (!lock_file_.LockByte(at, true, 0)) return 1;
  lock_file_.UnlockByte(at);
  return 0;
}

// ---- Statement -----------------------------------------------------------------

Statement::Statement(Connection& connection) : connection_(connection) {
  SQLHSTMT h = nullptr;
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &h))) handle_ = h;
}

Statement::~Statement() {
  if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
}

bool Statement::Check(short rc) {
  if (SQL_SUCCEEDED(rc)) {
    state_.clear();
    message_.clear();
    return true;
  }
  message_.clear();
  state_ = handle_ ? StateOf(SQL_HANDLE_STMT, handle_, sql_, &message_) : "HY001";
  connection_.set_state(state_, message_);
  return false;
}

bool Statement::Prepare(const std::string& sql) {
  sql_ = sql;
  if (!handle_) return Check(SQL_ERROR);
  std::u16string wide = Widen(sql);
  return Check(SQLPrepareW(handle_, const_cast<SQLWCHAR*>(W(wide)), SQL_NTS));
}

void Statement::SetRows(std::size_t rows) {
  rows_ = rows < 1 ? 1 : rows;
  for (Parameter& p : params_) {
    p.text.resize(rows_);
    p.bytes.resize(rows_);
    p.ints.resize(rows_);
    p.lengths.resize(rows_);
  }
}

Statement::Parameter& Statement::Param(int parameter, int kind, std::size_t row) {
  if (params_.size() < static_cast<std::size_t>(parameter)) {
    params_.resize(static_cast<std::size_t>(parameter));
    SetRows(rows_);
  }
  Parameter& p = params_[static_cast<std::size_t>(parameter - 1)];
  p.kind = kind;
  (void)row;
  return p;
}

void Statement::SetText(int parameter, const std::string& value, std::size_t row) {
  Parameter& p = Param(parameter, 0, row);
  p.text[row] = Widen(value);
  p.lengths[row] = static_cast<long long>(p.text[row].size() * sizeof(char16_t));
}

void Statement::SetInt(int parameter, std::int64_t value, std::size_t row) {
  Parameter& p = Param(parameter, 1, row);
  p.ints[row] = value;
  p.lengths[row] = 0;
}

void Statement::SetBytes(int parameter, const std::string& bytes, std::size_t row) {
  Parameter& p = Param(parameter, 2, row);
  p.bytes[row] = bytes;
  p.lengths[row] = static_cast<long long>(bytes.size());
}

void Statement::SetNull(int parameter, std::size_t row) {
  const int kind = static_cast<std::size_t>(parameter) <= params_.size()
                       ? params_[static_cast<std::size_t>(parameter - 1)].kind
                       : 0;
  Parameter& p = Param(parameter, kind, row);
  p.lengths[row] = SQL_NULL_DATA;
}

bool Statement::Execute() {
  if (!handle_) return Check(SQL_ERROR);
  SQLFreeStmt(handle_, SQL_CLOSE);
  // Arrays of parameters go column-wise: one contiguous buffer per parameter.
  std::vector<std::vector<char>> buffers(params_.size());
  std::vector<std::vector<SQLLEN>> lengths(params_.size());
  SQLSetStmtAttrW(handle_, SQL_ATTR_PARAMSET_SIZE, reinterpret_cast<SQLPOINTER>(rows_), 0);
  SQLSetStmtAttrW(handle_, SQL_ATTR_PARAM_BIND_TYPE,
                  reinterpret_cast<SQLPOINTER>(SQL_PARAM_BIND_BY_COLUMN), 0);
  for (std::size_t i = 0; i < params_.size(); ++i) {
    Parameter& p = params_[i];
    std::size_t width = 1;
    for (std::size_t r = 0; r < rows_; ++r) {
      if (p.lengths[r] > 0) width = std::max(width, static_cast<std::size_t>(p.lengths[r]));
    }
    if (p.kind == 1) width = sizeof(SQLBIGINT);
    if (p.kind == 0) width += sizeof(char16_t);
    buffers[i].assign(width * rows_, '\0');
    lengths[i].resize(rows_);
    for (std::size_t r = 0; r < rows_; ++r) {
      char* at = buffers[i].data() + r * width;
      lengths[i][r] = static_cast<SQLLEN>(p.lengths[r]);
      if (p.lengths[r] == SQL_NULL_DATA) continue;
      if (p.kind == 0) {
        std::memcpy(at, p.text[r].data(), p.text[r].size() * sizeof(char16_t));
      } else if (p.kind == 1) {
        SQLBIGINT v = p.ints[r];
        std::memcpy(at, &v, sizeof v);
      } else {
        std::memcpy(at, p.bytes[r].data(), p.bytes[r].size());
      }
    }
    SQLSMALLINT c_type = p.kind == 0 ? SQL_C_WCHAR : p.kind == 1 ? SQL_C_SBIGINT : SQL_C_BINARY;
    SQLSMALLINT sql_type = p.kind == 0 ? SQL_WVARCHAR : p.kind == 1 ? SQL_BIGINT : SQL_VARBINARY;
    SQLULEN column = p.kind == 0 ? (width / sizeof(char16_t)) : width;
    if (!Check(SQLBindParameter(handle_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                c_type, sql_type, column, 0, buffers[i].data(),
                                static_cast<SQLLEN>(width), lengths[i].data()))) {
      return false;
    }
  }
  SQLRETURN rc = SQLExecute(handle_);
  if (rc == SQL_NO_DATA) rc = SQL_SUCCESS;   // a change that touched no row
  bool ok = Check(rc);
  SQLFreeStmt(handle_, SQL_RESET_PARAMS);
  return ok;
}

bool Statement::Fetch() {
  if (!handle_) return false;
  SQLRETURN rc = SQLFetch(handle_);
  if (rc == SQL_NO_DATA) return false;
  return Check(rc);
}

bool Statement::GetText(int column, std::string& value, bool& null) {
  value.clear();
  null = false;
  std::u16string wide;
  SQLWCHAR chunk[512];
  for (;;) {
    SQLLEN length = 0;
    SQLRETURN rc = SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_WCHAR, chunk,
                              sizeof chunk, &length);
    if (rc == SQL_NO_DATA) break;
    if (!Check(rc)) return false;
    if (length == SQL_NULL_DATA) {
      null = true;
      return true;
    }
    std::size_t got = length == SQL_NO_TOTAL || length >= static_cast<SQLLEN>(sizeof chunk)
                          ? sizeof chunk / sizeof(SQLWCHAR) - 1
                          : static_cast<std::size_t>(length) / sizeof(SQLWCHAR);
    for (std::size_t i = 0; i < got; ++i) wide += static_cast<char16_t>(chunk[i]);
    if (rc == SQL_SUCCESS) break;
  }
  value = Narrow(wide);
  return true;
}

bool Statement::GetInt(int column, std::int64_t& value, bool& null) {
  SQLBIGINT v = 0;
  SQLLEN length = 0;
  if (!Check(SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_SBIGINT, &v, sizeof v,
                        &length))) {
    return false;
  }
  null = length == SQL_NULL_DATA;
  value = null ? 0 : v;
  return true;
}

bool Statement::GetBytes(int column, std::string& value, bool& null) {
  value.clear();
  null = false;
  char chunk[256];
  for (;;) {
    SQLLEN length = 0;
    SQLRETURN rc = SQLGetData(handle_, static_cast<SQLUSMALLINT>(column), SQL_C_BINARY, chunk,
                              sizeof chunk, &length);
    if (rc == SQL_NO_DATA) break;
    if (!Check(rc)) return false;
    if (length == SQL_NULL_DATA) {
      null = true;
      return true;
    }
    std::size_t got = length == SQL_NO_TOTAL || length > static_cast<SQLLEN>(sizeof chunk)
                          ? sizeof chunk
                          : static_cast<std::size_t>(length);
    value.append(chunk, got);
    if (rc == SQL_SUCCESS) break;
  }
  return true;
}

namespace {

// A name as a catalog pattern: its wildcards stand for themselves, escaped
// as the driver says (a driver without an escape takes them as they are;
// the caller compares the names it gets).
std::u16string Pattern(SQLHDBC dbc, const std::string& name) {
  const std::string escape = InfoText(dbc, SQL_SEARCH_PATTERN_ESCAPE);
  std::string pattern;
  for (char c : name) {
    if (!escape.empty() && (c == '_' || c == '%' || escape.find(c) == 0)) pattern += escape;
    pattern += c;
  }
  return Widen(pattern);
}

}  // namespace

bool Statement::Columns(const std::string& table) {
  sql_ = "the catalog's columns of " + table;
  if (!handle_) return Check(SQL_ERROR);
  SQLFreeStmt(handle_, SQL_CLOSE);
  std::u16string wide = Pattern(connection_.handle(), table);
  return Check(SQLColumnsW(handle_, nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(W(wide)),
                           SQL_NTS, nullptr, 0));
}

bool Statement::Tables(const std::string& table) {
  sql_ = "the catalog's tables named " + table;
  if (!handle_) return Check(SQL_ERROR);
  SQLFreeStmt(handle_, SQL_CLOSE);
  std::u16string wide = Pattern(connection_.handle(), table);
  return Check(SQLTablesW(handle_, nullptr, 0, nullptr, 0, const_cast<SQLWCHAR*>(W(wide)),
                          SQL_NTS, nullptr, 0));
}

void Statement::CloseCursor() {
  if (handle_) SQLFreeStmt(handle_, SQL_CLOSE);
}

std::int64_t Statement::RowsChanged() {
  SQLLEN n = -1;
  if (!handle_ || !SQL_SUCCEEDED(SQLRowCount(handle_, &n))) return -1;
  return n;
}

}  // namespace tq::drv::sql

namespace tq::drv::sql {

bool Statement::BindBlock(const std::vector<BlockColumn>& columns, std::size_t rows) {
  if (!handle_ || rows < 1) return Check(SQL_ERROR);
  SQLFreeStmt(handle_, SQL_UNBIND);
  bound_.assign(columns.size(), Bound{});
  block_rows_ = rows;
  if (!Check(SQLSetStmtAttrW(handle_, SQL_ATTR_ROW_BIND_TYPE,
                             reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0)) ||
      !Check(SQLSetStmtAttrW(handle_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows),
                             0)) ||
      !Check(SQLSetStmtAttrW(handle_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0))) {
    return false;
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    Bound& b = bound_[i];
    b.column = columns[i];
    SQLSMALLINT c_type = SQL_C_SBIGINT;
    if (b.column.kind == BlockColumn::kInt) {
      b.stride = sizeof(SQLBIGINT);
    } else if (b.column.kind == BlockColumn::kText) {
      b.stride = (b.column.width + 1) * sizeof(SQLWCHAR);   // and the terminating zero
      c_type = SQL_C_WCHAR;
    } else {
      b.stride = std::max<std::size_t>(b.column.width, 1);
      c_type = SQL_C_BINARY;
    }
    b.data.assign(b.stride * rows, '\0');
    b.lengths.assign(sizeof(SQLLEN) * rows, '\0');
    if (!Check(SQLBindCol(handle_, static_cast<SQLUSMALLINT>(i + 1), c_type, b.data.data(),
                          static_cast<SQLLEN>(b.stride),
                          reinterpret_cast<SQLLEN*>(b.lengths.data())))) {
      return false;
    }
  }
  return true;
}

long Statement::FetchBlock() {
  if (!handle_ || bound_.empty()) return -1;
  fetched_ = 0;
  const SQLRETURN rc = SQLFetch(handle_);
  if (rc == SQL_NO_DATA) return 0;
  if (!Check(rc)) return -1;
  SQLULEN rows = 0;
  std::memcpy(&rows, &fetched_, sizeof rows);
  return static_cast<long>(std::min<SQLULEN>(rows, block_rows_));
}

namespace {

SQLLEN LengthAt(const std::vector<char>& lengths, std::size_t row) {
  SQLLEN n = 0;
  std::memcpy(&n, lengths.data() + row * sizeof(SQLLEN), sizeof n);
  return n;
}

}  // namespace

bool Statement::BlockNull(int column, std::size_t row) const {
  return LengthAt(bound_[static_cast<std::size_t>(column - 1)].lengths, row) == SQL_NULL_DATA;
}

std::int64_t Statement::BlockInt(int column, std::size_t row) const {
  const Bound& b = bound_[static_cast<std::size_t>(column - 1)];
  if (LengthAt(b.lengths, row) == SQL_NULL_DATA) return 0;
  SQLBIGINT v = 0;
  std::memcpy(&v, b.data.data() + row * b.stride, sizeof v);
  return v;
}

void Statement::BlockText(int column, std::size_t row, std::string& value) const {
  value.clear();
  const Bound& b = bound_[static_cast<std::size_t>(column - 1)];
  const SQLLEN length = LengthAt(b.lengths, row);
  if (length == SQL_NULL_DATA) return;
  std::size_t chars = length == SQL_NO_TOTAL || length < 0
                          ? b.column.width
                          : std::min(static_cast<std::size_t>(length) / sizeof(SQLWCHAR),
                                     b.column.width);
  // The buffer holds SQLWCHARs, which are UTF-16 units.
  static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
  NarrowInto(reinterpret_cast<const char16_t*>(b.data.data() + row * b.stride), chars, value);
}

void Statement::BlockBytes(int column, std::size_t row, std::string& value) const {
  value.clear();
  const Bound& b = bound_[static_cast<std::size_t>(column - 1)];
  const SQLLEN length = LengthAt(b.lengths, row);
  if (length == SQL_NULL_DATA) return;
  const std::size_t n = length == SQL_NO_TOTAL || length < 0
                            ? b.stride
                            : std::min(static_cast<std::size_t>(length), b.stride);
  value.assign(b.data.data() + row * b.stride, n);
}

}  // namespace tq::drv::sql

