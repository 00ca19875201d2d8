// New Desktop From Data Files on a folder of dBASE files written by another
// program (tests/data/foreign, made by Debian's python3-dbf): the project
// it makes, what it tells about the files it cannot take, and that the
// source folder is only ever read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/settings.h"
#include "dataaccess/data_file.h"
#include "datadesign/designer.h"
#include "datafile/aux_file.h"
#include "desktop/desktop_file.h"
#include "generator/link_list.h"
#include "generator/tqgen_command.h"
#include "menudesign/menu_definition.h"
#include "native/generator/gen_test_support.h"
#include "scaffold/scaffold.h"
#include "scaffold/scaffold_command.h"
#include "scaffold/scaffold_dialog.h"
#include "scaffold/window_layout.h"
#include "windowdesign/keywords.h"
#include "windowdesign/window_definition.h"

namespace tq {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

// Absolute, because the tests change the current folder and a relative path would then point
// elsewhere.
fs::path ForeignDir() { return fs::absolute(fs::path(gentest::TestData("foreign"))); }

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // Keyed by file name and not by path, so snapshots taken at different times compare directly.
  // Only the folder's own entries are visited, not those of subfolders.
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = ReadAll(e.path().string());
  return out;
}

// Reads a data file through its driver into one string for each record. Records count from 1, and
// the first failed read ends the loop. The bar after each value keeps the fields apart: "AB" and
// "C" give "AB|C|", while "A" and "BC" give "A|BC|".
std::vector<std::string> Records(const std::string& library, const std::string& path) {
  DataFile df(library, path, false);
  std::vector<std::string> out;
  for (std::int32_t r = 1; df.ReadRecord(r); ++r) {
    std::string row;
    for (int f = 0; f < df.FieldCount(); ++f) row += df.Value(f) + "|";
    out.push_back(row);
  }
  return out;
}

// An item may touch the right or bottom edge: x 90 with width 10 still fits a width of 100.
bool Inside(const ItemRect& r, int width, int height) {
  return r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height;
}

