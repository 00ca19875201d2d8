#pragma once
// The application's answer to a database server that wants a password the
// data source and the environment do not give: the user types it in a box
// that shows no characters. The driver keeps it in memory for the session;
// nothing here writes, logs or shows it.
#include <cstdint>

#include "dataaccess/driver_abi.h"

namespace tqkit {

// The prompt a driver calls (TqPasswordPromptFn): asks through Input with
// the text masked, saying so when the password given before was refused.
// 0 when the user cancels or the password does not fit `size`.
std::int32_t TQ_DRIVER_CALL AskServerPassword(const char* connection, std::int32_t refused,
                                              char* password, std::int32_t size);

// Makes it the prompt of the drivers loaded from now on.
void InstallServerPasswordPrompt();

}  // namespace tqkit
