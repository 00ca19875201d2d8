#include "windowdesign/appearance_lines.h"
#include "common/text_rules.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tq {
namespace {

constexpr std::string_view kFontPrefix = "Font:";
constexpr std::string_view kColorPrefix = "Color:";
constexpr std::string_view kSecurityPrefix = "Security:";

using textrules::StartsWithNoCase;

// The cast matters because std::isspace is undefined for negative char values, which bytes above
// 127 can be.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// One signed decimal number at `pos`, blanks before it skipped.
bool ScanNumber(std::string_view text, std::size_t& pos, std::int32_t& value) {
  // Works on a copy of the position, so a failed scan leaves both pos and value untouched.
  std::size_t i = pos;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // The digits must follow the sign directly: "- 5" is no number.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  // Unsigned arithmetic makes overflow wrap instead of being undefined: 4294967295 ends up as -1.
  std::uint32_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    v = v * 10u + static_cast<std::uint32_t>(text[i] - '0');
  if (negative) v = 0u - v;
  value = static_cast<std::int32_t>(v);
  pos = i;
  return true;
}

std::string Number(std::int32_t v) { return std::to_string(v); }

}  // namespace

std::string SingleLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

std::string_view LogFont::FaceName() const {
  const void* end = std::memchr(face_name, 0, sizeof face_name);
  return std::string_view(face_name,
                          end ? static_cast<const char*>(end) - face_name : sizeof face_name);
}

void LogFont::SetFaceName(std::string_view face) {
  // Without a zero byte, find answers npos and the minimum is 31, so the last array byte stays
  // zero.
  face = face.substr(0, std::min(face.find('\0'), kFaceNameMax));
  std::memset(face_name, 0, sizeof face_name);
  std::memcpy(face_name, face.data(), face.size());
}

LogFont DefaultFont() {
  LogFont f;
  f.height = 13;
  f.SetFaceName("System");
  return f;
}

int ScanNumbers(std::string_view text, std::int32_t* values, int count, std::string_view* rest) {
  std::size_t pos = 0;
  int n = 0;
  while (n < count) {
    if (n > 0) {
      // No blank may stand before the comma: "1 ,2" gives one number, "1, 2" gives two.
      if (pos >= text.size() || text[pos] != ',') return n;
      ++pos;
    }
    if (!ScanNumber(text, pos, values[n])) return n;
    ++n;
  }
  if (rest && pos < text.size() && text[pos] == ',') {
    *rest = text.substr(pos + 1);
    return n + 1;
  }
  return n;
}

std::string FontLine(const LogFont& f) {
  std::string line(kFontPrefix);
  for (int v :
       {int(f.height), int(f.width), int(f.escapement), int(f.orientation), int(f.weight),
        int(f.italic), int(f.underline), int(f.strike_out), int(f.char_set), int(f.out_precision),
        int(f.clip_precision), int(f.quality), int(f.pitch_and_family)}) {
    line += Number(v);
    line += ',';
  }
  // The name goes last because the reader takes everything behind the thirteenth comma as the
  // face, so a name with commas survives.
  line += SingleLine(f.FaceName());
  return line;
}

std::string ColorLine(const AppearanceValues& a) {
  // Colours are printed as signed numbers: 0xFF000000 becomes -16777216, and the reader's cast
  // restores the same bits.
  return std::string(kColorPrefix) + Number(static_cast<std::int32_t>(a.foreground)) + "," +
         Number(static_cast<std::int32_t>(a.background)) + "," + Number(a.brush.style) + "," +
         Number(static_cast<std::int32_t>(a.brush.color)) + "," + Number(a.brush.hatch) + "," +
         SingleLine(a.brush_bitmap);
}

std::string SecurityLine(const AppearanceValues& a) {
  return std::string(kSecurityPrefix) + Number(a.edit_level) + "," + Number(a.display_level);
}

AppearanceValues ReadAppearanceLines(LineCursor& in) {
  AppearanceValues a;
  if (StartsWithNoCase(in.Line(), kFontPrefix)) {
    std::int32_t v[13] = {};
    std::string_view face;
    const int n = ScanNumbers(in.Line().substr(kFontPrefix.size()), v, 13, &face);
    LogFont& f = a.font;
    // Each value given replaces its default, in declaration order.
    std::int16_t* words[] = {&f.height, &f.width, &f.escapement, &f.orientation, &f.weight};
    std::uint8_t* bytes[] = {&f.italic,   &f.underline,       &f.strike_out,
                             &f.char_set, &f.out_precision,   &f.clip_precision,
                             &f.quality,  &f.pitch_and_family};
    // n is 14 when a face name follows, hence the cap at 13. Index 5 is the first byte field,
    // bytes[0]; larger numbers keep only their low bits, so 300 there becomes 44.
    for (int i = 0; i < std::min(n, 13); ++i) {
      if (i < 5)
        *words[i] = static_cast<std::int16_t>(v[i]);
      else
        *bytes[i - 5] = static_cast<std::uint8_t>(v[i]);
    }
    // An empty face name keeps "System".
    if (n > 13 && !face.empty()) f.SetFaceName(face);
    in.Next();
  }
  if (StartsWithNoCase(in.Line(), kColorPrefix)) {
    std::int32_t v[5] = {};
    std::string_view bitmap;
    const int n = ScanNumbers(in.Line().substr(kColorPrefix.size()), v, 5, &bitmap);
    if (n >= 1) a.foreground = static_cast<std::uint32_t>(v[0]);
    if (n >= 2) a.background = static_cast<std::uint32_t>(v[1]);
    // The brush is taken whole or not at all: "Color:0,255,3" sets both colours but leaves the
    // default brush.
    if (n >= 5) {
      a.brush.style = static_cast<std::int16_t>(v[2]);
      a.brush.color = static_cast<std::uint32_t>(v[3]);
      a.brush.hatch = static_cast<std::int16_t>(v[4]);
    }
    // Copied before Next, since the view refers to the cursor's current line.
    if (n >= 6) a.brush_bitmap = std::string(bitmap);
    in.Next();
  }
  if (StartsWithNoCase(in.Line(), kSecurityPrefix)) {
    std::int32_t v[2] = {};
    const int n = ScanNumbers(in.Line().substr(kSecurityPrefix.size()), v, 2);
    if (n >= 1) a.edit_level = static_cast<std::int16_t>(v[0]);
    if (n >= 2) a.display_level = static_cast<std::int16_t>(v[1]);
    in.Next();
  }
  return a;
}

bool WriteAppearanceLines(LineWriter& out, const AppearanceValues& a) {
  // Separate variables let all three lines be attempted; chaining the calls with && would skip the
  // rest after a failure.
  const bool font = out.WriteLine(FontLine(a.font));
  const bool color = out.WriteLine(ColorLine(a));
  const bool security = out.WriteLine(SecurityLine(a));
  return font && color && security;
}

}  // namespace tq