// Items that only share an edge do not overlap: with x 0 and width 10 beside x 10, the test 10 <
// 10 fails. They must cross in both directions to count.
bool Overlap(const ItemRect& a, const ItemRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The note has to begin with the file name, so a note on another file that merely mentions this
// one does not count.
bool HasNote(const scaffold::Plan& plan, const std::string& file, const std::string& words) {
  return std::any_of(plan.notes.begin(), plan.notes.end(), [&](const std::string& n) {
    return n.rfind(file, 0) == 0 && n.find(words) != std::string::npos;
  });
}

// Gives each test its own copy of the foreign files and the path of a project still to be made.
// Messages shown to the user collect in ui_, which the tests read or clear.
class Scaffold : public gentest::GeneratorTest {
 protected:
  // The registry is emptied first so that exactly these two drivers are known, one for each
  // extension. The files are copied because one test adds a file to the source folder. The project
  // folder is only named here, not created, since Survey refuses a folder that exists.
  Scaffold() {
    int entry = 0;
    settings::ClearRegistry(entry);
    settings::AddRegistryEntry(entry, "XBASE", ".DBF", "QXB.DLL");
    settings::AddRegistryEntry(entry, "TQC3", ".TQB", "TQC3.DLL");
    fs::copy(ForeignDir(), dir_.path() / "old", fs::copy_options::recursive);
    source_ = dir_.path() / "old";
    project_ = dir_.path() / "SHOP";
  }

  // Runs the two steps in their order: Survey reads the source files and fills the plan, then
  // Build makes the project from that plan. A failed survey stops before Build. Callers wrap this
  // in ASSERT_TRUE because the plan is of no use to them otherwise.
  bool SurveyAndBuild(scaffold::Plan& plan) {
    if (!scaffold::Survey(scaffold::DataFilesIn(source_.string()), "Shop", project_.string(), plan))
      return false;
    std::vector<std::string> written;
    return scaffold::Build(plan, gentest::KitDir().string(), written);
  }

  fs::path source_;
  fs::path project_;
};

TEST_F(Scaffold, MakesAProjectThatGeneratesAndKeepsTheSourceFolderAsItWas) {
  // Taken before the survey, so that reading the files is covered by the comparison as well as
  // building.
  const auto before = Snapshot(source_);
  scaffold::Plan plan;
  ASSERT_TRUE(SurveyAndBuild(plan));
  EXPECT_EQ(Snapshot(source_), before) << "the source folder was written";
  // SHOP.new is the folder the work is done in before the project has its final name. It must be
  // gone once Build has succeeded.
  EXPECT_FALSE(fs::exists(dir_.path() / "SHOP.new"));

  // Three files taken; the broken one and the keyword field told about.
  std::vector<std::string> names;
  // The names are compared as a list, so the order counts too: the tests below index plan.files by
  // position.
  for (const scaffold::SourceFile& f : plan.files) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"CLIENTS.DBF", "INVOICES.DBF", "PRODUCTS.DBF"}));
  EXPECT_TRUE(HasNote(plan, "BROKEN.DBF", "cannot read it (ReadHeader - Invalid format)"))
      << ::testing::PrintToString(plan.notes);
  // The driver's words are in the note, not in a box of their own.
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages.size();
  // CLASS is a C++ keyword in capitals, which UsableFieldName turns down, so the field is reported
  // instead of passed on to the generated program.
  EXPECT_TRUE(HasNote(plan, "INVOICES.DBF", "CLASS")) << ::testing::PrintToString(plan.notes);
  EXPECT_FALSE(fs::exists(project_ / "BROKEN.DBF"));

  // The records are the originals'.
  fs::current_path(project_);
  // The bare name opens the copy in the project, now the current folder, and the absolute path
  // opens the original. Both go through the same driver, so the values must agree field by field.
  for (const char* f : {"CLIENTS.DBF", "INVOICES.DBF", "PRODUCTS.DBF"})
    EXPECT_EQ(Records("QXB.DLL", f), Records("QXB.DLL", (source_ / f).string())) << f;
  // The memo texts live in this second file. It is compared as bytes because equal records alone
  // would not show a change in its layout.
  EXPECT_EQ(ReadAll("CLIENTS.DBT"), ReadAll((source_ / "CLIENTS.DBT").string()));

  // The key of each file was found from its values; the link from it.
  ASSERT_EQ(plan.files[0].key, "CLIENTID");
  ASSERT_EQ(plan.files[1].key, "INVNO");
  ASSERT_EQ(plan.files[2].key, "CODE");
  LinkList links;
  links.Load("SHOP.lnk", true);
  // Exactly one link: a second would mean that fields which merely look alike had been joined.
  ASSERT_EQ(links.List().size(), 1u);
  const LinkRecord& link = links.List().front();
  // CLIENTID is the key of the clients and an ordinary field of the invoices, which makes it one
  // client to many invoices. Joining the parts into one string shows the whole record when the
  // check fails.
  EXPECT_EQ(link.parent_file + " " + link.parent_field + " " + link.child_file + " " +
                link.child_field + " " + link.link_type,
            "CLIENTS.DBF CLIENTID INVOICES.DBF CLIENTID LT_ONEMANY");

  DesktopFile desktop;
  desktop.Open("SHOP", false);
  EXPECT_EQ(desktop.Title(), "Shop");
  EXPECT_EQ(desktop.Menu(), "SHOP.TQM");

  // The generator takes it without a word.
  ui_.messages.clear();
  // The generator runs in the project folder, so SHOP.TQN is a relative name here and SHOPDD.cpp
  // lands beside it. A return of 0 is not enough: any message it showed is turned into a failure
  // below.
  EXPECT_EQ(RunTqgen({"--source", gentest::KitDir().string(), "SHOP.TQN"}), 0);
  EXPECT_TRUE(fs::exists("SHOPDD.cpp"));
  for (const ScriptedUI::Shown& s : ui_.messages) ADD_FAILURE() << s.message.text;
}

