// The menu pass: menu resource, command identifiers, dispatch cases, item
// list and help strings, from one reading of the menu definition file.
#include "generator/menu_pass.h"

#include <array>
#include <set>
#include <string>

#include "common/linefile.h"
#include "common/menuflags.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "generator/pass_context.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/field_functions.h"
#include "generator/file_header.h"
#include "generator/output_file.h"
#include "generator/translate_formula.h"
#include "menudesign/menu_file.h"
#include "platform/fs.h"
#include "windowdesign/keywords.h"

namespace tq {

namespace {

constexpr std::size_t kIdentifierMax = 63;
constexpr int kDepthMax = 99;          // the deepest level a menu file stores
constexpr int kSecurityMax = 9;

// ---- Reading the menu file ----

// A decimal integer after optional blanks, with an optional sign. `ok`
// tells whether there was a number at all.
int ParseInteger(std::string_view s, std::size_t& pos, bool& ok) {
  while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
  long value = 0;
  ok = false;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
    ok = true;
    if (value < 100000000) value = value * 10 + (s[pos] - '0');
    ++pos;
  }
  return static_cast<int>(negative ? -value : value);
}

int ParseInteger(std::string_view s) {
  std::size_t pos = 0;
  bool ok = false;
  const int n = ParseInteger(s, pos, ok);
  return ok ? n : 0;
}

// One item of the menu file, as the pass reads it.
struct MenuItemLines {
  std::string text;          // line 1 before the first comma
  int level = 0;             // line 1 after it
  std::string parameter;     // line 2 after the action word
  int action = kKwNothing;
  int security = 0;          // line 3 "LEVEL%i", 0..9
  bool disables = false;     // line 3 holds ITEM_DISABLED (else the level hides)
  std::string help;          // line 4; empty for NoHelp
  std::string options_line;  // line 5 as written
  unsigned options = 0;      // the option words found in it
};

// One record of the menu file as the pass reads it.
MenuItemLines ParseRecord(const MenuFileRecord& record) {
  const std::array<std::string, 5>& lines = record.lines;
  MenuItemLines item;

  // Line 1: the text up to the first comma, then the level. The level is
  // read as a decimal number (the file writes it with a leading zero, as
  // in "08") and kept within the depths a menu file can hold.
  const MenuLineParts text = SplitMenuLine(lines[0], ",");
  item.text = std::string(text.head);
  if (text.split) item.level = ParseInteger(text.tail);
  if (item.level < 0) item.level = 0;
  if (item.level > kDepthMax) item.level = kDepthMax;

  // Line 2: the action word, ended by a comma or a blank, and the rest.
  const MenuLineParts action = SplitMenuLine(lines[1], ", ");
  item.action = KeywordIndex(action.head);
  item.parameter = std::string(action.tail);

  // Line 3: LEVELn at the start; ITEM_DISABLED anywhere.
  const std::string& l3 = lines[2];
  if (l3.starts_with("LEVEL")) {
    const int level = ParseInteger(std::string_view(l3).substr(5));
    item.security = level >= 0 && level <= kSecurityMax ? level : 0;
  }
  item.disables = l3.find("ITEM_DISABLED") != std::string::npos;

  // Line 4: the help text, unless NoHelp.
  if (!lines[3].starts_with("NoHelp")) item.help = lines[3];

  // Line 5: the option words.
  item.options_line = lines[4];
  item.options = MenuFlagsFromText(item.options_line);
  return item;
}

// ---- Pieces of the output ----

// True when the line is nothing but option words, each after a comma: the
// form the menu designer writes. Such a line goes into the resource script
// as it stands; anything else there could end the menu statement early.
bool IsOptionWordList(std::string_view line) {
  static constexpr std::string_view kWords[] = {"SEPARATOR", "CHECKED",      "DISABLED",
                                                "GRAYED",    "HELP",         "MENUBARBREAK",
                                                "MENUBREAK", "OWNERDRAW"};
  while (!line.empty()) {
    if (line.front() != ',') return false;
    line.remove_prefix(1);
    const std::size_t end = line.find(',');
    const std::string_view word = line.substr(0, end);
    bool known = false;
    for (std::string_view w : kWords) known = known || word == w;
    if (!known) return false;
    line.remove_prefix(word.size());
  }
  return true;
}

// The options text of a POPUP or MENUITEM line: a blank and the options
// line, or nothing for an empty line. A line that is not a plain list of
// option words is written as the list of the words found in it. A pop-up
// takes no SEPARATOR (no resource compiler accepts it there), so its line
// is written without that word.
std::string OptionsText(const MenuItemLines& item, bool popup) {
  if (item.options_line.empty()) return std::string();
  const bool separator = (item.options & kMenuSeparator) != 0;
  if (IsOptionWordList(item.options_line) && !(popup && separator)) return " " + item.options_line;
  const std::string words = MenuFlagsToText(popup ? item.options & ~kMenuSeparator : item.options);
  return words.empty() ? std::string() : " " + words;
}

// The outputs of the pass. A file that could not be created stays closed
// and takes no text.
struct MenuOutputs {
  gen::OutputFile men, h, rc, stb;
};

class MenuPass {
 public:
  MenuPass(PassContext& ctx, MenuOutputs& out) : ctx_(ctx), out_(out) {}

