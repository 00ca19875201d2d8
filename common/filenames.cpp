#include "common/filenames.h"
#include "common/text_rules.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace tq {
namespace {

// The file-name part of a path. Directories end at a backslash or a colon
// (a drive); the forward slash counts too, since paths accept both separators.
std::string_view FilePart(std::string_view name) {
  std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// Letters and digits as the C locale defines them, spelled out so that a
// locale set elsewhere in the program cannot widen them.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsLetterOrDigit(char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }

// Letters, digits and the punctuation that file names of the file system allow.
bool IsFileNameCharacter(char c) {
  if (IsLetterOrDigit(c)) return true;
  return c != '\0' && std::strchr("!#$%&'()-.@^_", c) != nullptr;
}

}  // namespace

int CheckFileName(const std::string& name) {
  std::string_view part = FilePart(name);
  std::size_t dot = part.find('.');
  if (dot != std::string_view::npos && part.find('.', dot + 1) != std::string_view::npos)
    return kStrNameTooManyDots;
  if (dot != std::string_view::npos && part.size() - dot - 1 > 3) return kStrNameExtensionTooLong;
  std::size_t base = dot == std::string_view::npos ? part.size() : dot;
  if (base > 8) return kStrNameTooLong;
  if (base == 0) return kStrNameTooShort;
  for (char c : part) {
    if (!IsFileNameCharacter(c)) return kStrNameInvalidCharacter;
  }
  return 0;
}

int CheckFileNameExtension(std::string& name, const std::string& extension) {
  if (int fault = CheckFileName(name)) return fault;
  // Only the file-name part is looked at, so that a dot in a directory name
  // is not taken for the extension.
  std::string_view part = FilePart(name);
  std::size_t dot = part.rfind('.');
  if (dot == std::string_view::npos) {
    name += extension;
    return 0;
  }
  return textrules::EqualsNoCase(part.substr(dot), extension) ? 0 : kStrNameWrongExtension;
}

int CheckIdentifier(const std::string& name) {
  if (name.empty()) return kStrNameTooShort;
  if (!IsLetter(name[0])) return kStrNameFirstNotLetter;
  for (char c : name) {
    if (!IsLetterOrDigit(c) && c != '_') return kStrNameInvalidCharacter;
  }
  return 0;
}

}  // namespace tq
