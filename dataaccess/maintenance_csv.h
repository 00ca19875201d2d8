#pragma once
// Records as CSV, for the people who keep the data: tqdata's dump and load
// and a generated program's Export and Import write and read this one form.
//
// One record per line, fields separated by commas, lines ended by CR LF (a
// reader also takes LF alone). A field holding a comma, a double quote, CR
// or LF is quoted, a quote inside it doubled; a memo that is not empty is
// always quoted, with its line ends as they are, and an empty one is an
// empty field ("A,"). Values are plain text in the forms the files store:
// dates YYYYMMDD, times HHMMSS, logicals T or F, numbers with a dot, empty
// for a blank value.
//
// Reading: a quote opens a quoted field only as its first character; one
// inside an unquoted field is part of it (the line ab"c,d holds the two
// fields ab"c and d). A quoted field that is never closed is an error: no
// record is made from its line, and the readers of whole files import
// nothing.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "dataaccess/field_values.h"

namespace tq {

// One line of CSV with its CR LF; `quoted[i]` quotes field i even when it
// would not need it.
std::string CsvLine(const std::vector<std::string>& fields, const std::vector<bool>& quoted = {});

// Reads CSV records one after the other, from the stream's buffer in blocks.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}
  // The next record; false at the end of the input or after a quote that is
  // never closed (then Error() is set). Empty lines are skipped.
  bool Next(std::vector<std::string>& fields);
  // The line on which the last record began (from 1).
  long Line() const { return line_; }
  const std::string& Error() const { return error_; }

 private:
  static constexpr std::size_t kBlock = 64 * 1024;
  // The next character, or -1 at the end; Peek leaves it where it is.
  int Get() { return pos_ < len_ || Fill() ? static_cast<unsigned char>(block_[pos_++]) : -1; }
  int Peek() { return pos_ < len_ || Fill() ? static_cast<unsigned char>(block_[pos_]) : -1; }
  bool Fill();

  std::istream& in_;
  std::string block_;
  std::size_t pos_ = 0, len_ = 0;
  long line_ = 0;
  long next_line_ = 1;
  std::string error_;
};

// Appends one field of a line to `line`: after a comma unless it is the
// first, quoted when it needs it (or, not empty, when `quote`).
void AppendCsvField(std::string& line, std::string_view text, bool first, bool quote = false);

// A field's value (as DataFile::Value gives it) as CSV text; CsvText is the
// same text as a view into `value` (or of a constant).
std::string CsvValue(const FieldInfo& field, std::string_view value);
std::string_view CsvText(const FieldInfo& field, std::string_view value);

// CSV text as the value DataFile::SetValue takes for the field; false with
// the reason when the text is no value of the field (a number that is not
// one or too wide, a date or time that is none, a logical other than T, F,
// Y or N, a text longer than the field).
bool ValueFromCsv(const FieldInfo& field, std::string_view text, std::string& value,
                  std::string& reason);

}  // namespace tq
