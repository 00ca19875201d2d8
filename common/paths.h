#pragma once
// Path functions over names as the program writes them: directories end at a
// backslash, a forward slash or a drive colon; the extension is the last dot
// of the file-name part and what follows it.
//
//   PathWithoutExtension("C:\\APP\\MENU.TQM")  -> "C:\\APP\\MENU"
//   BareName("C:\\APP\\MENU.TQM")              -> "MENU"
//   NameWithExtension("C:\\APP\\MENU.TQM")     -> "MENU.TQM"
//   WithExtensionOf("..\\ORDERS.DBF", "X.TQW") -> "ORDERS.TQW"
//   ResolveInDirectory("Main.skm", "C:\\SRC")  -> "C:\\SRC\\Main.skm"
#include <string>

namespace tq {

std::string PathWithoutExtension(const std::string& path);
// The file name without directory and without extension.
std::string BareName(const std::string& path);
// The file name and extension without directory.
std::string NameWithExtension(const std::string& path);
// A companion file's name: the first letter of the extension replaced by
// `letter` ("CUST.TQB", 'A' -> "CUST.AQB"); empty when the name has no
// extension or only its dot.
std::string CompanionName(const std::string& path, char letter);
// The bare name of `name` followed by the extension of `other` (with its dot;
// nothing when `other` has none). Directories of both are dropped.
std::string WithExtensionOf(const std::string& name, const std::string& other);
// A name holding a backslash or slash anywhere is used unchanged; otherwise
// the directory, a backslash unless the directory already ends with a
// separator, and the name. An empty directory leaves the name as it is.
std::string ResolveInDirectory(const std::string& name, const std::string& dir);
// A skeleton or template name resolved against the source directory (the
// TarquilSource setting, which the caller passes).
std::string ResolveSkeleton(const std::string& name, const std::string& source_dir);

}  // namespace tq
