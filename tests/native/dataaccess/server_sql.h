#pragma once
// Plain SQL on the tests' database server (TQSQL_CONNECT), beside the
// driver: tables as another tool makes and fills them.
#include <string>

namespace tq::drivertest {

// Runs the statements in order on a connection of their own; false (and a
// test failure naming the statement) when one fails.
bool RunServerSql(const std::string& sql);
// Whether the server has a table of that name.
bool ServerHasTable(const std::string& table);

}  // namespace tq::drivertest
