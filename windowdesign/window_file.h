#pragma once
// The one reader of window files (NAME.TQW, described in
// window_definition.h). It answers the file as plain data: the header with
// its data-file lines and the lines of each item block as they stand, with
// the appearance lines and rectangles already read. The window designer, the
// generator's passes and the used-files search all read windows through it
// and interpret the lines they need.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "windowdesign/appearance_lines.h"

namespace tq {

// A rectangle line "x, y, width, height": the numbers that can be read, the
// others 0; `count` says how many were read.
struct WindowFileRect {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  int count = 0;
  friend bool operator==(const WindowFileRect&, const WindowFileRect&) = default;
};

WindowFileRect ReadRectLine(std::string_view line);

struct WindowFileHeader {
  std::string first_line;               // the name, a comma, the caption
  std::string caption;                  // after the first comma, at most 80 characters
  // The lines between "WINDOW" and the appearance lines, empty ones
  // included, as they stand: the data files of the fields.
  std::vector<std::string> data_file_lines;
  AppearanceValues look;
  std::string style_line;               // the popup style line
  WindowFileRect rect;                  // position and outer size
};

// One item block. A block ends at its empty line; empty lines between
// blocks are passed over.
struct WindowFileItem {
  std::string line1;                    // class word, comma, text
  std::string line2;                    // kind word (or action), comma, kind data
  std::string line3;                    // "Picture:" and the picture
  AppearanceValues look;
  std::string style_line;
  std::string rect_line;
  WindowFileRect rect;
  // Every line up to the rectangle line was there; false for a block cut
  // short by the end of the file (its missing lines are empty).
  bool complete = false;
};

struct WindowFile {
  WindowFileHeader header;
  std::vector<WindowFileItem> items;
  // The data-file lines that are not empty.
  std::vector<std::string> DataFiles() const;
};

// Reads the file at `path` (taken as it is); false, leaving `out` empty,
// when it cannot be opened.
bool ReadWindowFile(const std::string& path, WindowFile& out);

}  // namespace tq