  void Item(const MenuItemLines& item) {
    ++number_;
    const std::string_view fixed = FixedMenuIdentifier(item.action);
    const std::string id =
        fixed.empty() ? OwnIdentifier(MenuCommandIdentifier(item.text, number_)) : std::string(fixed);
    Definition(item, id);
    ResourceMenu(item, id);
    gen::Emitter help;
    help.Print("\t$id$,\t\t\"$help$\"\n",
               {gen::Emitter::Identifier("id", id), gen::Emitter::RcString("help", item.help)});
    out_.stb.Write(help.Text());
    ctx_.state.menu_security += item.security;
  }

  void Finish() {
    for (; open_popups_ > 0; --open_popups_) out_.rc.Print("\tEND\n");
    out_.rc.Print("END\n");
    gen::Emitter(ctx_.state.item_list).Print("0\n};\n");
    out_.stb.Print("END\n\n");
  }

 private:
  // Two items can make the same identifier of their texts and numbers (A1
  // as item 2 and A as item 12, or A-1 and A_1 of the same number): each
  // command keeps one of its own, a later one with _2, _3, ... after it.
  std::string OwnIdentifier(const std::string& id) {
    std::string own = id;
    for (int n = 2; !identifiers_.insert(own).second; ++n) own = id + "_" + std::to_string(n);
    return own;
  }

  void Definition(const MenuItemLines& item, const std::string& id) {
    switch (item.action) {
      case kKwPopup:
        Define(id, "IDS_FRAME + $n$", ctx_.session.next_popup++);
        return;
      case kKwReport:
      case kKwWindow:
      case kKwExe:
      case kKwExit:
      case kKwDoFunction:
        Dispatch(item, id);
        break;
      default:
        // The kit defines the fixed identifiers. Every other identifier gets
        // its number here: the menu resource and the help strings name it,
        // so an action without a case of its own (NOTHING, or a word such as
        // TOGGLE written into the file by hand) still compiles.
        if (!FixedMenuIdentifier(item.action).empty()) return;
        break;
    }
    Define(id, "$n$", number_ + 100);
  }

  // "#define ID\t\tVALUE" in the identifier header.
  void Define(const std::string& id, const std::string& value, int n) {
    gen::Emitter e;
    e.Print("#define $id$\t\t" + value + "\n",
            {gen::Emitter::Identifier("id", id), gen::Emitter::Number("n", n)});
    out_.h.Write(e.Text());
  }

  void Dispatch(const MenuItemLines& item, const std::string& id) {
    gen::Emitter e;
    e.Print("\t//handles action for this menu item\n\t\tcase $id$:\n",
            {gen::Emitter::Identifier("id", id)});
    switch (item.action) {
      case kKwReport:
      case kKwExe:
        e.Print("\t\tQ_WinExec(\"$program$\", SW_SHOWNORMAL);\n",
                {gen::Emitter::Literal("program", item.parameter)});
        break;
      case kKwExit:
        e.Print("\t\tSendMessage( hwnd, WM_CLOSE, 0, 0);\n");
        break;
      case kKwDoFunction:
        // A formula is a C++ expression: it goes into the code as the
        // translation gives it.
        e.Print("$formula$;\n", {gen::Emitter::Code("formula", gen::FormulaCode(ctx_, item.parameter))});
        break;
      case kKwWindow:
        // The opener is written between the case line and the break.
        out_.men.Write(e.Text());
        WindowOpener(item.parameter);
        out_.men.Print("\t\t\tbreak;\n");
        return;
    }
    e.Print("\t\t\tbreak;\n");
    out_.men.Write(e.Text());
  }

