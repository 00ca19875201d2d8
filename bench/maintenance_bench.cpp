// Data file maintenance against SQLite on the same data:
//
//   tq_maintenance_bench [--records N] [--folder DIR] [--sqlite PROGRAM]
//
// 1. Makes an xBase table of N records (ID N(9), NAME C(20), CITY C(15),
//    AMOUNT N(10,2), BORN D; NAME indexed) through DataFile, and the same rows
//    as CSV, imported into an SQLite database by the sqlite3 tool.
// 2. Re-index: DataFile::ReIndex of the NAME index, against SQLite's
//    CREATE INDEX on name.
// 3. Restructure: the table re-created with a new structure (AMOUNT wider,
//    a new field, NAME still indexed) and its records carried over by the
//    import program, against SQLite's INSERT ... SELECT into a new table with
//    an index on name. Timed both as the import program alone and as the
//    whole restructure (copies included).
// 4. The import program's peak memory at a tenth of the records and at all
//    of them, to show that it does not grow with the file.
//
// Prints the times and the ratios (ours / SQLite: below 1 is faster). Not a
// test; run it on a Release build without sanitizers.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "dataaccess/maintenance.h"
#include "platform/fs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Measured {
  int exit_code = -1;
  double seconds = 0;
  long peak_kib = 0;
};

// Runs a program to its end, with its own peak memory.
Measured Run(const std::vector<std::string>& argv, const std::string& stdin_file = {}) {
  Measured m;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!stdin_file.empty() && !std::freopen(stdin_file.c_str(), "rb", stdin)) _exit(127);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    m.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m.peak_kib = usage.ru_maxrss;
  }
  m.seconds = Since(start);
  return m;
}

long PeakKib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// The same pseudo-random rows on both sides.
struct Rows {
  explicit Rows(long n) : count(n) {}
  long count;
  std::uint64_t state = 88172645463325252ull;
  std::uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  std::string Word(int length) {
    std::string w(static_cast<std::size_t>(length), ' ');
    for (char& c : w) c = static_cast<char>('A' + Next() % 26);
    w[0] = static_cast<char>('A' + Next() % 26);
    return w;
  }
  struct Row {
    std::string id, name, city, amount, born;
  };
  Row Make(long i) {
    Row r;
    r.id = std::to_string(i + 1);
    r.name = Word(4 + static_cast<int>(Next() % 16));
    r.city = Word(3 + static_cast<int>(Next() % 12));
    const std::uint64_t cents = Next() % 100000000;
    r.amount = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
               std::to_string(cents % 100);
    char born[16];
    std::snprintf(born, sizeof born, "%04d%02d%02d", 1900 + static_cast<int>(Next() % 120),
                  1 + static_cast<int>(Next() % 12), 1 + static_cast<int>(Next() % 28));
    r.born = born;
    return r;
  }
};

tq::FieldInfo Field(const char* name, std::int32_t type, int width, int decimals, bool indexed,
                    const char* picture) {
  tq::FieldInfo f;
  f.name = name;
  f.type = type;
  f.width = width;
  f.decimals = decimals;
  f.indexed = indexed;
  f.picture = picture;
  return f;
}

std::vector<tq::FieldInfo> OldFields() {
  return {Field("ID", TQ_FT_NUMERIC, 9, 0, false, "9#"),
          Field("NAME", TQ_FT_CHAR, 20, 0, true, "20X"),
          Field("CITY", TQ_FT_CHAR, 15, 0, false, "15X"),
          Field("AMOUNT", TQ_FT_NUMERIC, 10, 2, false, "7#.2#"),
          Field("BORN", TQ_FT_DATE, 8, 0, false, "8#")};
}

std::vector<tq::FieldInfo> NewFields() {
  std::vector<tq::FieldInfo> f = OldFields();
  f[3] = Field("AMOUNT", TQ_FT_NUMERIC, 12, 2, false, "9#.2#");
  f.push_back(Field("REMARK", TQ_FT_CHAR, 10, 0, false, "10X"));
  return f;
}

// A table of `records` rows, and with `csv` the same rows as CSV.
bool MakeTable(const std::string& path, long records, const std::string& csv) {
  tq::platform::RemoveFile(path);
  std::FILE* out = csv.empty() ? nullptr : std::fopen(csv.c_str(), "wb");
  tq::DataFile df("QXB.DLL", path, false);
  if (!df.Usable()) return false;
  for (const tq::FieldInfo& f : OldFields()) df.AppendField(f);
  if (!df.WriteHeader() || !df.BeginBatch(true)) return false;
  Rows rows(records);
  for (long i = 0; i < records; ++i) {
    const Rows::Row r = rows.Make(i);
    df.BlankRecord();
    df.SetValue(0, r.id);
    df.SetValue(1, r.name);
    df.SetValue(2, r.city);
    df.SetValue(3, r.amount);
    df.SetValue(4, r.born);
    if (!df.Append()) return false;
    if (out)
      std::fprintf(out, "%s,%s,%s,%s,%s\n", r.id.c_str(), r.name.c_str(), r.city.c_str(),
                   r.amount.c_str(), r.born.c_str());
  }
  if (out) std::fclose(out);
  return df.EndBatch();
}

