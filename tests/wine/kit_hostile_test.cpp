// A desktop whose every text a developer can type into a definition file
// tries to break or inject into the generated program: the application's
// name, title, icon, bitmap and include file; the settings' user and
// company; the menu's item texts, status lines and parameters; the window's
// caption, texts, pictures, font, bitmap, button captions and parameters
// and a formula's quoted text; the data file's name (in the link file too),
// labels, help lines, defaults, validation messages, selections and the
// field it adjusts; two windows whose names differ only in characters an
// identifier cannot hold. A window named CLASS and fields, texts and menu
// items named int, return and delete stand beside them, and pictures that
// do not expand.
//
// The hostile texts hold double quotes, backslashes (one at the end too),
// comment marks, trigraphs, an emitter hole, printf directives, bytes of
// Windows-1252 above 0x7F, the marks a resource script reads on its own
// ("&&", a comma in a string table) and an attempt to close a string and
// call system(). Every definition file is line based, so no text can
// carry a CR or LF: a "#include" at the start of a line after an embedded
// line end cannot be typed, and a backslash (or "??/") at the end of a
// text, which could splice a comment line onto the next, stands in for it.
// A menu item's text holds no comma (its file ends the text at the first
// one), a field's picture no blank. File names are 8.3 names of the
// characters the designers allow; the application's name reaches the
// makefile, which takes only letters, digits and "_ . -" (other names are
// refused, see the makefile tests).
//
// It is generated, built against the build tree's kit with the "Other"
// compiler's command line and run: the program must build without an error,
// show every text exactly as it was typed and run nothing it was not meant
// to.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "datafile/aux_file.h"
#include "datafile/field_types.h"
#include "desktop/desktop_file.h"
#include "generator/tqgen_command.h"
#include "menudesign/menu_definition.h"
#include "support/test_support.h"
#include "windowdesign/brush.h"
#include "windowdesign/keywords.h"
#include "windowdesign/window_definition.h"
#include "wine/gui_harness.h"
#include "wine/kit_project.h"

