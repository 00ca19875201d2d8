#pragma once
// Appearance values of a window and of its items (font, colours, background
// brush with its bitmap, security levels) and the three lines that store
// them in window files:
//
//   Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System
//   Color:0,16777215,0,16777215,0,
//   Security:0,0
//
// The window designer and the generator read these lines with the same
// reader, ReadAppearanceLines.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/appearance.h"
#include "common/linefile.h"
#include "windowdesign/colours.h"

namespace tq {

// A font in the form of the 16-bit Windows LOGFONT: five 16-bit numbers,
// eight bytes and a 32-byte face name, 50 bytes in all. Fonts are compared
// and copied as whole records, so the face name is always kept zero-filled
// behind its text (SetFaceName does that).
struct LogFont {
  std::int16_t height = 0;
  std::int16_t width = 0;
  std::int16_t escapement = 0;
  std::int16_t orientation = 0;
  std::int16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  char face_name[32] = {};

  static constexpr std::size_t kFaceNameMax = 31;

  std::string_view FaceName() const;
  // At most 31 characters; the rest of the array is zeroed.
  void SetFaceName(std::string_view face);

  friend bool operator==(const LogFont&, const LogFont&) = default;
};
static_assert(sizeof(LogFont) == 50, "a font record is 50 bytes");

// Height 13, every other number 0, face "System".
LogFont DefaultFont();

// The appearance of the window or of one item, with the defaults of a new one.
struct AppearanceValues {
  LogFont font = DefaultFont();
  Colour foreground = kBlack;
  Colour background = kWhite;
  LogBrush brush{0, kWhite, 0};
  std::string brush_bitmap;  // painted when the brush style selects a bitmap
  std::int16_t edit_level = 0;
  std::int16_t display_level = 0;

  friend bool operator==(const AppearanceValues&, const AppearanceValues&) = default;
};

// A line file being read, with the notion of a current line: the readers
// of window files look at a line and decide whether to take it before they
// move on. At the end of the file there is no current line.
class LineCursor {
 public:
  explicit LineCursor(LineReader& in) : in_(in) {}
  // Moves to the next line; false at the end of the file.
  bool Next() {
    have_ = in_.ReadLine();
    return have_;
  }
  bool HasLine() const { return have_; }
  // The current line; empty at the end of the file.
  std::string_view Line() const { return have_ ? in_.LineView() : std::string_view(); }

 private:
  LineReader& in_;
  bool have_ = false;
};

// The text with every CR and LF turned into a blank: a value written into a
// line file must not end its line early.
std::string SingleLine(std::string_view text);

// The three lines as they are written.
std::string FontLine(const LogFont& font);
std::string ColorLine(const AppearanceValues& look);
std::string SecurityLine(const AppearanceValues& look);

// Reads the appearance lines starting at the cursor's current line. Each of
// the font, colour and security lines is optional (in that order) and is
// recognised by its prefix without regard to case; after a recognised line
// the cursor moves on, so it is left on the first line after them. Values
// that are not given keep the defaults; a colour line with fewer than five
// values keeps the default brush, one with fewer than six an empty bitmap.
AppearanceValues ReadAppearanceLines(LineCursor& in);

// Writes the three lines; false when a write failed.
bool WriteAppearanceLines(LineWriter& out, const AppearanceValues& look);

// Reads up to `count` numbers of a line in the manner of "%i,%i,...": blanks
// before a number are skipped, numbers are signed decimal (wrapping at 32
// bits), and each one after the first must follow a comma. Answers how many
// were read. With `rest`, when all `count` numbers were read and a comma
// follows the last one, `rest` is the text after that comma and the answer
// is count + 1.
int ScanNumbers(std::string_view text, std::int32_t* values, int count,
                std::string_view* rest = nullptr);

}  // namespace tq
