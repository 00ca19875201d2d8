#include "generator/used_files.h"

#include <map>
#include <string_view>

#include "common/linefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/text_rules.h"
#include "dataaccess/registry.h"
#include "generator/link_list.h"
#include "menudesign/menu_definition.h"
#include "platform/plain_text.h"
#include "windowdesign/keywords.h"
#include "windowdesign/window_definition.h"
#include "windowdesign/window_file.h"

namespace tq {

namespace {

using textrules::EqualsNoCase;

int FindExact(const std::vector<std::string>& list, std::string_view name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (EqualsNoCase(list[i], name)) return static_cast<int>(i);
  return -1;
}

void AddOnce(std::vector<std::string>& list, const std::string& name) {
  if (FindExact(list, name) < 0) list.push_back(name);
}

// The first word of a push button's parameter: up to a comma or a blank.
std::string FirstWord(std::string_view text) {
  const std::size_t end = text.find_first_of(", ");
  return std::string(text.substr(0, end));
}

// The window files a refresh reads, each once whatever the case of its
// name and whether the name has the extension: the windows it opens and its
// data files both come from the one reading.
class WindowFiles {
 public:
  // The file of `window`; null when it cannot be opened.
  const WindowFile* Of(const std::string& window) {
    const std::string path = PathWithoutExtension(window) + ".TQW";
    auto [at, added] = read_.try_emplace(platform::UpperCase(path));
    if (added) at->second.ok = ReadWindowFile(path, at->second.file);
    return at->second.ok ? &at->second.file : nullptr;
  }

 private:
  struct Read {
    WindowFile file;
    bool ok = false;
  };
  std::map<std::string, Read> read_;
};

// The data files of a window: the data-file lines of its file's header.
std::vector<std::string> WindowDataFiles(WindowFiles& files, const std::string& window) {
  const WindowFile* file = files.Of(window);
  return file ? file->DataFiles() : std::vector<std::string>();
}

// The windows that a window file's WINDOW push buttons open.
std::vector<std::string> WindowsOpenedBy(WindowFiles& files, const std::string& window,
                                         Owner owner) {
  std::vector<std::string> names;
  const WindowFile* file = files.Of(window);
  if (!file) return names;
  WindowDefinition w;
  w.Load(window, *file, owner);
  for (std::size_t i = 0; i < w.ItemCount(); ++i) {
    const WindowItem& item = w.Item(i);
    if (item.Kind() != ItemKind::PushButton || item.action != kKwWindow) continue;
    std::string name = FirstWord(item.parameter);
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

UsedFiles FindUsedFiles(const std::string& menu, const DriverRegistry& registry, Owner owner) {
  UsedFiles u;
  u.window_choices = ListDirectory(".TQW");
  for (const DriverEntry& e : registry.Entries()) {
    if (e.extension.empty()) continue;
    for (std::string& name : ListDirectory(e.extension))
      u.data_file_choices.push_back(std::move(name));
  }
  u.report_choices = ListDirectory(".REP");

  if (!menu.empty()) {
    LineReader in;
    if (in.Open(PathWithoutExtension(menu) + ".TQM")) {
      MenuDefinition m;
      // The items come in file order.
      m.Read(
          in,
          [&u](MenuItemDefinition& item, MenuItemDefinition*, int) {
            if (item.parameter.empty()) return;
            if (item.action == kKwWindow) {
              AddOnce(u.windows, item.parameter);
              AddOnce(u.window_choices, item.parameter);
            } else if (item.action == kKwReport) {
              AddOnce(u.reports, item.parameter);
              AddOnce(u.report_choices, item.parameter);
            }
          },
          owner);
      in.Close();
    }
  }

  // Every window of the combo, those added on the way included.
  WindowFiles files;
  for (std::size_t i = 0; i < u.window_choices.size(); ++i) {
    const std::string window = u.window_choices[i];
    for (const std::string& opened : WindowsOpenedBy(files, window, owner)) {
      AddOnce(u.windows, opened);
      AddOnce(u.window_choices, opened);
    }
  }

  for (const std::string& window : u.windows) {
    for (const std::string& file : WindowDataFiles(files, window)) {
      AddOnce(u.data_files, file);
      AddOnce(u.data_file_choices, file);
    }
  }
  return u;
}

bool CheckTitleAndMenu(const std::string& title, const std::string& menu, Owner owner) {
  if (title.empty()) {
    MessageWarning(kStrNoTitle, owner);
    return false;
  }
  if (menu.empty()) {
    MessageWarning(kStrNoMenu, owner);
    return false;
  }
  return true;
}

bool CheckParentsUsed(const std::string& name, const std::vector<std::string>& data_files,
                      Owner owner) {
  LinkList links;
  links.Load(BareName(name) + ".lnk", true, owner);
  for (const std::string& file : data_files) {
    for (const LinkRecord& r : links.List()) {
      if (!EqualsNoCase(r.child_file, file) || FindExact(data_files, r.parent_file) >= 0) continue;
      MessageWarning(kStrParentNotUsed, r.parent_file.c_str(), owner);
      return false;
    }
  }
  return true;
}

bool CheckDesktopForGeneration(const std::string& name, DesktopFile& desktop, Owner owner) {
  const std::string menu = desktop.Menu();
  if (!CheckTitleAndMenu(desktop.Title(), menu, owner)) return false;
  const UsedFiles used = FindUsedFiles(menu, LoadDriverRegistry(), owner);
  return CheckParentsUsed(name, used.data_files, owner);
}

}  // namespace tq
