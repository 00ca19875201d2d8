// tqdata: data files from the command line, for the people who keep the
// data. It goes through the same drivers and the same registry as the
// designer: the settings file comes from --ini FILE or TARQUIL_INI, the
// drivers are found beside the program.
//
//   tqdata [--ini FILE] create FILE FIELD...      FIELD: NAME:TYPE:WIDTH[:DECIMALS][:I]
//   tqdata [--ini FILE] create FILE               from the definition file beside it
//   tqdata [--ini FILE] info FILE
//   tqdata [--ini FILE] dump FILE [--order FIELD] [--out CSV]
//   tqdata [--ini FILE] load FILE CSV
//   tqdata [--ini FILE] reindex FILE
//   tqdata [--ini FILE] copy FILE NEWFILE        into a file of any registered type
//   tqdata password INIFILE LEVEL [--iterations N]   the new password on standard input
//
// Exit codes: 0 done, 1 failed (the reason on stderr), 2 wrong command line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

#include "common/password_hash.h"
#include "common/random_bytes.h"
#include "common/text_rules.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "dataaccess/maintenance_csv.h"
#include "dataaccess/registry.h"
#include "dataaccess/strings_dataaccess.h"
#include "datafile/aux_file.h"
#include "datafile/field_types.h"
#include "datafile/index_declaration.h"
#include "datafile/key_filter.h"
#include "datafile/pictures.h"
#include "platform/fs.h"
#include "platform/profile.h"

namespace {

using tq::DataFile;
using tq::FieldInfo;

constexpr const char kUsage[] =
    "usage: tqdata [--ini FILE] [--wait SECONDS] COMMAND ...\n"
    "  --wait SECONDS         how long to wait for a file that another program (or a\n"
    "                         running copy of a multi-user application) has locked,\n"
    "                         0 to 3600, 10 unless given; then the command fails\n"
    "  create FILE FIELD...   FIELD is NAME:TYPE:WIDTH[:DECIMALS][:I], TYPE one of\n"
    "                         C N L D T M, I for an indexed field; dates, times,\n"
    "                         logicals and memos have their type's width when it is\n"
    "                         left out (DAY:D, BORN:D:I)\n"
    "  create FILE            the data file of the definition file beside it (FILE with\n"
    "                         A as its extension's first letter): its fields, widths\n"
    "                         and indexes, with its template\n"
    "  info FILE              type, driver, fields, record count, indexes\n"
    "  dump FILE [--order FIELD] [--out CSV]\n"
    "                         the records as CSV, in natural or index order\n"
    "  load FILE CSV          appends the records of a CSV file with a header row\n"
    "  reindex FILE           fills every index again from the records, with the key\n"
    "                         filters the file's definition gives, as the application does\n"
    "  copy FILE NEWFILE      a new data file of any registered type (by its extension)\n"
    "                         with the same fields, records, deleted marks and memos\n"
    "  password INIFILE LEVEL [--iterations N]\n"
    "                         sets the sign-on password of security level 1 to 9 in the\n"
    "                         application's INI file, stored as a salted hash (N rounds,\n"
    "                         1000 to 5000000, 100000 unless given); the password is read\n"
    "                         from standard input (one line), an empty line removes the\n"
    "                         level's password\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Failed(const std::string& text) {
  std::fprintf(stderr, "tqdata: %s\n", text.c_str());
  return 1;
}

void SetEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

// The console user interface with a meter that shows its progress on stderr.
class ProgressMeter : public tq::Meter {
 public:
  ProgressMeter(long steps, std::string caption) : steps_(steps), caption_(std::move(caption)) {}
  ~ProgressMeter() override {
    if (shown_ >= 0) std::fputc('\n', stderr);
  }
  bool Step() override {
    ++position_;
    const int percent = steps_ > 0 ? static_cast<int>(position_ * 100 / steps_) : 100;
    if (percent != shown_) {
      shown_ = percent;
      std::fprintf(stderr, "\r%s: %3d%%", caption_.c_str(), percent);
      std::fflush(stderr);
    }
    return false;
  }
  void Cancel() override {}
  bool Cancelled() const override { return false; }
  long Position() const override { return position_; }

