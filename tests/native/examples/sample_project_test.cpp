// The sample project of examples/: every file reads through its model
// without a message, names only files and fields that exist, is what the
// model itself would write, and the whole project generates cleanly. The
// tests work on a copy, since opening a desktop rewrites its snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "datafile/field_types.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "generator/link_list.h"
#include "generator/menu_pass.h"
#include "menudesign/menu_definition.h"
#include "native/generator/gen_test_support.h"
#include "windowdesign/keywords.h"
#include "windowdesign/window_definition.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using gentest::CrLfLines;
using test::ReadAll;

// Runs a copied project through the desktop, menu, window, data file, link and generator models
// and compares the results with the files on disk. The SampleProject fixture fills dir_ with the
// copy, registers two drivers and finds the desktop's base name. The tests then use relative
// names, so the current directory has to be that copy. Round trips save under another name and go
// through FirstDifference, and each test also checks that the scripted interface was shown no
// message.
fs::path ExamplesDir() {
  return fs::absolute(fs::path(gentest::TestData("..")) / ".." / "examples");
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The files of the project folder whose extension is one of `extensions`
// (upper case), by name.
std::vector<std::string> FilesWith(const std::vector<std::string>& extensions) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path())) {
    // Only the extension is folded, so app.tqn is found by .TQN while the returned name keeps its
    // own letter case for ExistsAsNamed.
    const std::string ext = Upper(e.path().extension().string());
    for (const std::string& wanted : extensions)
      if (ext == wanted) names.push_back(e.path().filename().string());
  }
  // Directory iteration has no fixed order, so the sort keeps runs and failure output repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// Exactly as written: the resource compiler and make on Linux find names
// only in their own letter case.
bool ExistsAsNamed(const std::string& name) { return fs::is_regular_file(fs::path(name)); }

// Where two texts of CR LF lines part: empty when they are equal, else the
// first line that differs in both.
std::string FirstDifference(const std::string& got, const std::string& want) {
  if (got == want) return "";
  const std::vector<std::string> a = CrLfLines(got), b = CrLfLines(want);
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return "line " + std::to_string(i + 1) + ": [" + (i < a.size() ? a[i] : "(end)") + "] instead of [" +
         (i < b.size() ? b[i] : "(end)") + "]";
}

std::string Shown(const ScriptedUI& ui) {
  std::ostringstream out;
  for (const ScriptedUI::Shown& s : ui.messages) out << "[" << s.message.text << "] ";
  return out.str();
}

class SampleProject : public gentest::GeneratorTest {
 protected:
  SampleProject() {
    fs::copy(ExamplesDir(), dir_.path(), fs::copy_options::recursive);
    int entry = 0;
    settings::ClearRegistry(entry);
    settings::AddRegistryEntry(entry, "XBASE", ".DBF", "QXB.DLL");
    settings::AddRegistryEntry(entry, "TQC3", ".TQB", "TQC3.DLL");
    const std::vector<std::string> desktops = FilesWith({".TQN"});
    // With no desktop or several, name_ stays empty and the tests that need it stop at their first
    // assertion.
    if (desktops.size() == 1) name_ = fs::path(desktops[0]).stem().string();
  }

  // The fields of a data file through its driver; none when it cannot open.
  std::optional<std::vector<FieldInfo>> FieldsOf(const std::string& data_file) {
    const std::optional<DriverEntry> driver = DriverForFile(data_file);
    // A missing driver and a file absent under this exact spelling give the same nullopt as an
    // unusable file; driver is dereferenced only after this check.
    if (!driver || !ExistsAsNamed(data_file)) return std::nullopt;
    tq::DataFile df(driver->library, data_file, false);
    if (!df.Usable()) return std::nullopt;
    return df.Fields();
  }

  // Names are compared exactly, letter case included. A data file that cannot be opened counts as
  // lacking the field, so a wrong file name fails here too.
  bool HasField(const std::string& data_file, const std::string& field) {
    const std::optional<std::vector<FieldInfo>> fields = FieldsOf(data_file);
    if (!fields) return false;
    for (const FieldInfo& f : *fields)
      if (f.name == field) return true;
    return false;
  }

  std::string name_;   // the desktop's base name
};

TEST_F(SampleProject, DesktopNamesItsMenuAndIconAndEqualsItsSnapshot) {
  ASSERT_FALSE(name_.empty()) << "one desktop file in " << ExamplesDir();
  // Has to come before Open, which rewrites the snapshot and could hide a stale one.
  EXPECT_EQ(ReadAll(name_ + ".TQN"), ReadAll(name_ + ".TQO"));
  DesktopFile desktop;
  desktop.Open(name_, true);
  EXPECT_FALSE(desktop.Title().empty());
  EXPECT_TRUE(ExistsAsNamed(desktop.Menu())) << desktop.Menu();
  EXPECT_TRUE(ExistsAsNamed(desktop.Icon())) << desktop.Icon();
  EXPECT_EQ(desktop.IsModified(), 0);
  EXPECT_TRUE(ui_.messages.empty()) << Shown(ui_);
}

