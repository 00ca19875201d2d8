// Reading and writing the lines and blocks of the auxiliary file.
#include "datafile/aux_format.h"

#include <algorithm>
#include <array>

#include "datafile/keys.h"
#include "common/text_rules.h"

namespace tq {
namespace {

using textrules::LeadingLong;
using textrules::ParseLeadingLong;

// substr stops at the end of a short text, which then simply compares unequal. Case matters here,
// unlike in the comparison of field names.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The text after a line's keyword (its first colon included).
std::string_view AfterColon(std::string_view text) {
  // Only the first colon ends the keyword, so a value may hold more of them: "Default:12:30" gives
  // "12:30". Without a colon the result is empty.
  const std::size_t colon = text.find(':');
  return colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
}

// The comma-separated fields of a line, at most four (no line has more).
struct LineFields {
  std::array<std::string_view, 4> at{};
  std::size_t size = 0;
};

// At most `count` (up to 4) comma-separated fields; the last one runs to
// the end.
LineFields Fields(std::string_view text, std::size_t count) {
  LineFields fields;
  // Stops one field short of count so that the last one takes the rest, commas included:
  // "Yes,Unique,8,A,B" with a count of 4 ends in "A,B". There is always at least one field, even
  // for an empty text.
  while (fields.size + 1 < count) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    fields.at[fields.size++] = text.substr(0, comma);
    text.remove_prefix(comma + 1);
  }
  fields.at[fields.size++] = text;
  return fields;
}

// A field that the line lacks reads as empty, so callers need not check the size.
std::string_view FieldAt(const LineFields& f, std::size_t i) {
  return i < f.size ? f.at[i] : std::string_view();
}

// Keywords of the lines that stand once in a block.
constexpr std::string_view kNames = "Names:";
constexpr std::string_view kTypes = "Types:";
constexpr std::string_view kATypes = "ATypes:";
constexpr std::string_view kIndex = "Index:";
constexpr std::string_view kLinks = "Links:";
constexpr std::string_view kDefault = "Default:";
constexpr std::string_view kSkip = "Skip:";
constexpr std::string_view kValidate = "Validate:";
constexpr std::string_view kAdjust = "Adjust:";
constexpr std::string_view kColor = "Color:";
constexpr std::string_view kSecurity = "Security:";
constexpr std::string_view kHelp = "Help:";
constexpr std::string_view kSelections = "Selections:";
constexpr std::string_view kPrimary = "Primary";

// Walks a block by its grammar: the Names line; the fixed lines up to
// Validate; validation entries up to the Adjust line; the fixed lines after
// it, and whatever stands before Selections (skipped); selection entries up
// to the empty line.
template <typename Lines, typename Fixed, typename Validation, typename Selection>
void WalkBlock(const Lines& lines, Fixed onFixed, Validation onValidation,
               Selection onSelection) {
  std::size_t i = 1;
  auto text = [&](std::size_t k) { return LineText(lines[k]); };
  for (; i < lines.size() && !text(i).empty(); ++i) {
    // Leaves the index on the Adjust line. In a block without a Validate line the validation loop
    // then does nothing, and the third loop hands the Adjust line to onFixed.
    if (StartsWith(text(i), kAdjust)) break;
    if (StartsWith(text(i), kValidate)) {
      ++i;
      break;
    }
    onFixed(text(i));
  }
  // Between Validate and Adjust each line is an entry, even one that looks like a keyword line
  // such as "Color:".
  for (; i < lines.size() && !text(i).empty() && !StartsWith(text(i), kAdjust); ++i)
    onValidation(text(i));
  for (; i < lines.size() && !text(i).empty(); ++i) {
    if (StartsWith(text(i), kSelections)) {
      ++i;
      break;
    }
    onFixed(text(i));
  }
  for (; i < lines.size() && !text(i).empty(); ++i) onSelection(text(i));
}

// Sets only what the line provides, so members without a line keep their initial values. Lines
// with other keywords, Links among them, are ignored. When a keyword occurs twice, the later line
// overwrites what it sets.
void ReadFixedLine(std::string_view t, FieldDefinition& d) {
  if (StartsWith(t, kTypes)) {
    const auto f = Fields(AfterColon(t), 3);
    d.baseType = std::string(FieldAt(f, 0));
    d.width = LeadingLong(FieldAt(f, 1));
    d.decimals = LeadingLong(FieldAt(f, 2));
  } else if (StartsWith(t, kATypes)) {
    const auto f = Fields(AfterColon(t), 2);
    d.displayType = std::string(FieldAt(f, 0));
    d.picture = std::string(FieldAt(f, 1));
  } else if (StartsWith(t, kIndex)) {
    const auto f = Fields(AfterColon(t), 4);
    d.indexed = textrules::StartsWithNoCase(FieldAt(f, 0), "Yes");
    d.unique = textrules::StartsWithNoCase(FieldAt(f, 1), "Unique");
    d.keySize = std::string(FieldAt(f, 2));
    d.keyFilter = std::string(FieldAt(f, 3));
  } else if (StartsWith(t, kDefault)) {
    d.defaultValue = std::string(AfterColon(t));
  } else if (StartsWith(t, kSkip)) {
    d.disableWhen = std::string(AfterColon(t));
  } else if (StartsWith(t, kAdjust)) {
    // Used only when the file and the field are both there.
    const auto f = Fields(AfterColon(t), 4);
    if (!FieldAt(f, 0).empty() && !FieldAt(f, 1).empty()) {
      d.adjustFile = std::string(FieldAt(f, 0));
      d.adjustField = std::string(FieldAt(f, 1));
      d.onAppend = std::string(FieldAt(f, 2));
      d.onDelete = std::string(FieldAt(f, 3));
    }
  } else if (StartsWith(t, kColor)) {
    // The numbers are taken up to the first one missing.
    const auto f = Fields(AfterColon(t), 3);
    std::int32_t v = 0;
    // Each number is stored only after it has been parsed, so "Color:3,,5" sets the index and
    // leaves both colours alone.
    if (!ParseLeadingLong(FieldAt(f, 0), v)) return;
    d.colorIndex = v;
    if (!ParseLeadingLong(FieldAt(f, 1), v)) return;
    d.foreColor = v;
    if (!ParseLeadingLong(FieldAt(f, 2), v)) return;
    d.backColor = v;
  } else if (StartsWith(t, kSecurity)) {
    const auto f = Fields(AfterColon(t), 2);
    // Without an edit level the whole line is ignored; without a display level only the edit level
    // is set.
    if (FieldAt(f, 0).empty()) return;
    d.editSecurity = std::string(FieldAt(f, 0));
    if (!FieldAt(f, 1).empty()) d.displaySecurity = std::string(FieldAt(f, 1));
  } else if (StartsWith(t, kHelp)) {
    d.helpText = std::string(AfterColon(t));
  }
}

// A value as it may stand inside a line: line breaks would end the line.
std::string Clean(std::string_view value) {
  // Replaces byte for byte, so a CR LF pair becomes two blanks and the length stays the same.
  std::string s(value);
  std::replace(s.begin(), s.end(), '\r', ' ');
  std::replace(s.begin(), s.end(), '\n', ' ');
  return s;
}

std::string Fit(std::string line) {
  // The limit counts the text alone, since the line ending is added afterwards.
  if (line.size() > kMaxAuxLine) line.resize(kMaxAuxLine);
  return line;
}

std::string Join(std::string_view keyword, std::initializer_list<std::string_view> fields) {
  // Clean leaves commas in place, so only the last field of a line can hold one and still read
  // back whole. A line that is too long is cut at its end, so the last field loses text first.
  std::string line(keyword);
  bool first = true;
  for (std::string_view f : fields) {
    if (!first) line += ',';
    line += Clean(f);
    first = false;
  }
  return Fit(std::move(line));
}

}  // namespace

