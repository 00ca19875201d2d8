#pragma once
// What a generated application declares about the indexes of a data file,
// read from the file's definition (the auxiliary file) the way the
// generator reads it to write the declarations: for tqdata, which must fill
// an index as the application would.
#include <string>
#include <string_view>
#include <vector>

#include "datafile/aux_format.h"
#include "datafile/key_filter.h"

namespace tq {

struct IndexDeclaration {
  std::string field;
  bool indexed = false;
  bool unique = false;
  keyfilter::Filter filter = keyfilter::Filter::None;
  // A segmented key's fields and sizes; the sizes end before the first one
  // that is not positive, as the application takes them.
  std::vector<std::string> segment_fields;
  std::vector<int> segment_sizes;
};

// The run-time function of a key filter description: the function of the
// longest entry of the key filter list that begins the text (letter case
// ignored); empty for "None" and for a text that no entry begins.
std::string_view KeyFunctionOf(std::string_view description);

// The words of an Index line ("Index:Yes,Unique,6,UpperCase"): indexed and
// unique by their first words, and the key filter's description, which
// runs from after the third comma to the end of the line. Nothing is set
// for a line that does not start with "Index:".
struct IndexLineParts {
  bool indexed = false;
  bool unique = false;
  std::string_view filter_text;
};
IndexLineParts SplitIndexLine(std::string_view index_line);

// The items after the line's first "(", split at commas: a segmented key's
// fields and sizes in turn. Empty items and a closing ")" do not count.
std::vector<std::string_view> SegmentItems(std::string_view index_line);

// One Index line ("Index:Yes,Unique,6,UpperCase"): indexed and unique by
// their first words, and the key filter the longest entry of the key filter
// list that begins the text after the third comma (letter case ignored).
// The items after the line's first "(" are a segmented key's fields and
// sizes in turn; empty items and a closing ")" do not count.
IndexDeclaration ParseIndexDeclaration(std::string_view index_line);

// The declaration of the indexed field's key filter: the blocks of the
// definition in order, up to the first one too short to hold an Index line;
// each indexed block of that name (letter case ignored) with a filter gives
// the filter that then stands. None when no block says otherwise.
IndexDeclaration DeclarationOf(const AuxDocument& doc, std::string_view field);

}  // namespace tq
