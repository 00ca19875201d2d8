#pragma once
// Appearance values shared by the desktop, the window and the menu models.
#include <cstdint>

namespace tq {

// A brush in the form of the Windows LOGBRUSH: style (0 solid, 2 hatched,
// 3 pattern from a bitmap), 32-bit RGB colour, hatch style.
struct LogBrush {
  std::int16_t style = 0;
  std::uint32_t color = 0;
  std::int16_t hatch = 0;

  friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

}  // namespace tq
