// A desktop whose texts and names try to break the generated code: quotes
// and backslashes (a trailing one too) in the title, captions, help texts,
// messages, selections and parameters; a window named CLASS; fields, texts
// and menu items named int, return and delete; a plain-text default; and
// pictures that do not expand. It is generated, built against the build
// tree's kit with the "Other" compiler's command line and run: the program
// must build without an error and show the texts as they were typed.
#include <windows.h>

#include <gtest/gtest.h>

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

const std::string kTitle = "Say \"Hi\" to C:\\Shop\\";
const std::string kCaption = "Caption \"q\" \\";
constexpr char kDataFile[] = "HOSTILE.DBF";

// One field of the hostile data file, as the field dialog would store it,
// with the picture of its definition given apart (a picture the dialog would
// refuse can still stand in a definition file edited by hand).
struct HostileField {
  const char* name;
  int type;
  const char* stored_picture;
  const char* picture;
  const char* default_value;
  std::vector<std::string> validations;
  const char* help;
  std::vector<std::string> selections;
};

std::vector<HostileField> Fields() {
  return {
      {"int", tq::kTypeChar, "10X", "300X", "NY", {"Value > 0  --  Say \"no\" \\"},
       "Help \"me\" \\", {"A \"quoted\" one", "back\\slash\\"}},
      {"return", tq::kTypeChar, "12X", "12X", "Previous Record",
       {"Not Empty  --  Needs ?\?= \"x\" \\"}, "*/ ends ?\?/", {}},
      {"delete", tq::kTypeNumeric, "6#", "300#", "Previous Record",
       {"Value > 0  --  m", "Value > 0  --  n"}, "h", {}},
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
    def.label = f.name;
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

bool MakeWindow() {
  tq::WindowDefinition w;
  w.caption = kCaption;
  w.rect = {20, 20, 420, 330};
  Text(w, "Text \"q\" \\", {10, 10, 200, 26}).picture = "300X";
  std::int16_t y = 40;
  for (const HostileField& f : Fields()) {
    tq::WindowItem& label = Text(w, f.name, {10, static_cast<std::int16_t>(y + 2), 120, 26});
    tq::WindowItem& field = w.Append(tq::ItemKind::Field);
    field.text = f.name;
    field.second_text = kDataFile;
    field.rect = {140, y, 150, 30};
    w.AttachLabel(field, label);
    y = static_cast<std::int16_t>(y + 34);
  }
  tq::WindowItem& calc = w.Append(tq::ItemKind::Text);
  calc.text = "calc \"x\" \\";
  calc.calculated = true;
  calc.second_text = std::string("FIELD(") + kDataFile + ",DELETE) * 2";
  calc.picture = "300#";
  calc.rect = {140, y, 150, 26};
  y = static_cast<std::int16_t>(y + 40);
  Button(w, "return \"b\" \\", tq::kKwExe, "notepad \"a b.txt\" \\", {10, y, 120, 34});
  Button(w, "delete", tq::kKwReindex, "", {140, y, 100, 34});
  Button(w, "OK", tq::kKwDoOk, "", {260, y, 100, 34});
  return w.Save("CLASS.TQW");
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

bool ExtendMenu() {
  tq::MenuDefinition menu;
  if (menu.Open("SALES.TQM") != tq::MenuDefinition::OpenResult::File) return false;
  tq::MenuItemDefinition popup = Item("int", tq::kKwNothing, "", "Help \"int\" \\");
  popup.AddChild(Item("return", tq::kKwWindow, "CLASS.TQW", "Open \"class\" \\"));
  popup.AddChild(Item("delete", tq::kKwExe, "x \"y\" \\", ""));
  popup.AddChild(Item("\"q\" \\", tq::kKwNothing, "", "t?\?/"));
  menu.Items().push_back(popup);
  return menu.Write("SALES.TQM");
}

bool SetTitle() {
  tq::DesktopFile desktop;
  desktop.Open("SALES", true);
  desktop.SetTitle(kTitle);
  return desktop.Commit() && desktop.Title() == kTitle;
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

class KitHostile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    project_ = new fs::path(tq::kittest::CopySample("tqkit-hostile"));
    ASSERT_FALSE(project_->empty());
    const fs::path kit = tq::kittest::KitFolder();
    ASSERT_TRUE(fs::exists(kit / "TQWB.LIB")) << kit;
    const std::string ini =
        tq::kittest::WriteBuildIni(*project_, "Kit \"Hostile\" Test\\", "Tarquil ?\?/");

    // The hostile parts, written in the project folder through the models
    // the designers use.
    const fs::path before = fs::current_path();
    fs::current_path(*project_);
    bool written = false;
    {
      tq::ScriptedUI ui;
      written = MakeDataFile() && MakeWindow() && ExtendMenu() && SetTitle();
      EXPECT_EQ(Texts(ui), "");
    }
    fs::current_path(before);
    ASSERT_TRUE(written);

    // Generated without a single message: no field of the window is lost.
    const std::string desktop = (*project_ / "SALES.TQN").string();
    {
      tq::ScriptedUI ui;
      ASSERT_EQ(tq::RunTqgen({"--ini", ini, "--source", kit.string(), desktop}), 0);
      EXPECT_EQ(Texts(ui), "");
    }
    tq::kittest::BuildWithMake(*project_, "SALES");
  }
  static void TearDownTestSuite() {
    if (!project_) return;
    std::error_code ec;
    fs::remove_all(*project_, ec);
    delete project_;
    project_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(project_ && fs::exists(*project_ / "SALES.exe")) << "the application was not built";
  }

  static fs::path* project_;
};

fs::path* KitHostile::project_ = nullptr;

TEST_F(KitHostile, BuildsAndShowsItsTitleAndCaptionAsTyped) {
  Program app;
  ASSERT_TRUE(app.Start((*project_ / "SALES.exe").string(), "", project_->string()));
  HWND frame = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (frame = FindTopWindow(app.id(), "TarquilFrame", "")) != nullptr; },
                      30000));
  EXPECT_EQ(TextOf(frame), kTitle);

  // The window named CLASS opens from its menu item with its caption whole.
  const int command = CommandNumber(*project_ / "SALES.h", "CM_RETURN");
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
  }

  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(app.WaitForExit(20000), 0u);
}

}  // namespace