std::string_view LineText(std::string_view raw) {
  // A CR goes only together with the LF behind it; a lone CR at the end is kept as text.
  if (!raw.empty() && raw.back() == '\n') {
    raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  }
  return raw;
}

AuxBlock AuxBlock::FromTexts(const std::vector<std::string>& texts) {
  AuxBlock b;
  b.lines_.reserve(texts.size());
  // The texts come without line endings. An empty one becomes a bare CR LF, which is the line that
  // closes a block.
  for (const std::string& t : texts) b.lines_.push_back(t + "\r\n");
  return b;
}

namespace {

// A block's name: the text between its first line's first colon and the
// next comma.
std::string_view NameOfBlock(std::string_view first_line) {
  const std::string_view rest = AfterColon(LineText(first_line));
  return rest.substr(0, rest.find(','));
}

}  // namespace

std::string_view AuxBlock::Name() const {
  if (lines_.empty()) return {};
  return NameOfBlock(lines_.front());
}

bool AuxBlock::Closed() const { return !lines_.empty() && LineText(lines_.back()).empty(); }

// The view copies no text: its lines point into bytes, which must outlive it and stay unchanged.
AuxView AuxView::Parse(std::string_view bytes) {
  AuxView view;
  std::vector<std::string_view>& lines = view.lines_;
  lines.reserve(bytes.size() / 16 + 1);
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    // Each line keeps its ending, and the last may have none: "A\r\nB" gives "A\r\n" and "B".
    // Lines that nobody changes can therefore be written back exactly as read.
    const std::size_t n = lf == std::string_view::npos ? bytes.size() : lf + 1;
    lines.push_back(bytes.substr(0, n));
    bytes.remove_prefix(n);
  }
  std::size_t i = 0;
  // A primary line counts only as the very first line. It is taken out of the list so that the
  // first block starts at index 0.
  if (!lines.empty() && StartsWith(LineText(lines[0]), kPrimary)) {
    view.has_primary_ = true;
    view.primary_ = lines[0];
    lines.erase(lines.begin());
  }
  // Both lines are required, so an entry inside a block that happens to start with "Names:" does
  // not split it unless a "Types:" line follows.
  auto beginsBlock = [&](std::size_t k) {
    return StartsWith(LineText(lines[k]), kNames) && k + 1 < lines.size() &&
           StartsWith(LineText(lines[k + 1]), kTypes);
  };
  // A block ends with its empty line, or where the next one begins.
  while (i < lines.size()) {
    view.starts_.push_back(i);
    bool closed = false;
    // Takes at least one line before testing, so the outer loop always moves on. A stray empty
    // line thus becomes a block of its own, with an empty name.
    do {
      closed = LineText(lines[i++]).empty();
    } while (!closed && i < lines.size() && !beginsBlock(i));
  }
  view.starts_.push_back(lines.size());
  return view;
}

