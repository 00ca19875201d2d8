#include "shell/core/frame_rules.h"

#include <cctype>
#include <cstdio>

#include "common/paths.h"
#include "common/text_rules.h"
#include "platform/fs.h"

namespace tq::shell {
namespace {

int g_modal_command = 0;
int g_open_desktops = 0;

bool IsSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

}  // namespace

int SplashLeft(int screen_width, int dialog_width) {
  // Integer division truncates towards zero, so negative values need their own branch. Widths 1024
  // and 400 give 316, rounded to 312; widths 640 and 700 give -26, rounded to -32.
  const int x = (screen_width - dialog_width) / 2 + 4;
  // Rounded down, also below zero, as a multiple of 8.
  return x >= 0 ? x / 8 * 8 : -((-x + 7) / 8 * 8);
}

int SplashTop(int screen_height, int dialog_height) { return (screen_height - dialog_height) / 2; }

std::string DesignerReadout(int x, int y, int w, int h, std::optional<int> order) {
  char text[96];
  std::snprintf(text, sizeof text, "x:%-4i  y:%-4i  w:%-4i  h:%-4i  ", x, y, w, h);
  std::string out = text;
  if (order) {
    std::snprintf(text, sizeof text, "Order:%-3i", *order);
    out += text;
  }
  return out;
}

std::string ReduceDesktopName(const std::string& typed) {
  const std::string without = PathWithoutExtension(typed);
  std::size_t start = without.size();
  while (start > 0 && !IsSeparator(without[start - 1])) --start;
  std::string out = without.substr(0, start);
  int kept = 0;
  // Counts kept characters, not scanned ones, so dropped characters use up none of the 8: "C:\W\My
  // Desk-top.x" becomes "C:\W\MyDeskto.TQN". If nothing is kept the file part is just ".TQN",
  // which the caller has to check for.
  for (std::size_t i = start; i < without.size() && kept < 8; ++i) {
    const unsigned char c = static_cast<unsigned char>(without[i]);
    if (std::isalnum(c) || c == '_') {
      out += static_cast<char>(c);
      ++kept;
    }
  }
  return out + ".TQN";
}

std::string DefaultExtensionOfFilter(const std::string& filter) {
  const std::size_t dot = filter.find('.');
  if (dot == std::string::npos) return "";
  std::string ext = filter.substr(dot + 1, 3);
  // Filter items are separated by NULs, so an extension shorter than three characters is cut at
  // the NUL that follows it.
  return ext.substr(0, ext.find('\0'));
}

bool UsesPlainEditor(const std::string& custom_editor) {
  return textrules::StartsWithNoCase(custom_editor, "default");
}

std::string CustomEditorCommand(const std::string& custom_editor, const std::string& file) {
  return custom_editor + " " + file;
}

std::string CommandLineDesktop(const std::string& command_line) {
  const std::size_t first = command_line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const std::size_t last = command_line.find_last_not_of(" \t");
  std::string s = command_line.substr(first, last - first + 1);
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

std::string FullPath(const std::string& name) {
  if (name.empty()) return name;
  if (name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':')) return name;
#ifdef _WIN32
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  std::string dir = platform::CurrentDirectory();
  // A root directory already ends in a separator, so none is added there.
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += kSeparator;
  return dir + name;
}

int ModalCommandFlag() { return g_modal_command; }
void SetModalCommandFlag(int value) { g_modal_command = value; }
int OpenDesktops() { return g_open_desktops; }
void SetOpenDesktops(int n) { g_open_desktops = n; }

}  // namespace tq::shell
