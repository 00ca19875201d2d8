#include "kit/lib/server_users.h"

#include "dataaccess/file_access_driver.h"

namespace tqkit {

bool TakeServerUserPlaces(const std::vector<std::pair<std::string, std::string>>& files,
                          int users, const std::string& application) {
  if (users < 1) return true;
  for (const auto& [library, path] : files) {
    tq::FileAccessDriver driver;
    if (driver.Load(library) != 0 || !driver.HasUserSlots()) continue;
    tq::DriverFile file;
    if (!file.Open(path, tq::platform::File::ReadOnly)) continue;
    if (driver.TakeUserSlot(file.get(), users, application) == TQ_ERR_LOCKED) return false;
  }
  return true;
}

}  // namespace tqkit
