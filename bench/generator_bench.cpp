// Generator benchmark (not a test): how long Generate takes for a large
// application, and how that time grows with the number of window items.
//
//   tq_generator_bench [--items N,N,...] [--fields N] [--repeat N]
//                      [--folder DIR] [--kit DIR]
//
// The project is made in a fresh folder through the system's own models and
// drivers, as the designers would write it: 100 xBase data files linked as
// a tree (each file's PARENT field points at the ID of the file it belongs
// to), each with --fields fields (default 40) of every kind of definition
// (labels, pictures, defaults, validations, selections, disabling formulas,
// key filters, help texts); 49 windows, window w showing the fields of the
// files w, w + 49 and w + 98 as labelled fields with push buttons and
// calculated texts among them; a menu that opens every window. For each
// count of items per window (default 10,25,50,100; at most 100, the item
// identifiers of one window step by 100) the windows are written anew and
// three things are timed, each the best of --repeat runs (default 5): a
// generation whose outputs were removed first, so that every file is
// written (the run must report that it wrote each of them); a generation
// with nothing changed, which must write nothing; and `cp` of the same
// output files into an emptied folder, so that it makes as many files as
// the fresh generation does, from files that are warm in the cache as the
// definition files are.
//
// What each figure holds: a generation is timed inside this process, from
// the call to its return, files synced to the disk included (a generation
// reports success only once its files are there); `cp` is timed around
// std::system, so its figure holds the start of a shell and of cp, which
// the "start ms" column shows alone (the same std::system of a program
// that does nothing), and cp syncs nothing.
//
// The report gives, for each size, the time per item and the time each
// added item costs over the size before; in a linear generator the latter
// stays level. Any message shown during a run makes the benchmark fail:
// only a clean generation is timed.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "desktop/desktop_file.h"
#include "generator/app_generator.h"
#include "generator/file_header.h"
#include "generator/link_list.h"
#include "menudesign/menu_definition.h"
#include "platform/fs.h"
#include "windowdesign/keywords.h"
#include "windowdesign/style_lines.h"
#include "windowdesign/window_definition.h"

#ifndef TQ_KIT_DIR
// Used only when --kit is not given. A relative path counts from the directory the program is
// started in, since main makes it absolute before moving to the work folder.
#define TQ_KIT_DIR "kit"
#endif

namespace fs = std::filesystem;
using namespace tq;

