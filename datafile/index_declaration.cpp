// The index declarations of a data file, from its definition.
#include "datafile/index_declaration.h"

#include "datafile/keys.h"
#include "datafile/strings_datafile.h"
#include "common/text_rules.h"

namespace tq {

namespace {

using textrules::EqualsNoCase;
using textrules::StartsWithNoCase;

// Turns the stored definition text of a data file into the declaration of one field's index.
// DeclarationOf walks the definition's blocks and hands the fourth line of each fitting one to
// ParseIndexDeclaration, which splits it at commas, finds the filter through the string table's
// key filter list and, for a segmented key, gathers fields and sizes. The views of the line's
// parts point into the caller's text, so that text must outlive them.
constexpr std::string_view kIndex = "Index:";

keyfilter::Filter FilterOfText(std::string_view text) {
  return keyfilter::FromFunctionName(KeyFunctionOf(text));
}

}  // namespace

// Tries the whole list, since one entry may begin another; a later match replaces an earlier one
// only when it is longer, so of two equally long the first stands.
std::string_view KeyFunctionOf(std::string_view description) {
  std::string_view best;
  std::string_view function;
  for (int i = 0; i < kKeyFilterCount; ++i) {
    const std::string_view name = DatafileString(kStrKeyFilterFirst + i);
    if (!StartsWithNoCase(description, name) || (!best.empty() && name.size() <= best.size()))
      continue;
    best = name;
    function = DatafileString(kStrKeyFilterFirst + i + kStrKeyFunctionOffset);
  }
  return function;
}

IndexLineParts SplitIndexLine(std::string_view index_line) {
  IndexLineParts out;
  if (!index_line.starts_with(kIndex)) return out;
  std::string_view text = index_line.substr(kIndex.size());
  std::string_view parts[3];
  // "Index:Yes,Unique,6,UpperCase" gives the parts Yes, Unique and 6 and leaves UpperCase as the
  // filter text, which may hold commas of its own. With fewer than three commas the last piece
  // becomes a part and the filter text is empty.
  for (std::string_view& part : parts) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
      part = text;
      text = {};
      break;
    }
    part = text.substr(0, comma);
    text.remove_prefix(comma + 1);
  }
  out.indexed = StartsWithNoCase(parts[0], "Yes");
  out.unique = StartsWithNoCase(parts[1], "Unique");
  out.filter_text = text;
  return out;
}

std::vector<std::string_view> SegmentItems(std::string_view index_line) {
  std::vector<std::string_view> items;
  const std::size_t open = index_line.find('(');
  if (open == std::string_view::npos) return items;
  std::string_view rest = index_line.substr(open + 1);
  // A text stored in its shown form ends in ")": that is no part of a size.
  if (rest.ends_with(')')) rest.remove_suffix(1);
  // "(NAME,10,CITY," gives NAME, 10 and CITY: removing the last comma leaves nothing, which ends
  // the loop.
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (!item.empty()) items.push_back(item);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return items;
}

IndexDeclaration ParseIndexDeclaration(std::string_view index_line) {
  IndexDeclaration out;
  const IndexLineParts parts = SplitIndexLine(index_line);
  out.indexed = parts.indexed;
  out.unique = parts.unique;
  out.filter = FilterOfText(parts.filter_text);
  if (out.filter != keyfilter::Filter::Segmented) return out;
  const std::vector<std::string_view> items = SegmentItems(index_line);
  // Once a size is not positive, later sizes are ignored while fields are still collected:
  // NAME,10,CITY,0,ZIP,5 gives three fields and the single size 10.
  bool sizes_ended = false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i % 2 == 0) {
      out.segment_fields.emplace_back(items[i]);
    } else if (!sizes_ended) {
      const int n = textrules::LeadingLong(items[i]);
      if (n > 0)
        out.segment_sizes.push_back(n);
      else
        sizes_ended = true;
    }
  }
  return out;
}

IndexDeclaration DeclarationOf(const AuxDocument& doc, std::string_view field) {
  IndexDeclaration out;
  out.field = std::string(field);
  for (const AuxBlock& block : doc.Blocks()) {
    const std::vector<std::string>& lines = block.Lines();
    if (lines.size() < 4) break;
    if (!LineText(lines[0]).starts_with("Names:") || !EqualsNoCase(block.Name(), field)) continue;
    IndexDeclaration d = ParseIndexDeclaration(LineText(lines[3]));
    if (!d.indexed) continue;
    out.indexed = true;
    // Unique adds up over the field's indexed blocks, whereas a later filter replaces an earlier
    // one.
    out.unique = out.unique || d.unique;
    if (d.filter == keyfilter::Filter::None) continue;
    out.filter = d.filter;
    if (d.filter == keyfilter::Filter::Segmented) {
      out.segment_fields = std::move(d.segment_fields);
      out.segment_sizes = std::move(d.segment_sizes);
    }
  }
  return out;
}

}  // namespace tq
