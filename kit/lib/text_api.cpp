/*
 * Copies strings and string arrays for the generated code, expands pictures into the caller's
 * buffers and splits a CROSSREF selection into file number and field name. Its one piece of shared
 * state is a set of buffer addresses whose picture did not expand: expandpic adds and removes
 * them, and BadPicture lets the windows treat such a buffer as having no picture without reading
 * it.
 */
#include "text_api.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>

#include "common/text_rules.h"
#include "picture.h"

namespace tqkit {

namespace {

// Keyed by address and not by text, since a buffer in the set may hold nothing readable.
std::set<const char*>& Bad() {
  static std::set<const char*> bad;
  return bad;
}

}  // namespace

bool BadPicture(const char* buffer) { return Bad().count(buffer) != 0; }
void ForgetPicture(const char* buffer) { Bad().erase(buffer); }

}  // namespace tqkit

char* Q_Strdup(const char* lpszText) {
  if (!lpszText) return nullptr;
  const std::size_t n = std::strlen(lpszText);
  char* copy = new char[n + 1];
  std::memcpy(copy, lpszText, n + 1);
  return copy;
}

char** CopyStringArray(char** lplpszList, int n) {
  if (!lplpszList || n <= 0) return nullptr;
  char** copy = new char*[static_cast<std::size_t>(n)];
  for (int i = 0; i < n; ++i) copy[i] = Q_Strdup(lplpszList[i] ? lplpszList[i] : "");
  return copy;
}

void expandpic(char* lpszBuffer, const char* lpszPicture) {
  if (!lpszBuffer) return;
  std::string expanded;
  if (!tqkit::pic::Expand(lpszPicture ? lpszPicture : "", expanded)) {
    // The generated buffer for such a picture may have no byte at all: it
    // is left alone and known as empty.
    tqkit::Bad().insert(lpszBuffer);
    return;
  }
  tqkit::ForgetPicture(lpszBuffer);
  // The caller's buffer must have room for the expanded text and its terminator.
  std::memcpy(lpszBuffer, expanded.c_str(), expanded.size() + 1);
}

int ParseCrossRef(const char* lpszSelection, int* lpiFile, char* lpszField, int iSize) {
  if (!lpszSelection || !lpiFile || !lpszField || iSize < 1) return 0;
  const char* p = lpszSelection;
  while (*p == ' ') ++p;
  static constexpr std::string_view kWord = "CROSSREF";
  if (!tq::textrules::StartsWithNoCase(p, kWord)) return 0;
  p += kWord.size();
  while (*p == ' ') ++p;
  if (*p++ != '(') return 0;
  while (*p == ' ') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
  char* end = nullptr;
  const long file = std::strtol(p, &end, 10);
  p = end;
  while (*p == ' ') ++p;
  if (*p++ != ',') return 0;
  while (*p == ' ') ++p;
  std::string field;
  while (*p && *p != ')' && *p != ' ') field += *p++;
  while (*p == ' ') ++p;
  if (*p != ')' || field.empty()) return 0;
  *lpiFile = static_cast<int>(file);
  // A longer name is cut to iSize - 1 characters: with iSize 4, CUSTOMER comes back as CUS.
  const std::size_t n = std::min(field.size(), static_cast<std::size_t>(iSize - 1));
  std::memcpy(lpszField, field.data(), n);
  lpszField[n] = '\0';
  return 1;
}
