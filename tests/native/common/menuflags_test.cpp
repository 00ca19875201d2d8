/*
 * Checks the two conversions between menu flag bits and their text of comma-led words. Reading
 * looks for each word anywhere in the text, so separators and neighbouring letters do not matter,
 * while writing puts the words out in a fixed order of its own. The last test ties the two
 * together by sending flags to text and back.
 */
#include "common/menuflags.h"

#include <gtest/gtest.h>

namespace tq {
namespace {

TEST(MenuFlags, WordsFoundAnywhereInTheText) {
  struct Case {
    const char* text;
    unsigned flags;
  } cases[] = {
      {",SEPARATOR,CHECKED", kMenuSeparator | kMenuChecked},
      {"MENUBARBREAK", kMenuBarBreak},                 // holds BREAK, not MENUBREAK
      {"MENUBREAK", kMenuBreak},
      {"xxGRAYEDyy", kMenuGrayed},
      {"DISABLED,HELP,OWNERDRAW", kMenuDisabled | kMenuHelp | kMenuOwnerDraw},
      {"checked,Grayed", 0},                           // letter case counts
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MenuFlagsFromText(c.text), c.flags);
  }
}

TEST(MenuFlags, TextListsSetFlagsInTableOrder) {
  struct Case {
    unsigned flags;
    const char* text;
  } cases[] = {
      {kMenuSeparator | kMenuChecked, ",SEPARATOR,CHECKED"},
      {kMenuBreak | kMenuBarBreak | kMenuGrayed, ",GRAYED,MENUBARBREAK,MENUBREAK"},
      {0xFFFF, ",SEPARATOR,CHECKED,DISABLED,GRAYED,HELP,MENUBARBREAK,MENUBREAK,OWNERDRAW"},
      {0x0080, ""},                                    // a flag without a word
      {0, ""},
  };
  // The table's order decides the text, not the value of the bits. Bits that have no word are
  // dropped silently: 0xFFFF gives just the eight words and 0x0080 gives none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(MenuFlagsToText(c.flags), c.text);
  }
}

TEST(MenuFlags, EveryFlagSurvivesTheRoundTrip) {
  const unsigned all[] = {kMenuSeparator, kMenuChecked,  kMenuDisabled, kMenuGrayed,
                          kMenuHelp,      kMenuBarBreak, kMenuBreak,    kMenuOwnerDraw};
  unsigned combined = 0;
  for (unsigned f : all) {
    SCOPED_TRACE(f);
    EXPECT_EQ(MenuFlagsFromText(MenuFlagsToText(f)), f);
    combined |= f;
  }
  // Together the flags give one text with eight words, which shows that no word is mistaken for
  // part of another.
  EXPECT_EQ(MenuFlagsFromText(MenuFlagsToText(combined)), combined);
}

}  // namespace
}  // namespace tq
