#include "common/qgetdate.h"

#include <ctime>

extern "C" int Q_GETDATE(unsigned char* year, unsigned char* month, unsigned char* day) {
  return tq::QDateOf(std::time(nullptr), year, month, day);
}

namespace tq {

int QDateOf(std::time_t now, unsigned char* year, unsigned char* month, unsigned char* day) {
  std::tm local{};
#ifdef _WIN32
  // The Windows run-time keeps this result per thread.
  if (const std::tm* t = std::localtime(&now)) local = *t;
#else
  localtime_r(&now, &local);
#endif
  // tm_year already counts from 1900; the byte keeps its low eight bits.
  *year = static_cast<unsigned char>(local.tm_year);
  *month = static_cast<unsigned char>(local.tm_mon + 1);
  *day = static_cast<unsigned char>(local.tm_mday);
  return 1;
}

}  // namespace tq
