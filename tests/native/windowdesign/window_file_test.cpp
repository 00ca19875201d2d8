// Window definition files: the exact bytes written, what a load gives back,
// the field blocks taken from the data files' definitions, and damaged or
// unwritable files.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "common/ui.h"
#include "support/test_support.h"
#include "windowdesign/style_lines.h"
#include "windowdesign/window_definition.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace tq {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// Saves window definitions into a temporary folder and checks the bytes, then loads saved or
// hand-written files and checks the items. BuildOrders supplies one window with many kinds of
// items, and WriteCustomerDefinition supplies the field definitions that a save looks up, so it
// has to run before Save. ScriptedUI stands in for the user interface and collects the messages,
// which the tests compare by number and text. Failing saves are checked for what they leave
// behind: the old file, the message and the items' unsaved state.
std::string Crlf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// One field block of an auxiliary file.
std::vector<std::string> AuxBlock(const std::string& name, const std::string& types,
                                  const std::string& picture,
                                  const std::vector<std::string>& validations = {},
                                  const std::vector<std::string>& selections = {}) {
  // The order of the lines matters, since validations and selections have no prefix of their own
  // and belong to the heading above them. STATE, with one validation and two selections, gives 8 +
  // 1 + 5 + 2 + 1 = 17 lines.
  std::vector<std::string> b = {"Names:" + name + ",Label of " + name,
                                "Types:" + types,
                                "ATypes:Type," + picture,
                                "Index:No,NonUnique,10,None",
                                "Links:,",
                                "Default:",
                                "Skip:",
                                "Validate:"};
  // Has to come before Adjust is added, so that the rules stand directly under "Validate:".
  b.insert(b.end(), validations.begin(), validations.end());
  for (const char* l : {"Adjust:,,,", "Color:0,0,16777215", "Security:0,0", "Help:", "Selections:"})
    b.push_back(l);
  b.insert(b.end(), selections.begin(), selections.end());
  // The empty line closes the block; the next field's "Names:" line follows it.
  b.push_back("");
  return b;
}

// The definition of CUSTOMER.DBF. CUSTNO2 stands before CUSTNO, whose name
// begins it.
void WriteCustomerDefinition() {
  // Stands before the first field block. T.ABF in a later test has no such line, and its fields
  // are found all the same.
  std::vector<std::string> lines = {"Primary CUSTNO,1"};
  for (const auto& block : {
           AuxBlock("CUSTNO2", "CHAR,9,0", "9X"),
           AuxBlock("CUSTNO", "NUMERIC,6,0", "6#"),
           AuxBlock("STATE", "CHAR,2,0", "2X", {"Selections Only  --  Pick A State"}, {"CA", "NY"}),
           AuxBlock("CITY", "CHAR,20,0", "##:## x", {"Value <> \"\"  --  Required"}, {"Boston"}),
       })
    lines.insert(lines.end(), block.begin(), block.end());
  // The definition shares the base name of the data file: fields that name CUSTOMER.DBF are looked
  // up in CUSTOMER.ABF.
  WriteAll("CUSTOMER.ABF", Crlf(lines));
}

// Returns the item inside the window, not a copy. Callers go on using earlier references after
// further appends, so Append must not move the items already there.
WindowItem& AddField(WindowDefinition& w, const char* name, const char* file, ItemRect r) {
  WindowItem& f = w.Append(ItemKind::Field);
  f.text = name;
  f.second_text = file;
  f.rect = r;
  return f;
}

