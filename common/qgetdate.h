#pragma once
#include <ctime>

// Today's date for modules the program loads, exported by name from the
// Windows program. The calling convention is plain C (cdecl): a module binds
// it by name and calls it through a pointer of type QGetDateFunction.

#ifndef TQ_PROGRAM_EXPORT
#ifdef _WIN32
#define TQ_PROGRAM_EXPORT __declspec(dllexport)
#else
#define TQ_PROGRAM_EXPORT __attribute__((visibility("default")))
#endif
#endif

extern "C" {

// Stores the year minus 1900 (as an 8-bit value), the month (1 to 12) and the
// day of the month of today's local date; answers 1.
TQ_PROGRAM_EXPORT int Q_GETDATE(unsigned char* year, unsigned char* month, unsigned char* day);

typedef int (*QGetDateFunction)(unsigned char* year, unsigned char* month, unsigned char* day);

}  // extern "C"

namespace tq {

// What Q_GETDATE stores, for the local date of the moment `now`.
int QDateOf(std::time_t now, unsigned char* year, unsigned char* month, unsigned char* day);

}  // namespace tq