  void WindowOpener(const std::string& parameter) {
    // The work set gets the window even when its file is missing: the
    // window pass reports it again.
    if (!parameter.empty()) ctx_.state.window_work_set.insert(parameter);
    std::string code;
    WriteWindowOpener(ctx_.definitions, ctx_.state.window_numbers, code, parameter);
    out_.men.Write(code);
  }

  // The item in the menu resource, with the END lines of the pop-ups it
  // leaves. An END is written only for a pop-up that is open, so a file
  // whose levels jump still gives a balanced menu.
  void ResourceMenu(const MenuItemLines& item, const std::string& id) {
    std::int16_t& open_level = open_level_;
    const bool popup = item.action == kKwPopup;
    const int depth = popup ? item.level + 1 : item.level;
    std::string code;
    gen::Emitter e(code);
    while (depth < open_level) {
      if (open_popups_ > 0) {
        e.SetIndent(open_level);
        e.Print("END\n");
        --open_popups_;
      }
      --open_level;
    }
    e.SetIndent(depth);
    std::string options = OptionsText(item, popup);
    if (popup) {
      if (depth == open_level && open_popups_ > 0) {
        e.Print("END\n");
        --open_popups_;
      }
      e.Print("POPUP \"$text$\"\t\t$options$\nBEGIN\n",
              {gen::Emitter::RcString("text", item.text), gen::Emitter::Words("options", options)});
      ++open_popups_;
    } else {
      const bool separator = (item.options & kMenuSeparator) != 0;
      if (separator) options = MenuFlagsToText(item.options & ~kMenuSeparator);
      e.Print("\tMENUITEM \"$text$\",\t\t$id$$options$\n",
              {gen::Emitter::RcString("text", item.text), gen::Emitter::Identifier("id", id),
               gen::Emitter::Words("options", options)});
      if (separator) e.Print("\tMENUITEM SEPARATOR\n");
      gen::Emitter(ctx_.state.item_list)
          .Print("$id$, $disable$, $hide$,\n",
                 {gen::Emitter::Identifier("id", id),
                  gen::Emitter::Number("disable", item.disables ? item.security : 0),
                  gen::Emitter::Number("hide", item.disables ? 0 : item.security)});
    }
    out_.rc.Write(code);
    open_level = static_cast<std::int16_t>(depth);
  }

  PassContext& ctx_;
  MenuOutputs& out_;
  int number_ = 0;
  int open_popups_ = 0;
  std::int16_t open_level_ = 0;   // the depth of the item before
  std::set<std::string> identifiers_;   // the command identifiers given
};

// Creates an output with its standard header; false when it could not be
// created (already reported).
bool CreateWithHeader(PassContext& ctx, gen::OutputFile& out, const std::string& name) {
  if (!gen::CreateOutput(out, ctx.outputs, name)) return false;
  gen::WriteFileHeader(out, name, ctx.options.header_date);
  return true;
}

}  // namespace

std::string MenuCommandIdentifier(std::string_view text, int item_number) {
  std::string name(text);
  const std::size_t amp = name.find('&');
  if (amp != std::string::npos) name.erase(amp, 1);
  std::string id = gen::UpperText(gen::Filled(
      "CM_$name$$n$", {gen::Emitter::Identifier("name", name), gen::Emitter::Number("n", item_number)}));
  if (id.size() > kIdentifierMax) id.resize(kIdentifierMax);
  return id;
}

