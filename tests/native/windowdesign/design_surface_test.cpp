// The window designer's surface: the grid, placing each kind, fields with
// their labels from the data file's definition, dragging, keys, deleting,
// the caption and the modified state.
#include "windowdesign/design_surface.h"

#include <gtest/gtest.h>

#include "common/settings.h"
#include "common/string_numbers.h"
#include "design_fixture.h"
#include "windowdesign/style_lines.h"

namespace tq {
namespace {

// With grid g the lines lie g+1 apart and the first is at g, so grid 9 gives 9, 19, 29. SnapDown
// takes the line at or below the value: 25 becomes 19. SnapUp gives multiples of g+1, one past a
// line, and rounds up from the value minus one: 150 and 151 both give 150, 152 gives 160. Just
// below zero the results are -1 and 0, so -5 does not become -11.
TEST(GridTest, SnapsDownAndUpOnTheLinesOfTheGrid) {
  struct Case {
    int grid, value, down, up;
  };
  for (const Case& c : {Case{9, 25, 19, 30}, Case{9, 150, 149, 150}, Case{9, 151, 149, 150},
                        Case{9, 152, 149, 160}, Case{9, 33, 29, 40}, Case{1, 25, 25, 24},
                        Case{1, 24, 23, 24}, Case{9, -5, -1, 0}, Case{10, 0, -1, 0}}) {
    SCOPED_TRACE(testing::Message() << "grid " << c.grid << " value " << c.value);
    EXPECT_EQ(SnapDown(c.value, c.grid), c.down);
    EXPECT_EQ(SnapUp(c.value, c.grid), c.up);
  }
  // The end is not included: 30 still shows the line at 29, 29 does not.
  EXPECT_EQ(GridLines(9, 30), (std::vector<int>{9, 19, 29}));
  EXPECT_EQ(GridLines(9, 29), (std::vector<int>{9, 19}));
}

class DesignSurfaceTest : public ::testing::Test, protected test::DesignFixture {
 protected:
  // Placing disarms the surface, so the entry is armed again for each press. The result is null
  // when a file or field dialog was cancelled.
  WindowItem* PlaceAt(int entry, int x, int y) {
    surface_.Arm(entry);
    return surface_.Press(x, y);
  }
};

TEST_F(DesignSurfaceTest, OpeningAMissingFileGivesANewWindowWithTheGridOfTheSettings) {
  EXPECT_EQ(surface_.Window().caption, "Your Window");
  EXPECT_EQ(surface_.Window().rect, (ItemRect{0, 70, 500, 290}));
  // The grid comes from the fixture's settings file, GridWidth=9 and GridOn=TRUE, and not from a
  // window file, as there is none.
  EXPECT_EQ(surface_.grid_width, 9);
  EXPECT_TRUE(surface_.grid_shown);
  EXPECT_FALSE(surface_.Modified());
  EXPECT_EQ(surface_.Armed(), kPlaceNothing);
  // Ten fixed entries; the names of a data file's fields are added behind them once a file has
  // been chosen.
  EXPECT_EQ(surface_.PlaceEntries().size(), 10u);
  EXPECT_STREQ(PlaceCursorName(kPlaceOkButton), "OKPUSH_CUR");
  EXPECT_STREQ(PlaceCursorName(14), "FIELD_CURSOR");
}

// The click at 25 is snapped down to the line at 19 in both directions; the size comes from the
// kind of item and is not snapped.
TEST_F(DesignSurfaceTest, PlacingEachKindSnapsAndFillsItsDefaults) {
  struct Case {
    int entry;
    ItemKind kind;
    const char* text;
    int action;
    ItemRect rect;   // a click at 25, 25 with grid 9
  };
  const Case cases[] = {
      {kPlaceDate, ItemKind::Date, "TheMonth NN, NNNN", kKwNothing, {19, 19, 170, 40}},
      {kPlaceTime, ItemKind::Time, "nn:nn:nn pm", kKwNothing, {19, 19, 100, 40}},
      {kPlaceText, ItemKind::Text, "Text", kKwNothing, {19, 19, 100, 40}},
      {kPlacePushButton, ItemKind::PushButton, "", kKwNothing, {19, 19, 80, 50}},
      {kPlaceAddButton, ItemKind::PushButton, "&Add", kKwAddRecord, {19, 19, 80, 50}},
      {kPlaceOkButton, ItemKind::PushButton, "&OK", kKwDoOk, {19, 19, 80, 50}},
      {kPlaceCancelButton, ItemKind::PushButton, "&Cancel", kKwDoCancel, {19, 19, 80, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Clears the mark for changed items but keeps the items, as the count at the end shows.
    // Without it the mark from an earlier case would hide a placement that fails to set it.
    surface_.CancelItems();
    WindowItem* item = PlaceAt(c.entry, 25, 25);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Kind(), c.kind);
    EXPECT_EQ(item->text, c.text);
    EXPECT_EQ(item->action, c.action);
    EXPECT_EQ(item->rect, c.rect);
    EXPECT_TRUE(surface_.ItemsChanged());
    EXPECT_EQ(surface_.Armed(), kPlaceNothing) << "placing disarms";
  }
  EXPECT_EQ(surface_.Window().ItemCount(), std::size(cases));
}

TEST_F(DesignSurfaceTest, APressWithNothingArmedDeselectsAndPlacesNothing) {
  WindowItem* text = PlaceAt(kPlaceText, 10, 10);
  // Placing does not make an item current, so it is selected here to give the press something to
  // deselect.
  surface_.Select(text);
  EXPECT_EQ(surface_.Press(50, 50), nullptr);
  EXPECT_EQ(surface_.Current(), nullptr);
  EXPECT_EQ(surface_.Window().ItemCount(), 1u);
}

TEST_F(DesignSurfaceTest, IconsAndBitmapsAskForTheirFileFirst) {
  ui_.file_answers = {"", "LOGO.BMP"};
  EXPECT_EQ(PlaceAt(kPlaceIcon, 10, 10), nullptr) << "cancelled: nothing placed";
  EXPECT_EQ(ui_.file_dialogs.back().title, "Select Icon");
  EXPECT_FALSE(surface_.Modified());
  WindowItem* bitmap = PlaceAt(kPlaceBitmap, 10, 10);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(ui_.file_dialogs.back().title, "Select Bitmap");
  EXPECT_EQ(bitmap->text, "LOGO.BMP");
  EXPECT_EQ(bitmap->rect, (ItemRect{9, 9, 40, 40}));
}

TEST_F(DesignSurfaceTest, AFieldComesWithItsLabelColoursAndLevelsFromTheDefinition) {
  host_.data_files = {Customer()};
  host_.fields = {"NAME"};
  WindowItem* field = PlaceAt(kPlaceField, 25, 25);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text, "NAME");
  EXPECT_EQ(field->second_text, "CUSTOMER.DBF");
  // 25 + 100 is 125, which snaps down to 119; the label takes the place of the click, 19.
  EXPECT_EQ(field->rect, (ItemRect{119, 19, 150, 40})) << "100 to the right of the click";
  EXPECT_EQ(field->look.foreground, 16711680u);
  EXPECT_EQ(field->look.background, 65535u);
  EXPECT_EQ(field->look.edit_level, 2);
  EXPECT_EQ(field->look.display_level, 3);
  ASSERT_NE(field->Label(), nullptr);
  const WindowItem& label = *field->Label();
  EXPECT_EQ(label.text, "Customer Name");
  EXPECT_EQ(label.rect, (ItemRect{19, 19, 95, 33}));
  EXPECT_EQ(label.look.foreground, 16711680u);
  EXPECT_EQ(label.look.display_level, 3);
  EXPECT_EQ(surface_.CurrentDataFile(), "CUSTOMER.DBF");
  EXPECT_TRUE(surface_.Modified());

  // The file's fields are now entries of "Place Item"; one of them places
  // without any dialog.
  const std::vector<std::string> entries = surface_.PlaceEntries();
  ASSERT_EQ(entries.size(), 13u);
  EXPECT_EQ(entries[kPlaceFirstFieldName + 2], "NOTES");
  // The host counts its dialogs, so an unchanged count shows that data file and field came from
  // the entry and not from a question.
  const int asked = host_.asked;
  WindowItem* notes = PlaceAt(kPlaceFirstFieldName + 2, 25, 100);
  ASSERT_NE(notes, nullptr);
  EXPECT_EQ(host_.asked, asked);
  EXPECT_EQ(notes->text, "NOTES");
  EXPECT_EQ(notes->second_text, "CUSTOMER.DBF");
  // The mask holds three bits and two are expected, so the horizontal scrolling bit has to be
  // clear.
  EXPECT_EQ(notes->style & (kStyleAutoHScroll | kStyleMultiLine | kStyleAutoVScroll),
            kStyleMultiLine | kStyleAutoVScroll) << "a memo is a multi-line box";
  EXPECT_EQ(surface_.Window().ItemCount(), 4u);
}

TEST_F(DesignSurfaceTest, ALogicalFieldBecomesACheckBoxAtTheClickWithoutLabel) {
  host_.data_files = {Customer()};
  host_.fields = {"PAID"};
  WindowItem* field = PlaceAt(kPlaceField, 25, 25);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->style, 0x50010003u);
  // No label stands to its left, so the shift by 100 is left out and the click snaps to 19.
  EXPECT_EQ(field->rect.x, 19);
  EXPECT_EQ(field->Label(), nullptr);
  EXPECT_EQ(surface_.Window().ItemCount(), 1u);
}

TEST_F(DesignSurfaceTest, CancellingADialogOfANewFieldLeavesNoItem) {
  host_.data_files = {""};
  EXPECT_EQ(PlaceAt(kPlaceField, 25, 25), nullptr);
  host_.data_files = {Customer()};
  host_.fields = {""};
  EXPECT_EQ(PlaceAt(kPlaceField, 25, 25), nullptr);
  EXPECT_TRUE(surface_.Window().Empty());
  EXPECT_FALSE(surface_.Modified());
}

TEST_F(DesignSurfaceTest, DraggingKeepsTheGrabbedPointUnderTheMouseInGridSteps) {
  WindowItem* text = PlaceAt(kPlaceText, 25, 25);   // at 19, 19
  // The outer corner follows the mouse at a distance of 10: with the mouse at 30 it would be at
  // 20, which snaps down to 19, where the item already stands. At 52, 71 it is 42, 61 and snaps to
  // 39, 59.
  surface_.PressOnItem(*text, 6, 6);                 // 10 from its outer corner
  ASSERT_TRUE(surface_.Dragging());
  EXPECT_FALSE(surface_.DragTo(30, 30)) << "still in the same cell";
  EXPECT_TRUE(surface_.DragTo(52, 71));
  EXPECT_EQ(text->rect, (ItemRect{39, 59, 100, 40}));
  surface_.Release();
  EXPECT_FALSE(surface_.DragTo(100, 100));
  EXPECT_EQ(text->rect.x, 39);
}

TEST_F(DesignSurfaceTest, AfterAMoveTinyItemsGrowWithABeepAndAReturnIsNoChange) {
  WindowItem* text = PlaceAt(kPlaceText, 25, 25);
  text->MarkSaved();
  surface_.CancelItems();
  text->rect.width = text->rect.height = 10;
  surface_.AfterMove(*text);
  EXPECT_EQ(text->rect.width, 16);
  EXPECT_EQ(text->rect.height, 16);
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_TRUE(surface_.ItemsChanged());

  surface_.CancelItems();
  text->rect = text->SavedRect();
  surface_.Select(text);
  // A step is one grid width, 19 to 28 and back, so the item returns exactly to its saved place.
  surface_.MoveCurrent(1, 0);
  surface_.MoveCurrent(-1, 0);
  EXPECT_EQ(text->rect, text->SavedRect());
  EXPECT_TRUE(surface_.ItemsChanged()) << "the step away was a change";
  // The mark left by the two steps is cleared first, so the check below sees what AfterMove itself
  // does.
  surface_.CancelItems();
  surface_.AfterMove(*text);
  EXPECT_FALSE(surface_.ItemsChanged()) << "standing where it was saved is no change";
}

TEST_F(DesignSurfaceTest, ArrowsTabAndDelWorkOnTheCurrentItem) {
  host_.data_files = {Customer()};
  host_.fields = {"NAME"};
  WindowItem* field = PlaceAt(kPlaceField, 25, 25);   // label, field
  WindowItem* button = PlaceAt(kPlaceOkButton, 25, 100);
  WindowItem* label = field->Label();

  EXPECT_FALSE(surface_.DeleteCurrent()) << "nothing current: nothing happens";
  surface_.Select(button);
  surface_.MoveCurrent(-1, 0);
  surface_.MoveCurrent(0, 1);
  // Arrows move by the grid size without snapping: 19 - 9 is 10 and 99 + 9 is 108, neither of them
  // on a line.
  EXPECT_EQ(button->rect.x, 10);
  EXPECT_EQ(button->rect.y, 108);
  // The order is that of placing, and a label comes before its field: label, field, button.
  surface_.SelectNext(false);
  EXPECT_EQ(surface_.Current(), label) << "Tab wraps from the last to the first";
  surface_.SelectNext(true);
  EXPECT_EQ(surface_.Current(), button) << "Shift+Tab wraps from the first to the last";
  surface_.SelectNext(true);
  EXPECT_EQ(surface_.Current(), field);
  surface_.CancelItems();
  EXPECT_TRUE(surface_.DeleteCurrent());
  EXPECT_EQ(surface_.Current(), nullptr);
  EXPECT_EQ(surface_.Window().ItemCount(), 1u) << "the label goes with its field";
  EXPECT_TRUE(surface_.ItemsChanged());
}

// Modified compares the caption with the one the window started with, so it is no flag that stays
// set once raised.
TEST_F(DesignSurfaceTest, ChangingTheCaptionBackClearsTheModifiedState) {
  surface_.SetCaption("Customers");
  EXPECT_TRUE(surface_.Modified());
  surface_.SetCaption("Your Window");
  EXPECT_FALSE(surface_.Modified());
  surface_.SetCaption(std::string(90, 'c'));
  EXPECT_EQ(surface_.Window().caption.size(), kWindowCaptionMax);
}

TEST_F(DesignSurfaceTest, MovingTheWindowsEdgeMovesTheItemsBack) {
  WindowItem* text = PlaceAt(kPlaceText, 25, 25);   // 19, 19
  surface_.CancelItems();
  // A move by nothing has to leave the items unsnapped: snapping 19 up would give 20 and count as
  // a change.
  surface_.WindowEdgeMoved(0, 0);
  EXPECT_FALSE(surface_.ItemsChanged());
  // Items are shifted against the movement of the edge, 19 + 10 and 19 - 10, and so nearly keep
  // their place on the screen.
  surface_.WindowEdgeMoved(-10, 10);
  EXPECT_EQ(text->rect.x, 30);   // 29 snapped up
  EXPECT_EQ(text->rect.y, 10);   // 9 snapped up
  EXPECT_TRUE(surface_.ItemsChanged());
}

TEST_F(DesignSurfaceTest, TheGridDialogTakesOnlyNumbersFrom1To100) {
  struct Case {
    const char *width, *height;
    int want_width, want_height;
  };
  // The surface is shared by the cases, so a refused entry shows as the value left by the case
  // before. Width and height are judged separately: in the last case 1 is taken while -3 leaves
  // the height at 100.
  for (const Case& c : {Case{"5", "100", 5, 100}, Case{"0", "abc", 5, 100},
                        Case{"101", "", 5, 100}, Case{"1", "-3", 1, 100}}) {
    SCOPED_TRACE(std::string(c.width) + "/" + c.height);
    surface_.ApplyGrid(c.width, c.height, false);
    EXPECT_EQ(surface_.grid_width, c.want_width);
    EXPECT_EQ(surface_.grid_height, c.want_height);
  }
  EXPECT_FALSE(surface_.grid_shown);
}

TEST_F(DesignSurfaceTest, SavingStoresTheGridAndReadsBackWhatWasPlaced) {
  WindowItem* text = PlaceAt(kPlaceText, 25, 25);
  surface_.Select(text);
  EXPECT_EQ(surface_.StatusText(), "x:19    y:19    w:100   h:40    ");
  WindowItem* button = PlaceAt(kPlaceOkButton, 25, 100);
  surface_.Select(button);
  // The order shown for the button equals its index in the window, counted from 0; the text item
  // above shows none.
  EXPECT_EQ(surface_.StatusText(), "x:19    y:99    w:80    h:50    Order:1  ");
  surface_.Deselect();
  EXPECT_EQ(surface_.StatusText(), "");

  surface_.ApplyGrid("7", "8", false);
  surface_.SetCaption("Orders");
  ASSERT_TRUE(surface_.Save(dir_.file("ORDERS.TQW")));
  EXPECT_FALSE(surface_.Modified());
  EXPECT_EQ(settings::GridWidth(), 7);
  EXPECT_EQ(settings::GridHeight(), 8);
  EXPECT_FALSE(settings::GridOn());

  // A second surface, so that the values compared below come from what was saved and not from the
  // first one's memory.
  test::ScriptedDesignHost other_host;
  DesignSurface other(other_host);
  ASSERT_TRUE(other.Open(dir_.file("ORDERS.TQW")));
  EXPECT_EQ(other.Window().caption, "Orders");
  ASSERT_EQ(other.Window().ItemCount(), 2u);
  EXPECT_EQ(other.Window().Item(1).action, kKwDoOk);
  EXPECT_EQ(other.Window().Item(0).rect, (ItemRect{19, 19, 100, 40}));
  EXPECT_EQ(other.grid_width, 7);
  EXPECT_FALSE(other.Modified());
}

TEST_F(DesignSurfaceTest, TheFieldSelectionNeedsAChoice) {
  FieldSelectModel select;
  ASSERT_TRUE(select.Load(Customer()));
  EXPECT_EQ(select.Caption(), "CUSTOMER.DBF  File");
  EXPECT_EQ(select.Names(), (std::vector<std::string>{"NAME", "PAID", "NOTES"}));
  // With nothing chosen yet Ok refuses and shows message 192; the index passed to Choose counts
  // from 0, so 1 is PAID.
  EXPECT_FALSE(select.Ok());
  EXPECT_EQ(ui_.Numbers().back(), 192);
  select.Choose(1);
  EXPECT_TRUE(select.Ok());
  EXPECT_EQ(select.Chosen(), "PAID");
  EXPECT_FALSE(select.Load(dir_.file("NONE.DBF")));
  EXPECT_EQ(ui_.Numbers().back(), 665);
}

TEST_F(DesignSurfaceTest, ClosingAsksOnlyAboutUnsavedChangesAndFollowsTheAnswer) {
  using Step = DesignSurface::CloseStep;
  EXPECT_EQ(surface_.AskToClose(dir_.file("ORDERS.TQW")), Step::Close);
  EXPECT_TRUE(ui_.messages.empty()) << "nothing changed: no question";
  const struct {
    int answer;
    Step step;
  } cases[] = {{kYes, Step::SaveThenClose}, {kNo, Step::Close}, {kCancel, Step::Stay}};
  // One change serves the three cases: asking does not save or clear the modified state, as the
  // later cases are still asked, so the saving for SaveThenClose is left to the caller.
  surface_.SetCaption("Changed");
  for (const auto& c : cases) {
    ui_.messages.clear();
    ui_.answers = {c.answer};
    EXPECT_EQ(surface_.AskToClose(dir_.file("ORDERS.TQW")), c.step) << c.answer;
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].message.string_number, kStrWindowModified);
    EXPECT_EQ(ui_.messages[0].message.text, "Window  ORDERS.TQW  Modified ... Update?");
    EXPECT_EQ(ui_.messages[0].message.kind, BoxKind::QuestionCancel);
  }
}

