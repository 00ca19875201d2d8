#pragma once
// Helpers for the driver tests: field lists in both directions, an allocator
// that keeps a log, and a loaded driver with a scratch folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/ui.h"
#include "dataaccess/driver_abi.h"
#include "dataaccess/file_access_driver.h"
#include "support/test_support.h"

namespace tq::drivertest {

using test::ReadAll;
using test::TempDir;
using test::WriteAll;

struct Field {
  std::string name;
  std::int32_t type = TQ_FT_CHAR;
  int width = 0;
  int decimals = 0;
  bool indexed = false;
  std::string picture;
};

// A field list in the program's form, as WriteHeader takes it.
class FieldList {
 public:
  explicit FieldList(const std::vector<Field>& fields);
  FieldNode** head() { return &head_; }
  std::int32_t offset(std::size_t i) const { return nodes_[i]->offset; }

 private:
  std::vector<Field> fields_;
  std::vector<std::unique_ptr<FieldDescriptor>> descriptors_;
  std::vector<std::unique_ptr<FieldNode>> nodes_;
  FieldNode* head_ = nullptr;
};

// Every block the allocator handed out, with its kind and size; Free()
// releases them all. `fail_after` makes the allocator answer null from that
// request on (-1: never).
struct AllocationLog {
  struct Block {
    void* p;
    std::int32_t kind;
    std::uint32_t size;
  };
  std::vector<Block> blocks;
  long fail_after = -1;
  void Free();
};
AllocationLog& Allocations();
void* TQ_DRIVER_CALL LoggingAllocator(std::int32_t kind, std::uint32_t size);

// The fields of a list that ReadHeader built.
std::vector<Field> FieldsOf(FieldNode* head);
std::vector<std::int32_t> OffsetsOf(FieldNode* head);

// A loaded driver over a fresh current folder, messages scripted.
class DriverSession {
 public:
  explicit DriverSession(const std::string& library);
  ~DriverSession();
  FileAccessDriver& driver() { return driver_; }
  ScriptedUI& ui() { return ui_; }
  const TempDir& dir() const { return dir_; }
  int load_result() const { return load_result_; }

  // Writes a header for `fields` into a new file; answers the driver's code.
  std::int32_t Create(const std::string& name, const std::vector<Field>& fields);
  // Opens the file for the record calls and reads its header.
  std::int32_t Open(const std::string& name, platform::File::Mode mode = platform::File::ReadWrite);
  void Close();

  // After Open: the header's results.
  FieldNode* fields() { return fields_; }
  std::int32_t record_length() const { return record_length_; }
  std::int32_t count() const { return count_; }
  TqFile* file() { return file_.get(); }
  void** header_data() { return &header_data_; }
  // The blocks ReadHeader took from the allocator.
  const std::vector<AllocationLog::Block>& blocks() const { return blocks_; }

  // A record from program values, through ProcessFieldWrite.
  std::string Record(const std::vector<std::string>& values, bool deleted = false);
  // Appends; answers the driver's code, `number` the new record number.
  std::int32_t Append(const std::string& record, std::int32_t* number = nullptr);
  std::int32_t Read(std::int32_t number, std::string& record, std::int32_t* deleted = nullptr);
  // A field of a record in the program's form, through ProcessFieldRead.
  std::string Value(const std::string& record, std::size_t field);

 private:
  ScriptedUI ui_;
  TempDir dir_;
  FileAccessDriver driver_;
  int load_result_ = -1;
  DriverFile file_;
  FieldNode* fields_ = nullptr;
  void* header_data_ = nullptr;
  std::vector<AllocationLog::Block> blocks_;
  std::int32_t record_length_ = 0;
  std::int32_t count_ = 0;
};

// "QXB" for "QXB.DLL": names parameterised tests.
std::string DriverTestName(const ::testing::TestParamInfo<const char*>& param);

// The driver that keeps its data in a database server (TQSQL.DLL), and
// whether the tests have one: TQSQL_CONNECT names the connection
// (scripts/sql-server.sh starts a server and sets it).
bool ServerDriver(const std::string& library);
bool ServerConfigured();
// Tests run side by side on one server: the tables of new files made in
// `folder` get names of their own (through TQSQL_PREFIX).
void UseOwnServerTables(const std::string& folder);
// The drivers every conformance suite runs on.
#define TQ_CONFORMANCE_DRIVERS ::testing::Values("QXB.DLL", "TQC3.DLL", "TQSQL.DLL")
// In SetUp: skips a server driver's test when no server is configured.
#define TQ_SKIP_WITHOUT_SERVER(library)                                            \
  if (::tq::drivertest::ServerDriver(library) && !::tq::drivertest::ServerConfigured()) \
  GTEST_SKIP() << "no database server: TQSQL_CONNECT is not set"

// The data file extension of a driver library name.
std::string DataExtension(const std::string& library);

// Flips the bits of one byte of a file.
void FlipByte(const std::string& name, std::size_t at);

}  // namespace tq::drivertest
