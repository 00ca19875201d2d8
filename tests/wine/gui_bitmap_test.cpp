// A bitmap file read by the shared reader and drawn where it belongs.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/bitmap.h"
#include "common/ui.h"
#include "shell/bitmap_view.h"
#include "support/test_support.h"

namespace {

// Builds a tiny BMP file byte by byte, reads it back from a temporary folder and draws it into a
// black 8 by 8 memory bitmap, where single pixels show position, row order and colours. The Put
// helpers append little-endian values, so the order of the calls is the file layout.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

// A 2 by 2 true-colour bitmap, bottom row first: blue, white; then red, green.
std::string TwoByTwo() {
  std::string s = "BM";
  // File size: 14 bytes of file header, 40 of info header and 16 of pixels, 70 in all.
  Put32(s, 14 + 40 + 16);
  Put32(s, 0);
  Put32(s, 14 + 40);
  Put32(s, 40);
  Put32(s, 2);
  Put32(s, 2);
  Put16(s, 1);
  Put16(s, 24);
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  // Two pixels of blue, green, red take 6 bytes, padded to 8; the explicit length keeps the zero
  // bytes.
  s += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);
  s += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
  return s;
}

TEST(DrawDibBitmap, DrawsTheBitsAtThePointAtFullSize) {
  tq::test::TempDir dir;
  tq::test::WriteAll(dir.file("T.BMP"), TwoByTwo());
  tq::ScriptedUI ui;
  auto bitmap = tq::ReadBitmapFile(dir.file("T.BMP"));
  ASSERT_TRUE(bitmap);

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen, since a new memory DC holds a monochrome bitmap.
  HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, 8, 8};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

  ASSERT_TRUE(tq::shell::DrawDibBitmap(dc, *bitmap, 3, 4));
  EXPECT_EQ(GetPixel(dc, 3, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 4, 4), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 3, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 4, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0)) << "nothing beyond the bitmap";
  EXPECT_EQ(GetPixel(dc, 2, 4), RGB(0, 0, 0));

  // A bitmap must be selected out before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