TEST_F(DesignSurfaceTest, SaveAtWritesTheScreenPlaceAndKeepsThePlaceUnderDesign) {
  PlaceAt(kPlaceText, 25, 25);
  const ItemRect before = surface_.Window().rect;
  // 312, 145 goes into the file in place of the 0, 70 the window has under design; the size 500,
  // 290 is written as it stands.
  ASSERT_TRUE(surface_.SaveAt(dir_.file("ORDERS.TQW"), 312, 145));
  EXPECT_EQ(surface_.Window().rect, before);
  EXPECT_FALSE(surface_.Modified());
  const std::string bytes = test::ReadAll(dir_.file("ORDERS.TQW"));
  EXPECT_NE(bytes.find("\r\n312, 145, 500, 290\r\n"), std::string::npos) << bytes;
}

// A 24-bit bitmap file of the size given, all black.
std::string BitmapBytes(int width, int height) {
  // Bitmap rows are filled up to a multiple of 4 bytes: 60 pixels take 180, 3 pixels take 9 and
  // are filled to 12.
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t bits = static_cast<std::uint32_t>(row * height);
  std::string b;
  // Writes the lowest byte first whatever the byte order of the machine, so 54 in 4 bytes becomes
  // 36 00 00 00 in hexadecimal.
  const auto put = [&b](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b += "BM";
  // The pixels start after 54 bytes, 14 of file header and 40 of bitmap header, so WIDE.BMP with
  // 20 rows of 180 has 3654 bytes.
  put(54 + bits, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<std::uint32_t>(width), 4);
  put(static_cast<std::uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(bits, 4);
  for (int i = 0; i < 4; ++i) put(0, 4);   // resolution and colour counts
  b += std::string(bits, '\0');
  return b;
}

// The frame adds 4 on each side: 60 by 20 becomes 68 by 28. The bitmap of 3 by 2 would give 11 by
// 10 and is raised to kItemMinSize. The same name, or a file that cannot be read, leaves the size
// alone.
TEST_F(DesignSurfaceTest, ANewBitmapFileResizesItsItemToTheBitmapAndItsFrame) {
  test::WriteAll(dir_.file("WIDE.BMP"), BitmapBytes(60, 20));
  test::WriteAll(dir_.file("TINY.BMP"), BitmapBytes(3, 2));
  test::WriteAll(dir_.file("BROKEN.BMP"), "BMnot a bitmap");
  ui_.file_answers = {"LOGO.BMP"};
  WindowItem* bitmap = PlaceAt(kPlaceBitmap, 10, 10);
  ASSERT_NE(bitmap, nullptr);
  WindowItem* text = PlaceAt(kPlaceText, 200, 10);
  const ItemRect placed = bitmap->rect;
  const struct {
    const char* what;
    std::string new_file, old_file;
    bool resized;
    std::int16_t width, height;
  } cases[] = {
      {"the same file", "LOGO.BMP", "LOGO.BMP", false, placed.width, placed.height},
      {"a file that cannot be read", "BROKEN.BMP", "LOGO.BMP", false, placed.width, placed.height},
      {"a new file", dir_.file("WIDE.BMP"), "LOGO.BMP", true, 68, 28},
      {"a small bitmap still keeps the smallest size", dir_.file("TINY.BMP"), "LOGO.BMP", true,
       kItemMinSize, kItemMinSize},
  };
  for (const auto& c : cases) {
    bitmap->rect = placed;
    bitmap->text = c.new_file;
    EXPECT_EQ(surface_.BitmapFileChanged(*bitmap, c.old_file), c.resized) << c.what;
    EXPECT_EQ(bitmap->rect.width, c.width) << c.what;
    EXPECT_EQ(bitmap->rect.height, c.height) << c.what;
    EXPECT_EQ(bitmap->rect.x, placed.x) << c.what;
  }
  text->text = "NEW.BMP";
  EXPECT_FALSE(surface_.BitmapFileChanged(*text, "OLD.BMP")) << "only bitmaps";
}

TEST(WindowDesignerKeys, EveryKeyOfTheHook) {
  using K = WindowDesignerKey;
  // Alt is looked at first, so Alt+C presses Cancel even while an item is current, and Alt+Tab
  // gives no action. Without Alt the current item decides: with one, Tab, arrows, Return and
  // Delete work on items; without one, Tab and Return serve the bar, while Left and Delete give no
  // action.
  const struct {
    int key;
    bool alt, shift, current;
    K action;
  } cases[] = {
      {'A', true, false, false, {K::FocusControl, BarControl::Caption}},
      {'C', true, false, true, {K::PressControl, BarControl::Cancel}},
      {'G', true, false, false, {K::PressControl, BarControl::Grid}},
      {'O', true, true, true, {K::PressControl, BarControl::Ok}},
      {'P', true, false, false, {K::DropControl, BarControl::Place}},
      {'X', true, false, true, {}},
      {kVkTab, true, false, true, {}},
      {kVkTab, false, false, false, {K::NextBarControl, BarControl::None, false}},
      {kVkTab, false, true, false, {K::NextBarControl, BarControl::None, true}},
      {kVkReturn, false, false, false, {K::PressBarButton}},
      {kVkLeft, false, false, false, {}},
      {kVkDelete, false, false, false, {}},
      {kVkTab, false, false, true, {K::SelectNextItem, BarControl::None, false}},
      {kVkTab, false, true, true, {K::SelectNextItem, BarControl::None, true}},
      {kVkLeft, false, false, true, {K::MoveItem, BarControl::None, false, -1, 0}},
      {kVkRight, false, true, true, {K::MoveItem, BarControl::None, false, 1, 0}},
      {kVkUp, false, false, true, {K::MoveItem, BarControl::None, false, 0, -1}},
      {kVkDown, false, false, true, {K::MoveItem, BarControl::None, false, 0, 1}},
      {kVkReturn, false, false, true, {K::OpenSettings}},
      {kVkDelete, false, false, true, {K::DeleteItem}},
      {'A', false, false, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecideWindowDesignerKey(c.key, c.alt, c.shift, c.current), c.action)
        << "key " << c.key << " alt " << c.alt << " shift " << c.shift << " current " << c.current;
}

}  // namespace
}  // namespace tq
