// The run-time library's data files as a generated program uses them:
//
//   tq_kit_table_bench [--records N] [--finds N] [--saves N] [--folder DIR] [--multi]
//
// For each of the xBase and the TQC3 driver it makes a table of N records
// (ID N(9) unique, NAME C(20) without letter case; both indexed, CITY
// C(15)) through the library's own Table, declared as the generated code
// declares it, and times:
//   browse  first/next over every record in the order of the NAME index,
//           each entry's record read, as a browse window pages through it;
//   find    a key looked up in the ID index and its record read, --finds
//           times at keys spread over the file;
//   save    one record appended at a time (with its keys), --saves times,
//           as a user's OK on a new record does.
// The build of the table itself (N single appends) is timed too. --multi
// declares the application multi-user, so each call also takes the lock
// files of the running copies.
//
// Not a test; run it on a Release build without sanitizers, from the folder
// that holds the drivers (bin/). The files go to DIR (default: a folder in
// the system's temporary folder).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "DataBase.Hpp"
#include "dataaccess/data_file.h"
#include "kit/lib/catalog.h"
#include "kit/lib/notify.h"
#include "kit/lib/table.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Messages of the library go to stderr; a bench run must show none.
class Quiet : public tqkit::Notifier {
 public:
  int Show(tqkit::Box, const std::string&, const std::string& text) override {
    std::fprintf(stderr, "message: %s\n", text.c_str());
    ++shown;
    return tqkit::kReplyOk;
  }
  bool Input(const std::string&, const std::string&, std::string&, bool) override { return false; }
  bool FileName(bool, const std::string&, std::string&) override { return false; }
  int shown = 0;
};

bool MakeFile(const std::string& library, const std::string& path) {
  tq::DataFile df(library, path, false);
  if (!df.Usable()) return false;
  struct FieldDef {
    const char* name;
    std::int32_t type;
    int width;
    bool indexed;
  };
  for (const FieldDef& s : {FieldDef{"ID", TQ_FT_NUMERIC, 9, true}, FieldDef{"NAME", TQ_FT_CHAR, 20, true},
                        FieldDef{"CITY", TQ_FT_CHAR, 15, false}}) {
    tq::FieldInfo f;
    f.name = s.name;
    f.type = s.type;
    f.width = s.width;
    f.indexed = s.indexed;
    f.picture = std::to_string(s.width) + "X";
    if (!df.AppendField(f)) return false;
  }
  return df.WriteHeader();
}

// A name that does not follow the record numbers, so the NAME index's
// order is all over the file.
std::string NameOf(long i) {
  unsigned long h = static_cast<unsigned long>(i) * 2654435761UL % 1000003UL;
  char buf[48];
  std::snprintf(buf, sizeof buf, "Name%07lu-%ld", h, i);
  return buf;
}

struct Figures {
  double build = 0, browse = 0, find = 0, save = 0;
  long browsed = 0, found = 0;
};

bool Run(const char* library, const char* extension, long records, long finds, long saves,
         bool multi, Figures& out) {
  const std::string path = std::string("KITBENCH") + extension;
  for (const auto& e : fs::directory_iterator(fs::current_path()))
    if (e.path().filename().string().rfind("KITBENCH", 0) == 0) fs::remove(e.path());
  if (!MakeFile(library, path)) return false;

  tqkit::Catalog c;
  c.SetSharing(multi, 0);
  const int n = c.Add(path, library, "", "ROOT", "", LT_ROOT, multi);
  c.Api(n)->AssignUnique("ID", TRUE);
  c.Api(n)->AssignKeyFunc("NAME", KfUpperCase);
  if (!c.OpenAll()) return false;
  tqkit::Table& t = *c.At(n);
  const int id = t.FieldIndex("ID"), name = t.FieldIndex("NAME"), city = t.FieldIndex("CITY");
  const int by_id = t.IndexOfField("ID"), by_name = t.IndexOfField("NAME");
  if (by_id < 0 || by_name < 0) return false;

  auto append = [&](long i) {
    tqkit::Record r = t.Blank();
    t.SetValue(r, id, std::to_string(i));
    t.SetValue(r, name, NameOf(i));
    t.SetValue(r, city, "City" + std::to_string(i % 97));
    return t.Append(r);
  };

  Clock::time_point start = Clock::now();
  for (long i = 1; i <= records; ++i)
    if (!append(i)) return false;
  out.build = Since(start);

  // First/next in the NAME index's order, each record read.
  start = Clock::now();
  std::string key;
  std::int32_t record = 0;
  tqkit::Record r;
  bool more = t.IndexEnd(by_name, false, key, record);
  while (more) {
    if (!t.Read(record, r)) return false;
    ++out.browsed;
    std::string next;
    std::int32_t next_record = 0;
    more = t.IndexStep(by_name, key, record, true, next, next_record);
    key.swap(next);
    record = next_record;
  }
  out.browse = Since(start);

  start = Clock::now();
  for (long k = 0; k < finds; ++k) {
    const long want = 1 + (k * 7919) % records;
    if (t.IndexSeek(by_id, t.KeyFor(by_id, std::to_string(want)), record) &&
        t.Read(record, r) && r.number == record)
      ++out.found;
  }
  out.find = Since(start);

  start = Clock::now();
  for (long i = records + 1; i <= records + saves; ++i)
    if (!append(i)) return false;
  out.save = Since(start);
  c.CloseAll();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  long records = 100000, finds = 10000, saves = 10000;
  bool multi = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--records" && i + 1 < argc) records = std::atol(argv[++i]);
    else if (a == "--finds" && i + 1 < argc) finds = std::atol(argv[++i]);
    else if (a == "--saves" && i + 1 < argc) saves = std::atol(argv[++i]);
    else if (a == "--folder" && i + 1 < argc) folder = argv[++i];
    else if (a == "--multi") multi = true;
    else {
      std::fprintf(stderr,
                   "usage: %s [--records N] [--finds N] [--saves N] [--folder DIR] [--multi]\n",
                   argv[0]);
      return 2;
    }
  }
  if (records < 1) records = 1;
  const fs::path drivers = fs::current_path();
  const fs::path where = folder.empty() ? fs::temp_directory_path() / "tq_kit_table_bench" : fs::path(folder);
  fs::create_directories(where);
  Quiet quiet;
  tqkit::SetNotifier(&quiet);

  std::printf("%ld records, %ld finds, %ld saves%s\n", records, finds, saves,
              multi ? ", multi-user" : "");
  std::printf("%-6s %10s %10s %10s %10s   (seconds)\n", "driver", "build", "browse", "find",
              "save");
  int status = 0;
  for (const auto& d : {std::pair<const char*, const char*>{"QXB.DLL", ".DBF"},
                        std::pair<const char*, const char*>{"TQC3.DLL", ".TQB"}}) {
    fs::current_path(drivers);
    const std::string library = (drivers / d.first).string();
    fs::current_path(where);
    Figures f;
    if (!Run(library.c_str(), d.second, records, finds, saves, multi, f) || quiet.shown ||
        f.browsed != records || f.found != finds) {
      std::fprintf(stderr, "%s: failed (browsed %ld, found %ld)\n", d.first, f.browsed, f.found);
      status = 1;
      continue;
    }
    std::printf("%-6.*s %10.3f %10.3f %10.3f %10.3f\n", static_cast<int>(std::strchr(d.first, '.') - d.first), d.first, f.build, f.browse, f.find,
                f.save);
  }
  tqkit::SetNotifier(nullptr);
  return status;
}
