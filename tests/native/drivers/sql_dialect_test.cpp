// The keyset conditions of each SQL dialect, run by a real engine (SQLite
// through its ODBC driver, which takes both the row-value form and the
// expanded one): on a grid of pairs with ties in both columns, each
// condition keeps exactly the pairs that come after (or before) the
// parameters in the order of the pair.
#include <gtest/gtest.h>

#if defined(TQ_SQLITE_ODBC) && __has_include(<sql.h>)
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <utility>
#include <vector>

#include "drivers/tqsql/dialect.h"
#include "support/test_support.h"

namespace tq::drv::sql {
namespace {

using Pair = std::pair<int, int>;

// Each test starts with a new SQLite file in its own temporary folder, holding table p with all 12
// pairs of a from 0 to 3 and b from 0 to 2. SetUp opens the ODBC handles that Run uses, and
// TearDown closes them.
class SqlDialect : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)));
    // The version has to be set before the connection handle is allocated, since ODBC refuses that
    // call on an environment with no declared version.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_)));
    std::string connect = std::string("Driver=") + TQ_SQLITE_ODBC + ";Database=" +
                          dir_.file("pairs.db");
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, Text(connect), SQL_NTS, nullptr, 0,
                                               nullptr, SQL_DRIVER_NOPROMPT)))
        << connect;
    Run("CREATE TABLE p (a integer, b integer)", {});
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 3; ++b) Run("INSERT INTO p VALUES (?, ?)", {a, b});
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT stopped SetUp halfway, so a handle may still be null. The
    // order is fixed: disconnect, free the connection, then its environment.
    if (dbc_) {
      SQLDisconnect(dbc_);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  static SQLCHAR* Text(std::string& s) { return reinterpret_cast<SQLCHAR*>(s.data()); }

  // Runs `sql` with integer parameters; the pairs of its rows.
  std::vector<Pair> Run(std::string sql, std::vector<int> values) {
    std::vector<Pair> rows;
    SQLHSTMT stmt = nullptr;
    EXPECT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt)));
    // SQLBindParameter keeps only addresses, which are read at SQLExecDirect. The copy is complete
    // before the first bind and outlives the statement, so no element moves in between.
    std::vector<SQLINTEGER> bound(values.begin(), values.end());
    for (std::size_t i = 0; i < bound.size(); ++i)
      SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_SLONG,
                       SQL_INTEGER, 0, 0, &bound[i], 0, nullptr);
    EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(stmt, Text(sql), SQL_NTS))) << sql;
    SQLINTEGER a = 0, b = 0;
    SQLLEN la = 0, lb = 0;
    // CREATE and INSERT have no result set, so the first fetch fails and the list stays empty.
    while (SQL_SUCCEEDED(SQLFetch(stmt))) {
      SQLGetData(stmt, 1, SQL_C_SLONG, &a, 0, &la);
      SQLGetData(stmt, 2, SQL_C_SLONG, &b, 0, &lb);
      rows.emplace_back(a, b);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return rows;
  }

  test::TempDir dir_;
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
};

TEST_F(SqlDialect, PairConditionsKeepThePairsOnTheirSideOfTheParameters) {
  for (Dialect::Server server :
       {Dialect::Server::PostgreSql, Dialect::Server::Sqlite, Dialect::Server::Standard}) {
    const Dialect& dialect = Dialect::Of(server);
    for (const char* op : {">", ">=", "<"}) {
      // The middle, first and last pair of the grid, and one outside it: (2, 5) sorts after (2, 2)
      // and before (3, 0), so ">" keeps just the three pairs with a = 3.
      for (const Pair& at : {Pair{1, 1}, Pair{0, 0}, Pair{3, 2}, Pair{2, 5}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(server)) + " " + op + " (" +
                     std::to_string(at.first) + ", " + std::to_string(at.second) + ")");
        bool twice = false;
        const std::string where = dialect.PairAfter("a", "b", op, twice);
        std::vector<int> values = {at.first};
        // The expanded form names the first column's value twice, so (1, 1) is bound as 1, 1, 1
        // there and as 1, 1 in the row-value form.
        if (twice) values.push_back(at.first);
        values.push_back(at.second);
        std::vector<Pair> expected;
        for (int a = 0; a < 4; ++a) {
          for (int b = 0; b < 3; ++b) {
            const Pair p{a, b};
            const std::string o = op;
            // std::pair compares the first member, then the second on a tie. For (1, 1), ">"
            // expects 7 pairs, ">=" 8 and "<" 4.
            if ((o == ">" && p > at) || (o == ">=" && p >= at) || (o == "<" && p < at))
              expected.push_back(p);
          }
        }
        EXPECT_EQ(Run("SELECT a, b FROM p WHERE " + where + " ORDER BY a, b", values), expected)
            << where;
      }
    }
  }
}

}  // namespace
}  // namespace tq::drv::sql
#endif
