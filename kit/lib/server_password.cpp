#include "kit/lib/server_password.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dataaccess/file_access_driver.h"
#include "kit/lib/notify.h"

namespace tqkit {

std::int32_t TQ_DRIVER_CALL AskServerPassword(const char* /*connection*/, std::int32_t refused,
                                              char* password, std::int32_t size) {
  if (!password || size < 2) return 0;
  std::string typed;
  const bool given =
      Input(AppCaption() + " - Database Server",
            refused ? "The Password Was Refused. Password:" : "Password:", typed, true);
  const bool fits = given && typed.size() < static_cast<std::size_t>(size);
  if (fits) std::memcpy(password, typed.c_str(), typed.size() + 1);
  std::fill(typed.begin(), typed.end(), ' ');
  return fits ? 1 : 0;
}

void InstallServerPasswordPrompt() { tq::FileAccessDriver::SetPasswordPrompt(&AskServerPassword); }

}  // namespace tqkit
