#include "common/directory_list.h"

#include <algorithm>
#include <string_view>

#include "common/text_rules.h"
#include "platform/fs.h"

namespace tq {

void SortNames(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = textrules::CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
  });
}

std::vector<std::string> ListDirectory(const std::string& suffix) {
  std::vector<std::string> names;
  for (const std::string& name : platform::FilesInFolder({})) {
    if (name.size() > suffix.size() &&
        textrules::EqualsNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix))
      names.push_back(name);
  }
  SortNames(names);
  return names;
}

}  // namespace tq
