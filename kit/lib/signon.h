#pragma once
// The user's sign-on in an application that uses security. The [Security]
// section of the program's INI file holds, for some of the levels 1 to 9,
// the salted hash of that level's password in the form that
// common/password_hash.h makes (tqdata password sets them); no password
// kept at all means no restriction.
#include <array>
#include <string>

namespace tqkit {

// The values of Level1 to Level9 as the INI file holds them.
using SecurityValues = std::array<std::string, 9>;

// The user's security level: 9 when no level has a value; otherwise the
// highest level whose hash the password asked for matches, and 0 for a
// password no level knows (with "The Password Is Not Known: You Work At
// Security Level 0") or a cancelled sign-on. A value that is not a hash in
// that form (a password kept in plain text, a damaged value) is never
// matched: the user is told which levels must be set again with tqdata, and
// when no level is left to match, works at level 0 without being asked.
int SignOnLevel(const SecurityValues& values, const std::string& title);

}  // namespace tqkit
