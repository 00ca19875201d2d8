// The colour list: its entries, how they are drawn and what choosing does.
#include "windowdesign/colours.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tq {
namespace {

// A colour dialog that answers from a script and records where it started.
class ScriptedChooser : public ColourChooser {
 public:
  // Used from the front, one for each dialog opened; once the list is empty a dialog counts as
  // cancelled too.
  std::vector<std::optional<Colour>> answers;   // nullopt cancels
  std::vector<Colour> started_on;
  // Writes colour only when accepted, so a cancelled dialog leaves the caller's value alone, while
  // the custom colours are changed in both cases.
  bool ChooseColour(Owner, Colour& colour, CustomColours& custom) override {
    started_on.push_back(colour);
    custom[0] = 0x123456;   // the dialog may edit the custom colours
    const std::optional<Colour> answer = answers.empty() ? std::nullopt : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    if (!answer) return false;
    colour = *answer;
    return true;
  }
};

// Colours are written blue, green, red, so 0xFF0000 is blue and 0x0000FF red. A pair gives the
// text colour first; black, blue and brown take white text and the other eight black.
TEST(ColourList, FixedEntriesSetBothColours) {
  const struct {
    int index;
    const char* name;
    ColourPair gives;
  } cases[] = {
      {2, "Black", {0xFFFFFF, 0x000000}},  {3, "Blue", {0xFFFFFF, 0xFF0000}},
      {4, "Brown", {0xFFFFFF, 0x000080}},  {5, "Cyan", {0, 0xFFFF00}},
      {6, "Gray", {0, 0xC8C8C8}},          {7, "Green", {0, 0x00FF00}},
      {8, "Magenta", {0, 0xFF00FF}},       {9, "Orange", {0, 0x0080FF}},
      {10, "Red", {0, 0x0000FF}},          {11, "White", {0, 0xFFFFFF}},
      {12, "Yellow", {0, 0x00FFFF}},
  };
  ScriptedChooser chooser;
  for (const auto& c : cases) {
    std::string padded = c.name;
    // Entry texts are filled with blanks to 20 characters: Red is followed by 17.
    padded.resize(20, ' ');
    EXPECT_EQ(ColourEntryText(c.index), padded);
    // Neither value occurs in the table, so a half that was left unset would show.
    ColourPair pair{0x111111, 0x222222};
    EXPECT_TRUE(ApplyColourEntry(c.index, pair, chooser));
    EXPECT_EQ(pair, c.gives) << c.name;
    EXPECT_EQ(ColourEntryLook(c.index, {0x111111, 0x222222}), c.gives) << c.name;
  }
  EXPECT_TRUE(chooser.started_on.empty());
  EXPECT_EQ(ColourEntryText(0), "Fore...             ");
  EXPECT_EQ(ColourEntryText(1), "Back...             ");
  EXPECT_EQ(ColourEntryText(13), "");
}

TEST(ColourList, ForeAndBackOpenTheColourDialogOnTheirColour) {
  ScriptedChooser chooser;
  chooser.answers = {Colour{0x00AA00}, Colour{0x0000BB}, std::nullopt, std::nullopt};
  ColourPair pair{0x010101, 0x020202};
  EXPECT_TRUE(ApplyColourEntry(kColourEntryFore, pair, chooser));
  EXPECT_EQ(pair, (ColourPair{0x00AA00, 0x020202}));
  EXPECT_TRUE(ApplyColourEntry(kColourEntryBack, pair, chooser));
  EXPECT_EQ(pair, (ColourPair{0x00AA00, 0x0000BB}));
  // Cancelled: the pair stays.
  EXPECT_FALSE(ApplyColourEntry(kColourEntryBack, pair, chooser));
  EXPECT_FALSE(ApplyColourEntry(kColourEntryFore, pair, chooser));
  EXPECT_EQ(pair, (ColourPair{0x00AA00, 0x0000BB}));
  // The last two starts are the colours accepted in the first two dialogs, which proves that a
  // dialog opens on the current pair and not on the one given at first.
  EXPECT_EQ(chooser.started_on,
            (std::vector<Colour>{0x010101, 0x020202, 0x0000BB, 0x00AA00}));
  // The custom colours outlive one dialog.
  EXPECT_EQ(ProgramCustomColours()[0], 0x123456u);
}

TEST(ColourList, DialogEntriesAreDrawnInTheCurrentPairOrSwapped) {
  const ColourPair pair{0x0A0B0C, 0x1A1B1C};
  EXPECT_EQ(ColourEntryLook(kColourEntryFore, pair), pair);
  EXPECT_EQ(ColourEntryLook(kColourEntryBack, pair), (ColourPair{0x1A1B1C, 0x0A0B0C}));
}

// Text keeps its own colour while it differs enough from the background; otherwise the background
// decides between black and white. Red on red gives white, as red counts as dark, but green
// 0x00AA00 on white stays green.
TEST(ColourList, EntryTextStaysReadableWhenThePairsColoursAreAlike) {
  struct Case {
    ColourPair look;
    Colour text;
  };
  for (const Case& c : {Case{{0xFFFFFF, 0xFFFFFF}, kBlack},   // a white brush
                        Case{{0xF0F0F0, 0xFFFFFF}, kBlack},   // nearly white on white
                        Case{{0x000000, 0x000000}, kWhite},   // black on black
                        Case{{0x0000FF, 0x0000FF}, kWhite},   // red on red: dark enough
                        Case{{0x00AA00, 0xFFFFFF}, 0x00AA00u},
                        Case{{0xFFFFFF, 0xFF0000}, kWhite}}) {
    EXPECT_EQ(EntryTextColour(c.look), c.text) << std::hex << c.look.fore << " on " << c.look.back;
  }
}

TEST(ColourList, IndicesOutsideTheListChangeNothing) {
  ScriptedChooser chooser;
  // The nearest indices on both sides of the valid range, where an off-by-one in a bounds check
  // would show.
  for (int index : {-1, kColourEntryCount}) {
    ColourPair pair{1, 2};
    EXPECT_FALSE(ApplyColourEntry(index, pair, chooser));
    EXPECT_EQ(pair, (ColourPair{1, 2}));
  }
  EXPECT_TRUE(chooser.started_on.empty());
}

}  // namespace
}  // namespace tq
