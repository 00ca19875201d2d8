/*
 * Turns a set of existing data files into a new desktop project. Survey copies the files into a
 * staging folder beside the future project, reads their fields, finds a key for each and guesses
 * links; the resulting Plan can then be changed before Build. Build writes definitions, indexes,
 * windows, menu, links and desktop file into the same staging folder and renames it to the project
 * folder only when all of that succeeded. Abandon deletes the staging folder. The data file and
 * definition calls use bare file names, so they depend on the staging folder being the current
 * directory.
 */
#include "scaffold/scaffold.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "common/filecopy.h"
#include "common/menuflags.h"
#include "common/messages.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/registry.h"
#include "datafile/aux_file.h"
#include "driverabi/field_descriptor.h"
#include "datafile/field_types.h"
#include "datafile/keys.h"
#include "common/text_rules.h"
#include "desktop/desktop_file.h"
#include "generator/link_list.h"
#include "menudesign/menu_definition.h"
#include "platform/fs.h"
#include "scaffold/window_layout.h"
#include "windowdesign/style_lines.h"
#include "windowdesign/window_definition.h"

namespace fs = std::filesystem;

namespace tq::scaffold {
namespace {

using textrules::EqualsNoCase;
using textrules::UpperCase;

// Longest field name UsableFieldName accepts; a field with a longer name stays in the data file
// but is marked unusable.
constexpr std::size_t kFieldNameMax = 24;

// Words of C++ that a name may not be: the generated program is C++.
constexpr const char* kKeywords[] = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
    "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
    "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
    "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
    "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
    "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

// Messages of the scaffold, shown as they stand.
constexpr char kNoName[] = "The application needs a name of letters and digits.";
// Patterns with %s go through Format, which fills in one value, so each may hold a single
// placeholder.
constexpr char kProjectExists[] = "The project folder already exists: %s";
constexpr char kNoDataFiles[] = "No data file could be taken from the chosen files.";
constexpr char kCannotStage[] = "Unable To Create File: %s";
constexpr char kCannotWrite[] = "The new project could not be written: %s";

// Goes through UI(), so a message sent while a ListeningUI is installed is collected and not
// shown.
void Say(BoxKind kind, const std::string& text, Owner owner) {
  MessageRequest m;
  m.kind = kind;
  m.text = text;
  m.caption = "Tarquil For Windows!";
  m.owner = owner;
  UI().Show(m);
}

// Replaces the first %s as plain text and not through printf, so a percent sign in a path does no
// harm. A pattern without %s comes back unchanged.
std::string Format(const char* pattern, const std::string& value) {
  std::string out = pattern;
  const std::size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, value);
  return out;
}

// Cuts at the first dot while ExtensionOf cuts at the last: ORDERS.OLD.DBF gives the base ORDERS
// and the extension .DBF, and Survey then stages it as ORDERS.DBF.
std::string BaseOf(const std::string& file_name) {
  const std::size_t dot = file_name.find('.');
  return dot == std::string::npos ? file_name : file_name.substr(0, dot);
}

std::string ExtensionOf(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  return dot == std::string::npos ? std::string() : file_name.substr(dot);
}

// An empty string counts as blank too, since all_of is true for an empty range.
bool Blank(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// The field that is the file's single-field unique key: the one its own
// definitions name (primary field, or the first indexed and unique one);
// without definitions the first character or number field whose values are
// all given and all different.
std::string FindKey(DataFile& df, const SourceFile& file) {
  // A file with definitions is judged by them alone: when they name no indexed and unique field
  // the result is empty, and the records are not searched for one. The lookups go by bare name, so
  // the staging folder must be current.
  if (file.has_definitions) {
    std::string primary = AuxFile::PrimaryField(file.name);
    // SourceField names are upper case, and later code compares the key with them by ==, so the
    // name from the definitions has to be raised as well.
    if (!primary.empty() && AuxFile::IsIndexedAndUnique(file.name, primary)) return UpperCase(primary);
    for (const SourceField& f : file.fields)
      if (AuxFile::IsIndexedAndUnique(file.name, f.name)) return f.name;
    return std::string();
  }
  if (file.records <= 0) return std::string();
  std::vector<int> candidates;
  for (std::size_t i = 0; i < file.fields.size(); ++i) {
    const SourceField& f = file.fields[i];
    // 40 is also the largest key size WriteDefinitions stores, so a key found here fits into its
    // index whole.
    if (f.usable && (f.type == TQ_FT_CHAR || f.type == TQ_FT_NUMERIC) && f.width <= 40)
      candidates.push_back(static_cast<int>(i));
  }
  // One set of values seen and one flag per candidate, both numbered like candidates and not like
  // the fields themselves.
  std::vector<std::set<std::string>> seen(candidates.size());
  std::vector<bool> alive(candidates.size(), true);
  df.BeginBatch(false);
  for (std::int32_t r = 1; r <= file.records; ++r) {
    if (!df.ReadRecord(r)) continue;
    // A candidate drops out at its first blank or repeated value. With A1, A2, A1 the third insert
    // reports that the value is already there, and the field is not looked at again.
    for (std::size_t c = 0; c < candidates.size(); ++c) {
      if (!alive[c]) continue;
      const std::string v = df.Value(candidates[c]);
      if (Blank(v) || !seen[c].insert(v).second) alive[c] = false;
    }
  }
  df.EndBatch();
  // Several fields may survive; the one that comes first in the file wins.
  for (std::size_t c = 0; c < candidates.size(); ++c)
    if (alive[c]) return file.fields[candidates[c]].name;
  return std::string();
}

// Every guessed link: a parent's key found with the same name and type in
// another file that does not have it as its own key. One parent per child is
// taken; a guess that would close a circle of links is left unticked.
std::vector<LinkGuess> GuessLinks(const std::vector<SourceFile>& files) {
  // parent_of maps a child to its accepted parent. It holds accepted guesses only, so an unticked
  // guess does not influence those after it.
  std::vector<LinkGuess> out;
  std::map<std::string, std::string> parent_of;
  // Climbs from a file through its accepted parents and tells whether it meets the other one.
  // After 1000 steps it gives up and answers true, which leaves the guess unticked.
  auto reaches = [&](std::string from, const std::string& to) {
    for (int guard = 0; guard < 1000; ++guard) {
      if (from == to) return true;
      auto it = parent_of.find(from);
      if (it == parent_of.end()) return false;
      from = it->second;
    }
    return true;
  };
  for (const SourceFile& parent : files) {
    if (parent.key.empty()) continue;
    const SourceField* key = nullptr;
    for (const SourceField& f : parent.fields)
      if (f.name == parent.key) key = &f;
    if (!key) continue;
    for (const SourceFile& child : files) {
      // Files that share the same key name are not linked with each other by it; a file with no
      // key can still be a child.
      if (&child == &parent || child.key == parent.key) continue;
      for (const SourceField& f : child.fields) {
        if (f.name != key->name || f.type != key->type || !f.usable) continue;
        LinkGuess g{parent.name, key->name, child.name, true};
        // The first parent in file order gets the child. Say CUSTOMER was accepted as parent of
        // ORDERS, and CUSTOMER also holds the key of ORDERS: CUSTOMER has no parent yet, but
        // climbing from ORDERS reaches CUSTOMER, so the second link would close a circle and is
        // listed unticked.
        if (parent_of.count(child.name) || reaches(parent.name, child.name))
          g.accepted = false;
        else
          parent_of[child.name] = parent.name;
        out.push_back(g);
      }
    }
  }
  return out;
}

// Only a failed copy counts as failure; an error while adding the write permission is ignored.
bool CopyInto(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  // A read-only original must not make a read-only copy.
  fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  return true;
}

// Takes one data file into the staging folder with its companion files
// (same base name, any extension except other data files), renamed to
// upper case and the base cut to 8 characters.
bool Stage(const fs::path& source, const std::string& name, const fs::path& staging,
           const std::set<std::string>& data_extensions) {
  // Companions are matched by the full original base but stored under the cut one: for
  // CUSTOMERS.DBF taken as CUSTOMER.DBF, a CUSTOMERS.NDX beside it becomes CUSTOMER.NDX. Without
  // the renaming the companions would no longer belong to the copy by name.
  const std::string source_base = UpperCase(BaseOf(source.filename().string()));
  const std::string base = BaseOf(name);
  std::error_code ec;
  if (!CopyInto(source, staging / name)) return false;
  for (const fs::directory_entry& e : fs::directory_iterator(source.parent_path(), ec)) {
    if (!e.is_regular_file()) continue;
    const std::string file = e.path().filename().string();
    const std::string ext = UpperCase(ExtensionOf(file));
    if (UpperCase(BaseOf(file)) != source_base || e.path() == source) continue;
    // Another data file with the same base is a source of its own, to be chosen or not by the
    // user, and must not slip in as a companion.
    if (data_extensions.count(ext)) continue;
    // Only a single-dot companion; the extension keeps its letters.
    if (UpperCase(file) != source_base + ext) continue;
    // One companion that cannot be copied fails the whole file. What was copied before it stays
    // behind, and Survey clears it with RemoveStaged.
    if (!CopyInto(e.path(), staging / (base + ext))) return false;
  }
  return true;
}

// Deletes a file's copy and its companions by their common base. The base must be given in upper
// case, because only the names found in the folder are raised before the comparison.
void RemoveStaged(const fs::path& staging, const std::string& base) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(staging, ec))
    if (UpperCase(BaseOf(e.path().filename().string())) == base) fs::remove(e.path(), ec);
}

