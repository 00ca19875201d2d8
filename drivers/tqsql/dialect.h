#pragma once
// What differs from one database server to another, in one place. The rest
// of the driver speaks the SQL every server takes through ODBC and asks the
// connection's dialect for the rest: the dialect is chosen from the server
// the connection reached (its SQL_DBMS_NAME), so nobody has to name it.
//
// Three dialects: PostgreSQL, the server the driver is built for and tested
// against; SQLite, a database in a file, which has no locks of a session
// and locks the whole database to write; and the standard one, for any
// other server, written in plain SQL:2008 and asking the catalog where the
// others have a clause.
#include <cstddef>
#include <cstdint>
#include <string>

#include "drivers/common/field_list.h"

namespace tq::drv::sql {

// The kinds of SQL column types the driver maps to fields.
enum class SqlKind { Text, LongText, Exact, Integer, Float, Boolean, Date, Time, Other };

class Dialect {
 public:
  enum class Server { PostgreSql, Sqlite, Standard };

  // The dialect of a server by its SQL_DBMS_NAME.
  static const Dialect& ForServer(const std::string& dbms_name);
  static const Dialect& Of(Server server);

  Server server() const { return server_; }

  // Options the ODBC driver `driver_name` (its SQL_DRIVER_NAME, a library
  // name) wants in the connection text, each ";KEY=value", and which are
  // added unless the text names the key already; `lock_ms` is how long a
  // lock another user holds is waited for. The PostgreSQL driver's
  // protocol 7.4-1 drops the savepoint it sets around every statement by
  // default, which halves the time of a load; SQLite's driver takes the
  // wait for a locked database as its option (it keeps its own over the
  // engine's setting).
  static std::string DriverOptions(const std::string& driver_name, int lock_ms);

  // The SQL type of a field's column: varchar(w) for character fields,
  // numeric(w,d), boolean, date, time, and integer for a memo field (the
  // number of its memo's row).
  std::string FieldType(const Column& c) const;
  // The SQL type of a column of bytes (the keys in their sortable form),
  // and of a long text (a memo's).
  const char* BytesType() const;
  const char* LongTextType() const;
  // A parameter bound as text as a value of the SQL type `sql_type`: a
  // cast where the server needs one to take text for the type.
  std::string ValueOf(const std::string& sql_type) const;

  // The statement after which a lock another user holds is waited for `ms`
  // milliseconds only.
  std::string LockTimeout(int ms) const;
  // The statement that keeps other users from writing the table (they read
  // on) until the transaction ends. Where the server locks only the whole
  // database, it is a write that takes that lock.
  std::string LockTableForWriting(const std::string& quoted_table) const;
  // Whether the server's write lock covers the whole database rather than
  // the row or the table written.
  bool LocksWholeDatabase() const { return server_ == Server::Sqlite; }

  // The statement that gives the rows of the table without a record number
  // (tq_recno null: added by another tool) the numbers after the highest,
  // in the order the rows lie in the table. Empty when the server has no
  // way to tell one row from another without a key.
  std::string NumberNewRows(const std::string& quoted_table) const;

  // `select` cut to its first `rows` rows.
  std::string FirstRows(const std::string& select, std::size_t rows) const;

  // The condition that the pair of columns (a, b) comes after (`op` ">",
  // ">=", or "<") the pair of parameters, in the order of the pair. With
  // row values it is "(a, b) > (?, ?)"; without, "(a > ? OR (a = ? AND b
  // > ?))", whose first parameter repeats: `first_twice` tells the caller
  // to bind the first value twice.
  std::string PairAfter(const char* a, const char* b, const char* op, bool& first_twice) const;

  // A column of another tool's table by its declared type (the catalog's
  // TYPE_NAME, "numeric(7,2)" say): its kind, size (characters or digits)
  // and decimals, where the catalog's other answers are not to be trusted
  // (SQLite's driver reports a numeric column as floating point, an
  // integer as nine digits). False: the catalog's answers hold.
  bool DeclaredColumn(const std::string& type_name, SqlKind& kind, std::int64_t& size,
                      std::int64_t& digits) const;

  // Whether CREATE TABLE IF NOT EXISTS and DROP TABLE IF EXISTS are known;
  // without them the driver asks the catalog first.
  bool IfExists() const { return server_ != Server::Standard; }

  // Locks held by the session (dropped by the server when the session ends,
  // however it ends), named by two 32-bit numbers: a query of two integer
  // parameters answering one truth value, to take the lock without waiting,
  // and one to give it back. Empty when the server has none: then records
  // are guarded by the programs' own locks in the project's folder, and the
  // user limit by its list of users there.
  const char* TrySessionLock() const;
  const char* EndSessionLock() const;
  // A query of one integer parameter answering how many session locks of
  // that first number the server's sessions hold. Empty when it cannot say.
  const char* CountSessionLocks() const;

  // The condition "the column before it is one of a list of numbers" of
  // one parameter, and that parameter's text for `numbers`: the records of
  // a page of an index walk come in one query of one parameter, however
  // many they are. Empty where the server has no such list: the numbers
  // are then named one by one.
  const char* NumberListCondition() const;
  static std::string NumberListText(const std::int32_t* numbers, std::size_t count);

  // Whether the database is a file of this system that programs open
  // themselves (SQLite's): the locks of a session are then bytes of a file
  // beside it, which the system drops when the program ends, however it
  // ends, so that records and the user limit are guarded as on a server.
  bool LocksBesideTheFile() const { return server_ == Server::Sqlite; }

  // The key of the text column `column` (quoted) as the bytes of the
  // program's code page, blank-padded or cut to `length` characters: what
  // the driver reads for the value and the program makes its key of. A
  // value the code page cannot hold makes the statement fail. Empty where
  // the server cannot give them: the program makes the keys then.
  std::string TextKeyBytes(const std::string& column, int length) const;
  // A query of one truth value: whether TextKeyBytes gives exactly those
  // bytes on this database (it knows the form its text is stored in).
  const char* TextKeysExact() const;

  // The statement that empties a table at once, leaving nothing behind
  // for the rows put in next to step over.
  std::string EmptyTable(const std::string& quoted_table) const;
  // A query of one text parameter, the quoted name of a table, answering
  // the name of its primary key's constraint: a table filled whole at once
  // goes without the key meanwhile and gets it back in one build, far
  // faster than the key grown row by row. Empty where the server cannot say.
  const char* PrimaryKeyName() const;

  // A truth value as the server's text of it.
  static bool IsTrue(const std::string& text);

  // A statement that gave up waiting for another user's lock, from its
  // SQLSTATE and message.
  bool LockConflict(const std::string& state, const std::string& message) const;

  // A statement refused because a row of that key is there already.
  bool Duplicate(const std::string& state, const std::string& message) const;

  // A connection refused because the server wants a password (none given,
  // or a wrong one), from the failure's SQLSTATE and message.
  static bool PasswordRefused(const std::string& state, const std::string& message);

  // A statement refused for want of a right (to change a table, say).
  static bool NotAllowed(const std::string& state);

 private:
  explicit constexpr Dialect(Server server) : server_(server) {}
  Server server_;
};

}  // namespace tq::drv::sql
