// The index declarations of a data file, from its definition.
#include "datafile/index_declaration.h"

#include "datafile/keys.h"
#include "datafile/strings_datafile.h"
#include "datafile/text_rules.h"

namespace tq {

namespace {

using textrules::EqualsNoCase;
using textrules::StartsWithNoCase;

constexpr std::string_view kIndex = "Index:";

keyfilter::Filter FilterOfText(std::string_view text) {
  std::string_view best;
  keyfilter::Filter filter = keyfilter::Filter::None;
  for (int i = 0; i < kKeyFilterCount; ++i) {
    const std::string_view name = DatafileString(kStrKeyFilterFirst + i);
    if (!StartsWithNoCase(text, name) || (!best.empty() && name.size() <= best.size())) continue;
    best = name;
    filter = keyfilter::FromFunctionName(
        DatafileString(kStrKeyFilterFirst + i + kStrKeyFunctionOffset));
  }
  return filter;
}

}  // namespace

IndexDeclaration ParseIndexDeclaration(std::string_view index_line) {
  IndexDeclaration out;
  if (!index_line.starts_with(kIndex)) return out;
  std::string_view text = index_line.substr(kIndex.size());
  std::string_view parts[3];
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
  out.filter = FilterOfText(text);
  if (out.filter != keyfilter::Filter::Segmented) return out;

  const std::size_t open = index_line.find('(');
  if (open == std::string_view::npos) return out;
  std::string_view rest = index_line.substr(open + 1);
  if (rest.ends_with(')')) rest.remove_suffix(1);
  bool size = false;
  bool sizes_ended = false;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (!item.empty()) {
      if (!size) {
        out.segment_fields.emplace_back(item);
      } else if (!sizes_ended) {
        const int n = textrules::LeadingLong(item);
        if (n > 0)
          out.segment_sizes.push_back(n);
        else
          sizes_ended = true;
      }
      size = !size;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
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
