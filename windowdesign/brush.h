#pragma once
// Background brushes: the Window Brush dialog's model (dialog 4100) and the
// decision how a brush fills a window's client area. The Win32 views only
// copy the model into controls and draw what the plan says.
#include <memory>
#include <string>

#include "common/appearance.h"
#include "common/bitmap.h"
#include "common/string_numbers.h"
#include "common/ui.h"
#include "windowdesign/colours.h"

namespace tq {

// Brush styles and hatches as Windows numbers them.
inline constexpr std::int16_t kBrushSolid = 0;
inline constexpr std::int16_t kBrushHatched = 2;
inline constexpr std::int16_t kBrushPattern = 3;   // a bitmap
inline constexpr std::int16_t kHatchHorizontal = 0;
inline constexpr std::int16_t kHatchVertical = 1;
inline constexpr std::int16_t kHatchFDiagonal = 2;
inline constexpr std::int16_t kHatchBDiagonal = 3;
inline constexpr std::int16_t kHatchCross = 4;
inline constexpr std::int16_t kHatchDiagCross = 5;

// The radio buttons of the dialog's pattern group.
enum class BrushPattern { Solid, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross, Bitmap };

// Control ids of dialog 4100.
inline constexpr int kBrushDialogId = 4100;
inline constexpr int kBrushColourListId = 400;
inline constexpr int kBrushBitmapNameId = 410;
inline constexpr int kBrushBrowseId = 105;
inline constexpr int kBrushBDiagonalId = 310;
inline constexpr int kBrushCrossId = 320;
inline constexpr int kBrushDiagCrossId = 330;
inline constexpr int kBrushFDiagonalId = 340;
inline constexpr int kBrushHorizontalId = 350;
inline constexpr int kBrushVerticalId = 360;
inline constexpr int kBrushBitmapId = 370;
// The radio button's id; 0 for Solid, whose id is the resource's own.
int BrushPatternControl(BrushPattern pattern);

// The open-file dialog flag that keeps the current (project) directory.
inline constexpr unsigned kFileDialogKeepDirectory = 0x00000008;

// String numbers of the bitmap browse dialog.

class WindowBrushModel {
 public:
  // The dialog opens on a brush and its bitmap name; the colour list's pair
  // is white on the brush colour.
  WindowBrushModel(const LogBrush& brush, const std::string& bitmap);

  BrushPattern Pattern() const { return pattern_; }
  void ChoosePattern(BrushPattern pattern) { pattern_ = pattern; }
  // Colour controls are shown for solid and hatched patterns, the bitmap
  // name, its frame and "Bro&wse" for the bitmap pattern.
  bool ColourControlsShown() const { return pattern_ != BrushPattern::Bitmap; }
  bool BitmapControlsShown() const { return pattern_ == BrushPattern::Bitmap; }

  const ColourPair& Pair() const { return pair_; }
  // A choice in the colour list (ApplyColourEntry on the pair).
  bool ChooseColourEntry(int index, ColourChooser& chooser, Owner owner = 0);

  const std::string& ShownBitmap() const { return shown_bitmap_; }
  void SetShownBitmap(const std::string& name) { shown_bitmap_ = name; }
  // "Bro&wse": the open-file dialog for bitmaps, starting with the shown
  // name; the chosen file is shown. False when cancelled.
  bool Browse(Owner owner = 0);

  // The brush the dialog describes now (for the preview and for OK).
  LogBrush Described() const;
  // OK: the described brush, and the shown bitmap name unless it is empty
  // (an empty name leaves the old one).
  void Ok(LogBrush& brush, std::string& bitmap) const;

 private:
  BrushPattern pattern_ = BrushPattern::Solid;
  ColourPair pair_;
  std::string shown_bitmap_;
};

// Which tiles of a bitmap cover an area: drawn from the top-left corner in
// as many columns and rows as needed, the last ones cut off.
struct TileGrid {
  int tile_width = 0;
  int tile_height = 0;
  int columns = 0;
  int rows = 0;
  struct Tile {
    int x, y, width, height;   // the part of the tile inside the area
  };
  int area_width = 0;
  int area_height = 0;
  Tile At(int column, int row) const;
};
TileGrid TilesCovering(int tile_width, int tile_height, int area_width, int area_height);

// How a brush fills a client area.
struct BrushPaintPlan {
  enum Kind {
    FillBrush,        // a rectangle filled with a brush made from `brush`
    FillWhite,        // bitmap style without a bitmap name
    TileBitmap,       // `bitmap` drawn over `tiles`
    BuiltInPattern,   // the bitmap could not be read: the "Q_OPENS" pattern
  };
  Kind kind = FillBrush;
  LogBrush brush;
  std::unique_ptr<DibBitmap> bitmap;
  TileGrid tiles;
};

// The program's own bitmap resource used when a brush bitmap cannot be read.
inline constexpr char kBuiltInBrushBitmap[] = "Q_OPENS";

// Decides how to paint: a bitmap brush reads its file (the bitmap reader
// shows its message when it cannot) and tiles it; the brush itself is not
// changed.
BrushPaintPlan PlanBrushPaint(const LogBrush& brush, const std::string& bitmap, int area_width,
                              int area_height);

}  // namespace tq