TEST_F(SampleProject, MenuReadsCleanlyOpensExistingWindowsAndWritesBackTheSameBytes) {
  ASSERT_FALSE(name_.empty());
  DesktopFile desktop;
  desktop.Open(name_, true);
  const std::string path = desktop.Menu();
  MenuDefinition menu;
  ASSERT_EQ(menu.Open(path), MenuDefinition::OpenResult::File);
  EXPECT_FALSE(menu.Empty());

  // A depth-first walk with an explicit stack covers submenus of any depth. It keeps pointers to
  // the items, so menu must not change until the stack is empty.
  std::vector<const MenuItemDefinition*> pending;
  for (const MenuItemDefinition& item : menu.Items()) pending.push_back(&item);
  while (!pending.empty()) {
    const MenuItemDefinition* item = pending.back();
    pending.pop_back();
    if (item->action == kKwWindow) {
      EXPECT_TRUE(ExistsAsNamed(item->parameter)) << item->text << " opens " << item->parameter;
    }
    for (const MenuItemDefinition& child : item->children) pending.push_back(&child);
  }

  ASSERT_TRUE(menu.Write("again.TQM"));
  EXPECT_EQ(FirstDifference(ReadAll("again.TQM"), ReadAll(path)), "");
  EXPECT_TRUE(ui_.messages.empty()) << Shown(ui_);
}

TEST_F(SampleProject, WindowsLoadCleanlyNameWhatExistsAndSaveBackTheSameBytes) {
  const std::vector<std::string> windows = FilesWith({".TQW"});
  ASSERT_FALSE(windows.empty());
  fs::create_directory("again");
  for (const std::string& file : windows) {
    SCOPED_TRACE(file);
    WindowDefinition w;
    ASSERT_TRUE(w.Load(file));
    for (std::size_t i = 0; i < w.ItemCount(); ++i) {
      const WindowItem& item = w.Item(i);
      SCOPED_TRACE(item.text);
      switch (item.Kind()) {
        case ItemKind::Field: {
          EXPECT_TRUE(HasField(item.second_text, item.text)) << "in " << item.second_text;
          FieldDefinition def;
          EXPECT_EQ(AuxFile::LookUpFieldDefinition(item.second_text, item.text, def),
                    AuxFile::Lookup::Found);
          // A Boolean field is a check box that shows the field's label
          // beside the box: room for the box and the letters of the System
          // font (at most about 10 pixels each), so no label is cut.
          if (def.baseType.size() >= 4 && std::equal(def.baseType.begin(), def.baseType.begin() + 4, "LOGI",
                                                     [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; })) {
            EXPECT_GE(item.rect.width, static_cast<int>(20 + 10 * def.label.size())) << def.label;
          }
          break;
        }
        case ItemKind::Icon:
        case ItemKind::Bitmap:
          EXPECT_TRUE(ExistsAsNamed(item.text));
          break;
        case ItemKind::PushButton:
          if (item.action == kKwWindow) {
            EXPECT_TRUE(ExistsAsNamed(item.parameter));
          }
          break;
        default:
          break;
      }
    }

    // Loading puts the window at its place inside the designer; the file
    // keeps where it stood on the screen.
    const std::vector<std::string> lines = CrLfLines(ReadAll(file));
    for (std::size_t k = 1; k < lines.size(); ++k) {
      if (lines[k - 1].rfind("WS_POPUP", 0) != 0) continue;
      int x = 0, y = 0;
      ASSERT_EQ(std::sscanf(lines[k].c_str(), "%d, %d", &x, &y), 2) << lines[k];
      w.rect.x = static_cast<std::int16_t>(x);
      w.rect.y = static_cast<std::int16_t>(y);
      break;
    }
    ASSERT_TRUE(w.Save("again/" + file));
    EXPECT_EQ(FirstDifference(ReadAll("again/" + file), ReadAll(file)), "");
  }
  EXPECT_TRUE(ui_.messages.empty()) << Shown(ui_);
}