namespace {

namespace fs = std::filesystem;
using tq::gui::ExeFolder;
using tq::gui::FindTopWindow;
using tq::gui::Program;
using tq::gui::TextOf;
using tq::gui::WaitFor;

// Closes the string it lands in and runs a command that leaves a file; 31
// characters, the longest parameter a menu item keeps.
const std::string kBreakOut = "\"); system(\"echo>INJECTED\"); //";
constexpr char kInjected[] = "INJECTED";
// The long hostile text (75 characters: a window caption keeps 80).
const std::string kHostile =
    kBreakOut + " */ /* ?\?= ?\?/ ?\?' $caption$ %s %n \xE9\x80\xA0 &&, \\";
// The short one, for menu item texts, labels and font names (24
// characters, no comma).
const std::string kShort = "\"\\ */ ?\?= $c$ %n \xE9\x80 && \\";
// A field's picture: the definition file ends it at its first blank.
const std::string kPicture = "12X\"\\*/?\?=$c$%n%s\xE9\\";
// A field another one adjusts: the definition file keeps it in upper case.
const std::string kAdjustField = "\"\\ */ ?\?= $C$ %N \xE9\x80 && \\^";

const std::string kTitle = kHostile;
const std::string kCaption = kHostile;
// The application: its name goes into the makefile.
constexpr char kApp[] = "SA-L_ES";
// File names of the characters an 8.3 name may hold.
constexpr char kDataFile[] = "H%S$#'&(.DBF";
constexpr char kIcon[] = "I$#%'&(!.ICO";
constexpr char kBitmap[] = "1$#%'&(!.BMP";   // a resource name cannot start with a digit
constexpr char kInclude[] = "SH$#%'&(.H";
// Two windows whose names make the same identifier as they stand.
constexpr char kWindow[] = "W$#%'&(!.TQW";
constexpr char kTwinWindow[] = "W_______.TQW";
const std::string kWindowCaption = kHostile + "W";
const std::string kTwinCaption = kHostile + "V";

// One field of the hostile data file, as the field dialog would store it,
// with the picture of its definition given apart (a picture the dialog would
// refuse can still stand in a definition file edited by hand).
struct HostileField {
  const char* name;
  int type;
  const char* stored_picture;
  std::string picture;
  std::string label;
  std::string default_value;
  std::vector<std::string> validations;
  std::string help;
  std::vector<std::string> selections;
  std::string adjust_field;
};

// A plain default that holds the formula marker in its middle: still a
// plain text, not code.
const std::string kPlainDefault = kHostile + " Formula: 1";

std::vector<HostileField> Fields() {
  return {
      {"int", tq::kTypeChar, "10X", "300X", "int", "NY", {"Value > 0  --  Say \"no\" \\"},
       "Help \"me\" \\", {"A \"quoted\" one", "back\\slash\\"}},
      {"return", tq::kTypeChar, "12X", kPicture, "return", "Previous Record",
       {"Not Empty  --  Needs ?\?= \"x\" \\"}, "*/ ends ?\?/", {}},
      {"delete", tq::kTypeNumeric, "6#", "300#", "delete", "Previous Record",
       {"Value > 0  --  m", "Value > 0  --  n"}, "h", {}, kAdjustField},
      {"note", tq::kTypeChar, "120X", "120X", kShort, kPlainDefault,
       {"Not Empty  --  " + kHostile}, kHostile + "#", {kHostile, kShort}},
      {"flag", tq::kTypeBoolean, "X", "X", kShort, "", {}, kHostile + "&", {}},
  };
}

bool MakeDataFile() {
  std::vector<tq::StoredField> stored;
  {
    tq::DataFile df("QXB.DLL", kDataFile, false);
    if (!df.Usable()) return false;
    const FileCaps& caps = df.Capabilities();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&caps);
    const tq::FieldLimits limits = tq::FieldLimitsFromCaps(
        std::span<const unsigned char, tq::kFileCapsSize>(bytes, tq::kFileCapsSize));
    for (const HostileField& f : Fields()) {
      tq::StoredField s;
      if (!tq::StoredFieldOf(f.type, f.stored_picture, limits, 0, s)) return false;
      tq::FieldInfo info;
      info.name = f.name;
      info.type = static_cast<std::int32_t>(s.type);
      info.picture = s.picture;
      info.width = s.width;
      info.decimals = s.decimals;
      if (!df.AppendField(info)) return false;
      stored.push_back(s);
    }
    if (!df.WriteHeader()) return false;
  }
  const std::vector<HostileField> fields = Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const HostileField& f = fields[i];
    tq::FieldDefinition def;
    def.name = f.name;
    def.label = f.label;
    def.baseType = stored[i].baseKeyword;
    def.width = stored[i].width;
    def.decimals = stored[i].decimals;
    def.displayType = std::string(tq::DesignerTypeAt(f.type)->displayType);
    def.picture = f.picture;
    def.keySize = std::to_string(stored[i].width);
    def.keyFilter = "None";
    def.defaultValue = f.default_value;
    def.validations = f.validations;
    def.helpText = f.help;
    def.selections = f.selections;
    if (!f.adjust_field.empty()) {
      // The file and field a new record adds its value to: a text of the
      // Adjust line, which takes no comma.
      def.adjustFile = kDataFile;
      def.adjustField = f.adjust_field;
      def.onAppend = "+";
      def.onDelete = "-";
    }
    if (!tq::AuxFile::WriteFieldDefinition(kDataFile, def, false)) return false;
  }
  return true;
}

tq::WindowItem& Text(tq::WindowDefinition& w, const std::string& text, tq::ItemRect rect) {
  tq::WindowItem& t = w.Append(tq::ItemKind::Text);
  t.text = text;
  t.picture.clear();
  t.rect = rect;
  return t;
}

tq::WindowItem& Button(tq::WindowDefinition& w, const std::string& caption, int action,
                       const std::string& parameter, tq::ItemRect rect) {
  tq::WindowItem& b = w.Append(tq::ItemKind::PushButton);
  b.text = caption;
  b.action = action;
  b.parameter = parameter;
  b.rect = rect;
  return b;
}

