// Fuzz target: the CSV reader on arbitrary bytes, and each value it gives
// through the checks of every field type. The records it reads, written
// again as CSV, read back to the same records.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dataaccess/maintenance_csv.h"
#include "fuzz_support.h"

namespace {

tq::FieldInfo Field(std::int32_t type, int width, int decimals) {
  tq::FieldInfo f;
  f.name = "F";
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tq::FieldInfo fields[] = {
      Field(TQ_FT_CHAR, 10, 0),  Field(TQ_FT_NUMERIC, 10, 2), Field(TQ_FT_NUMERIC, 5, 0),
      Field(TQ_FT_DATE, 8, 0),   Field(TQ_FT_TIME, 6, 0),     Field(TQ_FT_LOGICAL, 1, 0),
      Field(TQ_FT_MEMO, 10, 0)};
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tq::CsvReader reader(in);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  long last_line = 0;
  while (reader.Next(row)) {
    tq::fuzz::Require(reader.Line() > last_line);
    last_line = reader.Line();
    std::string value, why;
    for (const std::string& text : row)
      for (const tq::FieldInfo& f : fields)
        if (!tq::ValueFromCsv(f, text, value, why)) tq::fuzz::Require(!why.empty());
    rows.push_back(row);
  }
  // A record of one empty field writes as an empty line, which is no record.
  std::string text;
  std::vector<std::vector<std::string>> kept;
  for (const std::vector<std::string>& r : rows) {
    if (r.size() == 1 && r[0].empty()) continue;
    text += tq::CsvLine(r);
    kept.push_back(r);
  }
  std::istringstream again(text);
  tq::CsvReader back(again);
  for (const std::vector<std::string>& r : kept) {
    tq::fuzz::Require(back.Next(row));
    tq::fuzz::Require(row == r);
  }
  tq::fuzz::Require(!back.Next(row) && back.Error().empty());
  return 0;
}