 private:
  long steps_;
  long position_ = 0;
  int shown_ = -1;
  std::string caption_;
};

class ToolUI : public tq::ConsoleUI {
 public:
  std::unique_ptr<tq::Meter> OpenMeter(tq::Owner, long steps, const std::string& caption,
                                       int) override {
    return std::make_unique<ProgressMeter>(steps, caption);
  }
};

// The driver of a data file, from the registry.
std::optional<tq::DriverEntry> DriverOf(const std::string& file) {
  std::optional<tq::DriverEntry> entry = tq::DriverForFile(file);
  if (!entry) tq::DataAccessWarning(tq::kStrNoDllEntry, file);
  return entry;
}

bool ReadNumber(const std::string& text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

std::string PictureOf(const FieldInfo& f) {
  switch (f.type) {
    case TQ_FT_LOGICAL: return "X";
    case TQ_FT_DATE: return "8#";
    case TQ_FT_TIME: return "6#";
    case TQ_FT_NUMERIC:
      if (f.decimals > 0 && f.decimals < f.width - 1)
        return std::to_string(f.width - f.decimals - 1) + "#." + std::to_string(f.decimals) + "#";
      return std::to_string(f.width) + "#";
    default: return std::to_string(f.width) + "X";
  }
}

// NAME:TYPE:WIDTH[:DECIMALS][:I] as a field of a file with these limits.
bool ParseField(const std::string& text, const FileCaps& caps, FieldInfo& f, std::string& why) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string::npos ? colon : colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (parts.size() < 2 || parts.size() > 5) {
    why = "not NAME:TYPE:WIDTH[:DECIMALS][:I]";
    return false;
  }
  f = FieldInfo{};
  f.name = tq::textrules::UpperCase(parts[0]);
  if (f.name.empty() || f.name.size() > caps.max_name_length) {
    why = "a field name has 1 to " + std::to_string(caps.max_name_length) + " characters";
    return false;
  }
  const std::string type = tq::textrules::UpperCase(parts[1]);
  int fixed = 0;
  if (type == "C") {
    f.type = TQ_FT_CHAR;
  } else if (type == "N") {
    f.type = TQ_FT_NUMERIC;
  } else if (type == "L") {
    f.type = TQ_FT_LOGICAL;
    fixed = caps.logical_width ? caps.logical_width : 1;
  } else if (type == "D") {
    f.type = TQ_FT_DATE;
    fixed = caps.date_width ? caps.date_width : 8;
  } else if (type == "T") {
    f.type = TQ_FT_TIME;
    fixed = caps.time_width ? caps.time_width : 6;
  } else if (type == "M") {
    f.type = TQ_FT_MEMO;
    fixed = caps.memo_ref_width;
  } else {
    why = "the type is one of C N L D T M";
    return false;
  }
  // The width of a date, time, logical or memo is the type's: it may be left
  // out (DAY:D, BORN:D:I), or given empty (BORN:D::I).
  if (fixed && (parts.size() == 2 || (parts.size() == 3 && tq::textrules::UpperCase(parts[2]) == "I")))
    parts.insert(parts.begin() + 2, std::string());
  if (parts.size() < 3) {
    why = "not NAME:TYPE:WIDTH[:DECIMALS][:I]";
    return false;
  }
  if (!(caps.field_types & static_cast<std::uint32_t>(f.type))) {
    why = "this file type cannot hold that field type";
    return false;
  }
  std::vector<std::string> rest(parts.begin() + 3, parts.end());
  if (!rest.empty() && tq::textrules::UpperCase(rest.back()) == "I") {
    f.indexed = true;
    rest.pop_back();
  }
  if (rest.size() > 1 || (!rest.empty() && f.type != TQ_FT_NUMERIC)) {
    why = "decimals belong to numeric fields";
    return false;
  }
  if (!rest.empty() && !ReadNumber(rest[0], f.decimals)) {
    why = "the decimals are a number";
    return false;
  }
  if (fixed) {
    int given = 0;
    if (!parts[2].empty() && (!ReadNumber(parts[2], given) || (given != 0 && given != fixed))) {
      why = "a field of this type is " + std::to_string(fixed) + " wide";
      return false;
    }
    f.width = fixed;
  } else {
    const int most = f.type == TQ_FT_CHAR ? caps.max_char_width : caps.max_numeric_width;
    if (!ReadNumber(parts[2], f.width) || f.width < 1 || f.width > most) {
      why = "the width is 1 to " + std::to_string(most);
      return false;
    }
    if (f.decimals > 0 && (f.decimals > caps.max_decimals || f.decimals > f.width - 2)) {
      why = "too many decimals for the width";
      return false;
    }
  }
  if (f.indexed && f.type == TQ_FT_MEMO) {
    why = "a memo field has no index";
    return false;
  }
  f.picture = PictureOf(f);
  return true;
}

