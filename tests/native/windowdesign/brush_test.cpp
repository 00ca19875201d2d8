// The Window Brush dialog's model and the brush painting decision.
#include "windowdesign/brush.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "common/ui.h"
#include "support/test_support.h"

namespace tq {
namespace {

using test::TempDir;
using test::WriteAll;

// Checks the brush dialog's model and the painting decision against tables of expected results,
// without opening a real dialog. The model tests start from a LogBrush and a bitmap name, change
// the pattern, the colour or the file, and read the result back through Described, Ok or
// ShownBitmap. The painting tests pass sizes, brushes and file names to TilesCovering and
// PlanBrushPaint and look at the plan they return. This chooser refuses every colour dialog, so
// only colour entries that need none can succeed with it.
class NoChooser : public ColourChooser {
 public:
  bool ChooseColour(Owner, Colour&, CustomColours&) override { return false; }
};

// Appends the low byte first, as bitmap headers need: 0x1234 becomes 34 12. Bits above the lower
// 16 are dropped.
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first, so the four bytes also end up in little-endian order: 54 becomes 36 00 00 00.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 24-bit bitmap file of the given size.
std::string BitmapFile(int width, int height) {
  // Bitmap rows are padded to a multiple of four bytes. A width of 30 needs 90 bytes, and (90 + 3)
  // / 4 * 4 gives 92.
  const std::uint32_t row = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t bits = row * static_cast<std::uint32_t>(height);
  std::string s = "BM";
  // The file size counts 14 bytes of file header, 40 of info header and the pixels; 30 by 20 gives
  // 54 + 92 * 20 = 1894.
  Put32(s, 54 + bits);
  Put32(s, 0);
  // The pixels start right behind the two headers.
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(width));
  Put32(s, static_cast<std::uint32_t>(height));
  Put16(s, 1);
  Put16(s, 24);
  // The rest of the info header: zero compression means plain pixels, and for those the image size
  // may be zero too.
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  s.append(bits, '\x7f');
  return s;
}

TEST(WindowBrush, StartSelectsThePatternOfStyleAndHatch) {
  // The hatch counts only for style 2, so {0, 4} is still solid. A hatch outside 0 to 5 and the
  // style 1 also fall back to solid, which has no pattern control and so gives 0.
  const struct {
    std::int16_t style, hatch;
    BrushPattern pattern;
    int control;
  } cases[] = {
      {0, 4, BrushPattern::Solid, 0},
      {2, 0, BrushPattern::Horizontal, 350},
      {2, 1, BrushPattern::Vertical, 360},
      {2, 2, BrushPattern::FDiagonal, 340},
      {2, 3, BrushPattern::BDiagonal, 310},
      {2, 4, BrushPattern::Cross, 320},
      {2, 5, BrushPattern::DiagCross, 330},
      {2, 9, BrushPattern::Solid, 0},
      {3, 0, BrushPattern::Bitmap, 370},
      {1, 0, BrushPattern::Solid, 0},
  };
  for (const auto& c : cases) {
    const WindowBrushModel model(LogBrush{c.style, 0x123456, c.hatch}, "OLD.BMP");
    EXPECT_EQ(model.Pattern(), c.pattern) << c.style << "/" << c.hatch;
    EXPECT_EQ(BrushPatternControl(model.Pattern()), c.control);
    EXPECT_EQ(model.BitmapControlsShown(), c.pattern == BrushPattern::Bitmap);
    // Exactly one of the two groups of controls is shown, whatever the pattern.
    EXPECT_NE(model.ColourControlsShown(), model.BitmapControlsShown());
    // The brush's single colour becomes the background of the pair; the foreground starts white.
    EXPECT_EQ(model.Pair(), (ColourPair{kWhite, 0x123456}));
    // The name is kept for the other patterns too, although its controls are hidden then.
    EXPECT_EQ(model.ShownBitmap(), "OLD.BMP");
  }
}

TEST(WindowBrush, DescribedBrushFollowsPatternAndBackgroundColour) {
  const struct {
    BrushPattern pattern;
    std::int16_t style, hatch;
  } cases[] = {
      {BrushPattern::Solid, 0, 0},      {BrushPattern::BDiagonal, 2, 3},
      {BrushPattern::Cross, 2, 4},      {BrushPattern::DiagCross, 2, 5},
      {BrushPattern::FDiagonal, 2, 2},  {BrushPattern::Horizontal, 2, 0},
      {BrushPattern::Vertical, 2, 1},   {BrushPattern::Bitmap, 3, 0},
  };
  NoChooser chooser;
  for (const auto& c : cases) {
    // The starting colour differs from gray, so the colour found later must come from the chosen
    // entry.
    WindowBrushModel model(LogBrush{0, 0x000001, 0}, "");
    model.ChoosePattern(c.pattern);
    // Gray is a fixed entry and succeeds without the dialog that this chooser would refuse.
    ASSERT_TRUE(model.ChooseColourEntry(kColourEntryGray, chooser));
    const LogBrush brush = model.Described();
    EXPECT_EQ(brush.style, c.style);
    EXPECT_EQ(brush.hatch, c.hatch);
    // Gray sets a black foreground, so a brush that took the wrong half of the pair would show 0
    // here.
    EXPECT_EQ(brush.color, 0xC8C8C8u) << "the background of the pair";
  }
}

TEST(WindowBrush, OkKeepsTheOldBitmapNameWhenNoneIsShown) {
  WindowBrushModel model(LogBrush{0, kWhite, 0}, "");
  model.ChoosePattern(BrushPattern::Bitmap);
  // Starts with another style, so the bitmap style found after Ok must have been written by it.
  LogBrush brush{2, 0x55, 4};
  std::string bitmap = "KEEP.BMP";
  model.Ok(brush, bitmap);
  EXPECT_EQ(brush.style, kBrushPattern);
  EXPECT_EQ(bitmap, "KEEP.BMP");

  model.SetShownBitmap("NEW.BMP");
  model.Ok(brush, bitmap);
  EXPECT_EQ(bitmap, "NEW.BMP");
}

TEST(WindowBrush, BrowseShowsTheChosenBitmap) {
  ScriptedUI ui;
  WindowBrushModel model(LogBrush{3, kWhite, 0}, "START.BMP");
  // The answers are used in order, and an empty one stands for a cancelled dialog.
  ui.file_answers = {"", "C:\\PICS\\TILE.BMP"};
  EXPECT_FALSE(model.Browse());
  EXPECT_EQ(model.ShownBitmap(), "START.BMP");
  EXPECT_TRUE(model.Browse());
  EXPECT_EQ(model.ShownBitmap(), "C:\\PICS\\TILE.BMP");
  ASSERT_EQ(ui.file_dialogs.size(), 2u);
  const FileDialogRequest& r = ui.file_dialogs[0];
  EXPECT_EQ(r.title, "Select Bitmap");
  // The length is given because the text holds zero bytes: 14 + 1 + 5 + 1 = 21. Without it the
  // string would end at the first zero.
  EXPECT_EQ(r.filter, std::string("Bitmaps (.BMP)\0*.BMP\0", 21));
  EXPECT_EQ(r.initial, "START.BMP");
  EXPECT_FALSE(r.save);
}

TEST(BrushPaint, TilesCoverTheAreaWithTheLastOnesCutOff) {
  // Partial tiles count: 100 / 30 rounds up to 4 columns and 50 / 20 up to 3 rows.
  const TileGrid grid = TilesCovering(30, 20, 100, 50);
  EXPECT_EQ(grid.columns, 4);
  EXPECT_EQ(grid.rows, 3);
  const TileGrid::Tile first = grid.At(0, 0);
  EXPECT_EQ((std::array{first.x, first.y, first.width, first.height}), (std::array{0, 0, 30, 20}));
  // Starts at 3 * 30 = 90 and 2 * 20 = 40, which leaves 10 of the 100 by 50 area each way.
  const TileGrid::Tile last = grid.At(3, 2);
  EXPECT_EQ((std::array{last.x, last.y, last.width, last.height}), (std::array{90, 40, 10, 10}));

  // An area side of zero or less gives no tiles in that direction only: -5 by 10 has no columns
  // but one row. A tile side of zero empties both directions, although 50 / 20 alone would give
  // three rows.
  const struct {
    int tw, th, aw, ah, columns, rows;
  } cases[] = {
      {10, 10, 100, 50, 10, 5},  // exact fit: no extra column or row
      {200, 200, 100, 50, 1, 1},
      {30, 20, 0, 0, 0, 0},
      {30, 20, -5, 10, 0, 1},
      {0, 20, 100, 50, 0, 0},
  };
  for (const auto& c : cases) {
    const TileGrid g = TilesCovering(c.tw, c.th, c.aw, c.ah);
    EXPECT_EQ(g.columns, c.columns) << c.tw << "x" << c.th << " in " << c.aw << "x" << c.ah;
    EXPECT_EQ(g.rows, c.rows) << c.tw << "x" << c.th << " in " << c.aw << "x" << c.ah;
  }
}

TEST(BrushPaint, ThePlanFollowsStyleNameAndFile) {
  TempDir dir;
  WriteAll("TILE.BMP", BitmapFile(30, 20));
  WriteAll("BAD.BMP", "not a bitmap");
  {
    ScriptedUI ui;
    const LogBrush hatched{2, 0x00FF00, 4};
    const BrushPaintPlan plan = PlanBrushPaint(hatched, "TILE.BMP", 100, 50);
    EXPECT_EQ(plan.kind, BrushPaintPlan::FillBrush) << "only the bitmap style reads the file";
    EXPECT_EQ(plan.brush, hatched);
    // A bitmap style without a name is painted white and reports nothing, unlike a name that
    // cannot be read.
    EXPECT_EQ(PlanBrushPaint({3, 0, 0}, "", 100, 50).kind, BrushPaintPlan::FillWhite);
    EXPECT_TRUE(ui.messages.empty());
  }
  {
    ScriptedUI ui;
    const BrushPaintPlan plan = PlanBrushPaint({3, 0x10, 0}, "TILE.BMP", 100, 50);
    ASSERT_EQ(plan.kind, BrushPaintPlan::TileBitmap);
    ASSERT_TRUE(plan.bitmap);
    EXPECT_EQ(plan.tiles.columns, 4);
    EXPECT_EQ(plan.tiles.rows, 3);
    EXPECT_EQ(plan.brush, (LogBrush{3, 0x10, 0})) << "the brush is not changed";
    EXPECT_TRUE(ui.messages.empty());
  }
  // A missing file and a file with wrong contents end alike: the built-in pattern, no bitmap and
  // one message.
  for (const char* name : {"MISSING.BMP", "BAD.BMP"}) {
    ScriptedUI ui;
    const BrushPaintPlan plan = PlanBrushPaint({3, 0, 0}, name, 100, 50);
    EXPECT_EQ(plan.kind, BrushPaintPlan::BuiltInPattern) << name;
    EXPECT_FALSE(plan.bitmap);
    EXPECT_EQ(ui.messages.size(), 1u) << "the bitmap reader's message for " << name;
  }
}

}  // namespace
}  // namespace tq