tq::WindowItem& Calc(tq::WindowDefinition& w, const std::string& label, const std::string& formula,
                     const std::string& picture, tq::ItemRect rect) {
  tq::WindowItem& calc = w.Append(tq::ItemKind::Text);
  calc.text = label;
  calc.calculated = true;
  calc.second_text = formula;
  calc.picture = picture;
  calc.rect = rect;
  return calc;
}

// kHostile as a C++ quoted text, as a developer types it into a formula,
// with a field reference inside the quotes that is text, not a reference.
std::string QuotedFormulaText() {
  std::string quoted = "\"";
  for (const char c : kHostile + " FIELD(X,Y)") {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}
const std::string kFormulaText = kHostile + " FIELD(X,Y)";

bool MakeWindow() {
  tq::WindowDefinition w;
  w.caption = kCaption;
  w.rect = {20, 20, 640, 520};
  w.look.brush.style = tq::kBrushPattern;
  w.look.brush_bitmap = kBitmap;
  Text(w, "Text \"q\" \\", {10, 10, 200, 26}).picture = "300X";
  Text(w, kHostile, {220, 10, 400, 26}).picture = kHostile;
  std::int16_t y = 40;
  for (const HostileField& f : Fields()) {
    tq::WindowItem& label = Text(w, f.name, {10, static_cast<std::int16_t>(y + 2), 120, 26});
    label.look.font.SetFaceName(kShort);
    label.own_font = true;
    tq::WindowItem& field = w.Append(tq::ItemKind::Field);
    field.text = f.name;
    field.second_text = kDataFile;
    field.rect = {140, y, 450, 30};
    w.AttachLabel(field, label);
    y = static_cast<std::int16_t>(y + 34);
  }
  Calc(w, "calc \"x\" \\", std::string("FIELD(") + kDataFile + ",DELETE) * 2", "300#",
       {140, y, 150, 26});
  y = static_cast<std::int16_t>(y + 30);
  Calc(w, kHostile, QuotedFormulaText(), "300X", {140, y, 450, 26});
  y = static_cast<std::int16_t>(y + 40);
  Button(w, "return \"b\" \\", tq::kKwExe, "notepad \"a b.txt\" \\", {10, y, 120, 34});
  Button(w, "delete", tq::kKwReindex, "", {140, y, 100, 34});
  Button(w, "OK", tq::kKwDoOk, "", {260, y, 100, 34});
  y = static_cast<std::int16_t>(y + 40);
  Button(w, kHostile, tq::kKwExe, kBreakOut, {10, y, 580, 34});
  y = static_cast<std::int16_t>(y + 40);
  Button(w, "open", tq::kKwWindow, kWindow, {10, y, 100, 34});
  Button(w, "open twin", tq::kKwWindow, kTwinWindow, {280, y, 100, 34});
  // An icon and a bitmap of file names that make no resource names as
  // they stand.
  tq::WindowItem& icon = w.Append(tq::ItemKind::Icon);
  icon.text = kIcon;
  icon.rect = {120, y, 40, 40};
  tq::WindowItem& bitmap = w.Append(tq::ItemKind::Bitmap);
  bitmap.text = kBitmap;
  bitmap.rect = {170, y, 100, 40};
  if (!w.Save("CLASS.TQW")) return false;

  // The windows the buttons open, each with a button function.
  for (const auto& [file, caption] : {std::pair(kWindow, kWindowCaption),
                                      std::pair(kTwinWindow, kTwinCaption)}) {
    tq::WindowDefinition other;
    other.caption = caption;
    other.rect = {60, 60, 400, 200};
    Text(other, kShort, {10, 10, 300, 26});
    Button(other, "notepad", tq::kKwExe, "notepad", {10, 50, 100, 34});
    if (!other.Save(file)) return false;
  }
  return true;
}

tq::MenuItemDefinition Item(const std::string& text, int action, const std::string& parameter,
                            const std::string& help) {
  tq::MenuItemDefinition item;
  item.text = text;
  item.action = action;
  item.parameter = parameter;
  item.help = help;
  return item;
}

// The menu's hostile items: item text, status line, parameter.
std::vector<tq::MenuItemDefinition> HostileItems() {
  return {Item(kShort, tq::kKwExe, kBreakOut, kHostile),
          Item("\\" + kShort.substr(1), tq::kKwWindow, "CLASS.TQW", kHostile + "!")};
}

bool ExtendMenu() {
  tq::MenuDefinition menu;
  if (menu.Open("SALES.TQM") != tq::MenuDefinition::OpenResult::File) return false;
  tq::MenuItemDefinition popup = Item("int", tq::kKwNothing, "", "Help \"int\" \\");
  popup.AddChild(Item("return", tq::kKwWindow, "CLASS.TQW", "Open \"class\" \\"));
  popup.AddChild(Item("delete", tq::kKwExe, "x \"y\" \\", ""));
  popup.AddChild(Item("\"q\" \\", tq::kKwNothing, "", "t?\?/"));
  menu.Items().push_back(popup);
  tq::MenuItemDefinition hostile = Item(kShort + "!", tq::kKwNothing, "", kHostile + "?");
  for (const tq::MenuItemDefinition& item : HostileItems()) hostile.AddChild(item);
  menu.Items().push_back(hostile);
  return menu.Write("SALES.TQM");
}

// The desktop under the application's name, with the hostile title, icon,
// background bitmap and include file.
bool MakeDesktop() {
  std::error_code ec;
  for (const char* extension : {".TQN", ".TQO", ".lnk"})
    fs::rename(std::string("SALES") + extension, std::string(kApp) + extension, ec);
  fs::copy_file("SHOP.ICO", kIcon, ec);
  fs::copy_file("LOGO.BMP", kBitmap, ec);
  fs::copy_file("SHOP.H", kInclude, ec);
  if (ec) return false;
  // The hostile data file is a customer's child in the link file.
  const std::string links = tq::test::ReadAll(std::string(kApp) + ".lnk");
  tq::test::WriteAll(std::string(kApp) + ".lnk",
                     links + "CUSTOMER.DBF CUSTNO " + kDataFile + " int LT_ONEMANY\r\n");
  tq::DesktopFile desktop;
  desktop.Open(kApp, true);
  desktop.SetTitle(kTitle);
  desktop.SetIcon(kIcon);
  desktop.SetMenuBitmap(kBitmap);
  desktop.ClearIncludes();
  desktop.AppendInclude(kInclude);
  return desktop.Commit() && desktop.Title() == kTitle && desktop.MenuBitmap() == kBitmap;
}

// The number of the menu command whose identifier starts with `prefix`, read
// from the identifier header; 0 when there is none.
int CommandNumber(const fs::path& header, const std::string& prefix) {
  const std::string text = tq::test::ReadAll(header.string());
  const std::size_t at = text.find("#define " + prefix);
  if (at == std::string::npos) return 0;
  // "#define CM_RETURN31\t\t131": the number after the identifier.
  const std::size_t number = text.find_first_of("0123456789", text.find('\t', at));
  return number == std::string::npos ? 0 : std::atoi(text.c_str() + number);
}

// The texts of the messages shown, one a line.
std::string Texts(const tq::ScriptedUI& ui) {
  std::string out;
  for (const auto& m : ui.messages) out += m.message.text + "\n";
  return out;
}

BOOL CALLBACK AddBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR blocks) {
  if (IS_INTRESOURCE(name))
    reinterpret_cast<std::vector<UINT>*>(blocks)->push_back(
        static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
  return TRUE;
}

// Every string of a module's string table.
std::vector<std::string> StringTable(const std::string& module_path) {
  tq::gui::ModuleFile module(module_path);
  std::vector<UINT> blocks;
  if (module.get())
    EnumResourceNamesA(module.get(), RT_STRING, AddBlock, reinterpret_cast<LONG_PTR>(&blocks));
  std::vector<std::string> strings;
  for (const UINT block : blocks)
    for (UINT i = 0; i < 16; ++i) {
      char text[1024];
      const int n = LoadStringA(module.get(), (block - 1) * 16 + i, text, sizeof text);
      if (n > 0) strings.emplace_back(text, static_cast<std::size_t>(n));
    }
  return strings;
}

// The texts of a menu and of its submenus, as the menu holds them. (Under
// Wine a menu lives in its program's memory: another program reads the
// menu resource, not the frame's menu.)
void MenuTexts(HMENU menu, std::vector<std::string>& out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    const int n = GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (n > 0) out.emplace_back(text, static_cast<std::size_t>(n));
    if (HMENU sub = GetSubMenu(menu, i)) MenuTexts(sub, out);
  }
}

