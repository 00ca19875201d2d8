/*
 * Translates between a stored brush and the dialog's single pattern choice, and plans how a brush
 * fills an area. The model splits a brush into pattern, colour pair and bitmap name; edits touch
 * only these until Ok puts them together again through Described. PlanBrushPaint works apart from
 * the model: it draws nothing, but picks a kind of fill and, for a readable bitmap, the tile grid
 * that covers the area.
 */
#include "windowdesign/brush.h"

#include <algorithm>

#include "common/string_table.h"

namespace tq {
namespace {

// The hatch counts only for the hatched style. Other styles and unknown hatches become Solid, so a
// brush of style 2 with hatch 9 leaves the dialog as style 0.
BrushPattern PatternOf(const LogBrush& brush) {
  if (brush.style == kBrushPattern) return BrushPattern::Bitmap;
  if (brush.style != kBrushHatched) return BrushPattern::Solid;
  switch (brush.hatch) {
    case kHatchHorizontal: return BrushPattern::Horizontal;
    case kHatchVertical: return BrushPattern::Vertical;
    case kHatchFDiagonal: return BrushPattern::FDiagonal;
    case kHatchBDiagonal: return BrushPattern::BDiagonal;
    case kHatchCross: return BrushPattern::Cross;
    case kHatchDiagCross: return BrushPattern::DiagCross;
    default: return BrushPattern::Solid;
  }
}

// Rounds up, for a not negative and b positive: 100 over 32 gives 4, 0 over 32 gives 0.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

}  // namespace

int BrushPatternControl(BrushPattern pattern) {
  switch (pattern) {
    case BrushPattern::Horizontal: return kBrushHorizontalId;
    case BrushPattern::Vertical: return kBrushVerticalId;
    case BrushPattern::FDiagonal: return kBrushFDiagonalId;
    case BrushPattern::BDiagonal: return kBrushBDiagonalId;
    case BrushPattern::Cross: return kBrushCrossId;
    case BrushPattern::DiagCross: return kBrushDiagCrossId;
    case BrushPattern::Bitmap: return kBrushBitmapId;
    case BrushPattern::Solid: break;
  }
  return 0;
}

WindowBrushModel::WindowBrushModel(const LogBrush& brush, const std::string& bitmap)
    : pattern_(PatternOf(brush)), pair_{kWhite, brush.color}, shown_bitmap_(bitmap) {}

bool WindowBrushModel::ChooseColourEntry(int index, ColourChooser& chooser, Owner owner) {
  return ApplyColourEntry(index, pair_, chooser, owner);
}

bool WindowBrushModel::Browse(Owner owner) {
  FileDialogRequest request;
  request.owner = owner;
  request.filter = std::string(StringText(kStrBitmapFilter));
  request.title = std::string(StringText(kStrSelectBitmap));
  request.initial = shown_bitmap_;
  request.default_ext = "BMP";
  request.flags = kFileDialogKeepDirectory;
  // The dialog works on a copy, so cancelling keeps the shown name.
  std::string chosen = shown_bitmap_;
  if (!UI().FileDialog(request, chosen)) return false;
  shown_bitmap_ = chosen;
  return true;
}

LogBrush WindowBrushModel::Described() const {
  LogBrush brush;
  // Only the back colour reaches the brush; the pair's other colour is never stored in it.
  brush.color = pair_.back;
  switch (pattern_) {
    case BrushPattern::Solid: brush.style = kBrushSolid; break;
    case BrushPattern::Bitmap: brush.style = kBrushPattern; break;
    default: brush.style = kBrushHatched; break;
  }
  switch (pattern_) {
    case BrushPattern::BDiagonal: brush.hatch = kHatchBDiagonal; break;
    case BrushPattern::Cross: brush.hatch = kHatchCross; break;
    case BrushPattern::DiagCross: brush.hatch = kHatchDiagCross; break;
    case BrushPattern::FDiagonal: brush.hatch = kHatchFDiagonal; break;
    case BrushPattern::Vertical: brush.hatch = kHatchVertical; break;
    // Solid and bitmap patterns also land here, so their hatch is set to 0 rather than left over.
    default: brush.hatch = kHatchHorizontal; break;
  }
  return brush;
}

void WindowBrushModel::Ok(LogBrush& brush, std::string& bitmap) const {
  brush = Described();
  // The name is handed over whatever the pattern, so it is kept while a solid or hatched brush is
  // chosen.
  if (!shown_bitmap_.empty()) bitmap = shown_bitmap_;
}

// Column and row must lie inside the grid. With 32 by 32 tiles on a 100 by 50 area, At(3, 1) gives
// x 96, y 32, width 4, height 18.
TileGrid::Tile TileGrid::At(int column, int row) const {
  const int x = column * tile_width;
  const int y = row * tile_height;
  return {x, y, std::min(tile_width, area_width - x), std::min(tile_height, area_height - y)};
}

TileGrid TilesCovering(int tile_width, int tile_height, int area_width, int area_height) {
  TileGrid grid;
  grid.tile_width = tile_width;
  grid.tile_height = tile_height;
  grid.area_width = std::max(area_width, 0);
  grid.area_height = std::max(area_height, 0);
  // Leaves columns and rows at 0 and keeps CeilDiv from dividing by zero.
  if (tile_width <= 0 || tile_height <= 0) return grid;
  grid.columns = CeilDiv(grid.area_width, tile_width);
  grid.rows = CeilDiv(grid.area_height, tile_height);
  return grid;
}

BrushPaintPlan PlanBrushPaint(const LogBrush& brush, const std::string& bitmap, int area_width,
                              int area_height) {
  BrushPaintPlan plan;
  plan.brush = brush;
  if (brush.style != kBrushPattern) {
    plan.kind = BrushPaintPlan::FillBrush;
    return plan;
  }
  // Tested before reading, so a bitmap brush without a name opens no file.
  if (bitmap.empty()) {
    plan.kind = BrushPaintPlan::FillWhite;
    return plan;
  }
  plan.bitmap = ReadBitmapFile(bitmap);
  const int width = plan.bitmap ? plan.bitmap->Width() : 0;
  const int height = plan.bitmap ? plan.bitmap->Height() : 0;
  if (width <= 0 || height <= 0) {
    // Unreadable, or a bitmap without pixels that could never cover anything.
    plan.bitmap.reset();
    plan.kind = BrushPaintPlan::BuiltInPattern;
    return plan;
  }
  plan.kind = BrushPaintPlan::TileBitmap;
  plan.tiles = TilesCovering(width, height, area_width, area_height);
  return plan;
}

}  // namespace tq
