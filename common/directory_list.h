#pragma once
// The files of the current directory as the designers' lists show them.
#include <string>
#include <vector>

namespace tq {

// Sorts names as the sorted lists do: without regard to case, names equal
// but for case in byte order.
void SortNames(std::vector<std::string>& names);

// The files of the current directory whose names end with `suffix` (".TQW",
// letters compared without regard to case), sorted with SortNames.
std::vector<std::string> ListDirectory(const std::string& suffix);

}  // namespace tq
