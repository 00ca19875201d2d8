/*
 * Converts style bits to a line of names and back by walking the same name tables in both
 * directions. ForEachName visits the window names and then those of one family; formatting tests
 * the bits of each name, and parsing searches the line for it. A line must be read with the family
 * it was written with, because the families give different meanings to the same low bits.
 */
#include "windowdesign/style_lines.h"

#include <iterator>

namespace tq {
namespace {

struct StyleName {
  std::string_view name;
  std::uint32_t value;
};

// Written first, in every family.
constexpr StyleName kWindowNames[] = {
    {"BS_AUTOCHECKBOX", 0x00000003}, {"WS_BORDER", 0x00800000},
    {"WS_CAPTION", 0x00C00000},      {"WS_CHILD", 0x40000000},
    {"WS_CLIPCHILDREN", 0x02000000}, {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_DISABLED", 0x08000000},     {"WS_GROUP", 0x00020000},
    {"WS_HSCROLL", 0x00100000},      {"WS_TABSTOP", 0x00010000},
    {"WS_VISIBLE", 0x10000000},
};

// BS_PUSHBUTTON (0) leads the button names but is never written; as a
// value of 0 it adds nothing when read.
constexpr StyleName kButtonNames[] = {
    {"BS_DEFPUSHBUTTON", 0x0001},   {"BS_CHECKBOX", 0x0002}, {"BS_RADIOBUTTON", 0x0004},
    {"BS_AUTORADIOBUTTON", 0x0009}, {"BS_LEFTTEXT", 0x0020}, {"BS_3STATE", 0x0005},
    {"BS_AUTO3STATE", 0x0006},      {"BS_GROUPBOX", 0x0007}, {"BS_OWNERDRAW", 0x000B},
};

// A value of 0 passes the bit test for every style, so ES_LEFT is written even beside ES_RIGHT;
// when read it adds no bits.
constexpr StyleName kEditNames[] = {
    {"ES_LEFT", 0},           {"ES_CENTER", 0x0001},      {"ES_RIGHT", 0x0002},
    {"ES_MULTILINE", 0x0004}, {"ES_AUTOVSCROLL", 0x0040}, {"ES_AUTOHSCROLL", 0x0080},
};

constexpr StyleName kStaticNames[] = {
    {"SS_LEFT", 0},
    {"SS_CENTER", 0x0001},
    {"SS_RIGHT", 0x0002},
    {"SS_ICON", 0x0003},
};

struct NameList {
  const StyleName* begin;
  const StyleName* end;
};

NameList FamilyNames(StyleFamily family) {
  switch (family) {
    case StyleFamily::Edit:
      return {std::begin(kEditNames), std::end(kEditNames)};
    case StyleFamily::Button:
      return {std::begin(kButtonNames), std::end(kButtonNames)};
    case StyleFamily::Static:
      break;
  }
  return {std::begin(kStaticNames), std::end(kStaticNames)};
}

template <typename F>
void ForEachName(StyleFamily family, F f) {
  for (const StyleName& n : kWindowNames) f(n);
  const NameList list = FamilyNames(family);
  for (const StyleName* n = list.begin; n != list.end; ++n) f(*n);
}

}  // namespace

StyleFamily FamilyOfClassWord(std::string_view class_word) {
  if (class_word == "FIELD" || class_word == "EDIT") return StyleFamily::Edit;
  if (class_word == "BUTTON") return StyleFamily::Button;
  return StyleFamily::Static;
}

// For example, 0x50800006 in the edit family gives WS_BORDER | WS_CHILD | WS_VISIBLE | ES_LEFT |
// ES_RIGHT | ES_MULTILINE | 0.
std::string FormatStyleLine(StyleFamily family, std::uint32_t style) {
  std::string line;
  ForEachName(family, [&](const StyleName& n) {
    // Values may share bits, so the whole value must be present: 0x00800000 yields WS_BORDER
    // alone, 0x00C00000 yields both WS_BORDER and WS_CAPTION.
    if ((style & n.value) != n.value) return;
    line += n.name;
    line += " | ";
  });
  line += '0';
  return line;
}

std::string FormatStyleLine(std::string_view class_word, std::uint32_t style) {
  return FormatStyleLine(FamilyOfClassWord(class_word), style);
}

std::uint32_t ParseStyleLine(StyleFamily family, std::string_view line) {
  std::uint32_t style = 0;
  ForEachName(family, [&](const StyleName& n) {
    // A plain substring search, so the order of the names and the separators do not matter. Names
    // that share bits merge in the OR.
    if (line.find(n.name) != std::string_view::npos) style |= n.value;
  });
  return style;
}

std::uint32_t ParseStyleLine(std::string_view class_word, std::string_view line) {
  return ParseStyleLine(FamilyOfClassWord(class_word), line);
}

}  // namespace tq