// The designer type and picture of a stored field, chosen so that the field
// dialog stores the same type, width and decimals again.
void DesignerTypeOf(const SourceField& f, FieldDefinition& def) {
  switch (f.type) {
    case TQ_FT_LOGICAL: def.displayType = "Boolean"; def.picture = "X"; break;
    case TQ_FT_DATE: def.displayType = "Date"; def.picture = "8#"; break;
    case TQ_FT_TIME: def.displayType = "Time"; def.picture = "6#"; break;
    case TQ_FT_MEMO: def.displayType = "Memo"; def.picture = std::to_string(f.width) + "X"; break;
    case TQ_FT_NUMERIC:
      def.displayType = "Numeric";
      // The point takes one place of the width: width 8 with 2 decimals gives 5 signs, a point and
      // 2 signs, 8 in all. Width 3 with 2 decimals leaves no digit before the point, so it falls
      // to the plain form 3#.
      if (f.decimals > 0 && f.width > f.decimals + 1)
        def.picture = std::string(f.width - f.decimals - 1, '#') + "." + std::string(f.decimals, '#');
      else
        def.picture = std::to_string(f.width) + "#";
      break;
    default: def.displayType = "Char"; def.picture = std::to_string(f.width) + "X"; break;
  }
}

// Gives every field of a file a definition. A definition the source brought along is kept as it is
// unless its field now needs an index it lacks; a missing one is made up from the stored type,
// width and decimals.
bool WriteDefinitions(const SourceFile& file, const std::set<std::string>& indexed,
                      Owner owner) {
  for (const SourceField& f : file.fields) {
    const bool wants_index = indexed.count(f.name) > 0;
    FieldDefinition def;
    if (file.has_definitions &&
        AuxFile::LookUpFieldDefinition(file.name, f.name, def) == AuxFile::Lookup::Found) {
      if (!wants_index || def.indexed) continue;
    } else {
      def.name = f.name;
      def.label = TitleText(f.name);
      def.baseType = BaseKeyword(f.type, owner);
      def.width = f.width;
      def.decimals = f.decimals;
      DesignerTypeOf(f, def);
      // The key covers the whole field up to 40 characters; a field of 60 is indexed on 40.
      def.keySize = std::to_string(std::min(f.width, 40));
      def.keyFilter = "None";
    }
    if (wants_index) {
      def.indexed = true;
      // Only the file's key is made unique. The child side of a link repeats the parent's value in
      // many records, so a unique index there would not fit the data.
      def.unique = f.name == file.key;
      if (f.type == TQ_FT_DATE) def.keyFilter = "Date";
    }
    // The third argument is true just for the key of a file that came without definitions, so a
    // file that has its own does not get a second primary field from here.
    if (!AuxFile::WriteFieldDefinition(file.name, def, f.name == file.key && !file.has_definitions,
                                       owner))
      return false;
  }
  return true;
}

