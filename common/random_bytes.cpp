// The system's random source: RtlGenRandom on Windows (exported by ADVAPI32
// as SystemFunction036, which every Windows program links), /dev/urandom
// elsewhere.
#include "common/random_bytes.h"

#include <cstdio>

#ifdef _WIN32
extern "C" __declspec(dllimport) unsigned char __stdcall SystemFunction036(void* buffer,
                                                                           unsigned long length);
#endif

namespace tq {

bool SystemRandomBytes(std::span<std::uint8_t> out) {
  if (out.empty()) return true;
#ifdef _WIN32
  return SystemFunction036(out.data(), static_cast<unsigned long>(out.size())) != 0;
#else
  std::FILE* source = std::fopen("/dev/urandom", "rb");
  if (!source) return false;
  std::setvbuf(source, nullptr, _IONBF, 0);
  const bool ok = std::fread(out.data(), 1, out.size(), source) == out.size();
  std::fclose(source);
  return ok;
#endif
}

}  // namespace tq
