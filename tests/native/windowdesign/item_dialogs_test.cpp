// The item and window settings dialogs: the working copy against OK and
// Cancel, the order list, the variants' boxes, and the Window Settings'
// font that reaches the items at once.
#include "windowdesign/item_dialogs.h"

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "windowdesign/style_lines.h"

namespace tq {
namespace {

// Tests the settings dialogs through ItemSettingsModel, built on a surface and an item, or on null
// for the window itself. Its fields play the part of the dialog's boxes: a test fills them, and Ok
// carries them to the item while Cancel drops them. Two things do not wait for Ok: the tab order
// and the window's font reach the items at once. Cancel takes the order back but not the font.
// This chooser refuses every dialog, so the tests use fixed colour entries.
class NoColourDialog : public ColourChooser {
 public:
  bool ChooseColour(Owner, Colour&, CustomColours&) override { return false; }
};

class ItemDialogsTest : public ::testing::Test, protected test::DesignFixture {
 protected:
  // Appends straight to the window, without snapping or the defaults of placing. Tests keep the
  // returned reference through later additions and reorderings, so the window must hold its items
  // at fixed addresses.
  WindowItem& Add(ItemKind kind, const std::string& text, bool tab_stop) {
    WindowItem& item = surface_.Window().Append(kind);
    item.text = text;
    item.rect = {20, 20, 100, 40};
    // Set or cleared explicitly, so the order tests do not depend on the kind's default style.
    item.style = tab_stop ? (item.style | kStyleTabStop) : (item.style & ~kStyleTabStop);
    // Comes last, so that the saved state includes the values set above.
    item.MarkSaved();
    return item;
  }
  // The texts in the window's item order, which is how the tests see a reordering.
  std::vector<std::string> Texts() const {
    std::vector<std::string> t;
    for (std::size_t i = 0; i < surface_.Window().ItemCount(); ++i)
      t.push_back(surface_.Window().Item(i).text);
    return t;
  }
  NoColourDialog no_dialog_;
};

TEST_F(ItemDialogsTest, GrayReachesTheTextOnlyThroughOk) {
  WindowItem& text = Add(ItemKind::Text, "Name:", false);
  // Cancel runs first and must leave the text white; the second round then applies the same choice
  // with Ok.
  for (bool ok : {false, true}) {
    ItemSettingsModel m(surface_, &text);
    ASSERT_TRUE(m.ChooseColour(kColourEntryGray, no_dialog_));
    ok ? m.Ok() : m.Cancel();
    EXPECT_EQ(text.look.background, ok ? 0xC8C8C8u : kWhite) << ok;
    EXPECT_EQ(text.look.foreground, kBlack);
  }
}

TEST_F(ItemDialogsTest, TheOrderListNamesTheTabStopsAndMovesTheItemAtOnce) {
  Add(ItemKind::PushButton, "&OK", true);
  Add(ItemKind::Text, "Label", false);
  Add(ItemKind::Field, "CUSTNO", true);
  WindowItem& city = Add(ItemKind::Field, "CITY", true);
  const std::uint32_t style = city.style;

  ItemSettingsModel m(surface_, &city);
  // The label is no tab stop and gets no number. The row of the item being edited shows its number
  // without a text.
  EXPECT_EQ(m.OrderEntries(),
            (std::vector<std::string>{"None", "1    &OK", "2    CUSTNO", "3    "}));
  // Row 0 is "None", so the selected row equals the order number.
  EXPECT_EQ(m.OrderSelection(), 3);
  m.ChooseOrder(1);
  // Order 1 puts the item before the first tab stop, and the others keep their sequence.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"CITY", "&OK", "Label", "CUSTNO"}));
  EXPECT_EQ(m.OrderSelection(), 1);
  m.ChooseOrder(9);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"&OK", "Label", "CUSTNO", "CITY"}))
      << "beyond the count: the end of the list";
  m.ChooseOrder(1);
  m.ChooseOrder(0);
  EXPECT_FALSE(city.style & kStyleTabStop) << "None clears the tab stop at once";
  EXPECT_FALSE(m.tab_stop);
  m.Cancel();
  // Cancel brings back the tab stop and the place, although both had already been changed in the
  // item.
  EXPECT_EQ(city.style, style);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"&OK", "Label", "CUSTNO", "CITY"}))
      << "back to its order number 3";
}

TEST_F(ItemDialogsTest, AnOrderListWithoutTabStopsHoldsOneBlankEntry) {
  WindowItem& text = Add(ItemKind::Text, "Name:", false);
  ItemSettingsModel m(surface_, &text);
  // With no tab stop to number, a row of two blanks stands below "None".
  EXPECT_EQ(m.OrderEntries(), (std::vector<std::string>{"None", "  "}));
  EXPECT_EQ(m.OrderSelection(), 0);
  m.SetTabStop(true);
  EXPECT_EQ(m.OrderEntries(), (std::vector<std::string>{"None", "1    "}));
  // The tab stop reaches the item without Ok.
  EXPECT_TRUE(text.style & kStyleTabStop);
}

