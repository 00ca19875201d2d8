#pragma once
// Pictures while the user types: which character a mask position takes and
// how it is stored, fixed layouts whose literals stay in place, numbers
// shown through their picture, dates and times shown in the system's order.
//
// Mask characters ("#AaBbLlSsUuXxZz", either case): # and Z take a digit,
// A a letter, B and X anything, L anything in lower case, U in upper case, S
// anything with the first letter of each word in upper case. Every other
// character is a literal. In numbers, Z positions show leading zeros and #
// positions blanks.
#include <string>
#include <string_view>

namespace tqkit::pic {

bool IsMask(char c);
// The picture with its repeat counts expanded ("20X" is twenty X); false
// (and empty) when a count lies outside 1..255 or ends the picture.
bool Expand(std::string_view picture, std::string& expanded);
bool Accepts(char c, char mask);
// `previous` is the character before the position, '\0' at the start.
char Converts(char c, char mask, char previous);

// ---- Typing into a fixed layout ------------------------------------------------

// Whether a character value is typed into a fixed layout (its picture has
// literals or mixes mask kinds) rather than as free text.
bool IsFixedLayout(std::string_view mask);
// The layout with the value's characters at the mask positions and the
// literals in place (a value written without its literals is spread over
// the mask positions).
std::string Layout(std::string_view mask, std::string_view value);
// The value to store: the layout itself, or blanks when no mask position
// holds anything but a blank.
std::string Stored(std::string_view mask, std::string_view layout);
// A typed character at the caret: written over the next mask position, the
// caret moved past it and the literals after it. False (nothing changed)
// when the mask does not take the character or there is no position left.
bool TypeChar(std::string_view mask, std::string& text, int& caret, char c);
// Backspace blanks the mask position before the caret, Delete the one at
// it; false when there is none.
bool Backspace(std::string_view mask, std::string& text, int& caret);
bool DeleteAt(std::string_view mask, std::string& text, int& caret);
// The first mask position at or after `at`, or the length.
int NextSlot(std::string_view mask, int at);

// ---- Free text ------------------------------------------------------------------

// A character typed into free text at `at` (the text before it ends with
// `previous`): the character stored, or '\0' when the mask refuses it.
char FreeChar(std::string_view mask, int at, char previous, char c);

// ---- Numbers --------------------------------------------------------------------

// The digits a numeric picture has room for before and after its decimal
// separator (its last literal, when that occurs nowhere earlier).
void NumberRoom(std::string_view mask, int& whole, int& decimals);
// Whether a text (as typed so far) is, or begins, a number with room for
// it: digits, one point when there are decimals, a minus sign in front.
bool NumberFits(std::string_view text, int whole, int decimals);
// A number (stored form, any blanks around it) shown through the picture:
// digits right-aligned at the positions before the separator, group
// literals only after a digit, the fraction rounded to the positions after
// it. A blank value shows empty; a number too long for it shows stars.
std::string ShowNumber(std::string_view mask, std::string_view value);

// ---- Dates and times -----------------------------------------------------------

// The system's order of a date: 0 month-day-year, 1 day-month-year,
// 2 year-month-day.
struct DateStyle {
  int order = 0;
  char separator = '/';
};
std::string DateMask(const DateStyle& style);   // "##/##/####"
// YYYYMMDD (or blanks) as the layout of the mask, and back. `ToDate` gives
// blanks for an empty layout and false for a date that does not exist.
std::string ShowDate(const DateStyle& style, std::string_view stored);
bool ToDate(const DateStyle& style, std::string_view layout, std::string& stored);
constexpr std::string_view kTimeMask = "##:##:##";
std::string ShowTime(std::string_view stored);   // HHMMSS as HH:MM:SS
bool ToTime(std::string_view layout, std::string& stored);
bool ValidDate(int year, int month, int day);

}  // namespace tqkit::pic