// Loads each written file into the model its designer uses and saves it again. Equal bytes mean
// that opening and saving a new project in the designers changes nothing.
TEST_F(Scaffold, EveryFileReadsBackThroughItsModelAndWritesTheSameBytes) {
  scaffold::Plan plan;
  ASSERT_TRUE(SurveyAndBuild(plan));
  ui_.messages.clear();   // the driver's word on the broken file
  fs::current_path(project_);
  // The second copies go to a subfolder so that the originals stay for comparison. The loop over
  // the project folder does not descend into it.
  fs::create_directory("again");
  std::set<std::string> windows;
  for (const fs::directory_entry& e : fs::directory_iterator(project_))
    if (e.path().extension() == ".TQW") windows.insert(e.path().filename().string());
  // The second products window is PRODUCT2 and not PRODUCTS2: the name stays within eight
  // characters, so the digit replaces the last letter. A shorter name such as WIDE simply gets the
  // digit added.
  EXPECT_EQ(windows, (std::set<std::string>{"CLIENTS.TQW", "INVOICES.TQW", "PRODUCT2.TQW",
                                            "PRODUCTS.TQW"}));
  for (const std::string& file : windows) {
    SCOPED_TRACE(file);
    WindowDefinition w;
    ASSERT_TRUE(w.Load(file));
    ASSERT_TRUE(w.Save("again/" + file));
    EXPECT_EQ(ReadAll("again/" + file), ReadAll(file));
  }
  MenuDefinition menu;
  ASSERT_EQ(menu.Open("SHOP.TQM"), MenuDefinition::OpenResult::File);
  ASSERT_TRUE(menu.Write("again/SHOP.TQM"));
  EXPECT_EQ(ReadAll("again/SHOP.TQM"), ReadAll("SHOP.TQM"));
  // Save writes over the file that was loaded, so its bytes have to be read beforehand.
  const std::string links_before = ReadAll("SHOP.lnk");
  LinkList links;
  links.Load("SHOP.lnk", true);
  ASSERT_TRUE(links.Save());
  EXPECT_EQ(ReadAll("SHOP.lnk"), links_before);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(Scaffold, TheMenuOpensEveryWindowAndHasTheRecordCommands) {
  scaffold::Plan plan;
  ASSERT_TRUE(SurveyAndBuild(plan));
  fs::current_path(project_);
  MenuDefinition menu;
  ASSERT_EQ(menu.Open("SHOP.TQM"), MenuDefinition::OpenResult::File);
  // A multiset, because each command below must appear exactly once in the whole menu and a plain
  // set would hide a second one.
  std::multiset<int> actions;
  std::set<std::string> opened;
  // A stack of items still to visit, which reaches submenus of any depth without recursion. The
  // order of visiting does not matter, as the results are only counted and collected.
  std::vector<const MenuItemDefinition*> pending;
  for (const MenuItemDefinition& i : menu.Items()) pending.push_back(&i);
  while (!pending.empty()) {
    const MenuItemDefinition* i = pending.back();
    pending.pop_back();
    actions.insert(i->action);
    if (i->action == kKwWindow) opened.insert(i->parameter);
    for (const MenuItemDefinition& c : i->children) pending.push_back(&c);
  }
  // PRODUCT2.TQW is not in the menu. It is the second page of a record and is reached by the
  // More... button of PRODUCTS.TQW.
  EXPECT_EQ(opened, (std::set<std::string>{"CLIENTS.TQW", "INVOICES.TQW", "PRODUCTS.TQW"}));
  for (int a : {kKwAddRecord, kKwDelete, kKwFindOrder, kKwIndexOrder, kKwNaturalOrder,
                kKwDeletedRecs, kKwImportExport, kKwTile, kKwCascade, kKwExit})
    EXPECT_EQ(actions.count(a), 1u) << KeywordText(a);
}

TEST_F(Scaffold, WindowsFitTheScreenFollowTheFieldsAndLinkOnward) {
  scaffold::Plan plan;
  ASSERT_TRUE(SurveyAndBuild(plan));
  fs::current_path(project_);
  // Filled for each window in item order and checked after the loop, once all four windows have
  // been read.
  std::map<std::string, std::vector<std::string>> buttons;
  std::vector<std::string> product_fields;
  // PRODUCTS comes before PRODUCT2 on purpose: the fields of both are gathered in one list, which
  // must end up in record order.
  for (const char* file : {"CLIENTS.TQW", "INVOICES.TQW", "PRODUCTS.TQW", "PRODUCT2.TQW"}) {
    SCOPED_TRACE(file);
    WindowDefinition w;
    ASSERT_TRUE(w.Load(file));
    EXPECT_LE(w.rect.width, scaffold::kScreenWidth);
    EXPECT_LE(w.rect.height, scaffold::kScreenHeight);
    // Starts anew for each window, since the position of a field says nothing about fields on
    // another one.
    const WindowItem* previous_field = nullptr;
    for (std::size_t i = 0; i < w.ItemCount(); ++i) {
      const WindowItem& item = w.Item(i);
      // Within the client area (outer size less frame and caption), apart.
      EXPECT_TRUE(Inside(item.rect, w.rect.width - 8, w.rect.height - 40)) << item.text;
      // Starting at i + 1 compares each pair once and never an item with itself.
      for (std::size_t j = i + 1; j < w.ItemCount(); ++j)
        EXPECT_FALSE(Overlap(item.rect, w.Item(j).rect)) << item.text << " / " << w.Item(j).text;
      // The button's text and the window it opens, with ">" between them. OK and Cancel open none,
      // so they read "OK>" and "Cancel>".
      if (item.Kind() == ItemKind::PushButton) buttons[file].push_back(item.text + ">" + item.parameter);
      if (!item.IsField()) continue;
      // Its label stands just before it, at its left.
      ASSERT_GT(i, 0u);
      // The check just before this matters: with i at 0, the unsigned i - 1 would wrap around to a
      // huge index.
      const WindowItem& label = w.Item(i - 1);
      EXPECT_EQ(label.Kind(), ItemKind::Text) << item.text;
      EXPECT_LT(label.rect.x + label.rect.width, item.rect.x) << item.text;
      // Tab order: down a column, then on to the next one to the right.
      if (previous_field) {
        // Within a column the next field is lower. At the foot of a column the next one starts at
        // the top again, so y falls but x must grow. A field that is neither lower nor further
        // right would send the Tab key backwards.
        EXPECT_TRUE(item.rect.y > previous_field->rect.y || item.rect.x > previous_field->rect.x)
            << item.text;
      }
      previous_field = &item;
      // The prefix covers PRODUCTS.TQW and PRODUCT2.TQW alike.
      if (std::string(file).rfind("PRODUCT", 0) == 0) product_fields.push_back(item.text);
      if (item.text == "NOTES") {
        EXPECT_NE(item.style & 0x0004u, 0u) << "a memo edits many lines";
      }
    }
  }
  EXPECT_EQ(buttons["CLIENTS.TQW"],
            (std::vector<std::string>{"&Invoices...>INVOICES.TQW", "OK>", "Cancel>"}));
  EXPECT_EQ(buttons["PRODUCTS.TQW"],
            (std::vector<std::string>{"&More...>PRODUCT2.TQW", "OK>", "Cancel>"}));
  // The long record is split over both windows, every field once, in order.
  ASSERT_EQ(product_fields.size(), 30u);
  // The first and last names, together with the count of 30, show that the split between the
  // windows lost nothing at either end.
  EXPECT_EQ(product_fields.front(), "CODE");
  EXPECT_EQ(product_fields.back(), "SPEC29");
  // The names after CODE rise in the order of the record, so the list is sorted only if the second
  // window carries on where the first one stopped.
  EXPECT_TRUE(std::is_sorted(product_fields.begin() + 1, product_fields.end()));
}

TEST_F(Scaffold, BadInputIsToldAndTheRestGoesOn) {
  // Two files with one base name: the second is left out.
  {
    // The new file is given by its bare name, so the current folder decides where it is created.
    // The block moves back out at its end, and twin is destroyed there, before the survey opens
    // the folder's files.
    fs::current_path(source_);
    DataFile twin("TQC3.DLL", "CLIENTS.TQB", false);
    ASSERT_TRUE(twin.Usable());
    // One character field is enough: the survey should find a readable file, so that only its name
    // can be the reason for leaving it out.
    FieldInfo f;
    f.name = "X";
    f.type = TQ_FT_CHAR;
    f.width = 4;
    f.picture = "4X";
    ASSERT_TRUE(twin.AppendField(f));
    ASSERT_TRUE(twin.WriteHeader());
    fs::current_path(dir_.path());
  }
  scaffold::Plan plan;
  ASSERT_TRUE(SurveyAndBuild(plan));
  // CLIENTS.DBF has taken the name, and both would need the same CLIENTS.TQW. The note stands
  // under the name of the file that was left out, and the build goes on with the others.
  EXPECT_TRUE(HasNote(plan, "CLIENTS.TQB", "named CLIENTS already"))
      << ::testing::PrintToString(plan.notes);

  // A project folder that exists is never written into.
  ui_.messages.clear();
  scaffold::Plan again;
  // The build above has just made this folder, so the same request now fails. It does so with a
  // single message.
  EXPECT_FALSE(scaffold::Survey(scaffold::DataFilesIn(source_.string()), "Shop",
                                project_.string(), again));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].message.text.find("already exists"), std::string::npos);

  // An empty folder, a name with nothing usable.
  fs::create_directory(dir_.path() / "empty");
  ui_.messages.clear();
  EXPECT_FALSE(scaffold::Survey(scaffold::DataFilesIn((dir_.path() / "empty").string()), "Empty",
                                (dir_.path() / "EMPTY").string(), again));
  EXPECT_EQ(ui_.messages.size(), 1u);
  // A survey that finds nothing to take must not leave its working folder behind.
  EXPECT_FALSE(fs::exists(dir_.path() / "EMPTY.new"));
  EXPECT_FALSE(scaffold::Survey({}, "***", (dir_.path() / "X").string(), again));
}

