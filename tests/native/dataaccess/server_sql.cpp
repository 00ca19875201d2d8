#include "native/dataaccess/server_sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "support/test_support.h"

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

// A connection for `connect`, kept for the life of the process: a driver
// library loaded and unloaded with every statement leaves the leak
// checker's scan of thread-local memory at the process's end stumbling.
SQLHDBC ConnectionFor(const std::string& connect) {
  static SQLHENV env = nullptr;
  static std::map<std::string, SQLHDBC> made;
  if (auto found = made.find(connect); found != made.end()) return found->second;
  if (!env) {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return nullptr;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  }
  SQLHDBC dbc = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) return nullptr;
  std::u16string text = Wide(connect);
  if (!SQL_SUCCEEDED(SQLDriverConnectW(dbc, nullptr, W(text), SQL_NTS, nullptr, 0, nullptr,
                                       SQL_DRIVER_NOPROMPT))) {
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    return nullptr;
  }
  made[connect] = dbc;
  return dbc;
}

// Runs `sql`; with `tables`, asks the catalog instead (SQLTables, which
// every server answers) for the tables whose names `pattern` matches.
bool Run(const std::string& sql, const std::string* pattern, std::vector<std::string>* tables) {
  const char* connect = std::getenv("TQSQL_CONNECT");
  SQLHDBC dbc = connect ? ConnectionFor(connect) : nullptr;
  SQLHSTMT stmt = nullptr;
  bool ok = dbc && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt));
  if (ok && pattern) {
    std::u16string name = Wide(*pattern);
    ok = SQL_SUCCEEDED(SQLTablesW(stmt, nullptr, 0, nullptr, 0, W(name), SQL_NTS, nullptr, 0));
    EXPECT_TRUE(ok) << "tables named " << *pattern;
    while (ok && SQL_SUCCEEDED(SQLFetch(stmt))) {
      SQLWCHAR got[256] = {};
      SQLLEN length = 0;
      if (!SQL_SUCCEEDED(SQLGetData(stmt, 3, SQL_C_WCHAR, got, sizeof got, &length))) continue;
      std::string n;
      for (int i = 0; i < 255 && got[i]; ++i) n += static_cast<char>(got[i]);
      tables->push_back(n);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  } else if (ok) {
    std::u16string statement = Wide(sql);
    const SQLRETURN rc = SQLExecDirectW(stmt, W(statement), SQL_NTS);
    ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    EXPECT_TRUE(ok) << sql;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  return ok;
}

}  // namespace

bool RunServerSql(const std::string& sql) { return Run(sql, nullptr, nullptr); }

bool ServerHasTable(const std::string& table) {
  // The names the tests make have no wildcard but '_', which the catalog
  // may take as one: the rows are compared by name.
  std::vector<std::string> found;
  return Run("", &table, &found) && std::find(found.begin(), found.end(), table) != found.end();
}

std::vector<std::string> ServerTablesStartingWith(const std::string& prefix) {
  std::vector<std::string> found, matching;
  const std::string pattern = prefix + "%";
  Run("", &pattern, &found);
  for (const std::string& n : found)
    if (n.rfind(prefix, 0) == 0) matching.push_back(n);
  std::sort(matching.begin(), matching.end());
  return matching;
}
#else
bool RunServerSql(const std::string&) { return false; }
bool ServerHasTable(const std::string&) { return false; }
std::vector<std::string> ServerTablesStartingWith(const std::string&) { return {}; }
#endif

std::vector<std::string> TablesNoFileNames() {
  const char* prefix = std::getenv("TQSQL_PREFIX");
  if (!prefix || !*prefix) return {};
  std::set<std::string> named;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path())) {
    if (!e.is_regular_file()) continue;
    const std::string text = test::ReadAll(e.path().string());
    const std::size_t at = text.find("\r\nTABLE=");
    if (text.rfind("TQSQL ", 0) != 0 || at == std::string::npos) continue;
    const std::size_t from = at + 8;
    named.insert(text.substr(from, text.find('\r', from) - from));
  }
  std::vector<std::string> left;
  for (const std::string& table : ServerTablesStartingWith(prefix))
    if (!named.count(table)) left.push_back(table);
  return left;
}

}  // namespace tq::drivertest