// The fields of a data file's definition file, as the designer made them;
// false after a message when a block holds a type this tool cannot make.
bool FieldsOfDefinition(const std::string& file, std::vector<FieldInfo>& fields) {
  tq::AuxDocument doc;
  if (tq::AuxFile::LoadDocument(file, doc) != tq::AuxFile::Lookup::Found)
    return Failed("cannot read the definitions of " + file) == 0;
  for (const tq::AuxBlock& block : doc.Blocks()) {
    const tq::FieldDefinition def = tq::ParseFieldDefinition(block);
    if (def.name.empty()) continue;
    FieldInfo f;
    f.name = def.name;
    f.type = tq::FieldTypeNamed(def.baseType);
    f.width = def.width;
    f.decimals = def.decimals;
    f.picture = def.picture;
    // A default block keeps no decimals in its Types line; the numeric
    // picture has them, as the designer reads it.
    if (f.type == tq::kFieldNumeric && f.decimals == 0)
      if (const std::optional<std::string> expanded = tq::ExpandPicture(f.picture))
        f.decimals = tq::NumericDecimals(*expanded);
    f.indexed = def.indexed;
    if (f.type == tq::kFieldUndefined || f.width < 1)
      return Failed(def.name + ": the definition's type " + def.baseType + ":" +
                    std::to_string(def.width) + " is not a field this tool can make") == 0;
    fields.push_back(std::move(f));
  }
  if (fields.empty()) return Failed("the definitions of " + file + " hold no field") == 0;
  return true;
}

// Makes `file` with these fields, its empty index files and its auxiliary
// file: the definitions beside it kept (`defined`: their template file is
// written), a copy of `aux_from` when that exists, else the default blocks.
// `parse` gives the fields from the file's limits. False after a message,
// and then nothing of what it made stays behind.
bool MakeFile(const tq::DriverEntry& driver, const std::string& file, bool defined,
              const std::string& aux_from,
              const std::function<bool(const FileCaps&, std::vector<FieldInfo>&)>& parse) {
  const std::string aux = tq::AuxFile::AuxiliaryName(file);
  // What this makes, so that nothing half made stays behind.
  std::vector<std::string> made = tq::CompanionFileNames(driver.library, file);
  made.push_back(file);
  if (!aux.empty() && !defined) made.push_back(aux);
  bool ok;
  {
    DataFile df(driver.library, file, false);
    ok = df.Usable();
    std::vector<FieldInfo> fields;
    if (ok) ok = parse(df.Capabilities(), fields);
    for (std::size_t i = 0; ok && i < fields.size(); ++i) {
      if (df.FieldIndex(fields[i].name) >= 0) {
        Failed("a second field " + fields[i].name);
        ok = false;
      } else {
        ok = df.AppendField(fields[i]);
      }
    }
    if (ok) ok = df.WriteHeader();
    if (df.SeparateMemo()) made.push_back(df.MemoFileName());
    for (const FieldInfo& f : df.Fields())
      if (f.indexed) made.push_back(df.IndexFileName(f));
    if (ok && defined) {
      ok = tq::WriteTemplateFile(df);
    } else if (ok && !aux.empty() && !aux_from.empty() && tq::platform::FileExists(aux_from)) {
      std::ifstream in(tq::platform::NativePath(aux_from), std::ios::binary);
      std::ofstream out(tq::platform::NativePath(aux), std::ios::binary);
      out << in.rdbuf();
      ok = (in.good() || in.eof()) && static_cast<bool>(out.flush());
    } else if (ok) {
      for (const FieldInfo& f : df.Fields())
        ok = ok && tq::AuxFile::AppendDefaultBlock(file, f.name, tq::FieldTypeName(f.type),
                                                   f.width, f.picture, f.indexed);
    }
  }
  if (ok) {
    DataFile indexed(driver.library, file, true);   // makes the empty index files
    ok = indexed.Usable();
  }
  if (!ok) {
    for (const std::string& name : made) tq::platform::RemoveFile(name);
    return false;
  }
  return true;
}

