#include "common/qgetdate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>

namespace {

// Today's local date as printed text, "YYYY-MM-DD".
std::string TodayText() {
  std::time_t now = std::time(nullptr);
  char text[16] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

TEST(QGetDate, StoresTodayAsYearSince1900MonthAndDay) {
  unsigned char year = 0, month = 0, day = 0;
  std::string before, after;
  // A call that straddles midnight is retried.
  do {
    before = TodayText();
    EXPECT_EQ(Q_GETDATE(&year, &month, &day), 1);
    after = TodayText();
  } while (before != after);
  char got[16];
  std::snprintf(got, sizeof got, "%04d-%02d-%02d", 1900 + year, month, day);
  EXPECT_EQ(got, before);
}

// Given dates, from the local time of a moment: the year as its distance
// from 1900 in eight bits, the month from 1.
TEST(QGetDate, StoresTheLocalDateOfAGivenMoment) {
  const struct {
    int year, month, day, hour, minute;
    unsigned char stored_year;
  } cases[] = {
      {1999, 12, 31, 23, 59, 99}, {2000, 1, 1, 0, 0, 100}, {2024, 2, 29, 12, 0, 124},
      {2027, 1, 2, 18, 45, 127},  {2037, 12, 31, 6, 30, 137},
  };
  for (const auto& c : cases) {
    std::tm local{};
    local.tm_year = c.year - 1900;
    local.tm_mon = c.month - 1;
    local.tm_mday = c.day;
    local.tm_hour = c.hour;
    local.tm_min = c.minute;
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    ASSERT_NE(moment, static_cast<std::time_t>(-1)) << c.year;
    unsigned char year = 0, month = 0, day = 0;
    EXPECT_EQ(tq::QDateOf(moment, &year, &month, &day), 1);
    EXPECT_EQ(year, c.stored_year) << c.year;
    EXPECT_EQ(month, c.month) << c.year;
    EXPECT_EQ(day, c.day) << c.year;
  }
}

}  // namespace
