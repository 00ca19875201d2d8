#pragma once
// Entry points bound by name from a driver library: a symbol as the function
// type it has, and a call that answers a fixed result when the library lacks
// the entry point.
#include <cstdint>
#include <cstring>

namespace tq {

template <typename Fn>
Fn AsFunction(void* symbol) {
  static_assert(sizeof(Fn) == sizeof(void*));
  Fn fn = nullptr;
  std::memcpy(&fn, &symbol, sizeof fn);
  return fn;
}

// fn(args...), or `missing` when the entry point is not bound.
template <typename Fn, typename... Args>
std::int32_t CallBound(Fn fn, std::int32_t missing, Args... args) {
  return fn ? fn(args...) : missing;
}

}  // namespace tq
