/*
 * Turns field values into CSV text, and CSV input back into records and field values. On the way
 * out, CsvText gives a value its plain form and AppendCsvField adds a text to a line, with quotes
 * where needed. On the way in, CsvReader::Next builds a record from blocks that Fill draws from
 * the stream buffer, and ValueFromCsv checks one field's text against its type. The reader's
 * block, position and line counter live on between calls, so one reader has to serve a whole
 * input.
 */
#include "dataaccess/maintenance_csv.h"

#include "dataaccess/field_values.h"
#include "dataaccess/value_trim.h"

namespace tq {
namespace {

// The characters that make a field need quotes: comma, quote, CR, LF.
struct QuoteTable {
  bool special[256] = {};
  constexpr QuoteTable() {
    special[static_cast<unsigned char>(',')] = special[static_cast<unsigned char>('"')] = true;
    special[static_cast<unsigned char>('\r')] = special[static_cast<unsigned char>('\n')] = true;
  }
};
constexpr QuoteTable kQuote;

bool NeedsQuotes(std::string_view s) {
  for (char c : s)
    if (kQuote.special[static_cast<unsigned char>(c)]) return true;
  return false;
}

}  // namespace

void AppendCsvField(std::string& line, std::string_view text, bool first, bool quote) {
  if (!first) line += ',';
  if (!NeedsQuotes(text) && !(quote && !text.empty())) {
    line.append(text);
    return;
  }
  line += '"';
  // Copies up to and including the next quote, then adds a second one: a"b goes out as a", one
  // more quote and the rest b, which gives "a""b" with the outer quotes.
  for (std::size_t from = 0;;) {
    const std::size_t q = text.find('"', from);
    if (q == std::string_view::npos) {
      line.append(text.substr(from));
      break;
    }
    // The quote doubled.
    line.append(text.substr(from, q + 1 - from));
    line += '"';
    from = q + 1;
  }
  line += '"';
}

std::string CsvLine(const std::vector<std::string>& fields, const std::vector<bool>& quoted) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i)
    AppendCsvField(line, fields[i], i == 0, i < quoted.size() && quoted[i]);
  line += "\r\n";
  return line;
}

// Overwrites the block, so it may run only once `pos_` has reached `len_`. It reads the stream
// buffer directly: the end of the input shows as a count of 0, not in the stream's state flags.
bool CsvReader::Fill() {
  if (block_.size() != kBlock) block_.resize(kBlock);
  const std::streamsize n = in_.rdbuf() ? in_.rdbuf()->sgetn(block_.data(), kBlock) : 0;
  pos_ = 0;
  len_ = n > 0 ? static_cast<std::size_t>(n) : 0;
  return len_ > 0;
}

// One pass over the characters with the state in three flags: inside
// quotes, the field began with a quote, the line had anything at all. Text
// without a comma, quote or line end is taken a run at a time. The strings
// of `fields` are reused from record to record, so that their storage stays.
bool CsvReader::Next(std::vector<std::string>& fields) {
  for (;;) {
    std::size_t count = 0;   // fields of this record so far
    // Growing `fields` can move its strings, so `field` has to be pointed anew at what this
    // returns.
    const auto next_field = [&]() -> std::string& {
      if (count == fields.size()) fields.emplace_back();
      std::string& f = fields[count++];
      f.clear();
      return f;
    };
    error_.clear();
    line_ = next_line_;
    std::string* field = &next_field();
    bool in_quotes = false, any = false, was_quoted = false, at_end = false;
    for (;;) {
      if (pos_ == len_ && !Fill()) {
        at_end = true;
        break;
      }
      any = true;
      if (!in_quotes) {
        // A run of plain characters.
        const char* p = block_.data() + pos_;
        const char* stop = block_.data() + len_;
        const char* q = p;
        while (q < stop && *q != ',' && *q != '"' && *q != '\r' && *q != '\n') ++q;
        if (q > p) {
          field->append(p, static_cast<std::size_t>(q - p));
          pos_ += static_cast<std::size_t>(q - p);
          continue;
        }
      } else {
        // A run inside quotes: up to the next quote.
        const char* p = block_.data() + pos_;
        const char* stop = block_.data() + len_;
        const char* q = p;
        while (q < stop && *q != '"') next_line_ += *q++ == '\n';
        if (q > p) {
          field->append(p, static_cast<std::size_t>(q - p));
          pos_ += static_cast<std::size_t>(q - p);
          continue;
        }
      }
      const char ch = block_[pos_++];
      // The quote may be the last character of its block; Peek then loads the next block over it,
      // but `ch` is a copy by now. A second quote stands for one quote in the text; anything else
      // ends the quoted part.
      if (in_quotes) {
        // (Only a quote ends the run inside quotes.)
        if (Peek() == '"') {
          ++pos_;
          *field += '"';
        } else {
          in_quotes = false;
        }
        continue;
      }
      if (ch == '"' && field->empty() && !was_quoted) {
        in_quotes = was_quoted = true;
      } else if (ch == '"') {
        *field += ch;
      } else if (ch == ',') {
        field = &next_field();
        was_quoted = false;
      } else if (ch == '\n') {
        ++next_line_;
        break;
      } else if (ch == '\r') {
        // A CR before an LF or at the end belongs to the line end.
        const int next = Peek();
        if (next != '\n' && next != -1) *field += ch;
      }
    }
    if (in_quotes) {
      error_ = "a quoted field is never closed";
      fields.clear();
      return false;
    }
    if (!any) {
      fields.clear();
      return false;
    }
    // A line with nothing on it is no record.
    if (count == 1 && field->empty() && !was_quoted) {
      // Reached only when a lone CR is the very last character: something was read, yet it left
      // neither text nor a line feed. A line of just two quotes does not come here; it is a record
      // of one empty field.
      if (at_end) {
        fields.clear();
        return false;
      }
      continue;
    }
    fields.resize(count);
    return true;
  }
}