// Copies the table and re-creates it with the new structure: what the import
// program finds when a restructure starts it.
bool PrepareImport(const std::string& path, const std::string& copy) {
  if (!tq::platform::CopyFileBytes(path, copy, 1 << 20)) return false;
  tq::platform::CopyFileBytes(tq::CompanionFileNames("QXB.DLL", path)[0],
                              tq::CompanionFileNames("QXB.DLL", copy)[0]);
  tq::DataFile df("QXB.DLL", path, false);
  while (df.FieldCount() > 0 && df.FirstField()) df.RemoveField(df.CurrentField().name);
  for (const tq::FieldInfo& f : NewFields()) df.AppendField(f);
  if (!df.ReCreate()) return false;
  tq::DataFile indexed("QXB.DLL", path, true);
  indexed.ClearIndexes();
  return indexed.Usable();
}

double SqliteTime(const std::string& sqlite, const std::string& db, const std::string& sql) {
  const std::string script = db + ".sql";
  std::ofstream(script) << sql;
  const Measured m = Run({sqlite, db}, script);
  if (m.exit_code != 0) {
    std::fprintf(stderr, "sqlite3 failed (%d) on: %s\n", m.exit_code, sql.c_str());
    return -1;
  }
  return m.seconds;
}

void Report(const char* what, double ours, double theirs) {
  std::printf("%-44s %8.3f s   sqlite %8.3f s   ratio %5.2f\n", what, ours, theirs,
              theirs > 0 ? ours / theirs : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  long records = 1000000;
  std::string folder = (fs::temp_directory_path() / "tq-maintenance-bench").string();
  std::string sqlite = "sqlite3";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--records") records = std::atol(argv[i + 1]);
    else if (a == "--folder") folder = argv[i + 1];
    else if (a == "--sqlite") sqlite = argv[i + 1];
  }
  const std::string program_dir = tq::platform::ProgramDirectory();
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  fs::current_path(folder);
  setenv("TARQUIL_INI", (fs::path(folder) / "Tarquil.Ini").c_str(), 1);
  const std::string zozerazi = program_dir + "/ZozErazi";

  std::printf("%ld records in %s\n", records, folder.c_str());
  Clock::time_point start = Clock::now();
  if (!MakeTable("BENCH.DBF", records, "bench.csv")) return 1;
  std::printf("%-44s %8.3f s\n", "appending the records through DataFile", Since(start));

  const std::string columns =
      "id INTEGER, name TEXT, city TEXT, amount NUMERIC, born TEXT";
  if (SqliteTime(sqlite, "bench.db",
                 "CREATE TABLE t(" + columns + ");\n.mode csv\n.import bench.csv t\n") < 0)
    return 1;

  // 2. Re-index.
  double ours;
  {
    tq::DataFile df("QXB.DLL", "BENCH.DBF", true);   // makes and fills the index
    if (!df.Usable()) return 1;
    start = Clock::now();
    if (!df.ReIndex()) return 1;
    ours = Since(start);
  }
  const long reindex_peak = PeakKib();
  double theirs = SqliteTime(sqlite, "bench.db", "CREATE INDEX i_name ON t(name);\n");
  Report("re-index of NAME", ours, theirs);

  // 3. Restructure: the import program alone, then the whole restructure.
  const std::string insert =
      "CREATE TABLE t2(id INTEGER, name TEXT, city TEXT, amount NUMERIC, born TEXT, "
      "remark TEXT);\nCREATE INDEX i2_name ON t2(name);\n"
      "INSERT INTO t2 SELECT id, name, city, amount, born, NULL FROM t;\n";
  theirs = SqliteTime(sqlite, "bench.db", insert);
  if (!PrepareImport("BENCH.DBF", "COPYBNCH.DBF")) return 1;
  Measured carried = Run({zozerazi, "COPYBNCH.DBF", "BENCH.DBF"});
  if (carried.exit_code != 0) {
    std::fprintf(stderr, "the import program failed (%d)\n", carried.exit_code);
    return 1;
  }
  Report("restructure: the import program", carried.seconds, theirs);

  if (!MakeTable("BENCH.DBF", records, "")) return 1;
  {
    tq::DataFile indexed("QXB.DLL", "BENCH.DBF", true);
  }
  {
    tq::DataFile df("QXB.DLL", "BENCH.DBF", false);
    while (df.FieldCount() > 0 && df.FirstField()) df.RemoveField(df.CurrentField().name);
    for (const tq::FieldInfo& f : NewFields()) df.AppendField(f);
    tq::RestructureOptions options;
    options.program = zozerazi;
    start = Clock::now();
    if (!tq::Restructure(df, options)) return 1;
    ours = Since(start);
  }
  Report("restructure: copies, re-creation, import", ours, theirs);

  // 4. Memory of the import program at a tenth of the records.
  const long tenth = records / 10;
  if (!MakeTable("SMALL.DBF", tenth, "")) return 1;
  {
    tq::DataFile indexed("QXB.DLL", "SMALL.DBF", true);
  }
  if (!PrepareImport("SMALL.DBF", "COPYSMAL.DBF")) return 1;
  const Measured small = Run({zozerazi, "COPYSMAL.DBF", "SMALL.DBF"});
  std::printf("import program peak memory: %ld KiB for %ld records, %ld KiB for %ld\n",
              small.peak_kib, tenth, carried.peak_kib, records);
  std::printf("this program's peak memory (re-index included): %ld KiB\n", reindex_peak);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(folder, ec);
  return 0;
}
