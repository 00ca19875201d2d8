#pragma once
// A thin layer over ODBC for the SQL driver: one connection per connection
// text, kept for the life of the process, and statements whose parameters
// and results are bound as wide characters (UTF-16), converted from and to
// the program's code page here. Only the W entry points of ODBC are called:
// they are the ones every driver manager has, Wine's included.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "drivers/tqsql/dialect.h"
#include "platform/fs.h"

namespace tq::drv::sql {

class Connection;

// A prepared statement. Parameters are numbered from 1 and take text in the
// program's code page, an integer, bytes, or null; each Execute sends the
// values set since. SetRows(n) makes each parameter an array of n values
// (SetText and friends take the row) sent by one Execute.
class Statement {
 public:
  explicit Statement(Connection& connection);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepare(const std::string& sql);
  void SetRows(std::size_t rows);
  void SetText(int parameter, const std::string& value, std::size_t row = 0);
  void SetInt(int parameter, std::int64_t value, std::size_t row = 0);
  void SetBytes(int parameter, const std::string& bytes, std::size_t row = 0);
  void SetNull(int parameter, std::size_t row = 0);
  bool Execute();
  // Next row of the result: true when there is one.
  bool Fetch();
  // Column `column` (from 1) of the current row; false on an error. A null
  // value gives `null` and an empty text.
  bool GetText(int column, std::string& value, bool& null);
  bool GetInt(int column, std::int64_t& value, bool& null);
  bool GetBytes(int column, std::string& value, bool& null);
  void CloseCursor();
  // The catalog's rows for the columns of `table` (exactly that name, in
  // any schema), as SQLColumns gives them: TABLE_SCHEM (2), TABLE_NAME (3),
  // COLUMN_NAME (4), DATA_TYPE (5), TYPE_NAME (6), COLUMN_SIZE (7),
  // DECIMAL_DIGITS (9); read with Fetch and the Get calls.
  bool Columns(const std::string& table);
  // The catalog's rows for the tables and views of that name, in any
  // schema: TABLE_SCHEM (2), TABLE_NAME (3), TABLE_TYPE (4).
  bool Tables(const std::string& table);
  // The rows the last Execute changed (-1 unknown).
  std::int64_t RowsChanged();

  // The SQLSTATE of the last failure ("" when none) and its message.
  const std::string& state() const { return state_; }
  const std::string& message() const { return message_; }

  // Results read a block of rows at a time into buffers bound once (one
  // call per block instead of one per value). BindBlock gives each
  // column's kind and width (characters of text, bytes of bytes; a longer
  // value is cut there) and the rows of a block; it holds for every
  // Execute after. FetchBlock gives the rows of the next block: 0 at the
  // end, -1 on an error. The Block calls read a value of that block.
  struct BlockColumn {
    enum Kind { kInt, kText, kBytes } kind;
    std::size_t width;
  };
  bool BindBlock(const std::vector<BlockColumn>& columns, std::size_t rows);
  long FetchBlock();
  bool BlockNull(int column, std::size_t row) const;
  std::int64_t BlockInt(int column, std::size_t row) const;
  void BlockText(int column, std::size_t row, std::string& value) const;
  void BlockBytes(int column, std::size_t row, std::string& value) const;

 private:
  struct Bound {
    BlockColumn column;
    std::size_t stride = 0;   // bytes of one row's value
    std::vector<char> data;
    std::vector<char> lengths;   // an SQLLEN per row
  };
  struct Parameter {
    int kind = 0;   // 0 text, 1 integer, 2 bytes
    std::vector<std::u16string> text;
    std::vector<std::string> bytes;
    std::vector<std::int64_t> ints;
    std::vector<long long> lengths;   // SQLLEN per row
  };
  bool Check(short rc);
  Parameter& Param(int parameter, int kind, std::size_t row);