BOOL CALLBACK AddControlTexts(HWND child, LPARAM lp) {
  auto& texts = *reinterpret_cast<std::vector<std::string>*>(lp);
  texts.push_back(TextOf(child));
  std::string cls = tq::gui::ClassOf(child);
  for (char& c : cls) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (cls.find("COMBO") == std::string::npos) return TRUE;
  // The rows are read as UTF-16 and turned into the program's code page, as
  // the program's own reads would; the narrow message does not carry them
  // whole to another process.
  const LRESULT rows = SendMessageW(child, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < rows && rows != CB_ERR; ++i) {
    wchar_t row[512] = {};
    const LRESULT n = SendMessageW(child, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                   reinterpret_cast<LPARAM>(row));
    char text[1024] = {};
    const int bytes = n > 0 ? WideCharToMultiByte(CP_ACP, 0, row, static_cast<int>(n), text,
                                                  sizeof text, nullptr, nullptr)
                            : 0;
    if (bytes > 0) texts.emplace_back(text, static_cast<std::size_t>(bytes));
  }
  return TRUE;
}

// The texts of a window's controls, and the rows of its combo boxes.
std::vector<std::string> ControlTexts(HWND window) {
  std::vector<std::string> out;
  EnumChildWindows(window, AddControlTexts, reinterpret_cast<LPARAM>(&out));
  return out;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class KitHostile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    project_ = new fs::path(tq::kittest::CopySample("tqkit-hostile"));
    ASSERT_FALSE(project_->empty());
    const fs::path kit = tq::kittest::KitFolder();
    ASSERT_TRUE(fs::exists(kit / "TQWB.LIB")) << kit;
    const std::string ini = tq::kittest::WriteBuildIni(*project_, kHostile, "Tarquil ?\?/");

    // The hostile parts, written in the project folder through the models
    // the designers use.
    const fs::path before = fs::current_path();
    fs::current_path(*project_);
    bool written = false;
    {
      tq::ScriptedUI ui;
      written = MakeDataFile() && MakeWindow() && ExtendMenu() && MakeDesktop();
      EXPECT_EQ(Texts(ui), "");
    }
    fs::current_path(before);
    ASSERT_TRUE(written);

    // Generated without a single message: no field of the window is lost.
    const std::string desktop = (*project_ / (std::string(kApp) + ".TQN")).string();
    {
      tq::ScriptedUI ui;
      const int rc = tq::RunTqgen({"--ini", ini, "--source", kit.string(), desktop});
      EXPECT_EQ(Texts(ui), "");
      ASSERT_EQ(rc, 0);
    }
    tq::kittest::BuildWithMake(*project_, kApp);
  }
  static void TearDownTestSuite() {
    if (!project_) return;
    std::error_code ec;
    fs::remove_all(*project_, ec);
    delete project_;
    project_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(project_ && fs::exists(Exe())) << "the application was not built";
  }

  static fs::path Exe() { return *project_ / (std::string(kApp) + ".exe"); }

  static fs::path* project_;
};

