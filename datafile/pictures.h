#pragma once
// Pictures: a field's input mask. A picture is a string of mask characters
// ("#AaBbLlSsUuXxZz", either case meaning the same) and literals; a decimal
// number of 1 to 255 in front of a character repeats it ("20X" is twenty X,
// "$##,###.##" stands for itself).
#include <optional>
#include <string>
#include <string_view>

namespace tq {

inline constexpr int kMaxRepeatCount = 255;
// The picture stored when none is chosen.
inline constexpr std::string_view kNoPicture = "10X";

bool IsMaskChar(char c);

// The picture with its repeat counts expanded; nothing when a count is
// outside 1..255 or stands at the end with no character to repeat.
std::optional<std::string> ExpandPicture(std::string_view picture);
// The length after expansion, literals included; -1 when the picture does
// not expand.
int ExpandedLength(std::string_view picture);

// Over an expanded picture: the number of mask characters, plus one for the
// decimal separator (the last literal, when it occurs nowhere earlier), and
// the number of mask characters after that separator.
int NumericWidth(std::string_view expanded);
int NumericDecimals(std::string_view expanded);

// What a numeric field's picture gives, in words for the field dialog:
// "width 5, 1 decimal" for "###.#", "width 10, no decimals" for "10#". An
// empty picture is read as the picture stored for it (kNoPicture). A picture
// that does not expand is "not a valid picture"; one wider than
// `max_width` (when above 0) says the most the file allows.
std::string NumericPictureMeaning(std::string_view picture, int max_width = 0);

// Whether a mask position takes a typed character (a literal takes none).
bool PictureAccepts(char c, char mask);
// The character as the mask stores it; `previous` is the character before it
// in the value, '\0' for the first.
char PictureConverts(char c, char mask, char previous);

}  // namespace tq
