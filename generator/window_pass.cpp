// The window pass: window initialisers, their prototypes, item identifiers,
// resources and the help string tables of the windows.
#include "generator/window_pass.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "common/linefile.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "common/text_rules.h"
#include "generator/pass_context.h"
#include "generator/code_text.h"
#include "generator/emitter.h"
#include "generator/control_emit.h"
#include "generator/database_pass.h"
#include "generator/field_functions.h"
#include "generator/file_header.h"
#include "generator/menu_pass.h"
#include "generator/output_file.h"
#include "windowdesign/appearance_lines.h"
#include "windowdesign/keywords.h"
#include "windowdesign/window_file.h"

namespace tq {

namespace {

constexpr std::size_t kIdentifierMax = 63;
// ItemOf cuts a longer style line to this many characters before a control sees it.
constexpr std::size_t kStyleLineMax = 163;
// The string table of a window without data files gets one empty text under this number, so that
// the BEGIN and END written around it always enclose an entry.
constexpr int kDummyHelpString = 45432;
// Taken off a window's stored top edge in WindowTail, with 0 as the lowest result: 200 becomes 50,
// 120 becomes 0.
constexpr int kWindowTopMargin = 150;

std::string Str(int n) { return std::string(StringText(n)); }

using textrules::EqualsNoCase;

// A word ended by a comma or a blank, and the rest of the line after that
// character.
void SplitWord(std::string_view line, std::string& word, std::string& rest) {
  // Only the one separator character is dropped: "CUSTOMER,Customer Entry" gives "CUSTOMER" and
  // "Customer Entry", but "A, B" gives "A" and " B". Without a separator the whole line is the
  // word and the rest is empty.
  const std::size_t end = line.find_first_of(", ");
  word = std::string(line.substr(0, end));
  rest = end == std::string_view::npos ? std::string() : std::string(line.substr(end + 1));
}

// The values of a line separated by commas or blanks.
std::vector<std::string_view> Values(std::string_view line) {
  // The results are views into the caller's line, so that text must outlive them. A run of
  // separators counts as one: "1, 2,,3" gives three values, and an empty value therefore moves the
  // later ones one position forward.
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ',' || line[i] == ' ')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ',' && line[i] != ' ') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// The part of a window's definition that this pass needs, filled by HeaderOf. The name is the one
// written inside the definition; item identifiers are built from it, while the initialiser is
// named after the work set's entry.
struct WindowHeader {
  std::string name;        // up to the first comma or blank of line 1
  std::vector<std::string> data_files;
  AppearanceValues look;
  int x = 0, y = 0, width = 0, height = 0;
};

// One item's lines cut into words for GenerateItem. Which members count depends on the kind word:
// a field item reads line2 as a list of values, the others use item_text, parameter and picture.
struct ItemLines {
  std::string class_word, item_text;   // line 1
  std::string kind_word, parameter;    // line 2
  std::string line2;                   // line 2 whole (the values of a field item)
  std::string picture;                 // line 3: after its first colon, up to a blank
  AppearanceValues look;
  std::string style_line;
  int x = 0, y = 0, width = 0, height = 0;
};

// The rest of the first line is split off only to isolate the name; it is not kept.
WindowHeader HeaderOf(const WindowFileHeader& file) {
  WindowHeader w;
  std::string caption;
  SplitWord(file.first_line, w.name, caption);
  w.data_files = file.data_file_lines;
  w.look = file.look;
  w.x = file.rect.x;
  w.y = file.rect.y;
  w.width = file.rect.width;
  w.height = file.rect.height;
  return w;
}

ItemLines ItemOf(const WindowFileItem& block) {
  ItemLines item;
  SplitWord(block.line1, item.class_word, item.item_text);
  item.line2 = block.line2;
  SplitWord(item.line2, item.kind_word, item.parameter);
  // A third line "P:99.99 X" gives the picture "99.99"; a line without a colon leaves the picture
  // empty.
  const std::size_t colon = block.line3.find(':');
  if (colon != std::string::npos) {
    const std::string_view after = std::string_view(block.line3).substr(colon + 1);
    item.picture = std::string(after.substr(0, after.find(' ')));
  }
  item.look = block.look;
  item.style_line = block.style_line.substr(0, kStyleLineMax);
  item.x = block.rect.x;
  item.y = block.rect.y;
  item.width = block.rect.width;
  item.height = block.rect.height;
  return item;
}

// The outputs one window appends to. A file that cannot be opened stays
// closed and takes no text.
struct WindowOutputs {
  gen::OutputFile hpp, cpp, h, stb, in;
};

// Holds the state of one run. Run writes the file heads once, then GenerateWindow appends each
// window's part and GenerateItem collects in found_ the windows for the next wave. The context is
// kept by reference and must outlive the object.
class WindowPass {
 public:
  explicit WindowPass(PassContext& ctx) : ctx_(ctx), names_(ctx.options.names) {}