namespace {

// WriteMenu lays the windows out as seven pop-ups of seven, so this count and the loops there must
// change together.
constexpr int kWindows = 49;
// Files are numbered 0 to 99, which keeps every name at two digits, D00.DBF to D99.DBF.
constexpr int kDataFiles = 100;
constexpr int kMaxItemsPerWindow = 100;
constexpr char kAppName[] = "BENCH";

// Counts what a run shows; the console prints it.
class CountingUI : public ConsoleUI {
 public:
  // The count is never reset, so a message shown while the project is being written also fails the
  // check after the first Generate.
  int Show(const MessageRequest& m) override {
    ++shown;
    return ConsoleUI::Show(m);
  }
  int shown = 0;
};

// The result is always false, so a caller can report and fail in one expression, as in "return
// links.Save() || Fail(...)".
bool Fail(const std::string& what) {
  std::fprintf(stderr, "generator-bench: %s\n", what.c_str());
  return false;
}

// Pads to at least two digits: prefix "D" and 3 give "D03". The buffer leaves room for short
// prefixes only, and snprintf cuts anything longer.
std::string Numbered(const char* prefix, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%02d", prefix, n);
  return text;
}
std::string DataFileName(int f) { return Numbered("D", f) + ".DBF"; }
std::string WindowName(int w) { return Numbered("W", w); }
// Each file has up to three children: 1, 2 and 3 belong to 0, 4 belongs to 1, and 99 to 32. A
// parent's number is always lower than its child's. File 0 would yield itself, so callers leave it
// out.
int ParentOf(int f) { return (f - 1) / 3; }

// ---- Data files ---------------------------------------------------------------

struct BenchField {
  // The order of name, type and picture matters: FieldsOf fills these three by position in its
  // braces.
  std::string name;
  int type = kTypeChar;
  std::string picture;
  bool indexed = false, unique = false, primary = false;
  std::string key_filter = "None";
  std::string default_value, disable_when, help;
  std::vector<std::string> validations, selections;
};

// The fields of data file f: its ID, the PARENT link (not for the root),
// then a cycle of the kinds of field a real file has.
std::vector<BenchField> FieldsOf(int f, int count) {
  // The result depends on f and count alone, so WriteWindow can call this again and get the very
  // fields CreateDataFile wrote, without reading the files back.
  std::vector<BenchField> fields;
  BenchField id{"ID", kTypeNumeric, "6#"};
  id.indexed = id.unique = id.primary = true;
  id.validations = {"Value > 0  --  Data Must Be Greater Than Zero"};
  id.help = "Number of the record";
  fields.push_back(id);
  if (f > 0) {
    BenchField parent{"PARENT", kTypeNumeric, "6#"};
    parent.indexed = true;
    parent.default_value = "Previous Record";
    // The selection looks up the same parent and ID field that WriteLinks records as a link, so
    // both must go through ParentOf.
    parent.selections = {"CrossRef(" + DataFileName(ParentOf(f)) + ",ID)"};
    parent.help = "The record of " + DataFileName(ParentOf(f)) + " this one belongs to";
    fields.push_back(parent);
  }
  // Numbering goes on from the fields already there, so a field's number is its position: the root
  // starts at F01, the other files at F02, and each list ends with exactly count fields as long as
  // count is at least 2.
  for (int i = static_cast<int>(fields.size()); i < count; ++i) {
    BenchField b{Numbered("F", i)};
    b.help = "Field " + std::to_string(i) + " of " + DataFileName(f);
    switch (i % 6) {
      case 0:
        b.picture = "20S";
        b.validations = {"Not Empty  --  Needs A Value"};
        // Every second field of this kind is indexed: with 40 fields these are F12, F24 and F36,
        // while F06, F18 and F30 have no key.
        if (i % 12 == 0) {
          b.indexed = true;
          b.key_filter = "UpperCase";
        }
        break;
      case 1:
        b.type = kTypeNumeric;
        b.picture = "8#";
        b.default_value = "Formula:1";
        b.validations = {"Value > 0  --  Data Must Be Greater Than Zero"};
        break;
      case 2:
        b.type = kTypeDate;
        b.default_value = "Current_Date";
        break;
      case 3:
        b.type = kTypeBoolean;
        b.picture = "X";
        break;
      case 4:
        b.type = kTypeCurrency;
        b.picture = "$##,###.##";
        b.disable_when = "Formula:1";
        break;
      default:
        b.picture = "8X";
        b.default_value = "Formula:\"Open\"";
        b.validations = {"Selections Only  --  NA"};
        b.selections = {"Closed", "Open", "Paid"};
        break;
    }
    fields.push_back(b);
  }
  return fields;
}

// Works in two passes: the first creates the data file and its header through the driver, the
// second writes the designer's definition of each field, using the stored form worked out in the
// first.
bool CreateDataFile(int f, const std::string& library, int field_count) {
  const std::string path = DataFileName(f);
  const std::vector<BenchField> fields = FieldsOf(f, field_count);
  std::vector<StoredField> stored;
  // Declared outside the block because the second pass needs the limits for the key sizes after df
  // is gone.
  FieldLimits limits;
  {
    DataFile df(library, path, false);
    if (!df.Usable()) return Fail("cannot create " + path);
    const FileCaps& caps = df.Capabilities();
    // The limits are taken from the raw bytes of the capabilities structure, so FileCaps must span
    // at least kFileCapsSize bytes.
    limits = FieldLimitsFromCaps(std::span<const unsigned char, kFileCapsSize>(
        reinterpret_cast<const unsigned char*>(&caps), kFileCapsSize));
    for (const BenchField& b : fields) {
      StoredField s;
      // Turns the designer's type and picture into the type, width and decimals the driver can
      // store. A field that does not fit the limits ends the whole run.
      if (!StoredFieldOf(b.type, b.picture, limits, 0, s)) return Fail(path + " " + b.name);
      FieldInfo info;
      info.name = b.name;
      info.type = static_cast<std::int32_t>(s.type);
      info.picture = s.picture;
      info.width = s.width;
      info.decimals = s.decimals;
      info.indexed = b.indexed;
      if (!df.AppendField(info)) return Fail("cannot add " + b.name + " to " + path);
      // One entry is added per field and a failure returns at once, so stored[i] belongs to
      // fields[i] in the second pass.
      stored.push_back(s);
    }
    if (!df.WriteHeader()) return Fail("cannot write the header of " + path);
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const BenchField& b = fields[i];
    const StoredField& s = stored[i];
    FieldDefinition def;
    def.name = b.name;
    def.label = b.name == "ID" ? "Number" : "Label of " + b.name;
    def.baseType = s.baseKeyword;
    def.width = s.width;
    def.decimals = s.decimals;
    // The looked-up entry is used without a null test, so a BenchField type must be one the
    // designer's table knows.
    def.displayType = std::string(DesignerTypeAt(b.type)->displayType);
    def.picture = s.picture;
    def.indexed = b.indexed;
    def.unique = b.unique;
    def.keySize = std::to_string(KeySizeFor(b.type, b.picture, limits).keySize);
    def.keyFilter = b.key_filter;
    def.defaultValue = b.default_value;
    def.disableWhen = b.disable_when;
    def.validations = b.validations;
    def.helpText = b.help;
    def.selections = b.selections;
    if (!AuxFile::WriteFieldDefinition(path, def, b.primary))
      return Fail("cannot write the definition of " + b.name + " in " + path);
  }
  return true;
}

bool WriteLinks() {
  LinkList links;
  links.SetPath(std::string(kAppName) + ".lnk");
  // Starts at 1 because the root has no PARENT field, which gives 99 links for 100 files.
  for (int f = 1; f < kDataFiles; ++f) {
    const std::string parent = DataFileName(ParentOf(f)), child = DataFileName(f);
    links.AddLink(parent, "ID", child, "PARENT",
                  LinkList::Classify(parent, "ID", child, "PARENT", false));
  }
  return links.Save() || Fail("cannot write the link file");
}

// ---- Windows, menu, desktop -----------------------------------------------------

std::vector<int> FilesOfWindow(int w) {
  std::vector<int> files;
  // Windows 0 and 1 get three files (0, 49, 98 and 1, 50, 99), the others two (2 and 51 for window
  // 2). The list is never empty for a valid w, which WriteWindow needs for its remainder and for
  // front().
  for (int f = w; f < kDataFiles; f += kWindows) files.push_back(f);
  return files;
}

// Window w with `items` items: per five, two labelled fields and one push
// button or calculated text.
bool WriteWindow(int w, int items, int field_count) {
  WindowDefinition win;
  win.caption = "Window " + std::to_string(w);
  win.rect = {10, 10, 640, 480};
  const std::vector<int> files = FilesOfWindow(w);
  int fields_placed = 0;
  // k counts places in the layout, not items, since one turn may add a label and a field. For 10
  // items the turns add 2, 2, 1, 2, 2 and 1.
  for (int k = 0; static_cast<int>(win.ItemCount()) < items; ++k) {
    // Even places go in the left column and odd ones in the right, two to a row, with rows 30
    // apart: k = 5 lands at x 330, y 70.
    const std::int16_t x = static_cast<std::int16_t>(k % 2 == 0 ? 10 : 330);
    const std::int16_t y = static_cast<std::int16_t>(10 + (k / 2) * 30);
    const int left = items - static_cast<int>(win.ItemCount());
    // A labelled field takes two items, so with one left the turn falls through to a single item
    // and the window ends with exactly the count asked for.
    if (k % 3 != 2 && left >= 2) {
      // Takes the files in turn and moves to the next field after each round. Window 2 shows ID of
      // D02, ID of D51, PARENT of D02, PARENT of D51 and so on, starting again at ID when the
      // fields run out.
      const int file = files[static_cast<std::size_t>(fields_placed) % files.size()];
      const std::vector<BenchField> fields = FieldsOf(file, field_count);
      const BenchField& b =
          fields[static_cast<std::size_t>(fields_placed / static_cast<int>(files.size())) %
                 fields.size()];
      ++fields_placed;
      // This reference is still used by AttachLabel after the field has been appended, so it
      // relies on Append leaving earlier items in place.
      WindowItem& label = win.Append(ItemKind::Text);
      label.text = "Label of " + b.name;
      label.picture.clear();
      label.rect = {x, static_cast<std::int16_t>(y + 2), 120, 26};
      label.style |= kStyleRight;
      WindowItem& field = win.Append(ItemKind::Field);
      field.text = b.name;
      field.second_text = DataFileName(file);
      field.rect = {static_cast<std::int16_t>(x + 130), y, 160, 28};
      win.AttachLabel(field, label);
    } else if (k % 2 == 0) {
      WindowItem& button = win.Append(ItemKind::PushButton);
      button.text = "&Next " + std::to_string(k);
      button.action = kKwWindow;
      // The windows form a ring, the last one leading back to W00. The target may not be written
      // yet at this point, but all windows exist before Generate runs.
      button.parameter = WindowName((w + 1) % kWindows) + ".TQW";
      button.rect = {x, y, 100, 30};
    } else {
      const int file = files.front();
      WindowItem& calc = win.Append(ItemKind::Text);
      calc.text = "Sum " + std::to_string(k);
      calc.calculated = true;
      calc.second_text = "FIELD(" + DataFileName(file) + ",ID) * 2 + 1";
      calc.picture = "8#";
      calc.rect = {x, y, 160, 26};
    }
  }
  // The name does not depend on the item count, so each size replaces the windows of the size
  // before.
  return win.Save(WindowName(w) + ".TQW") || Fail("cannot write window " + WindowName(w));
}

MenuItemDefinition MenuItem(const std::string& text, int action, const std::string& parameter) {
  MenuItemDefinition item;
  item.text = text;
  item.action = action;
  item.parameter = parameter;
  item.help = "Opens " + parameter;
  return item;
}

bool WriteMenu() {
  MenuDefinition menu;
  MenuDefinition::ItemList& bar = menu.Items();
  // Seven pop-ups of seven windows each.
  for (int p = 0; p < 7; ++p) {
    MenuItemDefinition popup = MenuItem("&Group " + std::to_string(p), kKwNothing, "");
    // Replaces the help MenuItem made from the parameter, which is empty for a pop-up.
    popup.help = "Windows of group " + std::to_string(p);
    for (int w = p * 7; w < p * 7 + 7; ++w)
      popup.AddChild(MenuItem("Window &" + std::to_string(w), kKwWindow, WindowName(w) + ".TQW"));
    bar.push_back(std::move(popup));
  }
  bar.push_back(MenuItem("E&xit", kKwExit, ""));
  return menu.Write(std::string(kAppName) + ".TQM") || Fail("cannot write the menu");
}

bool WriteDesktop() {
  DesktopFile desktop;
  desktop.Open(kAppName, true);
  desktop.SetTitle("Generator Bench");
  desktop.SetIcon("Default.ico");
  // Must be the name WriteMenu saves under, here BENCH.TQM.
  desktop.SetMenu(std::string(kAppName) + ".TQM");
  desktop.SetReGenerate(true);
  desktop.SetMaxUsers(1);
  return desktop.Commit() || Fail("cannot write the desktop");
}

// All names written from here on are relative, so the work folder must already be the current
// directory.
bool WriteProject(const fs::path& kit, int field_count) {
  int entry = 0;
  settings::ClearRegistry(entry);
  settings::AddRegistryEntry(entry, "XBASE", ".DBF", "QXB.DLL");
  settings::SetCompiler(settings::kOtherCompiler);
  // The lookup comes after the registry entry for .DBF has been added. One lookup serves all
  // files, since they share the extension.
  const std::optional<DriverEntry> driver = DriverForFile(DataFileName(0));
  if (!driver) return Fail("no driver for .DBF");
  // Ascending order means a parent file is there before the definitions of its children refer to
  // it.
  for (int f = 0; f < kDataFiles; ++f)
    if (!CreateDataFile(f, driver->library, field_count)) return false;
  std::error_code ec;
  fs::copy_file(kit / "Default.ico", "Default.ico", fs::copy_options::overwrite_existing, ec);
  if (ec) return Fail("cannot copy " + (kit / "Default.ico").string());
  return WriteLinks() && WriteMenu() && WriteDesktop();
}

// ---- Timing -----------------------------------------------------------------------

std::vector<int> ParseList(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    char* end = nullptr;
    const long v = std::strtol(part.c_str(), &end, 10);
    // One bad part rejects the whole list: "10,x", "25x", "10,,25" and "0" all give an empty list,
    // which main answers with the usage text.
    if (part.empty() || *end || v < 1) return {};
    out.push_back(static_cast<int>(v));
  }
  return out;
}