fs::path* KitHostile::project_ = nullptr;

// What the resource compiler made of the menu's and the fields' status
// lines, and what the C++ compiler made of the texts that only reach the
// program's data (messages, defaults, parameters, font and bitmap names).
TEST_F(KitHostile, CompiledTextsAreTheTypedOnes) {
  const std::vector<std::string> strings = StringTable(Exe().string());
  for (const std::string& help : {kHostile, kHostile + "?", kHostile + "!", kHostile + "#",
                                  kHostile + "&", std::string("t?\?/"),
                                  std::string("Help \"me\" \\"), std::string("*/ ends ?\?/")})
    EXPECT_TRUE(Holds(strings, help)) << "no status line [" << help << "]";

  std::vector<std::string> menu;
  {
    tq::gui::ModuleFile module(Exe().string());
    HMENU bar = LoadMenuA(module.get(), "AppMenu");
    ASSERT_NE(bar, nullptr);
    MenuTexts(bar, menu);
    DestroyMenu(bar);
  }
  for (const std::string& text : {kShort + "!", HostileItems()[0].text, HostileItems()[1].text,
                                  std::string("\"q\" \\")})
    EXPECT_TRUE(Holds(menu, text)) << "no menu item [" << text << "]";

  const std::string exe = tq::test::ReadAll(Exe().string());
  for (const std::string& text : {kHostile, kPlainDefault, kBreakOut, kShort, kAdjustField,
                                  kPicture, std::string("notepad \"a b.txt\" \\")})
    EXPECT_NE(exe.find(text + '\0'), std::string::npos) << "no text [" << text << "] in the program";
}