  bool Run() {
    WriteFieldFunctionHead(ctx_.options, ctx_.outputs);
    // A run declares the files before its menu pass; the window pass alone
    // declares them itself.
    if (!ctx_.state.declared.written) DeclareDataFiles(ctx_, ctx_.options.max_records);
    // Both heads create their files anew, so they must be written before the first window, whose
    // text GenerateWindow appends to the same files.
    WritePrototypeHead();
    WriteInitialiserHead();
    if (!ctx_.meter.Check()) return false;

    // A copy, because the work set itself grows below while the waves are worked through.
    std::set<std::string> wave = ctx_.state.window_work_set;
    while (!wave.empty()) {
      found_.clear();
      // After a window that cannot be opened, the windows already found in this wave still form
      // the next one, and the result of Run depends on the meter alone.
      for (const std::string& window : wave)
        if (!GenerateWindow(window)) break;   // the rest of the wave is not generated
      std::set<std::string> next;
      for (const std::string& window : found_)
        if (ctx_.state.window_work_set.insert(window).second) next.insert(window);
      wave.swap(next);
    }
    return ctx_.meter.Check();
  }

 private:
  // Closed again at once so that each window can append its prototype. When the file cannot be
  // created the run goes on without this head.
  void WritePrototypeHead() {
    gen::OutputFile out;
    if (!gen::CreateOutput(out, ctx_.outputs, names_.dialog_hpp)) return;
    gen::WriteFileHeader(out, names_.dialog_hpp, ctx_.options.header_date);
    out.Print("// This file contains ProtoTypes for Dialog Boxes\n\n");
    out.Close();
  }

  void WriteInitialiserHead() {
    gen::OutputFile out;
    if (!gen::CreateOutput(out, ctx_.outputs, names_.dialog_cpp)) return;
    gen::WriteFileHeader(out, names_.dialog_cpp, ctx_.options.header_date);
    out.Write(Str(kStrInitialiseComment));
    out.Write(Str(kStrIncludeWindows));
    out.Write(Str(kStrHwFirst));
    // Relies on four consecutive numbers in the string table, written in their order; a text
    // inserted between them would change the generated head. The loop from kStrIncludeFieldCls
    // relies on the same.
    for (int n = kStrIncludeGeneric; n < kStrIncludeGeneric + 4; ++n) out.Write(Str(n));
    gen::Emitter e;
    e.Print("#include \"$hpp$\"\n#include \"$in$\"\n",
            {gen::Emitter::IncludeName("hpp", names_.dialog_hpp),
             gen::Emitter::IncludeName("in", names_.in)});
    out.Write(e.Text());
    out.Write(Str(kStrIncludeCombo));
    gen::Emitter ids;
    ids.Print("#include \"$h$\"\n\n", {gen::Emitter::IncludeName("h", names_.id_header)});
    out.Write(ids.Text());
    for (int n = kStrIncludeFieldCls; n < kStrIncludeFieldCls + 4; ++n) out.Write(Str(n));
    out.Write(Str(kStrFontHandle));
    out.Close();
  }

