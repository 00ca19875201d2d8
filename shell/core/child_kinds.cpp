/*
 * Keeps the per-kind data of the child windows in one table and builds captions and Save As names
 * from it. KindInfo is the way into the table; the other two functions fetch their strings by the
 * numbers it holds. AskSaveAsName only settles a name and leaves the saving to its caller.
 */
#include "shell/core/child_kinds.h"

#include "common/filenames.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_table.h"
#include "shell/core/frame_rules.h"

namespace tq::shell {
namespace {

// Rows are indexed by the numeric value of ChildKind, so they must stay in the order of its
// enumerators.
constexpr ChildKindInfo kKinds[] = {
    {"DESKTOP", "DESKTOP_ICON", 0, 0, 698, 699, 697, 708, ".TQN"},
    {"WINDOW", "WINDOWS_ICON", 500, 415, 235, 700, 683, 223, ".TQW"},
    {"MENU", "MENU_ICON", 615, 350, 237, 702, 680, 214, ".TQM"},
    {"DATAFILE", "DATAFILE_ICON", 340, 280, 236, 701, 678, 221, ""},
};

}  // namespace

const ChildKindInfo& KindInfo(ChildKind kind) { return kKinds[static_cast<int>(kind)]; }

std::string ChildCaption(ChildKind kind, const std::string& file) {
  return std::string(StringText(KindInfo(kind).caption_string)) + file;
}

std::string AskSaveAsName(ChildKind kind, Owner child, const std::string& current) {
  const ChildKindInfo& info = KindInfo(kind);
  FileDialogRequest r;
  r.save = true;
  r.owner = child;
  r.filter = std::string(StringText(info.save_as_filter));
  r.title = std::string(StringText(info.save_as_title));
  r.initial = NameWithExtension(current);
  r.default_ext = DefaultExtensionOfFilter(r.filter);
  std::string name = r.initial;
  if (!UI().FileDialog(r, name)) return "";
  // A rule of 0 accepts the name; any other value is the number of the message to show.
  const int rule = *info.extension ? CheckFileNameExtension(name, info.extension) : CheckFileName(name);
  if (rule) {
    MessageWarning(rule, name.c_str(), child);
    return "";
  }
  return name;
}

}  // namespace tq::shell
