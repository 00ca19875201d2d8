// A native driver library states its version through its version entry.
#include <cstring>

#include "dataaccess/file_access_driver.h"

namespace tq {

bool LibraryFileVersion(const platform::Library& library, const void* /*entry*/,
                        std::uint32_t& version) {
  void* symbol = library.Symbol(TQ_DRIVER_VERSION_ENTRY);
  if (!symbol) return false;
  TqDriverVersionFn fn = nullptr;
  std::memcpy(&fn, &symbol, sizeof fn);
  version = fn();
  return true;
}

}  // namespace tq