std::string_view FixedMenuIdentifier(int action) {
  static constexpr std::string_view kFixed[] = {
      "ID_MENUREINDEX",       // 5 REINDEX
      "ID_MENUWINDOWTILE",    // 6 TILE
      "ID_MENUWINDOWCASCADE", // 7 CASCADE
      "ID_MENUWINDOWARRANGE", // 8 ARRANGE
      "ID_INDEX",             // 9 INDEX_ORDER
      "ID_NATURAL",           // 10 NATURAL_ORDER
      "ID_FIND",              // 11 FIND_ORDER
      "ID_DELETED",           // 12 DELETED_RECS
      "ID_MENU_IMPORT",       // 13 IMPORT/EXPORT
      "",                     // 14 DO_FUNCTION has a case of its own
      "ID_RESET_LOCKS",       // 15 RESET_LOCKS
      "ID_RESET_USERS",       // 16 RESET_USERS
      "ID_PACK_FILE",         // 17 PACK_FILE
      "ID_CALLER_ID_DIAL",    // 18 CALL_ID_DIAL
      "ID_CALLER_ID_RECV",    // 19 CALL_ID_RECV
      "ID_WIRELESS_SEND",     // 20 WRLESS_SEND
      "ID_WIRELESS_RECV",     // 21 WRLESS_RECV
      "ID_UNDO",              // 22 UNDO
      "ID_CUT",               // 23 CUT
      "ID_COPY",              // 24 COPY
      "ID_PASTE",             // 25 PASTE
      "ID_DELETE",            // 26 DELETE
      "ID_CLEAR",             // 27 CLEAR
      "IDADD",                // 28 ADD_RECORD
  };
  if (action < kKwReindex || action > kKwAddRecord) return {};
  return kFixed[action - kKwReindex];
}

std::string WindowInitialiserName(const std::string& window_file) {
  std::string name = "DLG_" + gen::IdentifierText(gen::UpperText(BareName(window_file)));
  if (name.size() > kIdentifierMax) name.resize(kIdentifierMax);
  return name;
}


bool RunMenuPass(PassContext& ctx, const std::string& menu_file, const std::string& icon,
                 std::int32_t max_users) {
  // The menu file first: without items there is nothing to write.
  std::vector<MenuFileRecord> records;
  if (!ReadMenuFile(menu_file, records)) {
    const int code = gen::LastOpenError();
    MessageWarning(kStrUnableToOpenFile, menu_file.c_str());
    gen::ShowOpenError(code);
    return false;
  }
  if (records.empty()) return false;

  const OutputNames& names = ctx.options.names;
  MenuOutputs out;

  // 1. The dispatch fragment: its cases follow item by item.
  CreateWithHeader(ctx, out.men, names.men);
  if (!ctx.meter.Check()) return false;

  // 2. The identifier header.
  if (CreateWithHeader(ctx, out.h, names.id_header)) {
    out.h.Print("// This file contains ID's for the apps' menu items\n\n");
    out.h.Print("#include \"Status.H\"\n\n");
    gen::Emitter users;
    users.Print("#define USERS_ALLOWED $n$\n\n", {gen::Emitter::Number("n", max_users)});
    out.h.Write(users.Text());
    if (max_users != 1) out.h.Print("#define MULTIUSER\n\n");
  }
  if (!ctx.meter.Check()) return false;

  // 3. The resource script up to the start of the menu.
  const bool have_rc = CreateWithHeader(ctx, out.rc, names.rc);
  if (have_rc) {
    out.rc.Print("// This file defines the menu for the application\n\n");
    gen::Emitter e;
    e.Print("#include <WINDOWS.H>\n#include \"Generic.rc\"\n#include \"$h$\"\n#include \"$stb$\"\n"
            "AppIcon ICON \"$icon$\"\n\nAppMenu MENU\nBEGIN\n",
            {gen::Emitter::RcString("h", names.id_header), gen::Emitter::RcString("stb", names.stb),
             gen::Emitter::RcPath("icon", icon.empty() ? std::string("Default.ico") : icon)});
    out.rc.Write(e.Text());
    out.rc.Close();
  }
  if (!ctx.meter.Check()) return false;

  // 4. The item list, which the frame file embeds.
  ctx.state.item_list.clear();
  gen::Emitter(ctx.state.item_list).Print("const int iItemList[] = {\n");
  if (!ctx.meter.Check()) return false;

  // 5. The help strings.
  if (CreateWithHeader(ctx, out.stb, names.stb)) {
    out.stb.Print("// This File Contains a StringTable for Menu Help Messages\n\n");
    out.stb.Print("STRINGTABLE\nBEGIN\n");
    out.stb.Print("\tIDS_FRAME + 0,\t\t\"Move, Size, or Close\"\n");
  }

  // The items.
  if (have_rc) gen::AppendOutput(out.rc, ctx.outputs, names.rc);
  MenuPass pass(ctx, out);
  for (const MenuFileRecord& record : records) pass.Item(ParseRecord(record));
  pass.Finish();
  return true;
}

}  // namespace tq
