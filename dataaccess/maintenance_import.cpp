/*
 * Fills a re-created data file from the copy of the old one. RunImportProgram checks the command
 * line, both registry entries and both files before it opens either, then hands two DataFile
 * objects to CarryRecords. That pairs the fields by name, sends the values through ConvertValue
 * and appends one record for each undeleted record it reads. A change of type goes through plain
 * text: AsText writes the old value out, and the target type decides how that text is read back.
 */
#include "dataaccess/maintenance_import.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "dataaccess/registry.h"
#include "dataaccess/restructure_journal.h"
#include "dataaccess/strings_dataaccess.h"
#include "dataaccess/value_trim.h"
#include "common/messages.h"
#include "common/string_numbers.h"
#include "platform/fs.h"

namespace tq {
namespace {

// A decimal number (sign, digits, at most one point) as a numeric field
// takes it; empty when the text is not one.
std::string NumberText(std::string_view text) {
  // +12.5 gives 12.5 and -3 stays as it is; 1.2.3 and a bare minus give nothing, the first for its
  // second point, the other because no digit was seen.
  text = TrimValue(text);
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  bool point = false, digit = false;
  for (char c : body) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return {};
    }
  }
  if (!digit) return {};
  return std::string(text.front() == '+' ? text.substr(1) : text);
}

// Only the first character decides, so Yes gives T; a text beginning with anything else, such as
// 1, counts as blank and not as false.
char LogicalOf(std::string_view text) {
  text = TrimValue(text);
  if (text.empty()) return ' ';
  switch (text.front()) {
    case 'T': case 't': case 'Y': case 'y': return 'T';
    case 'F': case 'f': case 'N': case 'n': return 'F';
    default: return ' ';
  }
}

// A value as plain text, as a character field would hold it.
std::string AsText(std::int32_t type, std::string_view value) {
  switch (type) {
    case TQ_FT_CHAR: return std::string(TrimValueEnd(value));
    case TQ_FT_MEMO: return std::string(value);
    case TQ_FT_LOGICAL: {
      char c = LogicalOf(value);
      return c == ' ' ? std::string() : std::string(1, c);
    }
    default: return std::string(TrimValue(value));
  }
}

}  // namespace

std::string ConvertValue(std::int32_t from_type, std::string_view value, std::int32_t to_type) {
  if (from_type == to_type) return std::string(value);
  const std::string text = AsText(from_type, value);
  switch (to_type) {
    case TQ_FT_CHAR:
    case TQ_FT_MEMO:
      return text;
    case TQ_FT_NUMERIC:
      if (from_type == TQ_FT_CHAR || from_type == TQ_FT_MEMO) return NumberText(text);
      return {};
    case TQ_FT_LOGICAL:
      if (from_type == TQ_FT_CHAR || from_type == TQ_FT_MEMO) return AsText(TQ_FT_LOGICAL, text);
      return {};
    case TQ_FT_DATE:
      if (from_type == TQ_FT_CHAR || from_type == TQ_FT_MEMO) return ParseDate(text);
      // A number can become a date only when it is written without a point: 20240131 goes to
      // ParseDate, 20240131.00 gives a blank.
      if (from_type == TQ_FT_NUMERIC && text.find('.') == std::string::npos) return ParseDate(text);
      return {};
    case TQ_FT_TIME:
      if (from_type == TQ_FT_CHAR || from_type == TQ_FT_MEMO) return ParseTime(text);
      return {};
    default:
      return {};
  }
}