int Create(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  const std::string& file = args[0];
  const std::optional<tq::DriverEntry> driver = DriverOf(file);
  if (!driver) return 1;
  if (tq::platform::FileExists(file)) return Failed(file + " exists");
  const std::string aux = tq::AuxFile::AuxiliaryName(file);
  const bool defined = !aux.empty() && tq::platform::FileExists(aux);
  // Without fields the definitions give them: a data file lost, or never
  // made, beside its definitions. With fields, the definitions are new.
  std::vector<FieldInfo> defined_fields;
  if (args.size() == 1) {
    if (!defined) return Usage();
    if (!FieldsOfDefinition(file, defined_fields)) return 1;
  } else if (defined) {
    return Failed(aux + " exists");
  }
  auto parse = [&](const FileCaps& caps, std::vector<FieldInfo>& fields) {
    fields = defined_fields;
    for (std::size_t i = 1; i < args.size(); ++i) {
      FieldInfo f;
      std::string why;
      if (!ParseField(args[i], caps, f, why)) return Failed(args[i] + ": " + why) == 0;
      for (const FieldInfo& other : fields)
        if (other.name == f.name) return Failed(args[i] + ": a second field " + f.name) == 0;
      fields.push_back(f);
    }
    return true;
  };
  return MakeFile(*driver, file, defined, "", parse) ? 0 : 1;
}

const char* TypeLetter(std::int32_t type) {
  switch (type) {
    case TQ_FT_CHAR: return "C";
    case TQ_FT_NUMERIC: return "N";
    case TQ_FT_LOGICAL: return "L";
    case TQ_FT_DATE: return "D";
    case TQ_FT_TIME: return "T";
    case TQ_FT_MEMO: return "M";
    default: return "?";
  }
}

// An existing data file opened through its driver; nullptr after a message.
std::unique_ptr<DataFile> OpenExisting(const std::string& file, bool with_indexes,
                                       tq::DriverEntry* entry = nullptr) {
  const std::optional<tq::DriverEntry> driver = DriverOf(file);
  if (!driver) return nullptr;
  if (!tq::platform::FileExists(file)) {
    Failed(file + " does not exist");
    return nullptr;
  }
  if (entry) *entry = *driver;
  auto df = std::make_unique<DataFile>(driver->library, file, with_indexes);
  if (!df->Usable()) return nullptr;
  // An index that cannot be used is an error here, not a file without it.
  if (df->IndexError() != 0) return nullptr;
  return df;
}