  // One window; false when its definition cannot be opened.
  bool GenerateWindow(const std::string& entry) {
    // The entry may come with or without an extension; the definition is looked up under ".TQW"
    // either way.
    const std::string path = PathWithoutExtension(entry) + ".TQW";
    int code = 0;
    const WindowFile* file = ctx_.definitions.Window(path, code);
    if (!file) {
      MessageWarning(kStrUnableToOpenFile, path.c_str());
      gen::ShowOpenError(code);
      return false;
    }
    const WindowHeader w = HeaderOf(file->header);

    WindowOutputs out;
    gen::AppendOutput(out.hpp, ctx_.outputs, names_.dialog_hpp);
    gen::AppendOutput(out.cpp, ctx_.outputs, names_.dialog_cpp);
    gen::AppendOutput(out.h, ctx_.outputs, names_.id_header);
    gen::AppendOutput(out.stb, ctx_.outputs, names_.stb);
    gen::AppendOutput(out.in, ctx_.outputs, names_.in);

    const std::string init =
        WindowInitialiserName(ctx_.state.window_numbers.Identifier(BareName(entry)));
    gen::Emitter proto, head;
    proto.Print("void Init$init$(HWND Parent, WINDOWINFO *wiInfo);\n",
                {gen::Emitter::Identifier("init", init)});
    head.Print("void Init$init$(HWND Parent, WINDOWINFO *wiInfo)\n{\n",
               {gen::Emitter::Identifier("init", init)});
    out.hpp.Write(Str(kStrInitialiseComment));
    out.hpp.Write(proto.Text());
    out.cpp.Write(Str(kStrInitialiserComment));
    out.cpp.Write(head.Text());

    out.stb.Print("// StringTable for Field Help Messages\n\n");
    out.stb.Print("STRINGTABLE\nBEGIN\n");
    // Starts afresh for each window; otherwise parent_written from the previous window would keep
    // this window's first field from getting its parent number.
    run_ = ControlRun{};

    // Items count from 1 in file order, and an item that yields no control still uses up its
    // number.
    int index = 0;
    for (const WindowFileItem& block : file->items) {
      ItemLines item = ItemOf(block);
      GenerateItem(w, item, ++index, out);
    }

    WindowTail(w, out.cpp);
    if (w.data_files.empty()) {
      gen::Emitter e;
      e.Print("$n$,\t\t\"\"\n", {gen::Emitter::Number("n", kDummyHelpString)});
      out.stb.Write(e.Text());
    }
    out.stb.Print("END\n\n");
    // Advances only for windows that were opened. The first window's items start at 1 + 100 + 2100
    // = 2201 and the second's at 2301, so the ranges stay apart while a window has at most 100
    // items.
    base_ += kWindowBaseStep;
    return true;
  }

  // Ends the initialiser after all controls: the background goes into the window record, then the
  // window is moved to its place and the focus text follows.
  void WindowTail(const WindowHeader& w, gen::OutputFile& cpp) {
    const LogBrush& brush = w.look.brush;
    gen::Emitter e;
    e.Print("\twiInfo->lbBrush.lbStyle = $style$;\n\twiInfo->lbBrush.lbColor = $color$L;\n"
            "\twiInfo->lbBrush.lbHatch = $hatch$;\n",
            {gen::Emitter::Number("style", brush.style),
             gen::Emitter::Number("color", static_cast<std::int32_t>(brush.color)),
             gen::Emitter::Number("hatch", brush.hatch)});
    if (!w.look.brush_bitmap.empty()) {
      const std::string name = ResourceName(w.look.brush_bitmap, "_BITMAP");
      AddResourceOnce(ctx_.options, ctx_.state, ctx_.outputs, name, "BITMAP", w.look.brush_bitmap, ".BMP");
      e.Print("\twiInfo->lpBitmap = Q_Strdup( \"$name$\" );\n", {gen::Emitter::Literal("name", name)});
    }
    cpp.Write(e.Text());
    // Must precede the MoveWindow call, whose generated text uses rc.
    cpp.Write(Str(kStrClientRect));
    gen::Emitter move;
    move.Print("\tMoveWindow( Parent, rc.left + $x$, rc.top + $y$,\n\t\t$w$, $h$, TRUE );\n\n",
               {gen::Emitter::Number("x", w.x),
                gen::Emitter::Number("y", std::max(w.y - kWindowTopMargin, 0)),
                gen::Emitter::Number("w", w.width), gen::Emitter::Number("h", w.height)});
    cpp.Write(move.Text());
    cpp.Write(Str(kStrSetFocus));
  }