// A logical is judged by its first character after trimming: whatever is not T or Y, in either
// case, comes out as F, a question mark included; only a blank one stays empty.
std::string_view CsvText(const FieldInfo& field, std::string_view value) {
  switch (field.type) {
    case TQ_FT_MEMO:
      return value;
    case TQ_FT_CHAR:
      return TrimValueEnd(value);
    case TQ_FT_LOGICAL: {
      std::string_view v = TrimValue(value);
      if (v.empty()) return {};
      return v.front() == 'T' || v.front() == 't' || v.front() == 'Y' || v.front() == 'y' ? "T"
                                                                                          : "F";
    }
    default:
      return TrimValue(value);
  }
}

std::string CsvValue(const FieldInfo& field, std::string_view value) {
  return std::string(CsvText(field, value));
}

bool ValueFromCsv(const FieldInfo& field, std::string_view text, std::string& value,
                  std::string& reason) {
  value.clear();
  reason.clear();
  const std::string_view trimmed = TrimValue(text);
  switch (field.type) {
    case TQ_FT_NUMERIC:
      if (!FormatNumber(trimmed, field.width, field.decimals, value)) {
        reason = "not a number of " + std::to_string(field.width) + " characters with " +
                 std::to_string(field.decimals) + " decimals";
        return false;
      }
      return true;
    case TQ_FT_DATE:
      if (trimmed.empty()) return true;
      value = ParseDate(trimmed);
      if (value.empty()) reason = "not a date (YYYYMMDD)";
      return !value.empty();
    case TQ_FT_TIME:
      if (trimmed.empty()) return true;
      value = ParseTime(trimmed);
      if (value.empty()) reason = "not a time (HHMMSS)";
      return !value.empty();
    case TQ_FT_LOGICAL:
      if (trimmed.empty()) return true;
      // Stricter than CsvText: a single letter is required, so y gives T and n gives F, but the
      // word TRUE is refused.
      if (trimmed.size() == 1 && std::string_view("TtYyFfNn").find(trimmed[0]) != std::string_view::npos) {
        value.assign(1, std::string_view("TtYy").find(trimmed[0]) != std::string_view::npos ? 'T' : 'F');
        return true;
      }
      reason = "not a logical (T or F)";
      return false;
    case TQ_FT_MEMO:
      if (text.size() >= TQ_MEMO_BUFFER_SIZE) {
        reason = "longer than a memo can be";
        return false;
      }
      value.assign(text);
      return true;
    default:
      // Measures the text untrimmed: in a field 3 wide, ab with two blanks after it counts as 4
      // characters and is refused.
      if (static_cast<int>(text.size()) > field.width) {
        reason = "longer than the field's " + std::to_string(field.width) + " characters";
        return false;
      }
      value.assign(text);
      return true;
  }
}

}  // namespace tq
