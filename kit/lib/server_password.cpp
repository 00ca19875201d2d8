/*
 * Connects the driver layer's password callback to the masked input box: AnswerPasswordPrompt
 * receives the function that does the asking, together with the refusal flag and the caller's
 * buffer and its size.
 */
#include "kit/lib/server_password.h"

#include <string>

#include "dataaccess/file_access_driver.h"
#include "kit/lib/notify.h"

namespace tqkit {

std::int32_t TQ_DRIVER_CALL AskServerPassword(const char* /*connection*/, std::int32_t refused,
                                              char* password, std::int32_t size) {
  return tq::FileAccessDriver::AnswerPasswordPrompt(
      [](const std::string& prompt, std::string& typed) {
        return Input(AppCaption() + " - Database Server", prompt, typed, true);
      },
      refused, password, size);
}

void InstallServerPasswordPrompt() { tq::FileAccessDriver::SetPasswordPrompt(&AskServerPassword); }

}  // namespace tqkit