TEST_F(SampleProject, DataFilesOpenWithIndexesAndAgreeWithTheirDefinitions) {
  const std::vector<std::string> files = FilesWith({".DBF", ".TQB"});
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::optional<DriverEntry> driver = DriverForFile(file);
    ASSERT_TRUE(driver);
    std::vector<FieldInfo> fields;
    {
      tq::DataFile df(driver->library, file, true);
      ASSERT_TRUE(df.Usable());
      EXPECT_FALSE(df.IndexesFilledOnOpen()) << "an index file is missing";
      EXPECT_GT(df.RecordCount(), 0);
      fields = df.Fields();
      // Every record reads, in natural order and in the order of each index.
      for (std::size_t i = 0; i <= df.Indexes().size(); ++i) {
        if (i == 0)
          df.SetOrder(tq::DataFile::kNaturalOrder);
        else
          df.SetOrder(tq::DataFile::kIndexOrder, static_cast<int>(i - 1));
        std::int32_t read = 0;
        for (bool more = df.First(); more; more = df.Next()) ++read;
        EXPECT_EQ(read, df.RecordCount()) << "order " << i;
        EXPECT_EQ(df.LastError(), 0);
      }
    }

    const std::string primary = AuxFile::PrimaryField(file);
    EXPECT_TRUE(primary.empty() || AuxFile::IsIndexedAndUnique(file, primary)) << primary;
    for (const FieldInfo& f : fields) {
      SCOPED_TRACE(f.name);
      FieldDefinition def;
      ASSERT_EQ(AuxFile::LookUpFieldDefinition(file, f.name, def), AuxFile::Lookup::Found);
      EXPECT_EQ(def.baseType, BaseKeyword(f.type));
      EXPECT_EQ(def.width, f.width);
      EXPECT_EQ(def.decimals, f.decimals);
      EXPECT_EQ(def.picture, f.picture);
      EXPECT_EQ(def.indexed, f.indexed);
      if (!def.adjustFile.empty()) {
        EXPECT_TRUE(HasField(def.adjustFile, def.adjustField))
            << "adjusts " << def.adjustFile << " " << def.adjustField;
      }
      for (const std::string& s : def.selections) {
        if (Upper(s).rfind("CROSSREF(", 0) != 0) continue;
        const std::size_t comma = s.find(',');
        const std::size_t close = s.find(')');
        ASSERT_TRUE(comma != std::string::npos && close != std::string::npos) << s;
        EXPECT_TRUE(HasField(s.substr(9, comma - 9), s.substr(comma + 1, close - comma - 1)))
            << s;
      }
    }

    // The template: the same header without records.
    const std::string templ = TemplateFileName(file);
    ASSERT_TRUE(ExistsAsNamed(templ));
    tq::DataFile t(driver->library, templ, false);
    ASSERT_TRUE(t.Usable());
    EXPECT_TRUE(SameStructure(t.Fields(), fields));
    EXPECT_EQ(t.RecordCount(), 0);
  }
  EXPECT_TRUE(ui_.messages.empty()) << Shown(ui_);
}

// The sample once shipped a NAME index with the names as typed, where the
// application keys them in capitals: steps in NAME order stood still. That
// file, put back, is found out on open and made again as the application
// makes it.
TEST_F(SampleProject, TheIndexOnceShippedIsFoundOutAndMadeAgain) {
  fs::copy_file(gentest::TestData("index/OLD_CUSTOMER_NAME.QXI"), "CUSTOMER_NAME.QXI",
                fs::copy_options::overwrite_existing);
  tq::DataFile df("QXB.DLL", "CUSTOMER.DBF", true);
  ASSERT_TRUE(df.Usable());
  EXPECT_TRUE(df.IndexesFilledOnOpen());
  ASSERT_EQ(ui_.messages.size(), 1u) << Shown(ui_);
  EXPECT_NE(ui_.messages[0].message.text.find("CUSTOMER_NAME.QXI"), std::string::npos);
  const std::string shipped = tq::test::ReadAll(ExamplesDir().string() + "/CUSTOMER_NAME.QXI");
  EXPECT_EQ(tq::test::ReadAll("CUSTOMER_NAME.QXI").substr(4096), shipped.substr(4096))
      << "the pages as the sample ships them now";
}

TEST_F(SampleProject, LinksAreStoredAsClassifiedInParentFirstOrder) {
  ASSERT_FALSE(name_.empty());
  const std::string path = name_ + ".lnk";
  // Taken from the raw text, so that link_type is compared with what the file says. The type is a
  // line's fifth word; on a shorter line word keeps the last one read.
  std::vector<std::string> stored_types;
  for (const std::string& line : CrLfLines(ReadAll(path))) {
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i < 5; ++i) words >> word;
    stored_types.push_back(word);
  }
  LinkList links;
  links.Load(path, false);   // loud: a many-to-many link would warn
  // Equal sizes keep stored_types[i++] in range in the loop below.
  ASSERT_EQ(links.List().size(), stored_types.size());
  std::size_t i = 0;
  for (const LinkRecord& link : links.List()) {
    SCOPED_TRACE(link.parent_file + " " + link.child_file);
    EXPECT_EQ(link.link_type, stored_types[i++]);
    EXPECT_TRUE(HasField(link.parent_file, link.parent_field));
    EXPECT_TRUE(HasField(link.child_file, link.child_field));
  }
  // Sends Save to another file so that the original stays as the reference. Comparing whole files
  // also checks the order of the links.
  links.SetPath("again.lnk");
  ASSERT_TRUE(links.Save());
  EXPECT_EQ(FirstDifference(ReadAll("again.lnk"), ReadAll(path)), "");
  EXPECT_TRUE(ui_.messages.empty()) << Shown(ui_);
}