// The descriptors of the copy gain the indexes the definitions ask for, and
// opening it with its indexes makes and fills their files.
bool IndexCopy(const SourceFile& file, const std::set<std::string>& indexed, Owner owner) {
  {
    // Opened without its indexes at first, because the index files for newly marked fields do not
    // exist yet. The block closes this DataFile before the copy is opened again with indexes
    // below.
    DataFile df(file.library, file.name, false, owner);
    if (!df.Usable()) return false;
    bool changed = false;
    const std::vector<FieldInfo> fields = df.Fields();
    for (const FieldInfo& info : fields) {
      // The names in indexed are upper case while the driver may report them otherwise. Fields
      // already indexed in the file are passed over, so a file that needs nothing new keeps its
      // header untouched.
      if (info.indexed || !indexed.count(UpperCase(info.name))) continue;
      FieldInfo with = info;
      with.indexed = true;
      if (!df.ReplaceField(info.number, with)) return false;
      changed = true;
    }
    if (changed && !df.WriteHeader()) return false;
  }
  DataFile df(file.library, file.name, true, owner);
  return df.Usable() && df.CheckIndexes() && WriteTemplateFile(df);
}

// Turns a laid-out page into a window definition. For each field the label is appended before the
// field it belongs to, and AttachLabel then ties the two together.
WindowDefinition WindowOf(const WindowPage& page, const SourceFile& file) {
  WindowDefinition w;
  w.caption = page.caption;
  // Saved at the designer's own place, so that opening and saving it in the
  // designer writes the same file.
  w.rect = {0, 70, static_cast<std::int16_t>(page.width), static_cast<std::int16_t>(page.height)};
  for (const PlacedField& f : page.fields) {
    WindowItem& label = w.Append(ItemKind::Text);
    label.text = f.label;
    label.picture.clear();
    label.rect = f.label_rect;
    label.style |= kStyleRight;
    WindowItem& item = w.Append(ItemKind::Field);
    item.text = f.name;
    // A field item carries its data file's name beside the field name, since the name alone does
    // not tell files with equal field names apart.
    item.second_text = file.name;
    item.rect = f.field_rect;
    if (f.control == FieldControl::MultiLine) item.style |= kStyleMultiLine | kStyleAutoVScroll;
    w.AttachLabel(item, label);
  }
  for (const PlacedButton& b : page.buttons) {
    WindowItem& button = w.Append(ItemKind::PushButton);
    button.text = b.caption;
    button.action = b.action;
    button.parameter = b.parameter;
    button.rect = b.rect;
    if (b.is_default) button.style |= kStyleDefPushButton;
  }
  return w;
}

