#pragma once
// The auxiliary file's text format: the optional primary line, then one block
// of lines per field, each block ended by an empty line. AuxDocument is the
// one reader and writer of that grammar; the operations on files
// (aux_file.h) load a document, change it and write it back whole.
//
//   Primary CUSTNO,1
//   Names:CUSTNO,Customer Number
//   Types:NUMERIC,6,0
//   ATypes:Numeric,6#
//   Index:Yes,Unique,6,None
//   Links:,
//   Default:Previous Record
//   Skip:
//   Validate:
//   Value > 0  --  Data Must Be Greater Than Zero
//   Adjust:,,,
//   Color:0,0,16777215
//   Security:0,0
//   Help:The customer's number
//   Selections:
//   (empty line)
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// A written line holds at most 161 characters before its CR LF.
inline constexpr std::size_t kMaxAuxLine = 161;

// One field's block, in memory.
struct FieldDefinition {
  std::string name;            // Names line; upper case when written
  std::string label;
  std::string baseType;        // Types line: base keyword or default-block type name
  int width = 0;
  int decimals = 0;
  std::string displayType;     // ATypes line: designer type name or default-block name
  std::string picture;
  bool indexed = false;        // Index line: "Yes" / "No"
  bool unique = false;         // "Unique" / "NonUnique"
  std::string keySize;         // a number, "Def" in default blocks; stored as the width when not a number
  std::string keyFilter;       // display name, formula, or stored segmented key text
  std::string defaultValue;    // Default line
  std::string disableWhen;     // Skip line
  std::vector<std::string> validations;  // test, "  --  ", message
  std::string adjustFile;      // Adjust line
  std::string adjustField;
  std::string onAppend;        // "", "-", "+", "*", "/"
  std::string onDelete;
  int colorIndex = 0;          // Color line
  std::int32_t foreColor = 0;
  std::int32_t backColor = 0x00FFFFFF;
  std::string editSecurity = "0";     // Security line: "0" to "9"
  std::string displaySecurity = "0";
  std::string helpText;        // Help line
  std::vector<std::string> selections;
};

// The Index line as the index options read it: indexed and unique at most 9
// characters each, the key filter up to its first comma, at most 99.
struct IndexOptionTexts {
  std::string indexed;
  std::string unique;
  std::string keyFilter;
};

// The primary line's field name and wireless flag.
struct PrimaryLineInfo {
  std::string name;
  int wireless = 0;
};

// A line's text: its bytes without the line feed and a carriage return
// before it.
std::string_view LineText(std::string_view raw);

class AuxBlock {
 public:
  AuxBlock() = default;
  // A block made of written lines, each ended by CR LF.
  static AuxBlock FromTexts(const std::vector<std::string>& texts);

  // Raw bytes of each line as read, line end included.
  const std::vector<std::string>& Lines() const { return lines_; }
  // The text between the first line's first colon and the next comma.
  std::string_view Name() const;
  // Ends with its empty line.
  bool Closed() const;

 private:
  friend class AuxDocument;
  std::vector<std::string> lines_;
};

class AuxDocument {
 public:
  // Splits the bytes into lines (of any length; a last line without a line
  // feed counts too) and the lines into the primary line and blocks. A block
  // ends with its empty line; a block that lacks it ends where a Names line
  // followed by a Types line begins the next, so that one missing line does
  // not swallow the following field.
  static AuxDocument Parse(std::string_view bytes);
  // The file as it is written: lines as read, each ended by a line feed
  // (CR LF where one was missing), every block closed by its empty line.
  std::string Bytes() const;

  bool HasPrimaryLine() const { return has_primary_; }
  std::string_view PrimaryLine() const { return LineText(primary_); }
  void SetPrimaryLine(std::string_view text);

  const std::vector<AuxBlock>& Blocks() const { return blocks_; }
  // The first block with the name, compared in full without regard to case;
  // -1 when there is none (always for an empty name).
  int FindBlock(std::string_view name) const;
  void ReplaceBlock(std::size_t index, AuxBlock block);
  void AppendBlock(AuxBlock block);
  void RemoveBlock(std::size_t index);

 private:
  bool has_primary_ = false;
  std::string primary_;
  std::vector<AuxBlock> blocks_;
};

// A look at the bytes of an auxiliary file that finds its primary line and
// its blocks by the rules of AuxDocument::Parse without copying a line:
// every line is a view of the bytes (its line end included), which must
// outlive the view. A reader that only asks (the generator) pays for the
// fields it reads, not for a copy of every line of every field.
class AuxView {
 public:
  static AuxView Parse(std::string_view bytes);

  bool HasPrimaryLine() const { return has_primary_; }
  std::string_view PrimaryLine() const { return LineText(primary_); }
  std::size_t BlockCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  // The raw lines of block i.
  std::span<const std::string_view> Block(std::size_t i) const {
    return std::span<const std::string_view>(lines_).subspan(starts_[i], starts_[i + 1] - starts_[i]);
  }
  // The name of block i, as AuxBlock::Name gives it.
  std::string_view BlockName(std::size_t i) const;
  // The first block with the name, as AuxDocument::FindBlock finds it.
  int FindBlock(std::string_view name) const;

 private:
  friend class AuxDocument;
  bool has_primary_ = false;
  std::string_view primary_;
  std::vector<std::string_view> lines_;   // the lines of the blocks, in order
  std::vector<std::size_t> starts_;       // the first line of each block, then the end
};

// Reading a block. Lines are recognised by their keyword where the grammar
// has a fixed line; missing lines leave the member as it was.
FieldDefinition ParseFieldDefinition(const AuxBlock& block);
FieldDefinition ParseFieldDefinition(std::span<const std::string_view> lines);
IndexOptionTexts ParseIndexOptions(const AuxBlock& block);
IndexOptionTexts ParseIndexOptions(std::span<const std::string_view> lines);

// Writing a block: the lines of a definition as the field dialog stores it,
// and the default block of a field that has none yet. Lines are kept within
// 161 characters by cutting the value that ends the line (label, picture,
// key filter, default, formula, help text, an entry); the Adjust line cuts
// the file and field names and keeps its two operators. Line breaks inside a
// value become blanks, and empty entries are left out: either would end the
// block early.
std::vector<std::string> FieldDefinitionLines(const FieldDefinition& def);
std::vector<std::string> DefaultBlockLines(std::string_view name, std::string_view typeName,
                                           long width, std::string_view picture, bool indexed);

// The primary line. "Primary", a blank, the name and 80 blanks when a field
// is made primary; "Primary", a blank, the name, a comma and the flag when the
// wireless flag is stored.
std::string PrimaryLineText(std::string_view name);
std::string PrimaryLineText(std::string_view name, int wireless);
PrimaryLineInfo ParsePrimaryLine(std::string_view text);

}  // namespace tq