TEST(ScaffoldRules, ANewProjectGoesBesideTheOpenOne) {
  const fs::path projects = fs::path("home") / "TarquilProjects";
  // With false the folder is taken as the projects folder itself. With true it is an open
  // project's own folder, and the new project goes into the one above it.
  EXPECT_EQ(scaffold::ProjectsFolderFor(projects.string(), false), projects.string());
  EXPECT_EQ(scaffold::ProjectsFolderFor((projects / "SALES").string(), true), projects.string());
}

TEST(ScaffoldRules, NamesAndLabels) {
  // The last two names have 24 and 25 letters, the limit and one past it. CLASS and int show that
  // keywords are refused in capitals as well as in small letters, and 1ST that a digit may not
  // come first though _X1 is fine.
  struct {
    const char* name;
    bool usable;
  } const kFields[] = {{"CUSTNO", true}, {"_X1", true},    {"CLASS", false}, {"int", false},
                       {"1ST", false},   {"A-B", false},   {"", false},
                       {"ABCDEFGHIJKLMNOPQRSTUVWX", true}, {"ABCDEFGHIJKLMNOPQRSTUVWXY", false}};
  for (const auto& c : kFields) EXPECT_EQ(scaffold::UsableFieldName(c.name), c.usable) << c.name;
  EXPECT_EQ(scaffold::ApplicationName("My shop 2"), "MYSHOP2");
  // Blanks go and letters become capitals, giving 2NDOFFICE. A name may not start with a digit, so
  // an A is put before it, and A2NDOFFICE is then cut to eight characters.
  EXPECT_EQ(scaffold::ApplicationName("2nd office"), "A2NDOFFI");
  // Nothing usable is left, and the empty result tells the caller so.
  EXPECT_EQ(scaffold::ApplicationName("?!"), "");
  // The underscore becomes a blank, and each word keeps only its first letter as a capital.
  EXPECT_EQ(scaffold::TitleText("CLIENT_ID"), "Client Id");
  EXPECT_EQ(scaffold::TitleText("INVOICES"), "Invoices");
}

