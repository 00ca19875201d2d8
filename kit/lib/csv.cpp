/*
 * Turns table records into CSV text and back. Export writes a row of field names and then one row
 * for each record that ForEach hands over; import reads the file into memory, splits it into rows,
 * matches the first row to the table's fields and appends the others one at a time. CsvRow and
 * CsvRows are the two halves of one quoting rule, so a change to either needs its counterpart in
 * the other.
 */
#include "csv.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "catalog.h"

namespace tqkit {

namespace {

bool NeedsQuotes(std::string_view v) {
  return v.find_first_of(",\"\r\n") != std::string_view::npos;
}

std::string RightTrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Text loses only its trailing spaces, so leading ones survive the export, and a memo goes out
// untouched.
std::string CsvValue(const Field& f, const std::string& value) {
  switch (f.type) {
    case TQ_FT_NUMERIC:
    case TQ_FT_DATE:
    case TQ_FT_TIME:
    case TQ_FT_LOGICAL:
      return Trim(value);
    case TQ_FT_MEMO:
      return value;
    default:
      return RightTrim(value);
  }
}

// Tests for equality without regard to case. The casts matter because toupper is undefined for the
// negative values that bytes above 127 give where char is signed.
bool Upper(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string CsvRow(const std::vector<std::string>& values, const std::vector<bool>& quoted) {
  std::string row;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) row += ',';
    const std::string& v = values[i];
    // The flags may be fewer than the values, or none as for the header row; a value without a
    // flag is quoted only when its text needs it.
    if ((i < quoted.size() && quoted[i]) || NeedsQuotes(v)) {
      row += '"';
      for (char c : v) {
        if (c == '"') row += '"';
        row += c;
      }
      row += '"';
    } else {
      row += v;
    }
  }
  return row + "\r\n";
}

// One pass with two states, inside and outside quotes. The flag any says that a row has begun, so
// a line holding just "" gives one empty value while a blank line gives no row.
std::vector<std::vector<std::string>> CsvRows(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string value;
  bool quoted = false, any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // Inside quotes a doubled quote stands for one and the second is skipped; a single one
        // ends the quoted part.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          value += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        value += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = any = true;
    } else if (c == ',') {
      row.push_back(value);
      value.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      if (any || !value.empty()) {
        row.push_back(value);
        rows.push_back(row);
      }
      row.clear();
      value.clear();
      any = false;
    } else {
      value += c;
      any = true;
    }
  }
  // Keeps a last row that has no line end.
  if (any || !value.empty()) {
    row.push_back(value);
    rows.push_back(row);
  }
  return rows;
}

bool ExportCsv(Table& table, const std::string& path, std::int32_t& written) {
  written = 0;
  // Binary mode keeps the CR LF of CsvRow from being widened on Windows.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::vector<Field>& fields = table.Fields();
  std::vector<std::string> names;
  std::vector<bool> quoted;
  for (const Field& f : fields) {
    names.push_back(f.name);
    quoted.push_back(f.type == TQ_FT_MEMO);
  }
  out << CsvRow(names, {});
  table.ForEach(-1, [&](const Record& r) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < fields.size(); ++i)
      values.push_back(CsvValue(fields[i], table.Value(r, static_cast<int>(i))));
    out << CsvRow(values, quoted);
    ++written;
    return static_cast<bool>(out);
  });
  // Buffered output can fail as late as the flush, so the stream is tested after it.
  out.flush();
  return static_cast<bool>(out);
}

ImportResult ImportCsv(Table& table, const std::string& path, unsigned long limit) {
  ImportResult result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "Unable To Open File: " + path;
    return result;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::vector<std::vector<std::string>> rows = CsvRows(text);
  if (rows.empty()) {
    result.error = "No Records In " + path;
    return result;
  }
  const std::vector<Field>& fields = table.Fields();
  std::vector<int> column_field;
  bool any = false;
  for (const std::string& name : rows[0]) {
    int found = -1;
    // A column that matches no field keeps -1 and is skipped in each row.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (Upper(Trim(name), fields[i].name)) found = static_cast<int>(i);
    column_field.push_back(found);
    any = any || found >= 0;
  }
  if (!any) {
    result.error = "No Field Of " + table.Name() + " In " + path;
    return result;
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::int32_t count = table.Count();
    // A negative count must not reach the cast, where it would become a huge number and stop the
    // import at once. With a limit of 100 and 98 records, two are added and a further row sets
    // limit_reached.
    if (count >= 0 && static_cast<unsigned long>(count) >= limit) {
      result.limit_reached = true;
      break;
    }
    Record rec = table.Blank();
    bool ok = true;
    // Values beyond the header are ignored, and a short row leaves its other fields as Blank made
    // them.
    for (std::size_t c = 0; c < rows[r].size() && c < column_field.size(); ++c) {
      const int f = column_field[c];
      if (f < 0) continue;
      const Field& field = fields[static_cast<std::size_t>(f)];
      const std::string value = field.type == TQ_FT_MEMO ? rows[r][c] : Trim(rows[r][c]);
      if (!table.SetValue(rec, f, value)) ok = false;
      // A date or time that the file cannot hold comes back blank.
      if (ok && (field.type == TQ_FT_DATE || field.type == TQ_FT_TIME) && !value.empty() &&
          Trim(table.Value(rec, f)).empty())
        ok = false;
    }
    if (!ok) {
      ++result.refused;
      continue;
    }
    bool duplicate = false;
    for (int i = 0; i < table.IndexCount() && !duplicate; ++i)
      duplicate = table.IndexUnique(i) && table.KeyTaken(i, table.Key(i, rec), 0);
    if (duplicate) {
      ++result.duplicates;
      continue;
    }
    if (!table.Append(rec)) {
      // A failed append ends the import, unlike a refused row; the records added before it stay
      // and are counted.
      result.error = "Unable To Add Records To " + table.Name();
      break;
    }
    ++result.added;
  }
  return result;
}

}  // namespace tqkit