  // Takes an item from its words to its generated code. The order matters: the identifier is
  // defined before any return, helper functions and field initialisers are written before the
  // control's own code, and the kind and identifier of a button may change on the way.
  void GenerateItem(const WindowHeader& w, ItemLines& item, int index, WindowOutputs& out) {
    // 1. The two words.
    const int class_kw = KeywordIndex(item.class_word);
    int kind_kw = KeywordIndex(item.kind_word);
    // The kind word alone decides this, whatever the class word says; the button steps below
    // therefore also test that the item is not a field.
    const bool field_item = kind_kw == kKwField || kind_kw == kKwCombobox;

    // 2. The control of an item that is not a field.
    std::unique_ptr<GenControl> control;
    // Any other combination of words leaves the control empty, and step 8 then ends the item
    // without control code.
    if (!field_item) {
      if (class_kw == kKwButton) {
        control = std::make_unique<GenButton>();
      } else if (class_kw == kKwNothing) {
        switch (kind_kw) {
          case kKwNothing: control = std::make_unique<GenStatic>(); break;
          case kKwIcon: control = std::make_unique<GenIcon>(); break;
          case kKwBitmap: control = std::make_unique<GenBitmap>(); break;
          case kKwCalc: control = std::make_unique<GenCalc>(); break;
          case kKwDate: control = std::make_unique<GenDate>(); break;
          case kKwTime: control = std::make_unique<GenTime>(); break;
          default: break;
        }
      }
    }

    // 3. The identifier.
    std::string id =
        ItemIdentifier(ctx_.state.window_numbers.Identifier(w.name), item.class_word, index);
    // Item 3 of the first window gets 3 + 100 + 2100 = 2203. The line is written even for items
    // that are skipped later.
    out.h.Print("#define $id$\t\t$n$\n", {gen::Emitter::Identifier("id", id),
                                           gen::Emitter::Number("n", index + base_ + kItemIdentifierOffset)});

    // 4. A calculated text's function.
    if (kind_kw == kKwCalc) {
      std::string text;
      WriteCalcFunction(ctx_, text, id, item.parameter);
      out.in.Write(text);
    }

    // 5, 6. Buttons: the standard buttons, and the function of the others.
    if (class_kw == kKwButton && !field_item) {
      // The caption must match exactly, ampersand and case included. This comes before the
      // identifiers are chosen, so an exit button "&Cancel" ends up with IDCANCEL.
      if (kind_kw == kKwExit && item.item_text == "&Cancel") kind_kw = kKwDoCancel;
      if (kind_kw == kKwExit && item.item_text == "&OK") kind_kw = kKwDoOk;
      if (kind_kw == kKwDoCancel) id = "IDCANCEL";
      if (kind_kw == kKwDoOk) id = "IDOK";
      if (kind_kw == kKwAddRecord) id = "IDADD";
      // Step 2 made a GenButton under these same two conditions, so the control exists and has
      // this type.
      auto* button = static_cast<GenButton*>(control.get());
      button->action = kind_kw;
      if (button->HasFunction()) {
        std::string text;
        // Also adds the windows this button opens to found_, from which Run builds the next wave.
        WriteButtonFunction(ctx_, text, id, kind_kw, item.parameter, found_);
        out.in.Write(text);
      }
    }

    // 7. A field: its control from its definition.
    std::string data_file, field_name;
    GenField* field = nullptr;
    if (field_item) {
      // Value 0 is the kind word, 3 the data file, 4 the field and 5 the caller-id number. Values
      // missing at the end leave empty names and a caller id of 0, which means none.
      const std::vector<std::string_view> values = Values(item.line2);
      if (values.size() > 3) data_file = std::string(values[3]);
      if (values.size() > 4) field_name = std::string(values[4]);
      const int caller_id = values.size() > 5 ? std::atoi(std::string(values[5]).c_str()) : 0;
      FieldOutputs texts;
      std::unique_ptr<GenField> built =
          BuildField(ctx_, data_file, field_name, kind_kw, id, index, texts);
      // Written before the test for a missing control, so texts already produced reach their files
      // even when the item is skipped.
      out.in.Write(texts.functions);
      out.cpp.Write(texts.initialiser);
      out.stb.Write(texts.help);
      if (!built) return;   // the item is skipped
      if (caller_id != 0) {
        ctx_.state.caller_id_used = true;
        built->caller_id = caller_id;
      }
      built->file_number = FileNumber(ctx_, data_file);
      built->font = item.look.font;
      // Taken before the move, which empties built; control owns the object from then on, and
      // field stays a plain pointer to it.
      field = built.get();
      control = std::move(built);
    }

    // 8. Picture, appearance and place.
    ctx_.state.window_security += item.look.edit_level + item.look.display_level;
    // The security levels of an item without a control have been counted by now; a field that
    // could not be built returned earlier and is not counted.
    if (!control) return;
    // A field keeps the picture that BuildField gave it.
    if (!field) control->picture = item.picture;
    control->id_text = id;
    control->item_text = item.item_text;
    control->style_line = item.style_line;
    control->x = item.x;
    control->y = item.y;
    control->width = item.width;
    control->height = item.height;
    control->edit_level = item.look.edit_level;
    control->display_level = item.look.display_level;
    control->fore_color = item.look.foreground;
    control->back_color = item.look.background;
    control->SetName(index);

    // 9. The control's code.
    ControlPlace place;
    place.item_index = index;
    place.font = item.look.font;
    // For images the item's text names the picture file, and the resource name made from it
    // replaces the identifier in the control.
    if (kind_kw == kKwIcon || kind_kw == kKwBitmap) {
      const bool icon = kind_kw == kKwIcon;
      const std::string name =
          ResourceName(item.item_text, icon ? "_ICON" : "_BITMAP");
      AddResourceOnce(ctx_.options, ctx_.state, ctx_.outputs, name, icon ? "ICON" : "BITMAP", item.item_text, icon ? ".ICO" : ".BMP");
      control->id_text = name;
      place.image = true;
    } else if (field) {
      const DeclaredFile* declared = ctx_.state.declared.Find(data_file);
      // Only the first field of a window writes the parent file.
      if (!run_.parent_written) place.parent_number = ParentNumber(declared, field->file_number);
      // False when the file is not declared or has no link field; letter case does not matter.
      place.link_field = declared && !declared->link_field.empty() &&
                         EqualsNoCase(declared->link_field, field_name);
    }
    // Written in place: the controls' code is the longest text of the run.
    std::string unwritten;   // where the code goes when the file could not be opened
    // Without an open file the code goes into the local string and is dropped, but EmitControl
    // still runs.
    std::string& code = out.cpp.Text() ? *out.cpp.Text() : unwritten;
    EmitControl(*control, place, run_, code);
    code.append(gen::kLineEnd);   // the control ends with an empty line
  }