TEST_F(SampleProject, GeneratesWithoutAMessageAndItsResourcesExistAsNamed) {
  ASSERT_FALSE(name_.empty());
  CopyKit();
  DesktopFile desktop;
  desktop.Open(name_, true);
  GenerateOptions options;
  options.source_dir = (dir_.path() / "KIT").string();
  ASSERT_TRUE(Generate(name_, desktop, 0, options)) << Shown(ui_);
  EXPECT_TRUE(ui_.messages.empty()) << Shown(ui_);
  EXPECT_TRUE(ExistsAsNamed(name_ + ".MAK"));

  // Every icon and bitmap line of the resource script: NAME TYPE "FILE".
  int resources = 0;
  for (const std::string& line : CrLfLines(ReadAll(name_ + ".rc"))) {
    for (const char* type : {" ICON \"", " BITMAP \""}) {
      const std::size_t at = line.find(type);
      if (at == std::string::npos) continue;
      const std::size_t open = line.find('"', at);
      // For APP ICON "APP.ICO" at is 3, open is 9 and the last quote is at 17, so substr(10, 7)
      // gives APP.ICO.
      const std::string file = line.substr(open + 1, line.rfind('"') - open - 1);
      EXPECT_TRUE(ExistsAsNamed(file)) << line;
      ++resources;
    }
  }
  // Guards against a hollow pass: had no line matched, the loop would have checked nothing.
  EXPECT_GT(resources, 0);
}

// The files of the project folder with their bytes and times (but the
// desktop file, which the tests change themselves).
struct FolderState {
  std::map<std::string, std::string> bytes;
  std::map<std::string, fs::file_time_type> times;
};
// The names whose bytes or times differ between two states, or that only
// one of them has.
std::vector<std::string> Changed(const FolderState& a, const FolderState& b) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a.bytes) {
    const auto other = b.bytes.find(name);
    if (other == b.bytes.end() || other->second != bytes || b.times.at(name) != a.times.at(name))
      names.push_back(name);
  }
  for (const auto& [name, bytes] : b.bytes)
    if (!a.bytes.count(name)) names.push_back(name);
  return names;
}

FolderState StateOfFolder() {
  FolderState state;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path())) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || Upper(e.path().extension().string()) == ".TQN") continue;
    state.bytes[name] = ReadAll(name);
    state.times[name] = e.last_write_time();
  }
  return state;
}

// A second run with nothing changed writes nothing; a run that fails or is
// cancelled late, after every pass has made its files, leaves the files of
// the last good run byte for byte.
TEST_F(SampleProject, ARunWritesOnlyWhatChangedAndAFailedRunNothing) {
  ASSERT_FALSE(name_.empty());
  CopyKit();
  DesktopFile desktop;
  desktop.Open(name_, true);
  GenerateOptions options;
  options.source_dir = (dir_.path() / "KIT").string();
  std::size_t written = 0;
  options.files_written = &written;
  // The pop-up numbers run on from one run to the next of a program; each
  // run here starts them where a program's first run does.
  const auto generate = [&] {
    gen::ProgramSession().next_popup = 1;
    return Generate(name_, desktop, 0, options);
  };
  ASSERT_TRUE(generate()) << Shown(ui_);
  EXPECT_GT(written, 10u);
  const long last_step = ui_.meter_steps_taken;
  const FolderState good = StateOfFolder();

  ASSERT_TRUE(generate()) << Shown(ui_);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(Changed(good, StateOfFolder()), std::vector<std::string>{}) << "no file was touched";

  // Every output would change with the title; each run below fails late.
  desktop.SetTitle("Another Title");
  const struct {
    const char* what;
    std::function<void()> arrange, restore;
  } failures[] = {
      {"cancelled at the run's last check",
       [&] { ui_.cancel_meter_at = last_step; }, [&] { ui_.cancel_meter_at = -1; }},
      {"the frame skeleton is missing",
       [&] { fs::rename("KIT/Frame.skf", "Frame.keep"); },
       [&] { fs::rename("Frame.keep", "KIT/Frame.skf"); }},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    f.arrange();
    EXPECT_FALSE(generate());
    f.restore();
    EXPECT_EQ(Changed(good, StateOfFolder()), std::vector<std::string>{});
  }
  ASSERT_TRUE(generate()) << Shown(ui_);
  EXPECT_NE(ReadAll(name_ + ".cpp"), good.bytes.at(name_ + ".cpp")) << "the good run writes the new title";
}

}  // namespace
}  // namespace tq