TEST(ScaffoldLayout, ColumnsThenWindowsAndControlsByType) {
  scaffold::SourceFile file;
  file.base = "WIDE";
  file.name = "WIDE.DBF";
  file.fields.push_back({"FLAG", TQ_FT_LOGICAL, 1, 0});
  file.fields.push_back({"NOTE", TQ_FT_MEMO, 10, 0});
  // Together with FLAG and NOTE this makes 62 fields, F100 to F159 being the long run. That is too
  // many for two windows of the largest size, so first, middle and last pages all occur.
  for (int i = 0; i < 60; ++i) file.fields.push_back({"F" + std::to_string(100 + i), TQ_FT_CHAR, 30, 0});
  const std::vector<scaffold::WindowPage> pages = scaffold::LayoutWindows(file, {"CHILD"});
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages[0].name, "WIDE");
  EXPECT_EQ(pages[1].name, "WIDE2");
  EXPECT_EQ(pages[0].fields[0].control, scaffold::FieldControl::CheckBox);
  EXPECT_EQ(pages[0].fields[1].control, scaffold::FieldControl::MultiLine);
  // Summed over the pages and compared with the 62 at the end, so a field dropped at a page break
  // is noticed.
  std::size_t placed = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const scaffold::WindowPage& page = pages[p];
    EXPECT_LE(page.width, scaffold::kScreenWidth);
    EXPECT_LE(page.height, scaffold::kScreenHeight);
    placed += page.fields.size();
    std::vector<std::string> captions;
    for (const scaffold::PlacedButton& b : page.buttons) captions.push_back(b.caption);
    // The child's button on the first window only; More... on all but the last.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "&Child..."), p == 0 ? 1 : 0);
    // The last page has nowhere to lead, so p + 1 equals the page count there and no such button
    // is expected.
    EXPECT_EQ(std::count(captions.begin(), captions.end(), "&More..."),
              p + 1 < pages.size() ? 1 : 0);
    for (const scaffold::PlacedField& f : page.fields) {
      EXPECT_EQ(f.field_rect.x % scaffold::kGrid, 0);
      EXPECT_EQ(f.field_rect.y % scaffold::kGrid, 0);
      // Strictly less, so there is a gap between the label and its field.
      EXPECT_EQ(f.label_rect.x + f.label_rect.width < f.field_rect.x, true) << f.name;
    }
  }
  EXPECT_EQ(placed, file.fields.size());
}