// Builds an item with text, parameter and help cut to the menu's limits, so long titles made from
// file names cannot exceed them.
MenuItemDefinition MenuItem(const std::string& text, int action, const std::string& parameter,
                            const std::string& help, unsigned options = 0) {
  MenuItemDefinition item;
  item.text = text.substr(0, kMenuTextMax);
  item.action = action;
  item.parameter = parameter.substr(0, kMenuParameterMax);
  item.help = help.substr(0, kMenuHelpMax);
  item.options = options;
  return item;
}

// Searches sub-menus at any depth, so a command counts as present wherever the template keeps it.
bool HasAction(const MenuDefinition::ItemList& items, int action) {
  for (const MenuItemDefinition& i : items)
    if (i.action == action || HasAction(i.children, action)) return true;
  return false;
}

// Finds a top-level entry by its text, ampersand included and case ignored, or adds one at the
// end. A new entry starts with kKwNothing; WriteMenu marks it as a pop-up once it has put an item
// into it.
MenuItemDefinition& PopupNamed(MenuDefinition& menu, const std::string& text) {
  for (MenuItemDefinition& i : menu.Items())
    if (EqualsNoCase(i.text, text)) return i;
  MenuItemDefinition popup = MenuItem(text, kKwNothing, "", "");
  menu.Items().push_back(std::move(popup));
  return menu.Items().back();
}

