// The user limit of an application whose data is on a database server:
// each connection to the server is a program of its own, and the server
// counts them all, wherever they run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/lib/server_users.h"
#include "native/dataaccess/data_file_fixture.h"

namespace tq::datatest {
namespace {

class KitServerUsers : public DataFileTest {
 protected:
  void SetUp() override {
    if (!drivertest::ServerConfigured()) GTEST_SKIP() << "no database server: TQSQL_CONNECT is not set";
  }
  // The data file as another program (a connection of its own) sees it.
  static std::string AsProgram(int n) {
    std::string text = test::ReadAll("CUST.TQS");
    text.insert(text.find("\r\n", text.find("CONNECT=")), std::string(static_cast<std::size_t>(n), ';'));
    const std::string name = "P" + std::to_string(n) + ".TQS";
    test::WriteAll(name, text);
    return name;
  }
};

TEST_F(KitServerUsers, TheServerCountsTheCopiesOfEveryMachine) {
  Make("TQSQL.DLL", "CUST.TQS", {Field("NAME", TQ_FT_CHAR, 10)}, {{"A"}});
  Make("QXB.DLL", "LOCAL.DBF", {Field("NAME", TQ_FT_CHAR, 10)}, {{"A"}});
  // An application of its own for this test (others run on the server too).
  const std::string app = "Shop " + std::to_string(std::hash<std::string>{}(dir_.path().string()));
  const std::string first = AsProgram(1), second = AsProgram(2), third = AsProgram(3);
  using Files = std::vector<std::pair<std::string, std::string>>;
  EXPECT_TRUE(tqkit::TakeServerUserPlaces(Files{{"TQSQL.DLL", first}, {"QXB.DLL", "LOCAL.DBF"}}, 2, app));
  EXPECT_TRUE(tqkit::TakeServerUserPlaces(Files{{"TQSQL.DLL", first}}, 2, app)) << "its place is held";
  EXPECT_TRUE(tqkit::TakeServerUserPlaces(Files{{"TQSQL.DLL", second}}, 2, app));
  EXPECT_FALSE(tqkit::TakeServerUserPlaces(Files{{"TQSQL.DLL", third}}, 2, app)) << "both places taken";
  // Every program counts the places held, whichever file it asks through.
  EXPECT_EQ(tqkit::ServerUsers(Files{{"QXB.DLL", "LOCAL.DBF"}, {"TQSQL.DLL", third}}, app), 2);
  // Another application counts apart; without a limit a copy still takes
  // a place, so that the others see it working.
  EXPECT_TRUE(tqkit::TakeServerUserPlaces(Files{{"TQSQL.DLL", third}}, 2, app + " other"));
  EXPECT_EQ(tqkit::ServerUsers(Files{{"TQSQL.DLL", first}}, app + " other"), 1);
  EXPECT_TRUE(tqkit::TakeServerUserPlaces(Files{{"TQSQL.DLL", third}}, 0, app));
  EXPECT_EQ(tqkit::ServerUsers(Files{{"TQSQL.DLL", first}}, app), 3);
  EXPECT_EQ(tqkit::ServerUsers(Files{{"QXB.DLL", "LOCAL.DBF"}}, app), 0);
  // Files of a driver without a server count for nothing.
  EXPECT_TRUE(tqkit::TakeServerUserPlaces(Files{{"QXB.DLL", "LOCAL.DBF"}}, 1, app));
}

}  // namespace
}  // namespace tq::datatest
