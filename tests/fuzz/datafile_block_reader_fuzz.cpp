// Fuzzes the auxiliary file's block reader with arbitrary bytes: parsing
// never fails, the bytes it writes back parse to the same document, every
// block's definition reads and writes, and pictures and segmented keys of any
// text are handled.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "datafile/aux_format.h"
#include "datafile/keys.h"
#include "datafile/pictures.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tq::AuxDocument doc = tq::AuxDocument::Parse(bytes);
  const std::string out = doc.Bytes();

  // What is written reads back as the same document, and no byte of the
  // input is dropped: the output is the input with line ends and empty lines
  // added.
  Require(tq::AuxDocument::Parse(out).Bytes() == out);
  Require(out.size() >= bytes.size());
  std::size_t k = 0;
  for (char c : out)
    if (k < bytes.size() && c == bytes[k]) ++k;
  Require(k == bytes.size());

  for (std::size_t i = 0; i < doc.Blocks().size(); ++i) {
    const tq::AuxBlock& block = doc.Blocks()[i];
    // A block is found by its name, at its place or at an earlier block of
    // the same name.
    const int found = doc.FindBlock(block.Name());
    Require(block.Name().empty() ? found == -1 : found >= 0 && found <= static_cast<int>(i));

    // Writing a definition and reading it back reaches a fixed point after
    // one round, and every written line keeps its limit.
    const tq::FieldDefinition first = tq::ParseFieldDefinition(block);
    const std::vector<std::string> lines1 = tq::FieldDefinitionLines(first);
    const tq::FieldDefinition second = tq::ParseFieldDefinition(tq::AuxBlock::FromTexts(lines1));
    const std::vector<std::string> lines2 = tq::FieldDefinitionLines(second);
    const tq::FieldDefinition third = tq::ParseFieldDefinition(tq::AuxBlock::FromTexts(lines2));
    Require(tq::FieldDefinitionLines(third) == lines2);
    for (const std::string& l : lines1) Require(l.size() <= tq::kMaxAuxLine);
    Require(tq::AuxDocument::Parse(Join(lines1)).Blocks().size() == 1);
    tq::ParseIndexOptions(block);
  }
  if (doc.HasPrimaryLine()) tq::ParsePrimaryLine(doc.PrimaryLine());

  // The same bytes as a picture and as a key filter text.
  const std::string_view text = bytes.substr(0, 4096);
  const int length = tq::ExpandedLength(text);
  const auto expanded = tq::ExpandPicture(text);
  Require(expanded ? static_cast<int>(expanded->size()) == length : length == -1);
  if (expanded) {
    const int width = tq::NumericWidth(*expanded);
    Require(width >= 0 && tq::NumericDecimals(*expanded) <= width);
  }
  tq::SegmentSum(text);
  tq::KeyFunctionName(text);
  return 0;
}