TEST_F(ItemDialogsTest, OkTakesLevelsPositionAndBoxesAsTheVariantHasThem) {
  WindowItem& text = Add(ItemKind::Text, "Name:", false);
  // Not zero, to show that Ok resets a level for which this dialog has no box.
  text.look.edit_level = 4;
  ItemSettingsModel m(surface_, &text);
  EXPECT_EQ(m.DialogId(), kDlgTextSettings);
  EXPECT_EQ(m.Title(), "TextSettings  -  Name:");
  // The boxes hold plain text. The number 5 and the unreadable "abc" both end at the minimum,
  // while a negative position is accepted.
  m.width = "5";
  m.height = "abc";
  m.x = "-7";
  m.display_level = "3";
  m.border = true;
  m.justification = Justification::Right;
  m.caption = "Customer:";
  m.Ok();
  EXPECT_EQ(text.look.edit_level, 0) << "no edit security box in the Text Settings";
  EXPECT_EQ(text.look.display_level, 3);
  EXPECT_EQ(text.rect, (ItemRect{-7, 20, 16, 16})) << "10 at least, then 16 with a beep";
  // Both sides grew to 16 with a single beep.
  EXPECT_EQ(ui_.beeps, 1);
  EXPECT_EQ(text.text, "Customer:");
  // The mask also covers the centred bit, which must be off when the text is set to the right.
  EXPECT_EQ(text.style & (kStyleBorder | kStyleCentered | kStyleRight), kStyleBorder | kStyleRight);
  EXPECT_TRUE(surface_.ItemsChanged());

  WindowItem& field = Add(ItemKind::Field, "CUSTNO", true);
  field.second_text = "CUSTOMER.DBF";
  ItemSettingsModel f(surface_, &field);
  EXPECT_EQ(f.Title(), "Field Settings  -  CUSTNO");
  EXPECT_EQ(f.data_file, "CUSTOMER.DBF");
  EXPECT_TRUE(f.border);
  f.edit_level = "5";
  f.multi_line = true;
  f.caller_id = true;
  f.in_table = true;
  f.visible = false;
  f.Ok();
  EXPECT_EQ(field.look.edit_level, 5);
  EXPECT_TRUE(field.caller_id);
  EXPECT_TRUE(field.in_table);
  // Visible is in the mask but not in the result, so clearing the box has removed the bit.
  EXPECT_EQ(field.style & (kStyleMultiLine | kStyleVisible), kStyleMultiLine);
}

TEST_F(ItemDialogsTest, TheCalculationBoxSwapsTheCaptionBoxBetweenTextAndFormula) {
  WindowItem& text = Add(ItemKind::Text, "Total", false);
  text.second_text = "Price * 2";
  ItemSettingsModel m(surface_, &text);
  // A formula alone does not make a text calculated, so the dialog opens on the caption.
  EXPECT_FALSE(m.calculated);
  EXPECT_EQ(m.caption, "Total");
  EXPECT_STREQ(m.CaptionLabel(), "C&aption");
  // The one box now shows the formula, and an empty picture is filled with a default.
  m.SetCalculated(true);
  EXPECT_EQ(m.caption, "Price * 2");
  EXPECT_EQ(m.picture, "#####.##");
  EXPECT_STREQ(m.CaptionLabel(), "Formul&a");
  m.caption = "Price * 3";
  m.picture = "###.##";
  m.Ok();
  EXPECT_TRUE(text.calculated);
  // While the text is calculated, the box is stored as the formula and the caption "Total" stays
  // as it was.
  EXPECT_EQ(text.second_text, "Price * 3");
  EXPECT_EQ(text.picture, "###.##");
  EXPECT_EQ(text.text, "Total");

  ItemSettingsModel again(surface_, &text);
  EXPECT_EQ(again.caption, "Price * 3") << "a calculated text opens on its formula";
  again.SetCalculated(false);
  EXPECT_EQ(again.caption, "Total");
  // Switching the calculation off also empties the picture box.
  EXPECT_EQ(again.picture, "");
}

TEST_F(ItemDialogsTest, AButtonTakesItsActionWordTypeAndCaption) {
  WindowItem& button = Add(ItemKind::PushButton, "&Go", true);
  button.action = kKwReport;
  button.parameter = "YEAR.REP";
  ItemSettingsModel m(surface_, &button);
  EXPECT_EQ(m.Title(), "Button Settings  -  &Go");
  // The item stores a number for its action; the dialog shows it as a word.
  EXPECT_EQ(m.action_word, "REPORT");
  EXPECT_FALSE(m.default_button);
  m.SetAction(kKwWindow, "ORDERS.TQW,1");
  m.default_button = true;
  m.disabled = true;
  m.Ok();
  EXPECT_EQ(button.action, kKwWindow);
  EXPECT_EQ(button.parameter, "ORDERS.TQW,1");
  EXPECT_EQ(button.style & (kStyleDefPushButton | kStyleDisabled),
            kStyleDefPushButton | kStyleDisabled);

  ItemSettingsModel typed(surface_, &button);
  // Typed into the box, not set through SetAction, so Ok has to look the word up. An unknown one
  // is reported and becomes the exit action.
  typed.action_word = "LAUNCH";
  typed.Ok();
  EXPECT_EQ(button.action, kKwExit) << "an unknown word";
  EXPECT_EQ(ui_.Numbers().back(), 162);
}