TEST_F(Scaffold, TheCommandLinePrintsTheLinksAndMakesTheProject) {
  // The links are printed to standard output, which has to be captured around the call. The two
  // failing calls further down run after the capture has ended.
  testing::internal::CaptureStdout();
  const int rc = scaffold::RunScaffoldCommand(
      {"--source", gentest::KitDir().string(), "--into", dir_.path().string(), "--scaffold",
       source_.string(), "Shop"});
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  EXPECT_NE(out.find("link CLIENTS.DBF CLIENTID -> INVOICES.DBF CLIENTID"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(project_ / "SHOP.TQN"));
  // A wrong number of operands gives 2, while a proper command whose folder cannot be used gives
  // 1. Scripts can tell the two apart.
  EXPECT_EQ(scaffold::RunScaffoldCommand({"--scaffold", "only-one"}), 2);
  EXPECT_EQ(scaffold::RunScaffoldCommand({"--scaffold", (dir_.path() / "nowhere").string(), "X"}), 1);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

TEST_F(Scaffold, TheDialogListsTheFolderFindsLinksAndCreatesOnlyWhatIsChosen) {
  // The first folder is where new projects go, and the second holds the kit that Build copies from
  // or refers to.
  scaffold::ScaffoldDialog dialog(dir_.path().string(), gentest::KitDir().string());
  dialog.SetFolder(source_.string());
  // BROKEN.DBF is still in the list: setting the folder only looks for data files by name, and
  // none is opened before FindLinks.
  EXPECT_EQ(dialog.FileNames(),
            (std::vector<std::string>{"BROKEN.DBF", "CLIENTS.DBF", "INVOICES.DBF", "PRODUCTS.DBF"}));
  EXPECT_EQ(dialog.Chosen(), std::vector<bool>(4, true));
  // Without a name nothing is read.
  EXPECT_FALSE(dialog.FindLinks());
  dialog.SetName("Shop");
  EXPECT_EQ(dialog.ProjectFolder(), project_.string());
  // Only the clients and the invoices.
  dialog.ChooseOnly({1, 2});
  ASSERT_TRUE(dialog.FindLinks());
  EXPECT_EQ(dialog.LinkRows(), (std::vector<std::string>{"CLIENTS.DBF CLIENTID -> INVOICES.DBF"}));
  EXPECT_EQ(dialog.LinkTicks(), (std::vector<bool>{true}));
  EXPECT_TRUE(fs::exists(dir_.path() / "SHOP.new"));
  // The link unticked: the project has no link, and no link button.
  dialog.TickOnly({});
  // Create follows the ticks as they stand now and not as FindLinks left them.
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(dialog.Desktop(), (project_ / "SHOP.TQN").string());
  EXPECT_FALSE(fs::exists(project_ / "PRODUCTS.DBF"));
  EXPECT_TRUE(ReadAll((project_ / "SHOP.lnk").string()).empty());
  // The button is derived from the link, so it has to disappear together with it.
  EXPECT_EQ(ReadAll((project_ / "CLIENTS.TQW").string()).find("&Invoices..."), std::string::npos);
}

TEST_F(Scaffold, ACancelledDialogLeavesNothingBehind) {
  {
    // The dialog lives in a block of its own, so the checks after it also cover whatever its
    // destructor does.
    scaffold::ScaffoldDialog dialog(dir_.path().string(), gentest::KitDir().string());
    dialog.SetFolder(source_.string());
    dialog.SetName("Shop");
    ASSERT_TRUE(dialog.FindLinks());
    ASSERT_TRUE(fs::exists(dir_.path() / "SHOP.new"));
    dialog.SetName("Other");   // a new name forgets what was read
    EXPECT_FALSE(fs::exists(dir_.path() / "SHOP.new"));
    ASSERT_TRUE(dialog.FindLinks());
    dialog.Cancel();
  }
  // Cancel removes the working folder made by the second FindLinks, under the new name, and no
  // project folder may have appeared.
  EXPECT_FALSE(fs::exists(dir_.path() / "OTHER.new"));
  EXPECT_FALSE(fs::exists(dir_.path() / "OTHER"));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// Files that bring their own definitions and indexes keep them: the sample's
// data files come back with their definition files unchanged, their indexes,
// and the sample's own two links.
TEST_F(Scaffold, FilesWithDefinitionsKeepThemAndTheirIndexes) {
  // The way to the sample goes up from the test data folder. It is made absolute because the
  // current folder changes below.
  const fs::path examples = fs::absolute(fs::path(gentest::TestData("..")) / ".." / "examples");
  scaffold::Plan plan;
  ASSERT_TRUE(scaffold::Survey(scaffold::DataFilesIn(examples.string()), "Sales", project_.string(),
                               plan));
  std::vector<std::string> written;
  ASSERT_TRUE(scaffold::Build(plan, gentest::KitDir().string(), written));
  for (const char* aux : {"CUSTOMER.ABF", "ORDERS.ABF", "ITEMS.AQB"})
    EXPECT_EQ(ReadAll((project_ / aux).string()), ReadAll((examples / aux).string())) << aux;
  // The links are the same byte for byte, so neither the order nor the form of the records may
  // differ from the sample's.
  EXPECT_EQ(ReadAll((project_ / "SALES.lnk").string()), ReadAll((examples / "SALES.lnk").string()));
  fs::current_path(project_);
  DataFile customers("QXB.DLL", "CUSTOMER.DBF", true);
  ASSERT_TRUE(customers.Usable());
  std::vector<std::string> indexes;
  // The project's copy is opened through the driver here, so this shows the indexes really work
  // with the data file and are not just named in a definition.
  for (const DataFileIndex& i : customers.Indexes()) indexes.push_back(i.field_name);
  EXPECT_EQ(indexes, (std::vector<std::string>{"CUSTNO", "NAME", "SINCE"}));
  EXPECT_TRUE(plan.notes.empty()) << ::testing::PrintToString(plan.notes);

  // Without their definition files the indexes the driver knows still count.
  // (A folder name of its own: on Windows "bare" would be the project BARE.)
  const fs::path bare = dir_.path() / "nodefs";
  fs::copy(examples, bare, fs::copy_options::recursive);
  // What remains is the data files and their index files, so the driver is the only source of
  // knowledge about indexes.
  for (const char* aux : {"CUSTOMER.ABF", "ORDERS.ABF", "ITEMS.AQB"}) fs::remove(bare / aux);
  scaffold::Plan again;
  ASSERT_TRUE(scaffold::Survey(scaffold::DataFilesIn(bare.string()), "Bare",
                               (dir_.path() / "BARE").string(), again));
  ASSERT_TRUE(scaffold::Build(again, gentest::KitDir().string(), written));
  fs::current_path(dir_.path() / "BARE");
  FieldDefinition name;
  // The definition file was made by the scaffold this time. It is looked up by the bare name of
  // the data file, which is why the current folder was changed first.
  ASSERT_EQ(AuxFile::LookUpFieldDefinition("CUSTOMER.DBF", "NAME", name), AuxFile::Lookup::Found);
  EXPECT_TRUE(name.indexed);
  EXPECT_FALSE(name.unique);
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The data file designer opened on each new data file and accepted at once
// leaves every file of the project as the scaffold wrote it.
TEST_F(Scaffold, TheDataFileDesignerAcceptsTheNewFilesWithoutAChange) {
  scaffold::Plan plan;
  ASSERT_TRUE(SurveyAndBuild(plan));
  ui_.messages.clear();
  fs::current_path(project_);
  // Covers every file of the project, so a change to a definition, index or link file would show
  // as well as one to the data.
  const auto before = Snapshot(project_);
  for (const char* file : {"CLIENTS.DBF", "INVOICES.DBF", "PRODUCTS.DBF"}) {
    SCOPED_TRACE(file);
    DataFileDesigner designer;
    ASSERT_TRUE(designer.Open(file, "SHOP.TQN"));
    // The definitions agree with the data file: nothing to restructure.
    EXPECT_FALSE(designer.Changed());
    // Both counts come from the same open designer: its own definitions and the data file's
    // header.
    EXPECT_EQ(designer.FieldCount(), designer.File()->FieldCount());
    EXPECT_TRUE(designer.Accept());
    designer.Close();
  }
  const auto after = Snapshot(project_);
  // Two passes are needed. This one finds files that are gone or changed, and the one below finds
  // files that are new.
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name << " is gone";
    // Comparing inside EXPECT_TRUE reports the name only. EXPECT_EQ would print the bytes of both
    // files.
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
  for (const auto& [name, bytes] : after)
    EXPECT_TRUE(before.count(name)) << name << " is new";
  for (const ScriptedUI::Shown& s : ui_.messages) ADD_FAILURE() << s.message.text;
}

}  // namespace
}  // namespace tq