std::string_view AuxView::BlockName(std::size_t i) const {
  const std::span<const std::string_view> lines = Block(i);
  return lines.empty() ? std::string_view() : NameOfBlock(lines.front());
}

int AuxView::FindBlock(std::string_view name) const {
  // Blocks made of a stray empty line have an empty name, and an empty search would match them.
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < BlockCount(); ++i)
    if (textrules::EqualsNoCase(BlockName(i), name)) return static_cast<int>(i);
  return -1;
}

// Copies the lines into strings the document owns, so unlike the view it does not depend on the
// bytes afterwards.
AuxDocument AuxDocument::Parse(std::string_view bytes) {
  const AuxView view = AuxView::Parse(bytes);
  AuxDocument doc;
  if (view.HasPrimaryLine()) {
    doc.has_primary_ = true;
    doc.primary_ = std::string(view.primary_);
  }
  doc.blocks_.reserve(view.BlockCount());
  for (std::size_t b = 0; b < view.BlockCount(); ++b) {
    AuxBlock block;
    const std::span<const std::string_view> lines = view.Block(b);
    block.lines_.assign(lines.begin(), lines.end());
    doc.blocks_.push_back(std::move(block));
  }
  return doc;
}

std::string AuxDocument::Bytes() const {
  std::string out;
  auto put = [&out](const std::string& raw) {
    out += raw;
    // A last line read without its ending gets one here; otherwise the next line written would run
    // into it.
    if (raw.empty() || raw.back() != '\n') out += "\r\n";
  };
  if (has_primary_) put(primary_);
  for (const AuxBlock& b : blocks_) {
    for (const std::string& raw : b.lines_) put(raw);
    // A block that ended only because the next one began has no empty line yet, so it is added
    // here. Closed blocks come out as they were read.
    if (!b.Closed()) out += "\r\n";
  }
  return out;
}

void AuxDocument::SetPrimaryLine(std::string_view text) {
  has_primary_ = true;
  primary_ = Fit(Clean(text)) + "\r\n";
}