int Info(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  tq::DriverEntry driver;
  std::unique_ptr<DataFile> df = OpenExisting(args[0], false, &driver);
  if (!df) return 1;
  const std::int32_t count = df->RecordCount();
  if (count < 0) return 1;
  std::printf("File:     %s\n", args[0].c_str());
  std::printf("Type:     %s %s\n", driver.type.c_str(), driver.extension.c_str());
  std::printf("Driver:   %s\n", driver.library.c_str());
  std::printf("Records:  %ld\n", static_cast<long>(count));
  if (df->HasMemo()) std::printf("Memo:     %s\n", df->MemoFileName().c_str());
  std::printf("Fields:   %d\n", df->FieldCount());
  for (const FieldInfo& f : df->Fields()) {
    std::printf("  %3ld  %-24s %s %5d", static_cast<long>(f.number), f.name.c_str(),
                TypeLetter(f.type), f.width);
    if (f.type == TQ_FT_NUMERIC) std::printf(".%d", f.decimals);
    std::printf("  %s%s\n", f.picture.c_str(), f.indexed ? "  indexed" : "");
  }
  std::printf("Indexes:\n");
  for (const FieldInfo& f : df->Fields()) {
    if (!f.indexed) continue;
    const std::string name = df->IndexFileName(f);
    std::printf("  %-24s %s, key %d, %s order%s\n", f.name.c_str(), name.c_str(),
                std::min(f.width, TQ_MAX_KEY_LENGTH),
                tq::KeyKindOf(f.type) == TQ_KEY_NUMERIC ? "numeric" : "text",
                tq::platform::FileExists(name) ? "" : " (missing)");
  }
  return 0;
}

int Dump(const std::vector<std::string>& args) {
  if (args.empty()) return Usage();
  std::string order, out_name;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--order" && i + 1 < args.size())
      order = args[++i];
    else if (args[i] == "--out" && i + 1 < args.size())
      out_name = args[++i];
    else
      return Usage();
  }
  std::unique_ptr<DataFile> df = OpenExisting(args[0], !order.empty());
  if (!df) return 1;
  if (!order.empty()) {
    const int index = df->IndexOf(order);
    if (index < 0) return Failed(order + " is not an indexed field of " + args[0]);
    df->SetOrder(DataFile::kIndexOrder, index);
  } else {
    df->SetOrder(DataFile::kNaturalOrder);
  }
  std::FILE* out = stdout;
  if (!out_name.empty()) {
    out = std::fopen(tq::platform::NativePath(out_name).c_str(), "wb");
    if (!out) return Failed("cannot write " + out_name);
  }
  const std::vector<FieldInfo> fields = df->Fields();
  std::vector<std::string> row;
  for (const FieldInfo& f : fields) row.push_back(f.name);
  // The lines gather in one buffer that goes out whenever it is full.
  constexpr std::size_t kOutBlock = 1 << 20;
  std::string text = tq::CsvLine(row);
  text.reserve(kOutBlock + 4096);
  bool ok = true;
  const auto write_out = [&] {
    ok = ok && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    text.clear();
  };
  if (df->BeginBatch(false)) {
    std::string value;
    for (bool more = df->First(); ok && more; more = df->Next()) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        df->Value(static_cast<int>(i), value);
        tq::AppendCsvField(text, tq::CsvText(fields[i], value), i == 0,
                           fields[i].type == TQ_FT_MEMO);
      }
      text += "\r\n";
      if (text.size() >= kOutBlock) write_out();
    }
    df->EndBatch();
  }
  write_out();
  ok = ok && df->LastError() == 0;
  if (out != stdout) ok = std::fclose(out) == 0 && ok;
  return ok ? 0 : 1;
}

