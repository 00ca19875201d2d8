#include "common/menuflags.h"

namespace tq {
namespace {

struct FlagWord {
  const char* word;
  unsigned flag;
};

// In the order the words are written. No word is part of another, so
// finding a word anywhere in the text cannot also find a shorter one.
constexpr FlagWord kFlagWords[] = {
    {"SEPARATOR", kMenuSeparator}, {"CHECKED", kMenuChecked},
    {"DISABLED", kMenuDisabled},   {"GRAYED", kMenuGrayed},
    {"HELP", kMenuHelp},           {"MENUBARBREAK", kMenuBarBreak},
    {"MENUBREAK", kMenuBreak},     {"OWNERDRAW", kMenuOwnerDraw},
};

}  // namespace

unsigned MenuFlagsFromText(std::string_view text) {
  unsigned flags = 0;
  for (const FlagWord& f : kFlagWords) {
    if (text.find(f.word) != std::string_view::npos) flags |= f.flag;
  }
  return flags;
}

std::string MenuFlagsToText(unsigned flags) {
  std::string text;
  for (const FlagWord& f : kFlagWords) {
    if (flags & f.flag) {
      text += ',';
      text += f.word;
    }
  }
  return text;
}

}  // namespace tq