// A window with an item of every kind; its saved form is the golden file.
void BuildOrders(WindowDefinition& w) {
  // The caption holds a comma on purpose. The first line of the file is name, comma, caption, so a
  // load may split at the first comma only.
  w.caption = "Bob's Orders, Daily";
  // Height and weight differ from the default font, which is written as 13 and 0; that is why
  // own_font is expected after a load.
  w.look.font.height = -13;
  w.look.font.weight = 700;
  w.look.font.SetFaceName("MS Sans Serif");
  w.look.background = 0x00C0C0C0;
  w.look.brush = {3, 0x00FFFFFF, 0};
  w.look.brush_bitmap = "BACK.BMP";
  w.look.edit_level = 1;
  w.look.display_level = 2;
  w.rect = {12, 34, 520, 300};

  // The order of the appends fixes the numbers used in the load test: 0 label, 1 CUSTNO, 2
  // between, 3 STATE, 4 Total, 5 ORDERNO, 6 CITY, 7 date, 8 time, 9 icon, 10 bitmap, 11 Print, 12
  // OK. An item inserted in the middle shifts the later ones.
  WindowItem& label = w.Append(ItemKind::Text);
  label.text = "Customer:";
  label.picture = "";
  label.rect = {10, 10, 95, 33};
  WindowItem& custno = AddField(w, "CUSTNO", "CUSTOMER.DBF", {110, 10, 150, 33});
  custno.in_table = true;
  custno.caller_id = true;
  // The link between field and label lives in memory alone; after a load Label() is null.
  w.AttachLabel(custno, label);
  WindowItem& between = w.Append(ItemKind::Text);
  between.text = "between";
  between.rect = {10, 50, 95, 33};
  AddField(w, "STATE", "CUSTOMER.DBF", {110, 50, 60, 33}).in_table = true;
  WindowItem& total = w.Append(ItemKind::Text);
  total.text = "Total";
  total.calculated = true;
  total.in_table = true;
  // Another comma inside a value: the formula has to come back whole, not cut after "Qty".
  total.second_text = "Price * Qty, rounded";
  total.picture = "#####.##";
  // Adds to the style the item already has. A plain assignment would drop the base bits that the
  // load test expects beside these two.
  total.style |= kStyleBorder | kStyleRight;
  total.look.foreground = 0x000000FF;
  total.rect = {200, 50, 100, 33};
  // No definition of ORDERS.DBF is written, so this field takes the "not found" path and its own
  // picture must survive.
  AddField(w, "ORDERNO", "ORDERS.DBF", {110, 90, 150, 33}).picture = "(###) ###-####";
  WindowItem& city = AddField(w, "CITY", "CUSTOMER.DBF", {110, 130, 150, 33});
  // Differs from the window's level 1, to show that an item's look is stored for itself.
  city.look.edit_level = 5;
  w.Append(ItemKind::Date).rect = {300, 10, 170, 33};
  w.Append(ItemKind::Time).rect = {300, 50, 100, 33};
  WindowItem& icon = w.Append(ItemKind::Icon);
  icon.text = "APP.ICO";
  icon.rect = {10, 200, 40, 40};
  WindowItem& bitmap = w.Append(ItemKind::Bitmap);
  bitmap.text = "LOGO.BMP";
  bitmap.rect = {60, 200, 40, 40};
  WindowItem& print = w.Append(ItemKind::PushButton);
  print.text = "&Print";
  print.action = kKwReport;
  // The comma belongs to the parameter, which follows the action word and its own comma in the
  // file.
  print.parameter = "ORDERS.RPT, landscape";
  print.style |= kStyleDefPushButton;
  print.rect = {300, 200, 80, 45};
  WindowItem& ok = w.Append(ItemKind::PushButton);
  ok.text = "&OK";
  ok.action = kKwDoOk;
  ok.rect = {400, 200, 80, 45};
}

TEST(WindowFile, SavedBytesMatchTheGoldenFile) {
  TempDir dir;
  ScriptedUI ui;
  WriteCustomerDefinition();
  WindowDefinition w;
  BuildOrders(w);
  // The lower-case path also checks that the window's name is taken from the file name in capitals
  // and without the extension.
  ASSERT_TRUE(w.Save("orders.tqw"));
  EXPECT_EQ(w.name, "ORDERS");
  test::ExpectGolden(ReadAll("orders.tqw"), "golden/window/ORDERS.TQW");
  EXPECT_TRUE(ui.messages.empty());
  // Only the window file is left in the folder.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  // The two are CUSTOMER.ABF, written by the test itself, and the saved window. A third would be a
  // leftover of the save.
  EXPECT_EQ(files, 2);
}