  // The number of the file a record of this file belongs to: its parent's,
  // or its own for a root.
  int ParentNumber(const DeclaredFile* declared, int own_number) {
    // An undeclared file counts as a root. If ORDERS has the declared parent CUSTOMER with number
    // 2, the result is 2; a parent not yet declared gets its number from FileNumber.
    if (!declared || declared->parent == "ROOT" || declared->parent.empty()) return own_number;
    if (const DeclaredFile* parent = ctx_.state.declared.Find(declared->parent)) return parent->number;
    return FileNumber(ctx_, declared->parent);
  }

  PassContext& ctx_;
  const OutputNames& names_;
  // Runs on across windows and waves; resetting it would give two windows the same item numbers.
  int base_ = kFirstWindowBase;
  std::set<std::string> found_;   // windows that buttons of the current wave open
  ControlRun run_;                // what the current window carries from control to control
};

}  // namespace

std::string ItemIdentifier(std::string_view window_name, std::string_view class_word,
                           int item_index) {
  // Written in place (every item has one): each name as an identifier
  // makes it, in upper case.
  std::string id;
  // The extra 16 cover "ID_", the second underscore and the longest int, 11 characters with its
  // sign: 15 in all.
  id.reserve(window_name.size() + class_word.size() + 16);
  const auto name = [&id](std::string_view text) {
    for (const char c : text) {
      // Plain ASCII ranges, so the result does not depend on the locale; each byte outside them
      // and the digits becomes one underscore. "Order-Lines", "Field" and 3 give
      // ID_ORDER_LINES_FIELD3.
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      id += letter ? textrules::Upper(c) : (c >= '0' && c <= '9') ? c : '_';
    }
  };
  id += "ID_";
  name(window_name);
  id += '_';
  name(class_word);
  id += std::to_string(item_index);
  // The cut takes the end, where the index stands. The fixed parts use 4 characters, so a
  // three-digit index survives whole while both names together have at most 56.
  if (id.size() > kIdentifierMax) id.resize(kIdentifierMax);
  return id;
}

// The pass object lives for this call only, so numbering starts at the first base each time; the
// work set and the declared files stay in the context's state.
bool RunWindowPass(PassContext& ctx) { return WindowPass(ctx).Run(); }

}  // namespace tq