// The default template with a window item per data file at the head of its
// first pop-up, and every record command the template lacks.
bool WriteMenu(const Plan& plan, const std::string& path, Owner owner) {
  MenuDefinition menu;
  menu.Open(path, {}, owner);
  // With a template loaded, the first entry is looked up by its own text and so finds itself; only
  // an empty menu gets a new &File.
  MenuItemDefinition& file_menu = PopupNamed(menu, menu.Empty() ? "&File" : menu.Items().front().text);
  std::vector<MenuItemDefinition> windows;
  for (const SourceFile& f : plan.files) {
    const std::string title = TitleText(f.base);
    windows.push_back(MenuItem("&" + title + "...", kKwWindow, f.base + ".TQW",
                               "Look up, add and change " + title));
  }
  // The separator option goes on the last window item, where the group of windows ends.
  if (!windows.empty()) windows.back().options |= kMenuSeparator;
  // Each item goes to the head of the pop-up, so they are added backwards to come out in the
  // plan's order: for A, B, C the calls add C, then B, then A.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) file_menu.AddChild(*it, true);

  // A null popup stands for the first pop-up of the menu, whatever the template calls it.
  struct Needed {
    int action;
    const char* popup;
    const char* text;
    const char* help;
  } const kNeeded[] = {
      {kKwImportExport, nullptr, "&Import/Export...", "Carry records between files"},
      {kKwAddRecord, "&Edit", "&Add Record", "Add a new record"},
      {kKwDelete, "&Edit", "&Delete Record", "Delete the current record"},
      {kKwNaturalOrder, "&Records", "&Natural Order", "Browse the records in the order they were entered"},
      {kKwIndexOrder, "&Records", "&Index Order", "Browse the records in index order"},
      {kKwFindOrder, "&Records", "&Find", "Find a record by its key"},
      {kKwDeletedRecs, "&Records", "Deleted R&ecords", "Show or hide deleted records"},
      {kKwTile, "&Window", "&Tile", "Arrange the windows side by side"},
      {kKwCascade, "&Window", "&Cascade", "Arrange the windows overlapping"},
      {kKwExit, nullptr, "E&xit", "Close the application"},
  };
  for (const Needed& n : kNeeded) {
    // Keeps the template's own wording and place for a command it already has, and prevents
    // doubles.
    if (HasAction(menu.Items(), n.action)) continue;
    MenuItemDefinition& popup = n.popup ? PopupNamed(menu, n.popup) : file_menu;
    MenuItemDefinition item = MenuItem(n.text, n.action, "", n.help);
    // Import/Export goes before Exit, which stays last.
    auto exit = std::find_if(popup.children.begin(), popup.children.end(),
                             [](const MenuItemDefinition& i) { return i.action == kKwExit; });
    // In a pop-up without an Exit item the new one simply goes to the end.
    if (exit != popup.children.end())
      popup.children.insert(exit, std::move(item));
    else
      popup.AddChild(std::move(item));
    popup.action = kKwPopup;
  }
  return menu.Write(path, owner);
}

// The files of the project, from its folder.
std::vector<std::string> ListFiles(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(e.path().filename().string());
  // Directory iteration has no fixed order; sorting makes the returned list the same each time.
  std::sort(out.begin(), out.end());
  return out;
}

// While it is installed, messages are kept instead of shown; everything
// else goes to the user interface it replaced.
class ListeningUI : public UserInterface {
 public:
  // The old interface is remembered before SetUI replaces it, and the destructor puts it back, so
  // these objects must end in the reverse order of their making. Copying is barred because a
  // copy's end would restore the old interface too early.
  ListeningUI() : previous_(&UI()) { SetUI(this); }
  ~ListeningUI() override { SetUI(previous_); }
  ListeningUI(const ListeningUI&) = delete;
  ListeningUI& operator=(const ListeningUI&) = delete;

  // What was said, one message after the other.
  std::string Heard() const { return heard_; }

