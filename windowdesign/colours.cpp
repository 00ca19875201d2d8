#include "windowdesign/colours.h"

namespace tq {
namespace {

struct Entry {
  const char* text;
  ColourPair pair;   // for the fixed entries: what choosing them gives
};

// Fixed entries give a background and a readable foreground on it.
constexpr Entry kEntries[kColourEntryCount] = {
    {"Fore...", {}},
    {"Back...", {}},
    {"Black", {0xFFFFFF, 0x000000}},
    {"Blue", {0xFFFFFF, 0xFF0000}},
    {"Brown", {0xFFFFFF, 0x000080}},
    {"Cyan", {0, 0xFFFF00}},
    {"Gray", {0, 0xC8C8C8}},
    {"Green", {0, 0x00FF00}},
    {"Magenta", {0, 0xFF00FF}},
    {"Orange", {0, 0x0080FF}},
    {"Red", {0, 0x0000FF}},
    {"White", {0, 0xFFFFFF}},
    {"Yellow", {0, 0x00FFFF}},
};

bool InList(int index) { return index >= 0 && index < kColourEntryCount; }

}  // namespace

CustomColours& ProgramCustomColours() {
  static CustomColours custom = [] {
    CustomColours c;
    // Filled on the first call only; later calls return the same table, so changes made by the
    // dialog last.
    c.fill(kWhite);
    return c;
  }();
  return custom;
}

std::string ColourEntryText(int index) {
  if (!InList(index)) return {};
  std::string text = kEntries[index].text;
  text.resize(kColourEntryWidth, ' ');
  return text;
}

ColourPair ColourEntryLook(int index, const ColourPair& pair) {
  // Entries 0 and 1 hold only the default pair in the table, so they are answered before the
  // lookup.
  if (index == kColourEntryFore) return pair;
  if (index == kColourEntryBack) return {pair.back, pair.fore};
  if (!InList(index)) return pair;
  return kEntries[index].pair;
}

namespace {

// Brightness 0..255 of an RGB value, weighted as the eye sees the channels.
int Brightness(Colour c) {
  const int r = static_cast<int>(c & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
            b = static_cast<int>((c >> 16) & 0xFF);
  return (r * 299 + g * 587 + b * 114) / 1000;
}

}  // namespace

Colour EntryTextColour(const ColourPair& look) {
  constexpr int kLeastDifference = 48;
  const int back = Brightness(look.back);
  const int diff = Brightness(look.fore) - back;
  if (diff >= kLeastDifference || diff <= -kLeastDifference) return look.fore;
  return back >= 128 ? kBlack : kWhite;
}

bool ApplyColourEntry(int index, ColourPair& pair, ColourChooser& chooser, Owner owner) {
  if (index == kColourEntryFore || index == kColourEntryBack) {
    Colour& target = index == kColourEntryFore ? pair.fore : pair.back;
    // The dialog gets a copy, so the pair stays as it was unless the chooser answers true.
    Colour chosen = target;
    if (!chooser.ChooseColour(owner, chosen, ProgramCustomColours())) return false;
    target = chosen;
    return true;
  }
  if (!InList(index)) return false;
  pair = kEntries[index].pair;
  return true;
}

}  // namespace tq
