#pragma once
// Marks a driver entry point: C linkage, visible outside the shared library.
// On Windows the module definition file lists the exports.
#include "dataaccess/driver_abi.h"

#if defined(_WIN32)
#define TQ_DRIVER_EXPORT extern "C"
#else
#define TQ_DRIVER_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// Checks at compile time that an exported function has its interface type.
#define TQ_CHECK_ENTRY(name, type) \
  static_assert(std::is_same_v<decltype(&name), type>, #name " does not match its interface type");
