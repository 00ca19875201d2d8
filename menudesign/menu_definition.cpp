#include "menudesign/menu_definition.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/messages.h"
#include "common/replacing_writer.h"
#include "menudesign/menu_file.h"

namespace tq {
namespace {

constexpr std::string_view kNoHelp = "NoHelp";
constexpr std::string_view kItemDisabled = "ITEM_DISABLED";
constexpr std::string_view kItemInvisible = "ITEM_INVISIBLE";

std::string Cut(std::string_view text, std::size_t max) {
  return std::string(text.substr(0, max));
}

// A value must stay on its line: a line break inside it would end the record.
std::string OneLine(std::string_view text) {
  // CR and LF are replaced one by one, so a CR LF pair becomes two blanks and the length stays the
  // same.
  std::string s(text);
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

void Warn(int number, std::string_view word, Owner owner) {
  // A string_view need not end in a null character, so the word is copied before it is passed on
  // as a C string.
  const std::string text(word);
  MessageWarning(number, text.c_str(), owner);
}

// Reads lines until a non-empty one; false at the end of the file.
// "text,NN": the text before the first comma and at most two digits after it.
void ParseTextLine(std::string_view line, MenuItemDefinition& item, int& depth) {
  const MenuLineParts parts = SplitMenuLine(line, ",");
  item.text = Cut(parts.head, kMenuTextMax);
  depth = 0;
  const std::string_view rest = parts.tail;
  std::size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  for (int digits = 0; digits < 2 && i < rest.size() && rest[i] >= '0' && rest[i] <= '9';
       ++digits, ++i)
    depth = depth * 10 + (rest[i] - '0');
}

void ParseActionLine(std::string_view line, MenuItemDefinition& item, Owner owner) {
  const MenuLineParts parts = SplitMenuLine(line, ",");
  item.action = KeywordIndex(Cut(parts.head, kMenuTextMax), owner);
  item.parameter = Cut(parts.tail, kMenuParameterMax);
}

void ParseSecurityLine(std::string_view line, MenuItemDefinition& item, Owner owner) {
  const MenuLineParts parts = SplitMenuLine(line, ",");
  item.security = SecurityLevel(parts.head, owner);
  item.appearance = AppearanceValue(SplitMenuLine(parts.tail, " ").head, owner);
}

void WriteItems(ReplacingLineWriter& out, const MenuDefinition::ItemList& items, int depth) {
  // The depth field has two digits, and ParseTextLine reads no more than two. Only the written
  // number is limited; the recursion goes on counting the real depth.
  const int written_depth = std::min(depth, kMenuDepthMax);
  for (const MenuItemDefinition& item : items) {
    char depth_text[16];  // room for any int, so the compiler sees no truncation
    std::snprintf(depth_text, sizeof depth_text, ",%2.2i", written_depth);
    out.WriteLine(OneLine(item.text) + depth_text);
    out.WriteLine(std::string(KeywordView(item.action)) + "," + OneLine(item.parameter));
    out.WriteLine(SecurityWord(item.security) + "," + std::string(AppearanceWord(item.appearance)));
    out.WriteLine(item.help.empty() ? std::string(kNoHelp) : OneLine(item.help));
    out.WriteLine(FormatOptions(item.options));
    // The empty line that ends the record; Read passes over it with SkipEmptyLines.
    out.WriteLine("");
    WriteItems(out, item.children, depth + 1);
  }
}

std::size_t CountItems(const MenuDefinition::ItemList& items) {
  std::size_t n = 0;
  for (const MenuItemDefinition& item : items) n += 1 + CountItems(item.children);
  return n;
}

// Depth-first search for the list that holds `item`; `parent` receives the
// item that owns that list (none for the top level).
MenuDefinition::ItemList* FindList(MenuDefinition::ItemList& list, const MenuItemDefinition& item,
                                   MenuItemDefinition* owner, MenuItemDefinition*& parent) {
  for (MenuItemDefinition& candidate : list) {
    // Compares addresses, because two items with equal contents are still different items.
    // `parent` is set only on a match.
    if (&candidate == &item) {
      parent = owner;
      return &list;
    }
    if (MenuDefinition::ItemList* found = FindList(candidate.children, item, &candidate, parent))
      return found;
  }
  return nullptr;
}

}  // namespace

MenuItemDefinition& MenuItemDefinition::AddChild(MenuItemDefinition child, bool first) {
  // An item with children is a POPUP whatever its action was before; Remove undoes this when the
  // last child goes.
  action = kKwPopup;
  if (first) {
    children.push_front(std::move(child));
    return children.front();
  }
  children.push_back(std::move(child));
  return children.back();
}

std::string SecurityWord(int level) {
  return "LEVEL" + std::to_string(std::clamp(level, 0, kSecurityLevelMax));
}

int SecurityLevel(std::string_view word, Owner owner) {
  // Only the exact spelling counts: "LEVEL3" gives 3, while "level3" and "LEVEL03" match nothing
  // and end in the warning.
  for (int level = kSecurityLevelMax; level >= 0; --level)
    if (word == SecurityWord(level)) return level;
  Warn(kStrInvalidSecurity, word, owner);
  return 0;
}

std::string_view AppearanceWord(MenuAppearance appearance) {
  return appearance == MenuAppearance::Invisible ? kItemInvisible : kItemDisabled;
}

MenuAppearance AppearanceValue(std::string_view word, Owner owner) {
  if (word == kItemDisabled) return MenuAppearance::Disabled;
  if (word == kItemInvisible) return MenuAppearance::Invisible;
  Warn(kStrInvalidAppearance, word, owner);
  return MenuAppearance::Disabled;
}

std::string FormatOptions(unsigned options) { return MenuFlagsToText(options); }

unsigned ParseOptions(std::string_view line) {
  return MenuFlagsFromText(line.substr(0, line.find(' ')).substr(0, kMenuOptionsMax));
}

bool MenuDefinition::Write(const std::string& path, Owner owner) const {
  ReplacingLineWriter out;
  if (out.Create(path)) {
    WriteItems(out, items_, 0);
    if (out.Commit()) return true;
  }
  MessageWarning(kStrUnableToOpenFile, path.c_str(), owner);
  return false;
}

void MenuDefinition::Read(LineReader& in, const ReadVisitor& visit, Owner owner) {
  // path[d] is the most recently read item of depth d on the current branch.
  std::vector<MenuItemDefinition*> path;
  for (const MenuFileRecord& record : ReadMenuRecords(in)) {
    MenuItemDefinition item;
    int depth = 0;
    ParseTextLine(record.lines[0], item, depth);
    if (record.present > 1) ParseActionLine(record.lines[1], item, owner);
    if (record.present > 2) ParseSecurityLine(record.lines[2], item, owner);
    if (record.present > 3) item.help = record.lines[3] == kNoHelp ? std::string() : record.lines[3];
    if (record.present > 4) item.options = ParseOptions(record.lines[4]);

    // A depth deeper than the branch allows (a record whose parent is
    // missing) goes under the deepest item there is.
    const std::size_t level = std::min<std::size_t>(static_cast<std::size_t>(depth), path.size());
    MenuItemDefinition* parent = level == 0 ? nullptr : path[level - 1];
    MenuItemDefinition* added = nullptr;
    if (parent) {
      added = &parent->AddChild(std::move(item));
    } else {
      items_.push_back(std::move(item));
      added = &items_.back();
    }
    path.resize(level);
    path.push_back(added);
    if (visit) visit(*added, parent, static_cast<int>(level));
  }
}

MenuDefinition::OpenResult MenuDefinition::Open(const std::string& path, const ReadVisitor& visit,
                                                Owner owner) {
  // Cleared before either file is tried, so the old items are gone even when neither opens.
  items_.clear();
  LineReader in;
  if (in.Open(path)) {
    Read(in, visit, owner);
    return OpenResult::File;
  }
  if (in.Open(kMenuTemplateFile)) {
    Read(in, visit, owner);
    return OpenResult::Template;
  }
  return OpenResult::Empty;
}

MenuDefinition::ItemList* MenuDefinition::SiblingsOf(const MenuItemDefinition& item) {
  MenuItemDefinition* parent = nullptr;
  return FindList(items_, item, nullptr, parent);
}

MenuItemDefinition* MenuDefinition::ParentOf(const MenuItemDefinition& item) {
  MenuItemDefinition* parent = nullptr;
  return FindList(items_, item, nullptr, parent) ? parent : nullptr;
}

MenuItemDefinition* MenuDefinition::InsertBefore(const MenuItemDefinition& sibling,
                                                 MenuItemDefinition item) {
  MenuItemDefinition* parent = nullptr;
  ItemList* list = FindList(items_, sibling, nullptr, parent);
  if (!list) return nullptr;
  // FindList answers only the list, so the position in it is looked up again by address.
  auto at = std::find_if(list->begin(), list->end(),
                         [&](const MenuItemDefinition& m) { return &m == &sibling; });
  return &*list->insert(at, std::move(item));
}

bool MenuDefinition::Remove(const MenuItemDefinition& item) {
  MenuItemDefinition* parent = nullptr;
  ItemList* list = FindList(items_, item, nullptr, parent);
  if (!list) return false;
  // Destroys the item and its whole subtree, so `item` must not be used after this. `parent` lies
  // in another list and stays valid.
  list->remove_if([&](const MenuItemDefinition& m) { return &m == &item; });
  if (parent && parent->children.empty()) parent->action = kKwNothing;
  return true;
}

std::size_t MenuDefinition::Count() const { return CountItems(items_); }

}  // namespace tq