TEST_F(KitHostile, BuildsAndShowsItsTextsAsTyped) {
  Program app;
  ASSERT_TRUE(app.Start(Exe().string(), "", project_->string()));
  HWND frame = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (frame = FindTopWindow(app.id(), "TarquilFrame", "")) != nullptr; },
                      30000));
  EXPECT_EQ(TextOf(frame), kTitle);


  // The window named CLASS opens from its menu item with its caption whole.
  const int command = CommandNumber(*project_ / (std::string(kApp) + ".h"), "CM_RETURN");
  ASSERT_GT(command, 100);
  PostMessageA(frame, WM_COMMAND, static_cast<WPARAM>(command), 0);
  HWND window = nullptr;
  EXPECT_TRUE(WaitFor([&] {
    HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
    window = client ? FindWindowExA(client, nullptr, "Database", nullptr) : nullptr;
    return window != nullptr;
  }));
  if (window) {
    EXPECT_EQ(TextOf(window), kCaption);
    // Texts, the label of a check box, buttons, the rows of combo boxes,
    // a plain default of a new record and a formula's quoted text.
    const std::vector<std::string> controls = ControlTexts(window);
    for (const std::string& text :
         {kShort, kPlainDefault, kFormulaText, std::string("Text \"q\" \\"),
          std::string("return \"b\" \\"), std::string("A \"quoted\" one"),
          std::string("back\\slash\\")})
      EXPECT_TRUE(Holds(controls, text)) << "no control shows [" << text << "]";
    EXPECT_EQ(std::count(controls.begin(), controls.end(), kHostile), 3)
        << "the text, the combo box's row and the button show the long text";

    // The buttons open the windows of the hostile file names.
    for (const auto& [button, caption] : {std::pair("open", kWindowCaption),
                                          std::pair("open twin", kTwinCaption)}) {
      HWND open = FindWindowExA(window, nullptr, nullptr, button);
      ASSERT_NE(open, nullptr) << button;
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(open), BN_CLICKED),
                   reinterpret_cast<LPARAM>(open));
      HWND other = nullptr;
      EXPECT_TRUE(WaitFor([&] {
        HWND client = FindWindowExA(frame, nullptr, "MDICLIENT", nullptr);
        other = client ? FindWindowExA(client, nullptr, "Database", caption.c_str()) : nullptr;
        return other != nullptr;
      })) << "no window [" << caption << "]";
      if (other) EXPECT_TRUE(Holds(ControlTexts(other), kShort));
    }
  }

  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(20000), 0u);
  EXPECT_FALSE(fs::exists(*project_ / kInjected));
}

}  // namespace