  int Show(const MessageRequest& m) override {
    heard_ += (heard_.empty() ? "" : "; ") + m.text;
    // Nobody sees the question, so each one is answered with No, and plain messages with OK.
    return m.kind == BoxKind::Question || m.kind == BoxKind::QuestionCancel ||
                   m.kind == BoxKind::WarningCancel
               ? kNo
               : kOk;
  }
  bool FileDialog(const FileDialogRequest& r, std::string& name) override {
    return previous_->FileDialog(r, name);
  }
  bool Input(Owner owner, const std::string& title, const std::string& prompt, std::string& text,
             std::size_t max_len) override {
    return previous_->Input(owner, title, prompt, text, max_len);
  }
  void Beep() override { previous_->Beep(); }
  std::unique_ptr<Meter> OpenMeter(Owner owner, long steps, const std::string& caption,
                                   int kind) override {
    return previous_->OpenMeter(owner, steps, caption, kind);
  }
  void WaitCursor(bool on) override { previous_->WaitCursor(on); }

 private:
  UserInterface* previous_;
  std::string heard_;
};

// The current directory belongs to the whole process, so it is changed for the length of a block
// only and put back on every way out, early continue included.
class CurrentDirectoryScope {
 public:
  explicit CurrentDirectoryScope(const std::string& dir) : saved_(platform::CurrentDirectory()) {
    ok_ = platform::SetCurrentDirectory(dir);
  }
  ~CurrentDirectoryScope() { platform::SetCurrentDirectory(saved_); }
  bool ok() const { return ok_; }

 private:
  std::string saved_;
  bool ok_ = false;
};

}  // namespace

using textrules::EqualsNoCase;
using textrules::UpperCase;

// Keeps letters, digits and underscores in upper case, at most 8. A leading digit gets an A before
// it, which may push the last character out: "2024 sales" becomes 2024SALE, then A2024SALE, then
// A2024SAL. The result is empty when nothing usable was typed, and Survey refuses that.
std::string ApplicationName(const std::string& typed) {
  std::string out;
  for (char c : typed) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '_') out += static_cast<char>(std::toupper(u));
    if (out.size() == 8) break;
  }
  if (!out.empty() && std::isdigit(static_cast<unsigned char>(out[0]))) out.insert(out.begin(), 'A');
  return out.substr(0, 8);
}

