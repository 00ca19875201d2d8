/*
 * Copies a C string, terminator included, into a fresh array; null or failed allocation gives
 * null.
 */
#include "common/strdup.h"

#include <cstring>
#include <new>

namespace tq {

std::unique_ptr<char[]> DuplicateString(const char* text) {
  if (!text) return nullptr;
  std::size_t n = std::strlen(text) + 1;
  std::unique_ptr<char[]> copy(new (std::nothrow) char[n]);
  if (copy) std::memcpy(copy.get(), text, n);
  return copy;
}

}  // namespace tq
