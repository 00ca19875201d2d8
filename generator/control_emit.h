#pragma once
// The controls of a generated window. Inside a window initialiser every item
// becomes a block of statements that builds an information record for the
// control, fills it in and creates the control's window with CreateWindow.
// Each kind of control is a class here whose methods each write one part of
// that block; the window pass calls them in a fixed order.
//
// Two styles of generated code exist. Edit fields are run-time objects made
// by MakeEditField and filled through setters:
//
//   LPEditField \tfield3 = MakeEditField( CHARACTER );
//   \tfield3->SetID( ID_CUSTOMER_FIELD3 );
//
// every other control is a plain record (FIELDINFO or FIELDCOMBOINFO) filled
// by member assignments:
//
//   FIELDINFO *\tfieldinfo4;
//   \tfieldinfo4->Id = ID_CUSTOMER_BUTTON4;
//
// Every method appends its lines, each ended by CR LF, to the text it is
// given; the caller writes that text to the initialiser file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "generator/emitter.h"
#include "windowdesign/appearance_lines.h"
#include "windowdesign/style_lines.h"

namespace tq {

// Field type codes of the generated controls.
enum GenFieldType : int {
  kGenCharacter = 31,
  kGenCombo = 36,
  kGenMemo = 47,
  kGenDate = 48,
  kGenTime = 49,
  kGenLogical = 50,
  kGenNumeric = 51,
};

// The field type code of a Types line's base keyword: NUMERIC (all 7
// letters), LOGICAL (first 4), DATE, TIME, MEMO (4 each), compared in that
// order without regard to case; anything else is a character field.
int GenFieldTypeOf(std::string_view base_keyword);

// The word MakeEditField is called with: CHARACTER, MEMO, DATE, TIME,
// NUMERIC; empty for any other code.
std::string_view EditFieldTypeWord(int type_code);

// The run-time adjust operator of an Adjust operator: "+" adjAdd, "-"
// adjSub, "*" adjMul, "/" adjDiv, anything else adjNone. Only the first
// character counts.
std::string AdjustOperatorName(std::string_view op);

// The size of the buffer a picture needs at run time: its expanded length
// plus one. A picture that does not expand (a repeat count above 255, say)
// still gets one byte: an array of no bytes is no valid C++, and the run
// time treats such a picture as empty.
int PictureBufferSize(std::string_view picture);

// The height of a line of text in a font (text height plus external
// leading): what decides whether a memo field is tall enough for more than
// one line. It is a fixed rule, never a measurement on the screen: the
// designer, tqgen natively and tqgen under Wine must give the same bytes
// for the same desktop, and the fonts and resolution of the machine that
// generates say nothing of the machine the program will run on. A positive
// font height is the cell height, a negative one (a character height) gets
// 15 percent for the internal leading, and 0 (the default size) counts as 16.
int LineHeight(const LogFont& font);

// The style line of an item made safe for generated code: a line of names
// and numbers joined by "|" stands as it is; any other line (it could put
// code of its own into the application) is replaced by the style line of
// the bits it names in the family. An empty line is "0".
std::string StyleExpressionText(StyleFamily family, std::string_view line);

// The base of all controls.
class GenControl {
 public:
  virtual ~GenControl();

  // The variable name: "\tfieldinfo%i" or "\tfield%i" with the item index;
  // "->" follows once the control is declared.
  virtual void SetName(int item_index);
  // The record: "\tFIELDINFO *name;", an empty line, "name = new
  // FIELDINFO;", then the picture lines when there is a picture. From here
  // on the name carries "->".
  virtual void Declare(std::string& out);
  virtual void Hooks(std::string& out);
  virtual void Id(std::string& out);
  virtual void Colors(std::string& out);
  virtual void Security(std::string& out);
  virtual void File(std::string& out, int file_number);
  virtual void Field(std::string& out);
  virtual void PaintInfo(std::string& out);
  virtual void OwnsFont(std::string& out, bool owns);
  // Creates the control's window. `first_assigned` is the window's flag
  // whether hwFirst has been assigned; a control that becomes the first
  // one sets it.
  virtual void WindowBlock(std::string& out, bool& first_assigned);

