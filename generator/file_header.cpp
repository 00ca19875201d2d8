// The standard header of generated files.
#include "generator/file_header.h"

#include "common/qgetdate.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/string_table.h"
#include "generator/code_text.h"

namespace tq::gen {

std::string HeaderDate(const std::string& fixed) {
  if (!fixed.empty()) return fixed;
  unsigned char year = 0, month = 0, day = 0;
  Q_GETDATE(&year, &month, &day);
  return Printf("%02u/%02u/%02u", static_cast<unsigned>(month), static_cast<unsigned>(day),
                static_cast<unsigned>(year % 100));
}

void WriteFileHeader(OutputFile& out, const std::string& title, const std::string& date) {
  // The user and company names come from the settings file: they are made
  // safe for a comment line like every other outside text.
  const std::string user = settings::UserName();
  const std::string company = settings::CompanyName();
  const auto line = [&out](const std::string& text) {
    out.Write(CommentText(text));
    out.Write("\r\n");
  };
  line("// " + title);
  line("// " + date);
  line("// Author: " + user);
  line("// Company: " + company);
  out.Write(StringText(kStrRevisionsLine));
}

}  // namespace tq::gen
