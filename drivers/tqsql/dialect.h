#pragma once
// What differs from one database server to another, in one place: the
// statements and answers of PostgreSQL, the server this driver is built
// and tested against. The rest of the driver speaks standard SQL through
// ODBC; a driver for another server changes the answers here.
#include <string>

namespace tq::drv::sql::dialect {

// The SQL type of a column of bytes (the keys in their sortable form).
const char* BytesType();

// The statement after which a lock another user holds is waited for `ms`
// milliseconds only.
std::string LockTimeout(int ms);

// The statement that keeps other users from writing the table (they read
// on) until the transaction ends.
std::string LockTableForWriting(const std::string& quoted_table);

// The statement that gives the rows of the table without a record number
// (tq_recno null: added by another tool) the numbers after the highest.
std::string NumberNewRows(const std::string& quoted_table);

// Locks held by the session (dropped by the server when the session ends,
// however it ends), named by two 32-bit numbers: a query of two integer
// parameters answering one truth value, to take the lock without waiting,
// and one to give it back. Empty when the server has none.
const char* TrySessionLock();
const char* EndSessionLock();
// A query of one integer parameter answering how many session locks of
// that first number the server's sessions hold. Empty when it cannot say.
const char* CountSessionLocks();
// A truth value as the server's text of it.
bool IsTrue(const std::string& text);

// The SQLSTATE of a statement that gave up waiting for another user's lock.
bool LockConflict(const std::string& state);

// A connection refused because the server wants a password (none given,
// or a wrong one), from the failure's SQLSTATE and message.
bool PasswordRefused(const std::string& state, const std::string& message);

}  // namespace tq::drv::sql::dialect
