/*
 * Counts the running copies of an application through the drivers of its data files. CatalogFiles
 * turns the catalog into library and path pairs, and the two functions that deal with slots walk
 * such a list, loading a driver for each pair. UsersWorking sets the server count beside the local
 * one.
 */
#include "kit/lib/server_users.h"

#include <algorithm>

#include "dataaccess/file_access_driver.h"
#include "kit/lib/catalog.h"

namespace tqkit {

namespace {

// As many as the list of users can count.
constexpr int kAnyNumber = 32767;

}  // namespace

bool TakeServerUserPlaces(const std::vector<std::pair<std::string, std::string>>& files,
                          int users, const std::string& application) {
  if (users < 1) users = kAnyNumber;
  for (const auto& [library, path] : files) {
    tq::FileAccessDriver driver;
    if (driver.Load(library) != 0 || !driver.HasUserSlots()) continue;
    tq::DriverFile file;
    if (!file.Open(path, tq::platform::File::ReadOnly)) continue;
    // Only the locked answer ends the walk; after another result the next file is tried.
    if (driver.TakeUserSlot(file.get(), users, application) == TQ_ERR_LOCKED) return false;
  }
  return true;
}

int ServerUsers(const std::vector<std::pair<std::string, std::string>>& files,
                const std::string& application) {
  int most = 0;
  for (const auto& [library, path] : files) {
    tq::FileAccessDriver driver;
    if (driver.Load(library) != 0 || !driver.HasUserSlots()) continue;
    tq::DriverFile file;
    if (!file.Open(path, tq::platform::File::ReadOnly)) continue;
    // The highest count is kept, not the sum, since a copy takes a place on each server: 3 and 5
    // give 5.
    most = std::max(most, static_cast<int>(driver.CountUserSlots(file.get(), application)));
  }
  return most;
}

std::vector<std::pair<std::string, std::string>> CatalogFiles(const Catalog& catalog) {
  std::vector<std::pair<std::string, std::string>> files;
  for (int n = 0; n < catalog.Count(); ++n) {
    if (const Table* t = catalog.At(n)) files.emplace_back(t->LibraryName(), t->Name());
  }
  return files;
}

int UsersWorking(Catalog& catalog, const std::string& application) {
  // Without sharing the answer is 1, and no server is asked.
  if (!catalog.Locks().Shared()) return 1;
  return std::max(catalog.Locks().Users(), ServerUsers(CatalogFiles(catalog), application));
}

}  // namespace tqkit
