#pragma once
// The user limit of an application whose data files live in a database
// server: the server counts the copies working on every machine, where
// "Users.LST" counts those that share one folder.
#include <string>
#include <utility>
#include <vector>

namespace tqkit {

class Catalog;

// Takes for this copy one of the `users` places of `application` (any
// number when `users` is 0 or less, so that the server still counts the
// copies) on each server that holds one of the data files (library and
// path): false when copies elsewhere hold every place on one of them. Files of drivers
// without a server, and files that cannot be opened, count for nothing.
bool TakeServerUserPlaces(const std::vector<std::pair<std::string, std::string>>& files,
                          int users, const std::string& application);

// The places of `application` held on the servers of these files (the most
// on any one of them), this copy's too: 0 when no file is on a server.
int ServerUsers(const std::vector<std::pair<std::string, std::string>>& files,
                const std::string& application);

// The data files of the application's catalog, as the calls above take them.
std::vector<std::pair<std::string, std::string>> CatalogFiles(const Catalog& catalog);
// The users working now: those of the list of users of this folder, or the
// server's count when it is higher (copies on other machines).
int UsersWorking(Catalog& catalog, const std::string& application);

}  // namespace tqkit
