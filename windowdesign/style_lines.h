#pragma once
// Window styles of items and the style line that stores them: the names of
// the style's bits, each followed by " | ", ending with "0", for example
//
//   WS_CHILD | WS_VISIBLE | SS_LEFT | 0
//
// Three families of names exist: the edit family for fields, the button
// family for push buttons and the static family for everything else; the
// window-style names belong to all three. Bits without a name (such as the
// sizing frame) are not stored.
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

// Style bits the window model uses, with the values of the Windows headers.
// (The names differ from the header macros so that a view may include both.)
inline constexpr std::uint32_t kStyleChild = 0x40000000;       // WS_CHILD
inline constexpr std::uint32_t kStyleVisible = 0x10000000;     // WS_VISIBLE
inline constexpr std::uint32_t kStyleDisabled = 0x08000000;    // WS_DISABLED
inline constexpr std::uint32_t kStyleBorder = 0x00800000;      // WS_BORDER
inline constexpr std::uint32_t kStyleVScroll = 0x00200000;     // WS_VSCROLL
inline constexpr std::uint32_t kStyleThickFrame = 0x00040000;  // WS_THICKFRAME
inline constexpr std::uint32_t kStyleTabStop = 0x00010000;     // WS_TABSTOP
inline constexpr std::uint32_t kStyleCentered = 0x0001;        // ES_CENTER, SS_CENTER
inline constexpr std::uint32_t kStyleRight = 0x0002;           // ES_RIGHT, SS_RIGHT
inline constexpr std::uint32_t kStyleMultiLine = 0x0004;       // ES_MULTILINE
inline constexpr std::uint32_t kStyleAutoVScroll = 0x0040;     // ES_AUTOVSCROLL
inline constexpr std::uint32_t kStyleAutoHScroll = 0x0080;     // ES_AUTOHSCROLL
inline constexpr std::uint32_t kStyleDefPushButton = 0x0001;   // BS_DEFPUSHBUTTON
inline constexpr std::uint32_t kStyleAutoCheckBox = 0x0003;    // BS_AUTOCHECKBOX
// Combo-box bits added to a field with selections when it is saved.
inline constexpr std::uint32_t kStyleComboDropDown = 0x0002;      // CBS_DROPDOWN
inline constexpr std::uint32_t kStyleComboDropDownList = 0x0003;  // CBS_DROPDOWNLIST
inline constexpr std::uint32_t kStyleComboAutoHScroll = 0x0040;   // CBS_AUTOHSCROLL

enum class StyleFamily { Edit, Button, Static };

// "FIELD" and "EDIT" take the edit family, "BUTTON" the button family, every
// other word the static family.
StyleFamily FamilyOfClassWord(std::string_view class_word);

// The style line: every name of the family (and of the window styles) whose
// bits are all set in the style, in table order; names of value 0 always,
// except BS_PUSHBUTTON, which is never written.
std::string FormatStyleLine(StyleFamily family, std::uint32_t style);
std::string FormatStyleLine(std::string_view class_word, std::uint32_t style);

// The OR of the values of every name of the family (and of the window
// styles) that occurs anywhere in the line; other names are ignored.
std::uint32_t ParseStyleLine(StyleFamily family, std::string_view line);
std::uint32_t ParseStyleLine(std::string_view class_word, std::string_view line);

}  // namespace tq