  const std::string& Name() const { return name_.Text(); }

  // What the item gives the control.
  std::string id_text;       // the identifier, or the resource name of icons and bitmaps
  std::string item_text;     // the rest of the item's first line
  std::string picture;       // line 3 of a static item, the definition's picture of a field
  std::string style_line;    // the item's style line, kept whole
  int action = 0;            // buttons: the action keyword
  int x = 0, y = 0, width = 0, height = 0;
  int edit_level = 0;        // disables the control below it
  int display_level = 0;     // hides the control below it
  int caller_id = 0;         // nonzero for the caller-id field
  bool owns_no_default = false;  // set by NoDefault
  std::uint32_t fore_color = 0;
  std::uint32_t back_color = 0x00FFFFFF;

 protected:
  // Choices of the class.
  virtual bool ObjectStyle() const { return false; }
  // The names the item's style line is made of.
  virtual StyleFamily Family() const { return StyleFamily::Static; }
  virtual std::string WindowClass() const = 0;
  virtual std::string TextArgument() const;        // as it stands, "" by default
  virtual std::string IdArgument() const;          // "0" by default
  virtual std::string LastArgument() const;        // "(LPSTR)fieldinfo%i"
  virtual std::string StyleExpression() const;     // the style line as it stands
  virtual int CreatedHeight() const { return height; }
  // Whether this control may become the window's first control.
  virtual bool FirstCandidate() const { return false; }
  // Whether the caller-id lines are written for it.
  virtual bool WritesCallerId() const { return false; }
  virtual int CallerFile() const { return 0; }
  virtual std::string CallerField() const { return std::string(); }

  // One line of the control's code and its line end: the pattern (as for
  // gen::Emitter) in which "$v$" stands for the control's variable, with
  // "->" after it once the control is declared.
  void Emit(std::string& out, std::string_view pattern,
            std::initializer_list<gen::Emitter::Hole> holes = {}) const;
  void MarkDeclared();
  // Names the control's variable.
  void SetVariable(std::string name);
  // "sPicture = new char[ n ];" and the expandpic call.
  void PictureLines(std::string& out) const;
  // " | WS_DISABLED ) & ~WS_TABSTOP" around a style when NoDefault applies.
  std::string DisabledWrap(const std::string& style) const;

  // The variable as code: the control's own word and number.
  gen::RawCode name_ = gen::RawCode(std::string());
  int item_index_ = 0;
  bool declared_ = false;
};

// Push buttons (class word BUTTON).
class GenButton : public GenControl {
 public:
  void Hooks(std::string& out) override;
  // Actions without a button function: DO_OK, DO_CANCEL, ADD_RECORD.
  bool HasFunction() const;

 protected:
  StyleFamily Family() const override { return StyleFamily::Button; }
  std::string WindowClass() const override;
  std::string TextArgument() const override;
  std::string IdArgument() const override;
};

// Calculated texts (NOTHING, CALC).
class GenCalc : public GenControl {
 public:
  void Hooks(std::string& out) override;

 protected:
  std::string WindowClass() const override;
};

// Plain texts (NOTHING, NOTHING).
class GenStatic : public GenControl {
 protected:
  std::string WindowClass() const override;
};

// Times (NOTHING, TIME) and dates (NOTHING, DATE).
class GenTime : public GenStatic {
 protected:
  std::string WindowClass() const override;
};
class GenDate : public GenStatic {
 protected:
  std::string WindowClass() const override;
};

// Icons and bitmaps: only their window is created; the text argument is the
// resource name (id_text).
class GenBitmap : public GenControl {
 protected:
  std::string WindowClass() const override;
  std::string TextArgument() const override;
  std::string IdArgument() const override;
  std::string LastArgument() const override;
};
class GenIcon : public GenBitmap {
 protected:
  std::string WindowClass() const override;
};

// The fields of data files.
class GenField : public GenControl {
 public:
  void Hooks(std::string& out) override;
  void Field(std::string& out) override;
  // The adjust record of the field (when it adjusts another file), then its
  // assignment to the control.
  virtual void Adjust(std::string& out);
  // The field is its file's link field: no default, created disabled.
  virtual void NoDefault(std::string& out);

