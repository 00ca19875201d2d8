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

}  // namespace