TEST(WindowFile, ASavedWindowLoadsBack) {
  TempDir dir;
  ScriptedUI ui;
  WriteCustomerDefinition();
  {
    // The saved definition goes out of scope before the load, so what is compared below can come
    // from the file alone.
    WindowDefinition w;
    BuildOrders(w);
    ASSERT_TRUE(w.Save("ORDERS.TQW"));
  }
  WindowDefinition w;
  ASSERT_TRUE(w.Load("ORDERS.TQW"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(w.name, "ORDERS");
  EXPECT_EQ(w.caption, "Bob's Orders, Daily");
  // Width and height are kept; the position is the designer's.
  EXPECT_EQ(w.rect, (ItemRect{0, 70, 520, 300}));
  // A fresh window that was never saved gives the expected values. Its styles and pictures are not
  // yet touched by the field definitions, so the loop leaves those out and they are checked item
  // by item below.
  WindowDefinition built;
  BuildOrders(built);
  EXPECT_EQ(w.look, built.look);
  EXPECT_TRUE(w.own_font);
  ASSERT_EQ(w.ItemCount(), built.ItemCount());

  for (std::size_t i = 0; i < w.ItemCount(); ++i) {
    const WindowItem& got = w.Item(i);
    const WindowItem& want = built.Item(i);
    EXPECT_EQ(got.Kind(), want.Kind()) << i;
    EXPECT_EQ(got.text, want.text) << i;
    EXPECT_EQ(got.rect, want.rect) << i;
    EXPECT_EQ(got.look, want.look) << i;
    EXPECT_TRUE(got.own_font) << "the window's font differs from the default one";
    EXPECT_FALSE(got.DiffersFromSaved()) << i;
    EXPECT_EQ(got.Label(), nullptr) << "labels are not stored";
    if (got.Kind() == ItemKind::Field) {
      EXPECT_EQ(got.second_text, want.second_text) << i;
    }
  }
  const WindowItem& label = w.Item(0);
  EXPECT_EQ(label.picture, "");
  // The style line has no name for the sizing frame, so a load has to put that bit back.
  EXPECT_EQ(label.style, kItemBaseStyle) << "the sizing frame is added again";
  const WindowItem& custno = w.Item(1);
  EXPECT_TRUE(custno.in_table);
  EXPECT_TRUE(custno.caller_id);
  EXPECT_EQ(custno.picture, "6#") << "from the field's definition";
  EXPECT_FALSE(w.Item(2).in_table);
  const WindowItem& state = w.Item(3);
  EXPECT_FALSE(state.in_table) << "a combo box is not read as a table field";
  // Saving gave this field 0x50A500C3. The scroll bar bit 0x00200000 has no name in the style line
  // and is lost, which leaves 0x508500C3; the sizing frame is lost too but added again.
  EXPECT_EQ(state.style, 0x508500C3u) << "drop-down list bits, without the scroll bar";
  const WindowItem& total = w.Item(4);
  EXPECT_TRUE(total.calculated);
  EXPECT_TRUE(total.in_table);
  EXPECT_EQ(total.second_text, "Price * Qty, rounded");
  EXPECT_EQ(total.style, kItemBaseStyle | kStyleBorder | kStyleRight);
  // Compare CUSTNO above, where the picture "6#" comes from the definition.
  EXPECT_EQ(w.Item(5).picture, "(###) ###-####") << "not found: the item's own picture";
  EXPECT_FALSE(w.Item(5).caller_id);
  EXPECT_EQ(w.Item(6).picture, "##:## x");
  EXPECT_EQ(w.Item(6).style, 0x508500C2u) << "drop-down bits";
  for (std::size_t i : {7u, 8u}) {
    EXPECT_EQ(w.Item(i).picture, "System Format");
    EXPECT_TRUE(w.Item(i).calculated);
  }
  EXPECT_EQ(w.Item(7).second_text, "Date");
  EXPECT_EQ(w.Item(8).second_text, "Time");
  const WindowItem& print = w.Item(11);
  EXPECT_EQ(print.action, kKwReport);
  EXPECT_EQ(print.parameter, "ORDERS.RPT, landscape");
  // The button's 0x50050000 with the default-button bit 1 added in BuildOrders.
  EXPECT_EQ(print.style, 0x50050001u);
  EXPECT_EQ(w.Item(12).action, kKwDoOk);
}

TEST(WindowFile, FieldsWithSelectionsKeepTheComboBoxBits) {
  TempDir dir;
  ScriptedUI ui;
  WriteCustomerDefinition();
  WindowDefinition w;
  WindowItem& state = AddField(w, "STATE", "CUSTOMER.DBF", {0, 0, 60, 33});
  WindowItem& city = AddField(w, "CITY", "CUSTOMER.DBF", {0, 40, 60, 33});
  WindowItem& custno = AddField(w, "CUSTNO", "CUSTOMER.DBF", {0, 80, 60, 33});
  // The field names are set after Append, so it is the save that finds the definitions and writes
  // the combo-box bits into the items themselves. The references are read again below for that
  // reason.
  ASSERT_TRUE(w.Save("W.TQW"));
  // A field with selections gains the scroll bar bit 0x00200000, the bit 0x40 and a low value.
  // STATE has the "Selections Only" line and gets 3; CITY has selections but another rule and gets
  // 2. CUSTNO has no selections and keeps the plain edit style.
  EXPECT_EQ(state.style, 0x50A500C3u);
  EXPECT_EQ(city.style, 0x50A500C2u);
  EXPECT_EQ(custno.style, 0x50850080u);
}

TEST(WindowFile, AFieldIsFoundByItsWholeName) {
  TempDir dir;
  ScriptedUI ui;
  WriteCustomerDefinition();
  WindowDefinition w;
  // CUSTNO2 stands first in the definition, so a search that compared only the beginning of names
  // would find it here and write 9X instead of 6#.
  AddField(w, "CUSTNO", "CUSTOMER.DBF", {});
  AddField(w, "custno2", "CUSTOMER.DBF", {});  // letter case does not matter
  // Begins two defined names but equals neither, so it must count as not found.
  AddField(w, "CUST", "CUSTOMER.DBF", {});
  AddField(w, "CUSTNO", "NOWHERE.DBF", {});
  ASSERT_TRUE(w.Save("W.TQW"));
  const std::string bytes = ReadAll("W.TQW");
  // A found field is written with the type and length of its definition and the bare picture. A
  // field not found gets "char,12" and a picture line with its prefix. The line ends in the search
  // text make sure that whole lines match.
  for (const char* line : {"\r\nFIELD,NUMERIC,6,CUSTOMER.DBF,CUSTNO,0\r\n6#\r\n",
                           "\r\nFIELD,CHAR,9,CUSTOMER.DBF,custno2,0\r\n9X\r\n",
                           "\r\nFIELD,char,12,CUSTOMER.DBF,CUST\r\nPicture:#####.##\r\n",
                           "\r\nFIELD,char,12,NOWHERE.DBF,CUSTNO\r\nPicture:#####.##\r\n"})
    EXPECT_NE(bytes.find(line), std::string::npos) << line;
  // Each data file is listed once, in the order of first use: three fields name CUSTOMER.DBF.
  // NOWHERE.DBF is listed although it has no definition.
  EXPECT_NE(bytes.find("WINDOW\r\nCUSTOMER.DBF\r\nNOWHERE.DBF\r\nFont:"), std::string::npos);
}

// The first line of every item block of a saved file.
std::vector<std::string> FirstLines(const std::string& bytes) {
  std::vector<std::string> out;
  // The first empty line ends the header, so the search begins with the first item block.
  std::size_t pos = bytes.find("\r\n\r\n");
  // When the file ends with an empty line, the last match lies four bytes before the end; the size
  // check then stops the loop before it adds an empty entry.
  while (pos != std::string::npos && pos + 4 < bytes.size()) {
    const std::size_t start = pos + 4;
    out.push_back(bytes.substr(start, bytes.find("\r\n", start) - start));
    pos = bytes.find("\r\n\r\n", start);
  }
  return out;
}

TEST(WindowFile, TablesAreWrittenWithTheirPositionWords) {
  TempDir dir;
  ScriptedUI ui;
  // Table words belong to fields whose definition is found; the others are
  // written in the plain "not found" form.
  std::vector<std::string> aux;
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    const auto block = AuxBlock(name, "CHAR,5,0", "5X");
    aux.insert(aux.end(), block.begin(), block.end());
  }
  WriteAll("T.ABF", Crlf(aux));
  WindowDefinition w;
  AddField(w, "A", "T.DBF", {}).in_table = true;
  // A text between table fields does not break the table: A stays TABLE_FIRST and B goes on as
  // TABLE. The plain field D does end it, which makes C the TABLE_LAST.
  w.Append(ItemKind::Text).text = "between";
  AddField(w, "B", "T.DBF", {}).in_table = true;
  AddField(w, "C", "T.DBF", {}).in_table = true;
  AddField(w, "D", "T.DBF", {});
  // A table of one field has no first and last, so the field is written as FIELD and its flag is
  // lost in the file.
  AddField(w, "E", "T.DBF", {}).in_table = true;  // alone between two others
  AddField(w, "F", "T.DBF", {});
  ASSERT_TRUE(w.Save("T.TQW"));
  EXPECT_EQ(FirstLines(ReadAll("T.TQW")),
            (std::vector<std::string>{"TABLE_FIRST,A", "NOTHING,between", "TABLE,B", "TABLE_LAST,C",
                                      "FIELD,D", "FIELD,E", "FIELD,F"}));
  WindowDefinition loaded;
  ASSERT_TRUE(loaded.Load("T.TQW"));
  ASSERT_EQ(loaded.ItemCount(), 7u);
  std::string flags;
  // One character per item, the text included: A, between, B, C, D, E, F.
  for (std::size_t i = 0; i < loaded.ItemCount(); ++i) flags += loaded.Item(i).in_table ? '+' : '-';
  EXPECT_EQ(flags, "+-++---") << "a lone in-table field reads back as a plain field";
  EXPECT_EQ(loaded.Item(2).text, "B");
  EXPECT_EQ(loaded.Item(2).second_text, "T.DBF");
}

TEST(WindowFile, AWindowWithoutItemsIsItsHeaderBlock) {
  TempDir dir;
  ScriptedUI ui;
  WindowDefinition w;
  // A negative position is written as it is, though the load below replaces it with 0, 70.
  w.rect = {-4, 5, 300, 200};
  ASSERT_TRUE(w.Save("EMPTY.TQW"));
  EXPECT_EQ(ReadAll("EMPTY.TQW"),
            Crlf({"EMPTY,Your Window", "WINDOW", "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System",
                  "Color:0,16777215,0,16777215,0,", "Security:0,0",
                  "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME", "-4, 5, 300, 200", ""}));
  WindowDefinition loaded;
  // This item has to be gone after the load, which replaces the contents instead of adding to
  // them.
  loaded.Append(ItemKind::Text);
  ASSERT_TRUE(loaded.Load("EMPTY.TQW"));
  EXPECT_TRUE(loaded.Empty());
  EXPECT_EQ(loaded.rect, (ItemRect{0, 70, 300, 200}));
  EXPECT_FALSE(loaded.own_font);
}

TEST(WindowFile, LoadReadsTheWindowFileOfThePath) {
  TempDir dir;
  ScriptedUI ui;
  WindowDefinition w;
  w.caption = "Named";
  ASSERT_TRUE(w.Save("ABC.TQW"));
  WindowDefinition loaded;
  // Of the path only the base name counts here: the extension is replaced by that of window files,
  // and letter case does not matter.
  ASSERT_TRUE(loaded.Load("abc.dbf"));
  EXPECT_EQ(loaded.caption, "Named");
  EXPECT_EQ(loaded.name, "ABC");

  // A file that cannot be opened changes nothing.
  loaded.caption = "Kept";
  loaded.Append(ItemKind::Icon);
  // Load returns false without a message and keeps caption and items. ReadWindowFile differs: it
  // empties its result when the file is missing.
  EXPECT_FALSE(loaded.Load("MISSING.TQW"));
  EXPECT_EQ(loaded.caption, "Kept");
  EXPECT_EQ(loaded.ItemCount(), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

// The header block of a hand-written file, followed by item lines.
std::string Header(const std::vector<std::string>& items) {
  // There are no Color and Security lines, so loading also has to cope with a header that holds
  // the font alone.
  std::vector<std::string> lines = {"HAND,Hand Made",
                                    "WINDOW",
                                    "DATA.DBF",
                                    "Font:13,0,0,0,0,0,0,0,0,0,0,0,0,System",
                                    "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME",
                                    "1, 2, 333, 222",
                                    ""};
  // Item blocks must bring their own closing empty lines; none are added here.
  lines.insert(lines.end(), items.begin(), items.end());
  return Crlf(lines);
}

TEST(WindowFile, UnknownWordsShowTheKeywordMessage) {
  TempDir dir;
  ScriptedUI ui;
  WriteAll("HAND.TQW", Header({
                           "NOTHING,Odd",
                           "GADGET,x",
                           "Picture:",
                           "SS_LEFT | 0",
                           "1, 1, 50, 20",
                           "",
                           "BUTTON,&Go",
                           "LAUNCH,ROCKET.EXE",
                           "Picture:",
                           "0",
                           "2, 2, 80, 45",
                           "",
                           "NOTHING,Plain",
                           "NOTHING,",
                           "Picture:",
                           "SS_CENTER | 0",
                           "3, 3, 90, 33",
                           "",
                       }));
  WindowDefinition w;
  ASSERT_TRUE(w.Load("HAND.TQW"));
  // Stops the test unless there are exactly two messages, as both are then read by index.
  ASSERT_EQ(ui.Numbers(), (std::vector<int>{162, 162}));
  EXPECT_EQ(ui.messages[0].message.text, "Invalid Action: GADGET");
  EXPECT_EQ(ui.messages[1].message.text, "Invalid Action: LAUNCH");
  ASSERT_EQ(w.ItemCount(), 2u) << "the item of an unknown kind is passed over";
  // The two unknown words are treated differently. GADGET stands where the item's kind is decided,
  // so that item is dropped and the button becomes item 0. LAUNCH is merely a button's action: the
  // button stays, falls back to kKwExit and keeps its parameter.
  EXPECT_EQ(w.Item(0).Kind(), ItemKind::PushButton);
  EXPECT_EQ(w.Item(0).action, kKwExit);
  EXPECT_EQ(w.Item(0).parameter, "ROCKET.EXE");
  EXPECT_EQ(w.Item(1).text, "Plain");
  // The line names SS_CENTER alone, so no child or visible bit is set; the sizing frame is the one
  // bit added by the load.
  EXPECT_EQ(w.Item(1).style, kStyleThickFrame | kStyleCentered) << "the style read, not the kind's";
  // Missing appearance lines keep the defaults.
  EXPECT_EQ(w.Item(1).look, AppearanceValues{});
  EXPECT_EQ(w.Item(1).rect, (ItemRect{3, 3, 90, 33}));
}

TEST(WindowFile, DamagedFilesLoadWhatTheyHold) {
  // Also the source of two damaged cases. One cuts it before the second block's style line; the
  // other drops the last four bytes, the two line ends after the final rectangle. Both lose the
  // second item and keep the first.
  const std::string full =
      Header({"NOTHING,One", "NOTHING,", "Picture:", "SS_LEFT | 0", "1, 1, 50, 20", "", "", "",
              "NOTHING,Two", "NOTHING,", "Picture:", "SS_LEFT | 0", "2, 2, 50, 20", ""});
  const struct {
    const char* what;
    // A std::string rather than a char pointer, because the binary case contains zero bytes.
    std::string bytes;
    std::size_t items;
    const char* caption;
  } cases[] = {
      {"empty file", "", 0, ""},
      {"no comma in the first line", "JUST A NAME\r\n", 0, ""},
      {"several empty lines between blocks", full, 2, "Hand Made"},
      {"cut inside the second block", full.substr(0, full.find("SS_LEFT | 0\r\n2, 2")), 1,
       "Hand Made"},
      {"no font line in the header", Crlf({"X,Caption", "WINDOW", "NOTHING,One", "NOTHING,"}), 0,
       "Caption"},
      {"rectangle line without line feed", full.substr(0, full.size() - 4), 1, "Hand Made"},
      {"binary junk",
       std::string("\xff\r\n,\x01\n\r\r\n", 9) + std::string(3, '\0') + "Font:\r\n\xfe\r\n" +
           std::string(500, '\x80') + "\r\n",
       0, ""},
      {"overlong lines",
       Header({std::string(400, 'N') + ",x", std::string(300, ','),
               "Picture:" + std::string(200, '#'), "SS_LEFT | 0", "1, 1, 1, 1", "",
               "," + std::string(160, 'a'), "NOTHING,", "Picture:" + std::string(150, '#'),
               "SS_LEFT | 0", "1, 1, 1, 1", ""}),
       1, "Hand Made"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ScriptedUI ui;
    WriteAll("BAD.TQW", c.bytes);
    WindowDefinition w;
    // Even an empty file counts as loaded; a false result is left for files that cannot be opened.
    ASSERT_TRUE(w.Load("BAD.TQW")) << c.what;
    EXPECT_EQ(w.ItemCount(), c.items) << c.what;
    EXPECT_EQ(w.caption, c.caption) << c.what;
    for (std::size_t i = 0; i < w.ItemCount(); ++i) {
      // Matters for the overlong case, whose text of 160 and picture of 150 characters must not
      // get past the item limits.
      EXPECT_LE(w.Item(i).text.size(), kItemTextMax) << c.what;
      EXPECT_LE(w.Item(i).picture.size(), kItemPictureMax) << c.what;
    }
  }
}

TEST(WindowFile, ASaveThatCannotCreateTheFileSaysSo) {
  TempDir dir;
  ScriptedUI ui;
  WindowDefinition w;
  WindowItem& t = w.Append(ItemKind::Text);
  t.text = "changed";
  // The folder does not exist, so creating the file fails at once. The message shows the path as
  // it was given.
  EXPECT_FALSE(w.Save("NO_SUCH_DIR/W.TQW"));
  ASSERT_EQ(ui.Numbers(), std::vector<int>{672});
  EXPECT_EQ(ui.messages[0].message.text, "Unable To Create File: NO_SUCH_DIR/W.TQW");
  EXPECT_TRUE(t.DiffersFromSaved()) << "nothing was saved";
}

TEST(WindowFile, ASaveReplacesTheOldFileWhole) {
  TempDir dir;
  ScriptedUI ui;
  // The old content is far longer than the new file, so writing over it in place would leave some
  // of it at the end. The search for 'x' below works as long as nothing in the new file contains
  // that letter.
  WriteAll("W.TQW", std::string(5000, 'x'));
  WindowDefinition w;
  WindowItem& t = w.Append(ItemKind::Text);
  t.text = "new";
  t.rect = {1, 2, 3, 4};
  ASSERT_TRUE(w.Save("W.TQW"));
  EXPECT_FALSE(t.DiffersFromSaved());
  EXPECT_EQ(ReadAll("W.TQW").find('x'), std::string::npos);
  // Counts all entries of the folder, so a temporary file left by the save would make it two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

#ifndef _WIN32
TEST(WindowFile, AFailedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string old = Header({});
  WriteAll("W.TQW", old);
  // The disk fills up after 300 bytes of the new file.
  pid_t pid = fork();
  // The size limit holds for the whole process, so it is set in a child and the test runner stays
  // unaffected.
  if (pid == 0) {
    ScriptedUI ui;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // fail with an error, which Save can then report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{300, 300};
    setrlimit(RLIMIT_FSIZE, &limit);
    WindowDefinition w;
    // Twenty items make the new file longer than 300 bytes, so the write is sure to hit the limit.
    for (int i = 0; i < 20; ++i) w.Append(ItemKind::Text).text = "item";
    const bool ok = w.Save("W.TQW");
    const bool told = ui.Numbers() == std::vector<int>{672};
    const bool kept = w.Item(0).DiffersFromSaved();
    // Checks made in the child do not reach the parent's test result, so the outcome travels as
    // the exit code: 1 the save claimed success, 2 the message was wrong, 3 the item counted as
    // saved, 0 all as expected. _exit runs no destructors, so the child's copy of dir does not
    // touch the folder the parent still needs.
    _exit(ok ? 1 : !told ? 2 : !kept ? 3 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // False if a signal ended the child; the exit code would then mean nothing.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll("W.TQW"), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "the temporary file is removed";
}
#endif

}  // namespace
}  // namespace tq
