#pragma once
// The colour list: an owner-drawn drop-down through which a foreground and
// background pair is picked. Entries 0 and 1 open the colour dialog for one
// of the two colours; the others set both at once. Each entry is drawn with
// the pair its choice gives, so the list shows what each choice looks like.
#include <array>
#include <cstdint>
#include <string>

#include "common/ui.h"

namespace tq {

// Windows RGB values, 0x00BBGGRR.
using Colour = std::uint32_t;
inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;

struct ColourPair {
  Colour fore = kBlack;
  Colour back = kWhite;
  friend bool operator==(const ColourPair&, const ColourPair&) = default;
};

inline constexpr int kColourEntryCount = 13;
inline constexpr int kColourEntryFore = 0;     // "Fore..."
inline constexpr int kColourEntryBack = 1;     // "Back..."
inline constexpr int kColourEntryGray = 6;
inline constexpr int kColourListHeight = 17;   // pixels per entry
inline constexpr std::size_t kColourEntryWidth = 20;
// The entry selected after the list is filled.
inline constexpr int kColourListInitialEntry = 0;

// The custom colours of the colour dialog; one table for the whole run.
using CustomColours = std::array<Colour, 16>;
CustomColours& ProgramCustomColours();

// The colour dialog, which the Win32 view provides; tests script it.
class ColourChooser {
 public:
  virtual ~ColourChooser() = default;
  // Opens the dialog on `colour` with the custom-colour table; answers true
  // with the chosen colour in `colour` on OK, false (colour unchanged) on
  // Cancel. The dialog may change the custom colours either way.
  virtual bool ChooseColour(Owner owner, Colour& colour, CustomColours& custom) = 0;
};

// The entry's text as the list shows it, padded with blanks to 20
// characters; empty outside 0..12.
std::string ColourEntryText(int index);

// The pair an entry is drawn with: "Fore..." in the current pair, "Back..."
// with the pair swapped, every other entry in the pair it gives. `pair` is
// not changed.
ColourPair ColourEntryLook(int index, const ColourPair& pair);

// The colour an entry's text is drawn in over `look.back`: `look.fore`,
// unless the two are too close to tell apart (a white pair shows "Fore..."
// white on white), then black or white, whichever stands out on the back.
Colour EntryTextColour(const ColourPair& look);

// Applies the choice of an entry to the pair. For "Fore..." and "Back..."
// the colour dialog opens on the colour concerned and changes it only on
// OK. Answers true when the choice was applied, false for a cancelled
// dialog and for an index outside the list.
bool ApplyColourEntry(int index, ColourPair& pair, ColourChooser& chooser, Owner owner = 0);

}  // namespace tq