int Load(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  std::unique_ptr<DataFile> df = OpenExisting(args[0], true);
  if (!df) return 1;
  const std::string& csv = args[1];
  const std::vector<FieldInfo> fields = df->Fields();
  std::vector<int> columns;   // the field of each column

  // One pass: each record is checked and appended as it is read. A fault
  // anywhere undoes the whole load, so that nothing of a faulty file stays:
  // the files get their bytes back (the record count, which goes to the disk
  // last, with them) and the indexes never take the keys.
  std::ifstream in(tq::platform::NativePath(csv), std::ios::binary);
  if (!in) return Failed("cannot read " + csv);
  tq::CsvReader reader(in);
  std::vector<std::string> row;
  if (!reader.Next(row)) return Failed(csv + ": no header row");
  for (const std::string& name : row) {
    const int field = df->FieldIndex(name);
    if (field < 0) return Failed(csv + ": " + args[0] + " has no field " + name);
    for (int c : columns)
      if (c == field) return Failed(csv + ": the column " + name + " stands twice");
    columns.push_back(field);
  }
  if (!df->BeginBatch(true)) return 1;
  std::string fault;   // what is wrong with the input
  bool ok = true;
  long appended = 0;
  std::string value, why;
  while (ok && reader.Next(row)) {
    const auto where = [&] { return csv + " line " + std::to_string(reader.Line()); };
    if (row.size() != columns.size()) {
      fault = where() + ": " + std::to_string(row.size()) + " values for " +
              std::to_string(columns.size()) + " columns";
      break;
    }
    df->BlankRecord();
    for (std::size_t c = 0; c < row.size(); ++c) {
      const FieldInfo& f = fields[static_cast<std::size_t>(columns[c])];
      if (!tq::ValueFromCsv(f, row[c], value, why)) {
        fault = where() + ": " + f.name + ": " + why;
        break;
      }
      // The value is in its stored form already: numbers are not formatted again.
      ok = df->SetValue(columns[c], value, true);
      if (!ok) break;
    }
    if (!fault.empty()) break;
    if (ok) ok = df->Append();
    if (ok) ++appended;
  }
  if (fault.empty() && !reader.Error().empty())
    fault = csv + " line " + std::to_string(reader.Line()) + ": " + reader.Error();
  if (!fault.empty() || !ok) {
    df->UndoBatch();
    return fault.empty() ? 1 : Failed(fault);
  }
  if (!df->EndBatch()) ok = false;
  if (!df->CheckIndexes()) ok = false;
  std::fprintf(stderr, "tqdata: %ld of %ld records appended to %s\n", appended, appended,
               args[0].c_str());
  return ok ? 0 : 1;
}

// ---- Copy --------------------------------------------------------------------

// A data file into a new one of any registered type: the same fields, the
// records in their order with their deleted marks and memos, the indexes
// filled as the records go in.
int Copy(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage();
  const std::string &from = args[0], &to = args[1];
  std::unique_ptr<DataFile> source = OpenExisting(from, false);
  if (!source) return 1;
  const std::optional<tq::DriverEntry> driver = DriverOf(to);
  if (!driver) return 1;
  const std::vector<FieldInfo> fields = source->Fields();
  auto same_fields = [&](const FileCaps& caps, std::vector<FieldInfo>& out) {
    for (const FieldInfo& f : fields) {
      if (!(caps.field_types & static_cast<std::uint32_t>(f.type)) ||
          f.name.size() > caps.max_name_length) {
        return Failed(to + " cannot hold the field " + f.name), false;
      }
    }
    out = fields;
    return true;
  };
  if (tq::platform::FileExists(to)) return Failed(to + " exists");
  const std::string aux = tq::AuxFile::AuxiliaryName(to);
  if (!aux.empty() && tq::platform::FileExists(aux)) return Failed(aux + " exists");
  if (!MakeFile(*driver, to, false, tq::AuxFile::AuxiliaryName(from), same_fields)) return 1;
  std::unique_ptr<DataFile> target = OpenExisting(to, true);
  if (!target) return 1;
  const std::int32_t count = source->RecordCount();
  if (count < 0) return 1;
  bool ok = source->BeginBatch(false) && target->BeginBatch(true);
  long copied = 0;
  for (std::int32_t r = 1; ok && r <= count; ++r) {
    if (!source->ReadRecord(r)) {
      Failed(from + ": record " + std::to_string(r) + " cannot be read");
      ok = false;
      break;
    }
    target->BlankRecord();
    for (int i = 0; ok && i < static_cast<int>(fields.size()); ++i)
      ok = target->SetValue(i, source->Value(i));
    if (!ok) Failed(to + ": record " + std::to_string(r) + " does not fit");
    if (ok) ok = target->Append(source->CurrentDeleted());
    if (ok) ++copied;
  }
  if (!source->EndBatch()) ok = false;
  if (!target->EndBatch()) ok = false;
  if (!target->CheckIndexes()) ok = false;
  std::fprintf(stderr, "tqdata: %ld of %d records copied from %s to %s\n", copied, count,
               from.c_str(), to.c_str());
  return ok ? 0 : 1;
}

