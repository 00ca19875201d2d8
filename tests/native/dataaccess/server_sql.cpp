#include "native/dataaccess/server_sql.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if __has_include(<sql.h>)
#if defined(_WIN32)
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>
#define TQ_TESTS_HAVE_ODBC 1
#endif

#if defined(__SANITIZE_ADDRESS__)
// The PostgreSQL ODBC driver loses a few hundred bytes of some statements
// the server refuses (a missing table, a lock waited for in vain): that is
// the driver's own, not a leak of the program's, and the tests of refused
// statements would otherwise end in the leak checker's report.
extern "C" const char* __lsan_default_suppressions() { return "leak:psqlodbcw.so\n"; }
#endif

namespace tq::drivertest {

#ifdef TQ_TESTS_HAVE_ODBC
namespace {

// The tests' texts are ASCII.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

SQLWCHAR* W(std::u16string& s) { return reinterpret_cast<SQLWCHAR*>(s.data()); }

// Runs `sql` on a connection of its own; with `table`, asks the catalog
// instead (SQLTables, which every server answers) whether it has that table.
bool Run(const std::string& sql, const std::string* table, bool* found) {
  const char* connect = std::getenv("TQSQL_CONNECT");
  if (!connect) return false;
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLHSTMT stmt = nullptr;
  bool ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env));
  if (ok) {
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ok = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc));
  }
  std::u16string text = Wide(connect);
  ok = ok && SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, W(text), SQL_NTS, nullptr, 0, nullptr,
                                             SQL_DRIVER_NOPROMPT));
  ok = ok && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
  if (ok && table) {
    // The names the tests make have no wildcard but '_', which the
    // catalog may take as one: the rows are compared by name.
    std::u16string name = Wide(*table);
    ok = SQL_SUCCEEDED(SQLTablesW(stmt, nullptr, 0, nullptr, 0, W(name), SQL_NTS, nullptr, 0));
    EXPECT_TRUE(ok) << "tables named " << *table;
    *found = false;
    while (ok && SQL_SUCCEEDED(SQLFetch(stmt))) {
      SQLWCHAR got[256] = {};
      SQLLEN length = 0;
      if (!SQL_SUCCEEDED(SQLGetData(stmt, 3, SQL_C_WCHAR, got, sizeof got, &length))) continue;
      std::u16string n;
      for (int i = 0; i < 255 && got[i]; ++i) n += static_cast<char16_t>(got[i]);
      if (n == name) *found = true;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  } else if (ok) {
    std::u16string statement = Wide(sql);
    const SQLRETURN rc = SQLExecDirectW(stmt, W(statement), SQL_NTS);
    ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    EXPECT_TRUE(ok) << sql;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  if (dbc) {
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  }
  if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  return ok;
}

}  // namespace

bool RunServerSql(const std::string& sql) { return Run(sql, nullptr, nullptr); }

bool ServerHasTable(const std::string& table) {
  bool found = false;
  return Run("", &table, &found) && found;
}
#else
bool RunServerSql(const std::string&) { return false; }
bool ServerHasTable(const std::string&) { return false; }
#endif

}  // namespace tq::drivertest