  int type_code = kGenCharacter;
  std::string field_name;
  std::string label;          // from the definition's Names line
  std::string default_text;   // a Def_ function exists when not empty
  std::string disable_formula;  // a Dis_ function exists when not empty
  bool has_validation = false;  // a Val_ function exists
  int file_number = 0;
  bool has_adjust = false;
  std::string adjust_file;
  std::string adjust_field;
  std::string adjust_on_add;      // the append operator
  std::string adjust_on_delete;   // the delete operator
  int adjust_file_number = 0;
  int selection_count = 0;
  LogFont font{};

 protected:
  // The adjust record; answers what the control is given: "adjustinfo%i",
  // or "NULL" for a field that adjusts nothing.
  std::string AdjustBlock(std::string& out) const;
  StyleFamily Family() const override { return StyleFamily::Edit; }
  bool FirstCandidate() const override { return true; }
  int CallerFile() const override { return file_number; }
  std::string CallerField() const override { return field_name; }
};

// Fields of every type but LOGICAL: the object style.
class GenEditField : public GenField {
 public:
  void SetName(int item_index) override;
  void Declare(std::string& out) override;
  void Hooks(std::string& out) override;
  void Id(std::string& out) override;
  void Colors(std::string& out) override;
  void Security(std::string& out) override;
  void File(std::string& out, int file_number) override;
  void Field(std::string& out) override;
  void PaintInfo(std::string& out) override;
  void OwnsFont(std::string& out, bool owns) override;
  void Adjust(std::string& out) override;
  void NoDefault(std::string& out) override;

 protected:
  bool ObjectStyle() const override { return true; }
  std::string WindowClass() const override;
  std::string LastArgument() const override;
  std::string StyleExpression() const override;
  bool WritesCallerId() const override { return true; }
};

// LOGICAL fields: a check box labelled with the field's label.
class GenCheckField : public GenField {
 protected:
  std::string WindowClass() const override;
  std::string TextArgument() const override;
  std::string StyleExpression() const override;
};

// Fields with selections: a drop-down list.
class GenComboField : public GenField {
 public:
  void Declare(std::string& out) override;

 protected:
  std::string WindowClass() const override;
  std::string StyleExpression() const override;
  int CreatedHeight() const override { return height + 100; }
  bool WritesCallerId() const override { return true; }
};

// What one window carries from control to control while its initialiser
// is written.
struct ControlRun {
  LogFont current_font{};        // the font emitted last (zero: none yet)
  bool first_assigned = false;   // hwFirst has been assigned
  bool parent_written = false;   // wiInfo->iParentFile has been written
};

// Where a control stands: what the window knows of it beyond the control.
struct ControlPlace {
  int item_index = 0;
  LogFont font{};               // the item's font
  bool image = false;           // an icon or a bitmap: only its window is made
  // Fields only.
  int parent_number = 0;        // the number of the file its records belong to
  bool link_field = false;      // it is its file's link field
};

// The code of one control, in the one order every control is written in:
// the font block when the item's font differs from the font emitted last
// (the control then owns its font), the record, its hooks, security,
// colours and identifier; for the first field of a window the parent file;
// the file, the field, a field's adjust record, the paint information,
// whether it owns its font; for a link field the no-default lines; last the
// window block. An icon or a bitmap writes its window block only.
void EmitControl(GenControl& control, const ControlPlace& place, ControlRun& run,
                 std::string& out);

}  // namespace tq