bool CarryRecords(DataFile& from, DataFile& to, CarryCounts* counts) {
  CarryCounts local;
  CarryCounts& n = counts ? *counts : local;
  n = {};
  const std::vector<FieldInfo> source = from.Fields();
  const std::vector<FieldInfo> target = to.Fields();
  // For each field of the new file, its namesake in the copy (or -1).
  std::vector<int> match(target.size(), -1);
  for (std::size_t i = 0; i < target.size(); ++i) match[i] = from.FieldIndex(target[i].name);

  to.ClearIndexes();
  if (!from.BeginBatch(false)) return false;
  if (!to.BeginBatch(true)) {
    from.EndBatch();
    return false;
  }
  bool ok = true;
  const std::int32_t count = from.RecordCount();
  if (count < 0) ok = false;
  int reported = 0;
  for (std::int32_t r = 1; ok && r <= count; ++r) {
    if (!from.ReadRecord(r)) {
      // A failed read without an error code just skips the record, uncounted; one with an error
      // code ends the loop through `ok`.
      if (from.LastError() != 0) ok = false;
      continue;
    }
    if (from.CurrentDeleted()) continue;
    ++n.records;
    // Fields without a namesake are not set below, so they keep what this blanking gives them.
    to.BlankRecord();
    bool whole = true;
    for (std::size_t i = 0; i < target.size(); ++i) {
      if (match[i] < 0) continue;
      const FieldInfo& s = source[static_cast<std::size_t>(match[i])];
      const std::string value = ConvertValue(s.type, from.Value(match[i]), target[i].type);
      if (!to.SetValue(static_cast<int>(i), value)) {
        whole = false;
        // Counts values over the whole run, not per record: the first ten are named, later ones
        // show only in the counts.
        if (reported++ < 10)
          std::fprintf(stderr, "record %ld: the value of %s does not fit the new field\n",
                       static_cast<long>(r), target[i].name.c_str());
      }
    }
    // A record with a value that did not fit is appended all the same and only left out of
    // `carried`: with 100 records and one number too wide, the counts are 100 and 99 and the
    // result is false.
    if (!to.Append()) {
      ok = false;
      break;
    }
    if (whole) ++n.carried;
  }
  // These closing steps run after a failure in the loop too, so that both batches are ended either
  // way.
  if (!to.CheckIndexes()) ok = false;
  if (!to.EndBatch()) ok = false;
  from.EndBatch();
  return ok && n.carried == n.records;
}

int RunImportProgram(int argc, const char* const* argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ZozErazi COPY NEW\n");
    return 2;
  }
  const std::string copy = argv[1];
  const std::string target = argv[2];
  const DriverRegistry registry = LoadDriverRegistry();
  const std::optional<DriverEntry> from_driver = registry.LookUp(copy);
  const std::optional<DriverEntry> to_driver = registry.LookUp(target);
  for (const auto& [name, entry] : {std::pair{copy, from_driver}, std::pair{target, to_driver}}) {
    if (!entry) {
      DataAccessWarning(kStrNoDllEntry, name);
      return 1;
    }
    // Neither file is made here: both must be there.
    if (!platform::FileExists(name)) {
      MessageWarning(kStrUnableToOpenFile, name.c_str());
      return 1;
    }
  }
  if (platform::SameFile(copy, target)) {
    std::fprintf(stderr, "ZozErazi: %s and %s are the same file; nothing is carried\n",
                 copy.c_str(), target.c_str());
    return 1;
  }
  // Started by a restructure of the target (its journal names this copy),
  // this is the import the journal waits for, not an opener after a kill.
  std::optional<RestructureUnderWay> under_way;
  RestructureJournal journal;
  // `under_way` is declared ahead of the two DataFile objects, so it is in place before the target
  // is opened and is destroyed only after both of them.
  if (ReadJournal(target, journal) && platform::SameFile(journal.copies.back().copy, copy))
    under_way.emplace(target);
  DataFile from(from_driver->library, copy, false);
  if (!from.Usable()) return 1;
  DataFile to(to_driver->library, target, true);
  if (!to.Usable()) return 1;
  CarryCounts counts;
  const bool ok = CarryRecords(from, to, &counts);
  if (!ok)
    std::fprintf(stderr, "%s: %ld of %ld records carried into %s\n", copy.c_str(),
                 static_cast<long>(counts.carried), static_cast<long>(counts.records),
                 target.c_str());
  return ok ? 0 : 1;
}

}  // namespace tq
