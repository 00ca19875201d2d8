/*
 * Splits and rebuilds file names purely as text, without touching the disk. The public functions
 * rest on two index helpers, one for the start of the file-name part and one for the extension's
 * dot, so they agree on where a name is cut. Each result is a new string.
 */
#include "common/paths.h"

namespace tq {
namespace {

// Index of the first character of the file-name part.
std::size_t FilePartStart(const std::string& path) {
  std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? 0 : cut + 1;
}

// Index of the extension's dot, or npos when the file-name part has none.
std::size_t ExtensionDot(const std::string& path) {
  std::size_t dot = path.rfind('.');
  // A dot left of the file-name part belongs to a directory: in "C:\A.B\MENU" the dot is at 4 and
  // the file part starts at 7, so there is no extension.
  if (dot == std::string::npos || dot < FilePartStart(path)) return std::string::npos;
  return dot;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string PathWithoutExtension(const std::string& path) {
  return path.substr(0, ExtensionDot(path));
}

std::string BareName(const std::string& path) {
  std::size_t start = FilePartStart(path);
  std::size_t dot = ExtensionDot(path);
  // The count is relative to start: "C:\APP\MENU.TQM" has start 7 and dot 11, so four characters
  // are kept.
  return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string NameWithExtension(const std::string& path) {
  return path.substr(FilePartStart(path));
}

std::string CompanionName(const std::string& path, char letter) {
  const std::size_t dot = ExtensionDot(path);
  if (dot == std::string::npos || dot + 1 >= path.size()) return {};
  std::string name = path;
  name[dot + 1] = letter;
  return name;
}

std::string WithExtensionOf(const std::string& name, const std::string& other) {
  std::size_t dot = ExtensionDot(other);
  return BareName(name) + (dot == std::string::npos ? std::string() : other.substr(dot));
}

std::string ResolveInDirectory(const std::string& name, const std::string& dir) {
  if (name.find_first_of("\\/") != std::string::npos || dir.empty()) return name;
  if (IsSeparator(dir.back())) return dir + name;
  return dir + '\\' + name;
}

std::string ResolveSkeleton(const std::string& name, const std::string& source_dir) {
  return ResolveInDirectory(name, source_dir);
}

}  // namespace tq