// The name must work as an identifier in the generated C++ program. Keywords are compared without
// regard to case, so the upper-case field DOUBLE is refused as well.
bool UsableFieldName(const std::string& name) {
  if (name.empty() || name.size() > kFieldNameMax) return false;
  if (std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  for (const char* k : kKeywords)
    if (EqualsNoCase(name, k)) return false;
  return true;
}

// Returns full paths, sorted, of the files some driver handles; a folder that cannot be read gives
// an empty list.
std::vector<std::string> DataFilesIn(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string name = e.path().filename().string();
    if (DriverForFile(UpperCase(name))) out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool Survey(const std::vector<std::string>& sources, const std::string& name,
            const std::string& project_dir, Plan& plan, Owner owner) {
  // Forgets an earlier survey together with its staging_dir, so Abandon has to be called first if
  // that folder is to be deleted.
  plan = Plan{};
  plan.name = ApplicationName(name);
  if (plan.name.empty()) {
    Say(BoxKind::Warning, kNoName, owner);
    return false;
  }
  std::error_code ec;
  const fs::path project = fs::absolute(project_dir, ec).lexically_normal();
  if (fs::exists(project, ec)) {
    Say(BoxKind::Warning, Format(kProjectExists, project.string()), owner);
    return false;
  }
  plan.project_dir = project.string();
  // The staging folder lies beside the project, as SALES.new next to SALES, so that Build can move
  // it into place with a single rename.
  const fs::path staging = project.parent_path() / (project.filename().string() + ".new");
  // A folder left from an earlier run has to go first: create_directories returns false for one
  // that already exists, which would be taken as a failure below.
  fs::remove_all(staging, ec);
  if (!fs::create_directories(staging, ec)) {
    Say(BoxKind::Warning, Format(kCannotStage, staging.string()), owner);
    return false;
  }
  plan.staging_dir = staging.string();

  std::set<std::string> data_extensions;
  const DriverRegistry registry = LoadDriverRegistry();
  for (const DriverEntry& d : registry.Entries()) data_extensions.insert(UpperCase(d.extension));

  std::set<std::string> bases;
  for (const std::string& source : sources) {
    // Made absolute before the current directory changes further down, as a relative path would
    // otherwise be looked for in the staging folder.
    const fs::path path = fs::absolute(source, ec);
    const std::string shown = path.filename().string();
    std::string file_name = UpperCase(shown);
    const std::optional<DriverEntry> driver = DriverForFile(file_name);
    if (!driver) {
      plan.notes.push_back(shown + ": no driver reads this kind of file; left out.");
      continue;
    }
    std::string base = BaseOf(file_name);
    if (base.size() > 8) {
      const std::string cut = base.substr(0, 8);
      plan.notes.push_back(shown + ": the name is cut to " + cut + ".");
      base = cut;
    }
    file_name = base + ExtensionOf(file_name);
    // Bases must be unique, since windows and companion files are named after them. CUSTOMERS1.DBF
    // and CUSTOMERS2.DBF are both cut to CUSTOMER, so the second is left out with a note.
    if (!bases.insert(base).second) {
      plan.notes.push_back(shown + ": another file is named " + base +
                           " already; left out (rename one of them to take both).");
      continue;
    }
    SourceFile file;
    file.source_path = path.string();
    file.name = file_name;
    file.base = base;
    file.library = driver->library;
    if (!Stage(path, file_name, staging, data_extensions)) {
      plan.notes.push_back(shown + ": could not be copied; left out.");
      // Frees the base again, so a later source of the same name can still be taken.
      bases.erase(base);
      RemoveStaged(staging, base);
      continue;
    }
    CurrentDirectoryScope here(plan.staging_dir);
    file.has_definitions = platform::FileExists(AuxFile::AuxiliaryName(file.name));
    // What the driver says about a file it cannot read goes into that
    // file's note instead of a box of its own.
    std::optional<ListeningUI> listening(std::in_place);
    DataFile df(file.library, file.name, false, owner);
    const std::int32_t records = df.Usable() ? df.RecordCount() : -1;
    // A file without fields is refused like an unreadable one, but one with no records is
    // accepted; FindKey then just finds no key unless definitions name one.
    if (!df.Usable() || records < 0 || df.FieldCount() == 0) {
      const std::string said = listening->Heard();
      plan.notes.push_back(shown + ": the " + driver->type + " driver cannot read it" +
                           (said.empty() ? "" : " (" + said + ")") + "; left out.");
      bases.erase(base);
      RemoveStaged(staging, base);
      continue;
    }
    // From here on messages reach the user again, including those that come up while FindKey reads
    // the records.
    listening.reset();
    file.records = records;
    for (const FieldInfo& info : df.Fields()) {
      SourceField f;
      f.name = UpperCase(info.name);
      f.type = info.type;
      f.width = info.width;
      f.decimals = info.decimals;
      f.indexed = info.indexed;
      f.usable = UsableFieldName(f.name);
      if (!f.usable)
        plan.notes.push_back(shown + ": the field " + info.name +
                             " has a name the generated program cannot use; it is left off the "
                             "window.");
      file.fields.push_back(f);
    }
    // FindKey uses positions in file.fields as field numbers for the DataFile, so unusable fields
    // are kept in the list too and only marked.
    file.key = FindKey(df, file);
    plan.files.push_back(std::move(file));
  }
  if (plan.files.empty()) {
    Say(BoxKind::Warning, kNoDataFiles, owner);
    Abandon(plan);
    return false;
  }
  plan.links = GuessLinks(plan.files);
  return true;
}

// Can be called repeatedly: once staging_dir is empty it does nothing.
void Abandon(Plan& plan) {
  std::error_code ec;
  if (!plan.staging_dir.empty()) fs::remove_all(plan.staging_dir, ec);
  plan.staging_dir.clear();
}

std::string DesktopPath(const Plan& plan) {
  return (fs::path(plan.project_dir) / (plan.name + ".TQN")).string();
}

// Needs a plan from a successful Survey whose staging folder is still there. On failure that
// folder is deleted, so another attempt has to begin with Survey; on success written lists the
// files at the top level of the project folder.
bool Build(Plan& plan, const std::string& kit_dir, std::vector<std::string>& written,
           Owner owner) {
  written.clear();
  bool ok = true;
  {
    CurrentDirectoryScope here(plan.staging_dir);
    ok = here.ok();
    // Fields that need an index: each file's key, the child side of every
    // accepted link, and those the source already had indexes on.
    std::map<std::string, std::set<std::string>> indexed;
    std::map<std::string, std::vector<std::string>> children;
    for (const SourceFile& f : plan.files) {
      if (!f.key.empty()) indexed[f.name].insert(f.key);
      // The indexes the file's driver already keeps stay.
      for (const SourceField& field : f.fields)
        if (field.indexed) indexed[f.name].insert(field.name);
    }
    // Only accepted links count. The parent's side needs no entry here, because the linking field
    // is the parent's key and was added above.
    for (const LinkGuess& g : plan.links) {
      if (!g.accepted) continue;
      indexed[g.child].insert(g.field);
      children[g.parent].push_back(BaseOf(g.child));
    }
    for (const SourceFile& f : plan.files) {
      if (!ok) break;
      // The definitions come first, and the descriptors and index files are made only once they
      // are written.
      ok = WriteDefinitions(f, indexed[f.name], owner) && IndexCopy(f, indexed[f.name], owner);
      if (!ok) {
        Say(BoxKind::Warning, Format(kCannotWrite, f.name), owner);
        break;
      }
    }
    CopyWithExpansion(kit_dir);
    std::set<std::string> windows;
    for (const SourceFile& f : plan.files) {
      if (!ok) break;
      for (const WindowPage& page : LayoutWindows(f, children[f.name])) {
        WindowDefinition w = WindowOf(page, f);
        // A page name that occurs twice is treated as a failure, since the second window would
        // overwrite the file of the first.
        if (!windows.insert(page.name).second || !w.Save(page.name + ".TQW", owner)) {
          Say(BoxKind::Warning, Format(kCannotWrite, page.name + ".TQW"), owner);
          ok = false;
          break;
        }
      }
    }
    if (ok) {
      const std::string menu = plan.name + ".TQM";
      ok = WriteMenu(plan, menu, owner);
      if (!ok) Say(BoxKind::Warning, Format(kCannotWrite, menu), owner);
    }
    if (ok) {
      LinkList links;
      links.SetPath(plan.name + ".lnk");
      // The same field name serves both sides, as GuessLinks pairs only fields of equal name.
      for (const LinkGuess& g : plan.links)
        if (g.accepted)
          links.AddLink(g.parent, g.field, g.child, g.field,
                        LinkList::Classify(g.parent, g.field, g.child, g.field, true, owner));
      ok = links.Save(owner);
    }
    if (ok) {
      DesktopFile desktop;
      desktop.Open(plan.name, true);
      desktop.SetTitle(TitleText(plan.name));
      desktop.SetIcon(kDefaultIconFile);
      desktop.SetMenu(plan.name + ".TQM");
      desktop.SetFrame("Frame.skf");
      desktop.SetMain("Main.skm");
      ok = desktop.Commit();
      if (!ok) Say(BoxKind::Warning, Format(kCannotWrite, plan.name + ".TQN"), owner);
    }
  }
  // The block above has ended, so the staging folder is no longer the current directory; Windows
  // would refuse to rename it while it was.
  std::error_code ec;
  if (ok) {
    fs::rename(plan.staging_dir, plan.project_dir, ec);
    if (ec) {
      Say(BoxKind::Warning, Format(kCannotWrite, plan.project_dir), owner);
      ok = false;
    }
  }
  if (!ok) {
    Abandon(plan);
    return false;
  }
  // The folder now bears the project's name; clearing the path makes a later Abandon harmless.
  plan.staging_dir.clear();
  written = ListFiles(plan.project_dir);
  return true;
}

}  // namespace tq::scaffold
