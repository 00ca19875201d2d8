// The sign-on against the hashed passwords of the INI file.
#include "kit/lib/signon.h"

#include <vector>

#include "common/password_hash.h"
#include "kit/lib/notify.h"

namespace tqkit {

namespace {

// The levels whose values cannot be checked, named to the user with what
// to do about them.
std::string RefusedText(const std::vector<int>& levels) {
  // Joins the numbers: levels 2 and 5 give "2, 5" with the plural wording, level 2 alone gives the
  // singular.
  std::string list;
  for (int level : levels) {
    if (!list.empty()) list += ", ";
    list += std::to_string(level);
  }
  const bool one = levels.size() == 1;
  return std::string(one ? "The Password Of Level " : "The Passwords Of Levels ") + list +
         (one ? " Is" : " Are") +
         " Not Stored Protected And Cannot Be Used\r\n"
         "Set The Passwords Again With: tqdata password INIFILE LEVEL";
}

}  // namespace

int SignOnLevel(const SecurityValues& values, const std::string& title) {
  std::vector<int> usable, refused;
  for (int level = 1; level <= 9; ++level) {
    // Level 1 sits at index 0.
    const std::string& value = values[static_cast<std::size_t>(level - 1)];
    if (value.empty()) continue;
    (tq::password::ParseStored(value) ? usable : refused).push_back(level);
  }
  if (usable.empty() && refused.empty()) return 9;
  // The warning does not end the sign-on: the levels that could be parsed are still tried.
  if (!refused.empty()) Show(Box::Warning, AppCaption(), RefusedText(refused));
  if (usable.empty()) return 0;
  std::string typed;
  if (!Input(title + " - Sign On", "Password:", typed, true)) return 0;
  int level = 0;
  // Goes down from the highest level, so a password set for levels 3 and 7 gives 7.
  for (auto it = usable.rbegin(); it != usable.rend() && level == 0; ++it)
    if (tq::password::Verify(typed, values[static_cast<std::size_t>(*it - 1)])) level = *it;
  // Wiped right after the last comparison, before the message box below can keep the function
  // waiting.
  tq::password::Wipe(typed);
  if (level == 0)
    Show(Box::Warning, AppCaption(), "The Password Is Not Known: You Work At Security Level 0");
  return level;
}

}  // namespace tqkit
