// Times the drivers' work on a large table, through the loader as the
// program does it:
//   tq_index_bench [records] [folder] [library]
// 1. appends the records (a name and a number) to a new table,
// 2. re-indexes the name field: the driver makes the keys itself where it
//    can (a server driver where the records are), else every record is
//    read, its field converted and the key added to a cleared index,
// 3. single inserts into the full index and a walk of it,
// 4. a browse in index order: the walk with every record read.
// The appends go in one batch (a server driver sends them together).
// It also writes <folder>/bench.csv with the same rows, so that another
// database can be timed on the same data.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dataaccess/driver_abi.h"
#include "dataaccess/field_values.h"
#include "dataaccess/file_access_driver.h"
#include "dataaccess/index_handle.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

std::vector<void*> g_blocks;

void* TQ_DRIVER_CALL Allocate(std::int32_t kind, std::uint32_t size) {
  std::size_t n = kind == TQ_ALLOC_DESCRIPTOR ? sizeof(FieldDescriptor)
                  : kind == TQ_ALLOC_NODE     ? sizeof(FieldNode)
                                              : size;
  g_blocks.push_back(std::malloc(n));
  return g_blocks.back();
}

}  // namespace

int main(int argc, char** argv) {
  const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string folder = argc > 2 ? argv[2] : ".";
  const std::string library = argc > 3 ? argv[3] : "QXB.DLL";
  const std::string table = folder + (library == "QXB.DLL"     ? "/BENCH.DBF"
                                      : library == "TQSQL.DLL" ? "/BENCH.TQS"
                                                               : "/BENCH.TQB");

  tq::FileAccessDriver driver;
  if (driver.Load(library) != 0) {
    std::fprintf(stderr, "cannot load %s\n", library.c_str());
    return 1;
  }

  // The table: NAME C(20), QTY N(10).
  char name[] = "NAME", qty[] = "QTY", pic1[] = "20X", pic2[] = "10#";
  FieldDescriptor f1{name, 1, TQ_FT_CHAR, pic1, 20, 0, 1};
  FieldDescriptor f2{qty, 2, TQ_FT_NUMERIC, pic2, 10, 0, 0};
  FieldNode n2{nullptr, nullptr, &f2, 0};
  FieldNode n1{&n2, nullptr, &f1, 0};
  n2.prev = &n1;
  FieldNode* head = &n1;
  tq::DriverFile file;
  if (!file.Create(table, true)) return 1;   // exclusive: nobody else writes it now
  std::int32_t length = 0, count = 0, deleted = 0;
  void* none = nullptr;
  if (driver.WriteHeader(file.get(), table.c_str(), &head, &length, &none, &count) != 0) return 1;
  // The header data the record calls get, as the program keeps it.
  FieldNode* read_fields = nullptr;
  void* header_data = nullptr;
  driver.ReadHeader(file.get(), table.c_str(), &read_fields, &length, &header_data, &count,
                    &Allocate);

  std::mt19937 random(7);
  std::ofstream csv(folder + "/bench.csv");
  csv << "NAME,QTY\n";
  std::vector<char> record(static_cast<std::size_t>(length) + 1);
  auto start = Clock::now();
  if (driver.BeginRecordBatch(file.get()) != 0) return 1;
  for (long r = 1; r <= records; ++r) {
    char text[32];
    std::snprintf(text, sizeof text, "NAME%010u", static_cast<unsigned>(random()));
    csv << text << ',' << r << '\n';
    std::memset(record.data(), ' ', record.size());
    char value[32] = {};
    std::memcpy(value, text, 14);
    driver.ProcessFieldWrite(value, 20, TQ_FT_CHAR);
    std::memcpy(record.data() + n1.offset, value, 20);
    char number[32] = {};
    std::snprintf(number, sizeof number, "%ld", r);
    driver.ProcessFieldWrite(number, 10, TQ_FT_NUMERIC);
    std::memcpy(record.data() + n2.offset, number, 10);
    std::int32_t at = 0;
    if (driver.WriteRecord(file.get(), &at, record.data(), &length, &header_data, &count,
                           &deleted) != 0) {
      std::fprintf(stderr, "append failed\n");
      return 1;
    }
  }
  if (driver.EndRecordBatch(file.get()) != 0) {
    std::fprintf(stderr, "append failed at the end of the batch\n");
    return 1;
  }
  csv.close();
  std::printf("%s: append of %ld records: %.2f s\n", library.c_str(), records, Seconds(start));
  file.Close();

  // Re-index the NAME field as the program does.
  start = Clock::now();
  tq::DriverFile data;
  data.Open(table, tq::platform::File::ReadOnly, true);
  FieldNode* fields = nullptr;
  driver.ReadHeader(data.get(), table.c_str(), &fields, &length, &header_data, &count, &Allocate);
  // The index file of the NAME field, named as the program names it (the
  // server driver knows the data file of an index by its name).
  tq::FieldInfo name_field;
  name_field.name = "NAME";
  name_field.number = 1;
  tq::IndexHandle index(driver);
  index.Create(driver.IndexFileName(table, name_field), 20, TQ_KEY_STRING, true);
  index.SetKeyDupes(true);
  index.ClearKeyFile();
  index.DeclareRecords(count);
  const bool filled = index.FillFromField() == 0;
  for (std::int32_t r = 1; !filled && r <= count; ++r) {
    std::int32_t at = r;
    if (driver.ReadRecord(data.get(), &at, record.data(), &length, &header_data, &count,
                          &deleted) != 0 || deleted) {
      continue;
    }
    char key[TQ_MAX_KEY_LENGTH + 1];
    std::memcpy(key, record.data() + fields->offset, 20);
    key[20] = '\0';
    driver.ProcessFieldRead(key, 20, TQ_FT_CHAR);
    index.AddKey(key, r);
  }
  std::int32_t first = 0;
  char key[TQ_MAX_KEY_LENGTH + 1];
  index.FirstKey(key, first);   // the index is complete once it is used
  std::printf("re-index of %d records: %.2f s%s\n", count, Seconds(start),
              filled ? " (keys made by the driver)" : "");
  if (filled) {
    // Once more over the full index, as a later re-index of the file is.
    start = Clock::now();
    index.ClearKeyFile();
    index.DeclareRecords(count);
    index.FillFromField();
    index.FirstKey(key, first);
    std::printf("re-index again: %.2f s\n", Seconds(start));
  }

  const long singles = records / 10;
  start = Clock::now();
  for (long r = 1; r <= singles; ++r) {
    std::snprintf(key, sizeof key, "NEW%010u", static_cast<unsigned>(random()));
    index.AddKey(key, static_cast<std::int32_t>(records + r));
  }
  std::printf("%ld single inserts: %.2f s\n", singles, Seconds(start));

  start = Clock::now();
  long walked = 0;
  std::int32_t at = 0;
  for (bool more = index.FirstKey(key, at); more; more = index.NextKey(key, at)) ++walked;
  std::printf("walk of %ld entries: %.2f s\n", walked, Seconds(start));

  start = Clock::now();
  long browsed = 0;
  for (bool more = index.FirstKey(key, at); more; more = index.NextKey(key, at)) {
    std::int32_t number = at;
    if (number <= count &&
        driver.ReadRecord(data.get(), &number, record.data(), &length, &header_data, &count,
                          &deleted) == 0) {
      ++browsed;
    }
  }
  std::printf("browse in index order (walk + read) of %ld records: %.2f s\n", browsed,
              Seconds(start));
  for (void* p : g_blocks) std::free(p);
  return 0;
}
