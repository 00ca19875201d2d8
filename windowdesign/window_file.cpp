/*
 * Turns a window file into plain strings and numbers, leaving it to the callers to interpret them.
 * One cursor runs forward through the file: ReadWindowFile takes the header, then hands the same
 * cursor to ReadItem once for each block, so each step has to leave it exactly where the next one
 * begins. A file that ends early still counts as read, with the fields not reached left at their
 * defaults.
 */
#include "windowdesign/window_file.h"

#include "common/linefile.h"
#include "common/text_rules.h"

namespace tq {
namespace {

constexpr std::size_t kCaptionMax = 80;

// Reads the block whose first line is the cursor's; leaves the cursor on
// the first line after the block's empty line (or at the end of the file).
void ReadItem(LineCursor& in, WindowFileItem& item) {
  item.line1 = std::string(in.Line());
  if (in.Next()) {
    item.line2 = std::string(in.Line());
    if (in.Next()) {
      item.line3 = std::string(in.Line());
      if (in.Next()) {
        item.look = ReadAppearanceLines(in);
        if (in.HasLine()) {
          item.style_line = std::string(in.Line());
          if (in.Next()) {
            item.rect_line = std::string(in.Line());
            item.rect = ReadRectLine(item.rect_line);
            item.complete = true;
          }
        }
      }
    }
  }
  // The first Next moves off the rectangle line; further lines before the empty one are skipped.
  while (in.HasLine() && in.Next() && !in.Line().empty()) {
  }
  while (in.HasLine() && in.Line().empty()) in.Next();
}

}  // namespace

WindowFileRect ReadRectLine(std::string_view line) {
  std::int32_t v[4] = {0, 0, 0, 0};
  const int n = ScanNumbers(line, v, 4);
  // Numbers not read keep their 0: when n is 3, height is 0 and count is 3. A negative n counts as
  // none.
  return {v[0], v[1], v[2], v[3], n < 0 ? 0 : n > 4 ? 4 : n};
}

std::vector<std::string> WindowFile::DataFiles() const {
  std::vector<std::string> names;
  for (const std::string& line : header.data_file_lines)
    if (!line.empty()) names.push_back(line);
  return names;
}

bool ReadWindowFile(const std::string& path, WindowFile& out) {
  out = WindowFile{};
  LineReader reader;
  if (!reader.Open(path)) return false;
  LineCursor in(reader);
  WindowFileHeader& h = out.header;
  if (in.Next()) {
    h.first_line = std::string(in.Line());
    const std::size_t comma = h.first_line.find(',');
    // Only the first comma splits: "A,B,C" gives the caption "B,C".
    if (comma != std::string::npos) h.caption = h.first_line.substr(comma + 1, kCaptionMax);
    in.Next();   // WINDOW
    // Without a "Font:" line this runs to the end of the file, and no items are read.
    while (in.Next() && !textrules::StartsWithNoCase(in.Line(), "Font:"))
      h.data_file_lines.emplace_back(in.Line());
    if (in.HasLine()) {
      h.look = ReadAppearanceLines(in);
      // The cursor stands on the popup style line; the rectangle follows.
      if (in.HasLine()) {
        h.style_line = std::string(in.Line());
        if (in.Next()) h.rect = ReadRectLine(in.Line());
      }
      while (in.Next() && in.Line().empty()) {
      }
    }
  }
  while (in.HasLine()) {
    WindowFileItem item;
    ReadItem(in, item);
    out.items.push_back(std::move(item));
  }
  reader.Close();
  return true;
}

}  // namespace tq