bool SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  return _putenv_s(name, value.c_str()) == 0;
#else
  return setenv(name, value.c_str(), 1) == 0;
#endif
}

int Usage() {
  std::fputs(
      "usage: tq_generator_bench [--items N,N,...] [--fields N] [--repeat N] [--folder DIR] "
      "[--kit DIR]\n",
      stderr);
  // Exit code 2 stands for wrong arguments or a wrong kit folder, 1 for a run that failed.
  return 2;
}

struct Result {
  int items_per_window = 0;
  long total_items = 0;
  double seconds = 0;   // a generation that writes every file
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The names of the regular files of the current folder.
std::vector<std::string> FolderFiles() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(fs::current_path(), ec))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {10, 25, 50, 100};
  int field_count = 40, repeat = 5;
  std::string folder, kit_text = TQ_KIT_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    if (a == "--items")
      sizes = ParseList(v);
    else if (a == "--fields")
      field_count = std::atoi(v.c_str());
    else if (a == "--repeat")
      repeat = std::atoi(v.c_str());
    else if (a == "--folder")
      folder = v;
    else if (a == "--kit")
      kit_text = v;
    else
      return Usage();
  }
  if (sizes.empty() || field_count < 2 || field_count > 99 || repeat < 1) return Usage();
  for (int s : sizes)
    if (s > kMaxItemsPerWindow) return Usage();
  std::sort(sizes.begin(), sizes.end());

  std::error_code ec;
  const fs::path kit = fs::absolute(kit_text, ec);
  if (!fs::is_regular_file(kit / "MAKEFILE.OTH")) {
    Fail(kit.string() + " is not the kit");
    return 2;
  }
  const fs::path work = folder.empty() ? fs::temp_directory_path() / "tq-generator-bench"
                                       : fs::absolute(folder, ec);
  fs::remove_all(work, ec);
  if (!fs::create_directories(work, ec)) {
    Fail("cannot make " + work.string());
    return 1;
  }
  SetEnv("TARQUIL_INI", (work / "Tarquil.Ini").string());

  CountingUI ui;
  SetUI(&ui);
  const std::string old_dir = platform::CurrentDirectory();
  platform::SetCurrentDirectory(work.string());

  bool ok = WriteProject(kit, field_count);
  std::printf("Generator benchmark: %d windows over %d linked data files of %d fields, in %s\n",
              kWindows, kDataFiles, field_count, work.string().c_str());
  std::printf("%10s %8s %10s %10s %8s %9s %9s %12s %14s\n", "items/win", "items", "fresh ms",
              "same ms", "cp ms", "start ms", "fresh/cp", "us per item", "us per added");
  std::vector<Result> results;
  std::vector<std::string> inputs, outputs;
  const fs::path copies = work / "copies";
  fs::create_directories(copies, ec);
  // A generation that must write `expected` files (any count when negative).
  const auto generate = [&](long expected) {
    DesktopFile desktop;
    desktop.Open(kAppName, true);
    GenerateOptions options;
    options.source_dir = kit.string();
    std::size_t written = 0;
    options.files_written = &written;
    // Each run as the first of its program (as tqgen runs), or the menu's
    // pop-up numbers would go on from the run before and change N.h.
    gen::GenerationSession session;
    session.header_date = "01/01/24";
    options.session = &session;
    const auto start = std::chrono::steady_clock::now();
    if (!Generate(kAppName, desktop, 0, options)) {
      Fail("Generate failed");
      return -1.0;
    }
    const double took = Seconds(start);
    if (ui.shown > 0) {
      Fail("the generation showed messages");
      return -1.0;
    }
    if (expected >= 0 && static_cast<long>(written) != expected) {
      Fail("the generation wrote " + std::to_string(written) + " files, not " +
           std::to_string(expected));
      return -1.0;
    }
    return took;
  };
  const auto timed_system = [&](const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      Fail(command + " failed");
      return -1.0;
    }
    return Seconds(start);
  };
  for (int size : sizes) {
    if (!ok) break;
    for (int w = 0; w < kWindows && ok; ++w) ok = WriteWindow(w, size, field_count);
    if (!ok) break;
    double best = 1e30, same = 1e30, copy = 1e30, start = 1e30;
    if (inputs.empty()) inputs = FolderFiles();   // the project, before anything is generated
    for (int r = 0; r < repeat && ok; ++r) {
      for (const std::string& f : outputs) fs::remove(f, ec);
      const double fresh = generate(outputs.empty() ? -1 : static_cast<long>(outputs.size()));
      ok = fresh >= 0;
      best = std::min(best, fresh);
      if (ok && outputs.empty()) {
        // What the first run made beside the project's own files.
        for (const std::string& f : FolderFiles())
          if (!std::binary_search(inputs.begin(), inputs.end(), f)) outputs.push_back(f);
      }
    }
    for (int r = 0; r < repeat && ok; ++r) {
      const double unchanged = generate(0);
      ok = unchanged >= 0;
      same = std::min(same, unchanged);
    }
    std::string cp = "cp";
    for (const std::string& f : outputs) cp += " '" + f + "'";
    cp += " '" + copies.string() + "/'";
    for (int r = 0; r < repeat && ok; ++r) {
      fs::remove_all(copies, ec);
      fs::create_directories(copies, ec);
      const double took = timed_system(cp);
      ok = took >= 0;
      copy = std::min(copy, took);
      const double nothing = timed_system("true");
      ok = ok && nothing >= 0;
      start = std::min(start, nothing);
    }
    if (!ok) break;
    Result res{size, static_cast<long>(size) * kWindows, best};
    char marginal[32] = "-";
    if (!results.empty()) {
      const Result& prev = results.back();
      std::snprintf(marginal, sizeof marginal, "%.2f",
                    (res.seconds - prev.seconds) * 1e6 /
                        static_cast<double>(res.total_items - prev.total_items));
    }
    std::printf("%10d %8ld %10.1f %10.1f %8.1f %9.1f %9.1f %12.2f %14s\n", res.items_per_window,
                res.total_items, res.seconds * 1e3, same * 1e3, copy * 1e3, start * 1e3,
                res.seconds / copy,
                res.seconds * 1e6 / static_cast<double>(res.total_items), marginal);
    results.push_back(res);
  }
  if (ok) {
    std::uintmax_t bytes = 0;
    for (const std::string& f : outputs) bytes += fs::file_size(f, ec);
    std::printf("each generation and each cp: %zu files, %ju bytes at the largest size\n",
                outputs.size(), bytes);
  }
  platform::SetCurrentDirectory(old_dir);
  SetUI(nullptr);
  if (!ok) return 1;

  // Linear growth: the cost of the added items stays level from the first
  // step to the last (a quadratic cost would double it with each doubling).
  if (results.size() >= 3) {
    const auto step_cost = [&](std::size_t i) {
      return (results[i].seconds - results[i - 1].seconds) /
             static_cast<double>(results[i].total_items - results[i - 1].total_items);
    };
    const double first = step_cost(1), last = step_cost(results.size() - 1);
    const double ratio = first > 0 ? last / first : 0;
    std::printf("cost of an added item, last step over first: %.2f (%s)\n", ratio,
                ratio < 1.5 ? "linear" : "grows faster than linear");
  }
  return 0;
}
