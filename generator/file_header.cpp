// The standard header of generated files.
#include "generator/file_header.h"

#include "common/qgetdate.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "generator/code_text.h"
#include "generator/emitter.h"

namespace tq::gen {

std::string HeaderDate(const std::string& fixed) {
  if (!fixed.empty()) return fixed;
  unsigned char year = 0, month = 0, day = 0;
  Q_GETDATE(&year, &month, &day);
  return Filled("$month$/$day$/$year$", {Emitter::Number("month", month, 2),
                                         Emitter::Number("day", day, 2),
                                         Emitter::Number("year", year % 100, 2)});
}

void WriteFileHeader(OutputFile& out, const std::string& title, const std::string& date) {
  // The user and company names come from the settings file: they are made
  // safe for a comment line like every other outside text.
  const std::string user = settings::UserName();
  const std::string company = settings::CompanyName();
  out.Print("$title$\n$date$\n$user$\n$company$\n",
            {Emitter::Comment("title", "// " + title), Emitter::Comment("date", "// " + date),
             Emitter::Comment("user", "// Author: " + user),
             Emitter::Comment("company", "// Company: " + company)});
  out.Write(StringText(kStrRevisionsLine));
}

}  // namespace tq::gen