  Connection& connection_;
  void* handle_ = nullptr;
  std::vector<Parameter> params_;
  std::size_t rows_ = 1;
  std::string state_, message_;
  std::vector<Bound> bound_;
  std::size_t block_rows_ = 0;
  unsigned long long fetched_ = 0;   // holds the SQLULEN of the rows of the last block
  std::string sql_;   // for the log of failures
};

class Connection {
 public:
  // The shared connection for `connect` (an ODBC connection text), made on
  // first use. The password, when the text has none, comes from the
  // environment (TQSQL_PASSWORD) or the program's prompt (kept in memory
  // for the session); it is never kept in a file or shown.
  // Null when the connection cannot be made; `failure` is then
  // TQ_ERR_ACCESS_DENIED when the server refused the password (none given
  // or a wrong one), and left as the caller set it otherwise.
  static std::shared_ptr<Connection> Get(const std::string& connect, std::int32_t& failure);
  ~Connection();

  bool Execute(const std::string& sql);   // a statement without parameters
  // Transactions: Begin turns autocommit off until Commit or Rollback.
  // They nest: an inner Commit only counts down, an inner Rollback makes the
  // outermost Commit roll everything back (and fail).
  bool Begin();
  bool Commit();
  bool Rollback();
  bool InTransaction() const { return depth_ > 0; }

  void* handle() { return dbc_; }
  // The SQL of the server this connection reached.
  const Dialect& dialect() const { return *dialect_; }
  // Locks of this session where the server has none of its own but its
  // database is a file (the dialect's LocksBesideTheFile): one byte of the
  // file DATABASE.tqlocks beside it for each lock, named by two numbers
  // as the server's session locks are. Take answers 1 (taken, or held
  // already), 0 when another session holds it, -1 when there are no such
  // locks here (the database is the session's own, in memory), and 0 too
  // when the lock file cannot be made; Drop false when this session does
  // not hold it; Held tells whether any session holds it (-1 unknown).
  int TakeFileLock(std::uint32_t group, std::uint32_t item);
  bool DropFileLock(std::uint32_t group, std::uint32_t item);
  int FileLockHeld(std::uint32_t group, std::uint32_t item);

  // The user places this session holds, by application.
  std::map<std::string, int>& user_slots() { return user_slots_; }
  // The SQLSTATE of the last failure and its message.
  const std::string& state() const { return state_; }
  const std::string& message() const { return message_; }
  void set_state(const std::string& s, const std::string& message) {
    state_ = s;
    message_ = message;
  }
  // Whether the last failure gave up waiting for another user's lock.
  bool LockConflict() const { return dialect_->LockConflict(state_, message_); }

 private:
  Connection() = default;
  bool EndTransaction(bool commit);
  // One attempt to connect with `password` ("" none); the failure's
  // SQLSTATE and message (the driver manager's, without the password).
  bool Connect(const std::string& connect, const std::string& password, std::string& state,
               std::string& message);
  void* env_ = nullptr;
  void* dbc_ = nullptr;
  const Dialect* dialect_ = &Dialect::Of(Dialect::Server::Standard);
  int depth_ = 0;
  bool failed_ = false;   // an inner Rollback happened
  std::map<std::string, int> user_slots_;
  std::string state_, message_;
  // 1 open, 0 cannot be opened, -1 none needed.
  int OpenLockFile();
  platform::File lock_file_;
  std::set<std::int64_t> file_locks_;   // the bytes this session holds
};

// The kind of a SQL column type from a catalog's DATA_TYPE and TYPE_NAME.
SqlKind KindOf(int data_type, const std::string& type_name);

// Text in the program's code page (Windows-1252) and UTF-16, both ways; the
// 256 bytes map to 256 distinct characters, so text goes there and back
// unchanged. Characters outside the code page read as '?'.
std::u16string Widen(const std::string& text);
std::string Narrow(const std::u16string& text);
void NarrowInto(const char16_t* text, std::size_t length, std::string& out);

// The program's password prompt for the connections made from now on.
void InstallPasswordPrompt(TqPasswordPromptFn prompt);

// An identifier quoted for SQL: "name" with inner quotes doubled.
std::string QuoteName(const std::string& name);

// "(row), (row), ...": the VALUES of an insert of `rows` rows in one
// statement, which the server takes far faster than as many inserts (or an
// array of parameters, which the driver sends as so many statements). The
// parameters of row i are numbered after those of the rows before it.
std::string RowsOfValues(const std::string& row, std::size_t rows);

}  // namespace tq::drv::sql