TEST_F(ItemDialogsTest, ABitmapsChangedFileIsReported) {
  WindowItem& bitmap = Add(ItemKind::Bitmap, "LOGO.BMP", false);
  ItemSettingsModel same(surface_, &bitmap);
  EXPECT_EQ(same.Title(), "Bitmap Settings");
  same.Ok();
  EXPECT_FALSE(same.BitmapChanged());
  ItemSettingsModel other(surface_, &bitmap);
  // For a bitmap the caption box holds the file name.
  other.caption = "SHOP.BMP";
  other.Ok();
  EXPECT_TRUE(other.BitmapChanged());
  EXPECT_EQ(bitmap.text, "SHOP.BMP");
}

TEST_F(ItemDialogsTest, TheWindowsFontReachesTheItemsAtOnceEvenOnCancel) {
  WindowDefinition& window = surface_.Window();
  window.look.foreground = 0x0000FF;
  window.look.background = 0x00FF00;
  // Has the same two colours as the window, which is what makes an item follow it.
  WindowItem& follows = Add(ItemKind::Text, "a", false);
  follows.look.foreground = 0x0000FF;
  follows.look.background = 0x00FF00;
  WindowItem& other_colours = Add(ItemKind::Text, "b", false);
  other_colours.look.foreground = 0x123456;
  other_colours.look.background = 0x654321;
  // Shares the window's foreground but has its own font, so the window's font and colour must pass
  // it by.
  WindowItem& own = Add(ItemKind::Text, "c", false);
  own.look.foreground = 0x0000FF;
  own.own_font = true;
  own.look.font.SetFaceName("Courier");

  LogFont arial = DefaultFont();
  arial.SetFaceName("Arial");
  {
    ItemSettingsModel m(surface_, nullptr);
    EXPECT_EQ(m.DialogId(), kDlgWindowSettings);
    // Changes the window and its followers without Ok. A follower takes the new text colour, and
    // its background becomes white rather than staying the window's green.
    m.TakeFont(arial, 0x111111);
    EXPECT_EQ(window.look.font.FaceName(), "Arial");
    EXPECT_EQ(follows.look.font.FaceName(), "Arial");
    EXPECT_EQ(follows.look.foreground, 0x111111u);
    EXPECT_EQ(follows.look.background, kWhite);
    EXPECT_EQ(other_colours.look.foreground, 0x123456u);
    EXPECT_EQ(other_colours.look.background, 0x654321u);
    EXPECT_EQ(own.look.font.FaceName(), "Courier");
    EXPECT_EQ(own.look.foreground, 0x0000FFu);
    m.Cancel();
  }
  // Gives the follower the window's starting colours again, so that the reset below has something
  // to match.
  follows.look.foreground = 0x0000FF;
  follows.look.background = 0x00FF00;
  {
    ItemSettingsModel m(surface_, nullptr);
    m.ResetFont();
    // Cancelling does not undo the reset: the default font and colours are still there afterwards.
    m.Cancel();
  }
  EXPECT_EQ(window.look.font, DefaultFont());
  EXPECT_EQ(follows.look.font, DefaultFont());
  EXPECT_EQ(follows.look.foreground, kBlack);
  EXPECT_EQ(follows.look.background, kWhite);
  EXPECT_EQ(other_colours.look.foreground, 0x123456u) << "only the window's own colours change";
  EXPECT_EQ(own.look.font.FaceName(), "Courier");
}

TEST_F(ItemDialogsTest, WindowOkTakesColoursPositionAndBrush) {
  ItemSettingsModel m(surface_, nullptr);
  // The boxes open on the new window's rectangle, 0, 70, 500, 290, written as text.
  EXPECT_EQ(m.x, "0");
  EXPECT_EQ(m.y, "70");
  m.width = "320";
  // Below the minimum: a window side is raised to 10, without the further step to 16 that items
  // take.
  m.height = "8";
  m.brush = LogBrush{2, 0xFF0000, 4};
  m.brush_bitmap = "BACK.BMP";
  // Sets both halves, white on blue. The blue background is kept apart from the brush, which has a
  // colour of its own.
  ASSERT_TRUE(m.ChooseColour(3, no_dialog_));   // Blue
  m.Ok();
  const WindowDefinition& w = surface_.Window();
  EXPECT_EQ(w.rect, (ItemRect{0, 70, 320, 10}));
  EXPECT_EQ(w.look.brush, (LogBrush{2, 0xFF0000, 4}));
  EXPECT_EQ(w.look.brush_bitmap, "BACK.BMP");
  EXPECT_EQ(w.look.background, 0xFF0000u);
  EXPECT_EQ(w.look.foreground, 0xFFFFFFu);
}

}  // namespace
}  // namespace tq
