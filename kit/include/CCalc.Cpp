// The formula functions of a generated application. The field function file
// includes this file once; formulas are C++ expressions over numbers, quoted
// texts, FIELD(), EVAL and the functions below, which come from the C
// run-time library where it has them.
#ifndef TQ_KIT_CCALC_CPP
#define TQ_KIT_CCALC_CPP

#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "generic.hpp"
#include "charf.hpp"
#include "DataBase.Hpp"

#ifdef min
#undef min
#endif
#ifdef max
#undef max
#endif

inline double max(double a, double b) { return a > b ? a : b; }
inline double min(double a, double b) { return a < b ? a : b; }
inline double pow10(double x) { return pow(10.0, x); }

#endif
