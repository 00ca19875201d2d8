/*
 * Copies a table's records to and from comma-separated text through the tq CSV functions. Export
 * streams the records straight out; import reads and checks the whole file, matches the columns of
 * its first row to fields, and then appends row by row, counting the rows it passes over.
 */
#include "csv.h"

#include <fstream>
#include <vector>

#include "dataaccess/maintenance_csv.h"
#include "dataaccess/value_trim.h"

namespace tqkit {

bool ExportCsv(Table& table, const std::string& path, std::int32_t& written) {
  written = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::vector<Field>& fields = table.Fields();
  std::vector<std::string> row;
  std::vector<bool> quoted;
  for (const Field& f : fields) {
    row.push_back(f.name);
    // Memo values are written with quotes; the row of names is written without this list.
    quoted.push_back(f.type == TQ_FT_MEMO);
  }
  out << tq::CsvLine(row);
  table.ForEach(-1, [&](const Record& r) {
    row.clear();
    for (std::size_t i = 0; i < fields.size(); ++i)
      row.push_back(tq::CsvValue(fields[i], table.Value(r, static_cast<int>(i))));
    out << tq::CsvLine(row, quoted);
    ++written;
    // False ends the walk at the first failed write.
    return static_cast<bool>(out);
  });
  // Buffered text may fail to reach the disk only now, so the stream is tested after the flush.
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
  // The whole file is read first: a file that is no CSV imports nothing.
  tq::CsvReader reader(in);
  std::vector<std::vector<std::string>> rows;
  for (std::vector<std::string> row; reader.Next(row);) rows.push_back(row);
  if (!reader.Error().empty()) {
    result.error = "Line " + std::to_string(reader.Line()) + " Of " + path +
                   ": A Quoted Value Is Never Closed";
    return result;
  }
  if (rows.empty()) {
    result.error = "No Records In " + path;
    return result;
  }
  const std::vector<Field>& fields = table.Fields();
  std::vector<int> column_field;
  bool any = false;
  for (const std::string& name : rows[0]) {
    column_field.push_back(table.FieldIndex(tq::TrimValue(name)));
    any = any || column_field.back() >= 0;
  }
  if (!any) {
    result.error = "No Field Of " + table.Name() + " In " + path;
    return result;
  }
  std::string value, reason;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::int32_t count = table.Count();
    // A negative count is not compared, since the cast would turn it into a huge number and stop
    // the import.
    if (count >= 0 && static_cast<unsigned long>(count) >= limit) {
      result.limit_reached = true;
      break;
    }
    Record rec = table.Blank();
    bool ok = true;
    // Fields missing from a short row stay blank, and cells beyond the first row's columns are
    // ignored.
    for (std::size_t c = 0; ok && c < rows[r].size() && c < column_field.size(); ++c) {
      const int f = column_field[c];
      if (f < 0) continue;
      ok = tq::ValueFromCsv(fields[static_cast<std::size_t>(f)], rows[r][c], value, reason) &&
           table.SetValue(rec, f, value);
    }
    if (!ok) {
      ++result.refused;
      continue;
    }
    // Earlier rows are in the table by now, so a key repeated within the file is found as well.
    bool duplicate = false;
    for (int i = 0; i < table.IndexCount() && !duplicate; ++i)
      duplicate = table.IndexUnique(i) && table.KeyTaken(i, table.Key(i, rec), 0);
    if (duplicate) {
      ++result.duplicates;
      continue;
    }
    if (!table.Append(rec)) {
      // The rows added before the failure stay in the table and in the count.
      result.error = "Unable To Add Records To " + table.Name();
      break;
    }
    ++result.added;
  }
  return result;
}

}  // namespace tqkit
