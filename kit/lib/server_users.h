#pragma once
// The user limit of an application whose data files live in a database
// server: the server counts the copies working on every machine, where
// "Users.LST" counts those that share one folder.
#include <string>
#include <utility>
#include <vector>

namespace tqkit {

// Takes for this copy one of the `users` places of `application` on each
// server that holds one of the data files (library and path): false when
// copies elsewhere hold every place on one of them. Files of drivers
// without a server, and files that cannot be opened, count for nothing.
bool TakeServerUserPlaces(const std::vector<std::pair<std::string, std::string>>& files,
                          int users, const std::string& application);

}  // namespace tqkit
