#pragma once
// Plain SQL on the tests' database server (TQSQL_CONNECT), beside the
// driver: tables as another tool makes and fills them.
#include <string>
#include <vector>

namespace tq::drivertest {

// Runs the statements in order on a connection of their own; false (and a
// test failure naming the statement) when one fails.
bool RunServerSql(const std::string& sql);
// Whether the server has a table of that name.
bool ServerHasTable(const std::string& table);
// The server's tables whose names start with `prefix`, sorted.
std::vector<std::string> ServerTablesStartingWith(const std::string& prefix);
// The tables of this test (their names start with its TQSQL_PREFIX) that
// no descriptor file of the current folder names: what a failure or a kill
// left behind on the server.
std::vector<std::string> TablesNoFileNames();

}  // namespace tq::drivertest
