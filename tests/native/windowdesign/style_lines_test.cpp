// Style lines of window items: the three families of names, writing,
// reading and what survives the trip.
#include "windowdesign/style_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tq {
namespace {

TEST(StyleLine, FamilyOfClassWord) {
  const struct {
    const char* word;
    StyleFamily family;
  } cases[] = {
      {"FIELD", StyleFamily::Edit},      {"EDIT", StyleFamily::Edit},
      {"BUTTON", StyleFamily::Button},   {"NOTHING", StyleFamily::Static},
      {"COMBOBOX", StyleFamily::Static}, {"TABLE_FIRST", StyleFamily::Static},
      {"field", StyleFamily::Static},    {"", StyleFamily::Static},
  };
  for (const auto& c : cases) EXPECT_EQ(FamilyOfClassWord(c.word), c.family) << c.word;
}

TEST(StyleLine, WritesTheNamesWhoseBitsAreAllSetInTableOrder) {
  const struct {
    const char* word;
    std::uint32_t style;
    const char* line;
  } cases[] = {
      // A text with a sizing frame: the frame has no name and is not stored.
      {"NOTHING", 0x50040000, "WS_CHILD | WS_VISIBLE | SS_LEFT | 0"},
      {"NOTHING", 0, "SS_LEFT | 0"},
      // BS_PUSHBUTTON (0) is never written.
      {"BUTTON", 0x50010000, "WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0"},
      {"BUTTON", 0x58010001,
       "WS_CHILD | WS_DISABLED | WS_TABSTOP | WS_VISIBLE | BS_DEFPUSHBUTTON | 0"},
      {"BUTTON", 0x0000000B,
       "BS_AUTOCHECKBOX | BS_DEFPUSHBUTTON | BS_CHECKBOX | BS_AUTORADIOBUTTON | BS_OWNERDRAW | 0"},
      {"FIELD", 0x50850080,
       "WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0"},
      {"EDIT", 0x00000044, "ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | 0"},
      // Combo-box bits coincide with listed values.
      {"FIELD", 0x00000002, "ES_LEFT | ES_RIGHT | 0"},
      {"FIELD", 0x00000003, "BS_AUTOCHECKBOX | ES_LEFT | ES_CENTER | ES_RIGHT | 0"},
      {"FIELD", 0x00200040, "ES_LEFT | ES_AUTOVSCROLL | 0"},
      // A caption implies the border bits; SS_ICON needs both low bits.
      {"TABLE", 0x00C00003,
       "BS_AUTOCHECKBOX | WS_BORDER | WS_CAPTION | SS_LEFT | SS_CENTER | SS_RIGHT | SS_ICON | 0"},
      {"NOTHING", 0x06120000,
       "WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_GROUP | WS_HSCROLL | SS_LEFT | 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatStyleLine(c.word, c.style), c.line) << c.word;
}

TEST(StyleLine, ReadsEveryNameOfTheFamilyFoundAnywhereInTheLine) {
  const struct {
    const char* word;
    const char* line;
    std::uint32_t style;
  } cases[] = {
      {"NOTHING", "WS_CHILD | WS_VISIBLE | SS_LEFT | 0", 0x50000000},
      // Names of other families add nothing.
      {"NOTHING", "ES_AUTOHSCROLL | BS_DEFPUSHBUTTON | ES_MULTILINE | 0", 0},
      {"BUTTON", "SS_CENTER | ES_RIGHT | BS_LEFTTEXT | 0", 0x20},
      {"FIELD", "BS_GROUPBOX | SS_ICON | ES_CENTER | 0", 0x01},
      // Substrings count, wherever they stand and however they are joined.
      {"FIELD", "xWS_BORDERyES_AUTOHSCROLL", 0x00800080},
      {"BUTTON", "BS_AUTORADIOBUTTON", 0x09},
      {"BUTTON", "BS_AUTO3STATE", 0x06},
      {"", "", 0},
      {"NOTHING", "garbage \x01\xff | 0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseStyleLine(c.word, c.line), c.style) << c.line;
}

TEST(StyleLine, StylesTheDesignerMakesSurviveAWriteAndARead) {
  const struct {
    StyleFamily family;
    std::uint32_t style;
  } cases[] = {
      {StyleFamily::Static, 0x50040000}, {StyleFamily::Static, 0x50840001},
      {StyleFamily::Static, 0x58040002}, {StyleFamily::Static, 0x40000003},
      {StyleFamily::Button, 0x50050000}, {StyleFamily::Button, 0x50050001},
      {StyleFamily::Button, 0x48010027}, {StyleFamily::Edit, 0x50850080},
      {StyleFamily::Edit, 0x508500C4},   {StyleFamily::Edit, 0x50A500C2},
      {StyleFamily::Edit, 0x50A500C3},   {StyleFamily::Edit, 0x50050003},
  };
  // The sizing frame and the vertical scroll bar have no name and are lost.
  const std::uint32_t unnamed = kStyleThickFrame | kStyleVScroll;
  for (const auto& c : cases) {
    const std::string line = FormatStyleLine(c.family, c.style);
    EXPECT_EQ(ParseStyleLine(c.family, line), c.style & ~unnamed) << line;
  }
}

}  // namespace
}  // namespace tq