// ---- Re-index ---------------------------------------------------------------

bool Indexable(const FieldInfo& f) { return f.indexed && f.width > 0 && f.type != TQ_FT_MEMO; }

int Reindex(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  std::unique_ptr<DataFile> df = OpenExisting(args[0], true);
  if (!df) return 1;
  const std::vector<FieldInfo> fields = df->Fields();
  if (std::none_of(fields.begin(), fields.end(), Indexable)) {
    std::fprintf(stderr, "tqdata: %s has no indexed field\n", args[0].c_str());
    return 0;
  }
  return df->ReIndex() && df->LastError() == 0 ? 0 : 1;
}

// ---- Passwords -------------------------------------------------------------

#ifdef _WIN32
// The console services that keep a typed password from being shown (what
// the C library's console functions cannot do).
extern "C" {
__declspec(dllimport) int __stdcall GetConsoleMode(void* console, unsigned long* mode);
__declspec(dllimport) int __stdcall SetConsoleMode(void* console, unsigned long mode);
}
constexpr unsigned long kConsoleEcho = 0x0004;   // ENABLE_ECHO_INPUT
#endif

// Standard input is a terminal: shows the prompt and stops the terminal
// from showing what is typed until the object goes. The handle of the file
// itself is asked, not the C library's idea of it, which a program started
// with its input redirected may inherit wrongly.
class QuietTerminal {
 public:
  explicit QuietTerminal(const std::string& prompt) {
#ifdef _WIN32
    console_ = reinterpret_cast<void*>(_get_osfhandle(_fileno(stdin)));
    terminal_ = console_ && GetConsoleMode(console_, &saved_) != 0;
    if (terminal_) SetConsoleMode(console_, saved_ & ~kConsoleEcho);
#else
    terminal_ = InputIsTerminal() && tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (terminal_) {
      termios quiet = saved_;
      quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
      tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    if (terminal_) {
      std::fputs(prompt.c_str(), stderr);
      std::fflush(stderr);
    }
  }
  ~QuietTerminal() {
    if (!terminal_) return;
#ifdef _WIN32
    SetConsoleMode(console_, saved_);
#else
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
    std::fputc('\n', stderr);
  }
  QuietTerminal(const QuietTerminal&) = delete;
  QuietTerminal& operator=(const QuietTerminal&) = delete;

  // Whether standard input is a terminal (a console on Windows).
  static bool InputIsTerminal() {
#ifdef _WIN32
    void* console = reinterpret_cast<void*>(_get_osfhandle(_fileno(stdin)));
    unsigned long mode = 0;
    return console && GetConsoleMode(console, &mode) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
  }

 private:
  bool terminal_ = false;
#ifdef _WIN32
  void* console_ = nullptr;
  unsigned long saved_ = 0;
#else
  termios saved_{};
#endif
};

// One line of standard input without its line end; false when the input
// ends before any. At a terminal the line is asked for and not shown.
bool ReadSecretLine(const std::string& prompt, std::string& line) {
  line.clear();
  QuietTerminal quiet(prompt);
  bool any = false;
  for (int c; (c = std::fgetc(stdin)) != EOF;) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

// The password of a database server that wants one the data source and
// the environment do not give: asked at the terminal, not shown as it is
// typed, and kept by the driver in memory only; three times at most in a
// run (a file the program opens again after a refusal asks no more).
// Without a terminal nothing is asked, and the server's refusal stands
// ("Access denied").
std::int32_t TQ_DRIVER_CALL AskServerPassword(const char* connection, std::int32_t refused,
                                              char* password, std::int32_t size) {
  static int asked = 0;
  if (!QuietTerminal::InputIsTerminal() || asked >= 3) return 0;
  ++asked;
  // The connection text names the server and the user (never a password).
  const std::string server = connection ? connection : "";
  return tq::FileAccessDriver::AnswerPasswordPrompt(
      [&server](const std::string& prompt, std::string& typed) {
        return ReadSecretLine("tqdata: " + server + " - " + prompt + " ", typed);
      },
      refused, password, size);
}

// tqdata password INIFILE LEVEL: the level's key in the [Security] section
// of the application's INI file receives the salted hash of the password
// read from standard input; an empty password removes the key. The
// password itself is neither taken from the command line (where other
// users of the machine could see it) nor written anywhere.
int Password(const std::vector<std::string>& args) {
  if ((args.size() != 2 && args.size() != 4) || args[1].size() != 1 || args[1][0] < '1' ||
      args[1][0] > '9')
    return Usage();
  std::uint32_t iterations = tq::password::kDefaultIterations;
  if (args.size() == 4) {
    const std::string& n = args[3];
    if (args[2] != "--iterations" || n.empty() || n.size() > 7 ||
        n.find_first_not_of("0123456789") != std::string::npos)
      return Usage();
    iterations = static_cast<std::uint32_t>(std::stoul(n));
    if (iterations < tq::password::kMinIterations || iterations > tq::password::kMaxIterations)
      return Usage();
  }
  const std::string& ini = args[0];
  const std::string key = "Level" + args[1];
  std::string password;
  if (!ReadSecretLine("New password of level " + args[1] + ": ", password))
    return Failed("no password on standard input");
  if (password.empty()) {
    if (!tq::platform::ProfileWriteString("Security", key.c_str(), nullptr, ini))
      return Failed("cannot write " + ini);
    std::fprintf(stderr, "tqdata: level %s has no password in %s now\n", args[1].c_str(),
                 ini.c_str());
    return 0;
  }
  std::vector<std::uint8_t> salt(tq::password::kSaltSize);
  if (!tq::SystemRandomBytes(salt)) {
    tq::password::Wipe(password);
    return Failed("the system gave no random numbers for the salt");
  }
  const std::string stored = tq::password::MakeStored(password, salt, iterations);
  tq::password::Wipe(password);
  if (stored.empty() ||
      !tq::platform::ProfileWriteString("Security", key.c_str(), stored.c_str(), ini))
    return Failed("cannot write " + ini);
  std::fprintf(stderr, "tqdata: the password of level %s is set in %s\n", args[1].c_str(),
               ini.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // Beside the files of a multi-user application, its lock files too.
  DataFile::RespectApplicationLocks(true);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--ini") {
      if (i + 1 >= argc) return Usage();
      SetEnvironment("TARQUIL_INI", argv[++i]);
    } else if (a == "--wait") {
      int seconds = 0;
      if (i + 1 >= argc || !ReadNumber(argv[++i], seconds) || seconds < 0 || seconds > 3600)
        return Usage();
      DataFile::SetLockWait(seconds * 1000);
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) return Usage();
  ToolUI ui;
  tq::SetUI(&ui);
  tq::FileAccessDriver::SetPasswordPrompt(&AskServerPassword);
  const std::string command = args[0];
  args.erase(args.begin());
  int rc;
  if (command == "create")
    rc = Create(args);
  else if (command == "info")
    rc = Info(args);
  else if (command == "dump")
    rc = Dump(args);
  else if (command == "load")
    rc = Load(args);
  else if (command == "reindex")
    rc = Reindex(args);
  else if (command == "copy")
    rc = Copy(args);
  else if (command == "password")
    rc = Password(args);
  else
    rc = Usage();
  tq::FileAccessDriver::SetPasswordPrompt(nullptr);
  tq::SetUI(nullptr);
  return rc;
}