int AuxDocument::FindBlock(std::string_view name) const {
  if (name.empty()) return -1;
  for (std::size_t i = 0; i < blocks_.size(); ++i)
    if (textrules::EqualsNoCase(blocks_[i].Name(), name)) return static_cast<int>(i);
  return -1;
}

void AuxDocument::ReplaceBlock(std::size_t index, AuxBlock block) {
  // An index out of range changes nothing and is not reported.
  if (index < blocks_.size()) blocks_[index] = std::move(block);
}

void AuxDocument::AppendBlock(AuxBlock block) { blocks_.push_back(std::move(block)); }

void AuxDocument::RemoveBlock(std::size_t index) {
  if (index < blocks_.size()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

template <typename Lines>
FieldDefinition FieldDefinitionOf(const Lines& lines) {
  FieldDefinition d;
  if (lines.empty()) return d;
  // The label is the last of the two fields, so it may contain commas; the name may not.
  const auto names = Fields(AfterColon(LineText(lines.front())), 2);
  d.name = std::string(FieldAt(names, 0));
  d.label = std::string(FieldAt(names, 1));
  WalkBlock(
      lines, [&](std::string_view t) { ReadFixedLine(t, d); },
      [&](std::string_view t) { d.validations.emplace_back(t); },
      [&](std::string_view t) { d.selections.emplace_back(t); });
  return d;
}

template <typename Lines>
IndexOptionTexts IndexOptionsOf(const Lines& lines) {
  IndexOptionTexts o;
  bool seen = false;
  WalkBlock(
      lines,
      [&](std::string_view t) {
        // Only the first Index line counts here, while ReadFixedLine lets a later one overwrite.
        if (seen || !StartsWith(t, kIndex)) return;
        seen = true;
        const auto f = Fields(AfterColon(t), 4);
        // Nine characters are just enough for "NonUnique", the longest text written to these two
        // fields.
        o.indexed = std::string(FieldAt(f, 0).substr(0, 9));
        o.unique = std::string(FieldAt(f, 1).substr(0, 9));
        const std::string_view filter = FieldAt(f, 3);
        // The fourth field runs to the end of the line, so it is cut again at its next comma:
        // "A,B" gives "A" here but stays whole in the field definition.
        o.keyFilter = std::string(filter.substr(0, filter.find(',')).substr(0, 99));
      },
      [](std::string_view) {}, [](std::string_view) {});
  return o;
}

}  // namespace

FieldDefinition ParseFieldDefinition(const AuxBlock& block) { return FieldDefinitionOf(block.Lines()); }
FieldDefinition ParseFieldDefinition(std::span<const std::string_view> lines) {
  return FieldDefinitionOf(lines);
}
IndexOptionTexts ParseIndexOptions(const AuxBlock& block) { return IndexOptionsOf(block.Lines()); }
IndexOptionTexts ParseIndexOptions(std::span<const std::string_view> lines) {
  return IndexOptionsOf(lines);
}

std::vector<std::string> FieldDefinitionLines(const FieldDefinition& d) {
  std::vector<std::string> lines;
  // The name is stored in upper case, while the label keeps its case. The lines must follow in the
  // order that WalkBlock expects, above all Validate, Adjust and Selections, which switch between
  // its sections.
  lines.push_back(Join(kNames, {textrules::UpperCase(d.name), d.label}));
  lines.push_back(Join(kTypes, {d.baseType, std::to_string(d.width), std::to_string(d.decimals)}));
  lines.push_back(Join(kATypes, {d.displayType, d.picture}));
  lines.push_back(Join(kIndex, {d.indexed ? "Yes" : "No", d.unique ? "Unique" : "NonUnique",
                                std::to_string(StoredKeySize(d.keySize, d.width)), d.keyFilter}));
  lines.push_back(Join(kLinks, {"", ""}));
  lines.push_back(Join(kDefault, {d.defaultValue}));
  lines.push_back(Join(kSkip, {d.disableWhen}));
  lines.emplace_back(kValidate);
  // An empty entry would be written as an empty line, which ends the block when it is read and
  // cuts off everything behind it.
  for (const std::string& v : d.validations)
    if (!v.empty()) lines.push_back(Fit(Clean(v)));
  {
    // The operators close the line; the names give way to them.
    std::string tail(1, ',');
    // Each operator is cut to 24 characters, so the tail takes at most 50 with its two commas.
    tail += Clean(d.onAppend.substr(0, 24));
    tail += ',';
    tail += Clean(d.onDelete.substr(0, 24));
    // The names share what is left; the file name gives way first, and the
    // comma between them stays, so that each reads back as what it is.
    std::string file = Clean(textrules::UpperCase(d.adjustFile));
    std::string field = Clean(textrules::UpperCase(d.adjustField));
    // What remains for both names after the keyword, the tail and the comma between them. The
    // subtraction is unsigned, so kMaxAuxLine must be at least 58: 50 for the tail, 7 for the
    // keyword and 1 for the comma.
    const std::size_t room = kMaxAuxLine - tail.size() - kAdjust.size() - 1;
    if (file.size() + field.size() > room) {
      // The field name is assured up to half the room, and the file name gets what that leaves.
      // With room for 100, lengths 90 and 30 become 70 and 30, 80 and 80 become 50 and 50, and 20
      // and 95 become 20 and 80.
      file.resize(std::min(file.size(), room - std::min(field.size(), room / 2)));
      field.resize(std::min(field.size(), room - file.size()));
    }
    lines.push_back(std::string(kAdjust) + file + ',' + field + tail);
  }
  lines.push_back(Join(kColor, {std::to_string(d.colorIndex), std::to_string(d.foreColor),
                                std::to_string(d.backColor)}));
  lines.push_back(Join(kSecurity, {d.editSecurity, d.displaySecurity}));
  lines.push_back(Join(kHelp, {d.helpText}));
  lines.emplace_back(kSelections);
  // Empty selections are left out for the same reason as empty validations.
  for (const std::string& s : d.selections)
    if (!s.empty()) lines.push_back(Fit(Clean(s)));
  // The closing empty line, which makes the block count as closed.
  lines.emplace_back();
  return lines;
}

// Gives the same lines in the same order as FieldDefinitionLines, without entries. The name serves
// as label too, in the case it came in, and the type name as display type. The blank Adjust, Color
// and Security lines set nothing when read back.
std::vector<std::string> DefaultBlockLines(std::string_view name, std::string_view typeName,
                                           long width, std::string_view picture, bool indexed) {
  return {
      Join(kNames, {textrules::UpperCase(name), name}),
      Join(kTypes, {typeName, std::to_string(width), "0"}),
      Join(kATypes, {typeName, picture}),
      indexed ? "Index:Yes,Unique,Def," : "Index:No,NonUnique,Def,",
      "Links:,",
      "Default:",
      "Skip:",
      "Validate:",
      "Adjust:,,,",
      "Color:,,",
      "Security:,",
      "Help:",
      "Selections:",
      "",
  };
}

std::string PrimaryLineText(std::string_view name) {
  // The blanks end the name for ParsePrimaryLine, and no number follows them, so the flag reads as
  // 0. Fit cuts the padding if the line gets too long.
  return Fit(std::string(kPrimary) + " " + Clean(textrules::UpperCase(name)) + std::string(80, ' '));
}

std::string PrimaryLineText(std::string_view name, int wireless) {
  return Fit(std::string(kPrimary) + " " + Clean(textrules::UpperCase(name)) + "," +
             std::to_string(wireless));
}

PrimaryLineInfo ParsePrimaryLine(std::string_view text) {
  PrimaryLineInfo info;
  // The second blank-separated word, up to a comma or blank.
  std::size_t i = 0;
  while (i < text.size() && text[i] != ' ') ++i;
  while (i < text.size() && text[i] == ' ') ++i;
  // For "Primary CUSTNO,1" the name starts at 8 and the comma stands at 14, so the flag is read
  // from 15. A name that reaches the end of the text leaves the flag at its initial value.
  const std::size_t start = i;
  while (i < text.size() && text[i] != ' ' && text[i] != ',') ++i;
  info.name = std::string(text.substr(start, i - start));
  // The flag is the number after the character that follows the name; with
  // no name there is no flag.
  if (!info.name.empty() && i < text.size()) info.wireless = LeadingLong(text.substr(i + 1));
  return info;
}

}  // namespace tq
