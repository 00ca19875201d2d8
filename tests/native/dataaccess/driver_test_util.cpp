/*
 * Builds field lists for drivers to write, collects the lists they read, and wraps a loaded driver
 * so that tests can work with strings and record numbers. Memory requested by a driver passes
 * through LoggingAllocator into one shared log; DriverSession::Open moves the blocks of its own
 * header read out of that log and frees them in Close. Open has to come before Record, Append,
 * Read and Value, because these use the field list, record length and header data it obtained.
 */
#include "native/dataaccess/driver_test_util.h"

#include <cstdlib>
#include <cstring>
#include <functional>

namespace tq::drivertest {

FieldList::FieldList(const std::vector<Field>& fields) : fields_(fields) {
  FieldNode* prev = nullptr;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto fd = std::make_unique<FieldDescriptor>();
    std::memset(fd.get(), 0, sizeof(FieldDescriptor));
    // Name and picture point into the list's own copy of the fields, so that copy must not change
    // while a driver uses the list.
    fd->name = fields_[i].name.data();
    fd->number = static_cast<std::int32_t>(i + 1);
    fd->type = fields_[i].type;
    fd->picture = fields_[i].picture.data();
    fd->width = static_cast<std::uint16_t>(fields_[i].width);
    fd->decimals = static_cast<std::uint8_t>(fields_[i].decimals);
    fd->indexed = fields_[i].indexed ? 1 : 0;
    auto node = std::make_unique<FieldNode>();
    std::memset(node.get(), 0, sizeof(FieldNode));
    node->field = fd.get();
    node->prev = prev;
    // An impossible offset, so a test can tell that WriteHeader filled it in.
    node->offset = -1;
    if (prev) prev->next = node.get();
    else head_ = node.get();
    prev = node.get();
    descriptors_.push_back(std::move(fd));
    nodes_.push_back(std::move(node));
  }
}

// The allocator callback receives only a kind and a size, so its log has to be reachable without
// an argument. Sessions and tests in the process share it.
AllocationLog& Allocations() {
  static AllocationLog log;
  return log;
}

void AllocationLog::Free() {
  for (const Block& b : blocks) std::free(b.p);
  blocks.clear();
  fail_after = -1;
}

void* TQ_DRIVER_CALL LoggingAllocator(std::int32_t kind, std::uint32_t size) {
  AllocationLog& log = Allocations();
  // The limit counts blocks now in the log: with fail_after at 2, an empty log takes two blocks
  // and the third request gets null.
  if (log.fail_after >= 0 && static_cast<long>(log.blocks.size()) >= log.fail_after) return nullptr;
  // Nodes and descriptors get the size of their structures whatever the driver asked for, while
  // the log keeps the requested size.
  std::uint32_t bytes = kind == TQ_ALLOC_DESCRIPTOR ? sizeof(FieldDescriptor)
                        : kind == TQ_ALLOC_NODE     ? sizeof(FieldNode)
                                                    : size;
  // A request for no bytes still gets a block of its own, since malloc(0) may return null and look
  // like a failure.
  void* p = std::malloc(bytes ? bytes : 1);
  // Garbage in fresh blocks shows a driver that relies on zeroed memory.
  std::memset(p, 0xA5, bytes);
  log.blocks.push_back({p, kind, size});
  return p;
}

std::vector<Field> FieldsOf(FieldNode* head) {
  std::vector<Field> out;
  for (FieldNode* n = head; n; n = n->next) {
    Field f;
    f.name = n->field->name;
    f.type = n->field->type;
    f.width = n->field->width;
    f.decimals = n->field->decimals;
    f.indexed = n->field->indexed != 0;
    f.picture = n->field->picture;
    out.push_back(f);
  }
  return out;
}

std::vector<std::int32_t> OffsetsOf(FieldNode* head) {
  std::vector<std::int32_t> out;
  for (FieldNode* n = head; n; n = n->next) out.push_back(n->offset);
  return out;
}

bool ServerDriver(const std::string& library) { return library == "TQSQL.DLL"; }

bool ServerConfigured() {
  const char* connect = std::getenv("TQSQL_CONNECT");
  return connect && *connect;
}

void UseOwnServerTables(const std::string& folder) {
  const std::string prefix =
      "t" + std::to_string(std::hash<std::string>{}(folder) % 1000000007u) + "_";
#ifdef _WIN32
  _putenv_s("TQSQL_PREFIX", prefix.c_str());
#else
  setenv("TQSQL_PREFIX", prefix.c_str(), 1);
#endif
}

DriverSession::DriverSession(const std::string& library) {
  load_result_ = driver_.Load(library);
  // The environment belongs to the whole process, so the session made last decides the prefix.
  if (ServerDriver(library)) UseOwnServerTables(dir_.path().string());
}

DriverSession::~DriverSession() { Close(); }

// Uses a file and header data of its own, so whatever the session has open is unaffected. -1 means
// the file could not be made and the driver was not asked.
std::int32_t DriverSession::Create(const std::string& name, const std::vector<Field>& fields) {
  DriverFile f;
  if (!f.Create(name)) return -1;
  FieldList list(fields);
  std::int32_t length = 0, count = 0;
  void* hd = nullptr;
  return driver_.WriteHeader(f.get(), name.c_str(), list.head(), &length, &hd, &count);
}

std::int32_t DriverSession::Open(const std::string& name, platform::File::Mode mode) {
  Close();
  if (!file_.Open(name, mode)) return -1;
  AllocationLog& log = Allocations();
  const std::size_t before = log.blocks.size();
  std::int32_t rc = driver_.ReadHeader(file_.get(), name.c_str(), &fields_, &record_length_,
                                       &header_data_, &count_, &LoggingAllocator);
  // The session owns what this call allocated.
  blocks_.assign(log.blocks.begin() + static_cast<std::ptrdiff_t>(before), log.blocks.end());
  log.blocks.resize(before);
  return rc;
}

// May be called repeatedly: the block list is emptied and the pointers into it are cleared. The
// record length and count keep their last values.
void DriverSession::Close() {
  file_.Close();
  fields_ = nullptr;
  header_data_ = nullptr;
  for (const AllocationLog::Block& b : blocks_) std::free(b.p);
  blocks_.clear();
}

std::string DriverSession::Record(const std::vector<std::string>& values, bool deleted) {
  std::string record(static_cast<std::size_t>(record_length_), ' ');
  record[0] = deleted ? '*' : ' ';
  std::size_t i = 0;
  // Fields beyond the given values stay blank, so Record({"Ann"}) fills only the first.
  for (FieldNode* n = fields_; n && i < values.size(); n = n->next, ++i) {
    std::vector<char> value(n->field->width + 1u, '\0');
    std::strncpy(value.data(), values[i].c_str(), n->field->width);
    EXPECT_EQ(driver_.ProcessFieldWrite(value.data(), n->field->width, n->field->type), 0);
    record.replace(static_cast<std::size_t>(n->offset), n->field->width, value.data(),
                   n->field->width);
  }
  return record;
}

std::int32_t DriverSession::Append(const std::string& record, std::int32_t* number) {
  std::vector<char> buffer(record.begin(), record.end());
  buffer.push_back('\0');
  // Number 0 asks for a new record, and the driver puts the number it gave into `no`. The flag
  // follows the mark in the record's first byte.
  std::int32_t no = 0, deleted = record[0] == '*' ? 1 : 0;
  std::int32_t rc = driver_.WriteRecord(file_.get(), &no, buffer.data(), &record_length_,
                                        &header_data_, &count_, &deleted);
  if (number) *number = no;
  return rc;
}

std::int32_t DriverSession::Read(std::int32_t number, std::string& record, std::int32_t* deleted) {
  std::vector<char> buffer(static_cast<std::size_t>(record_length_) + 1, '\0');
  std::int32_t flag = -1;
  std::int32_t rc = driver_.ReadRecord(file_.get(), &number, buffer.data(), &record_length_,
                                       &header_data_, &count_, &flag);
  if (deleted) *deleted = flag;
  // Assigned by length, so zero bytes inside the record are kept. This also happens after an
  // error, so the code must be checked first.
  record.assign(buffer.data(), static_cast<std::size_t>(record_length_));
  return rc;
}

std::string DriverSession::Value(const std::string& record, std::size_t field) {
  FieldNode* n = fields_;
  for (std::size_t i = 0; n && i < field; ++i) n = n->next;
  if (!n) return "<no field>";
  // Converts a copy, because ProcessFieldRead works in place and the caller's record must stay as
  // it was read.
  std::vector<char> value(record.begin() + n->offset, record.begin() + n->offset + n->field->width);
  value.push_back('\0');
  driver_.ProcessFieldRead(value.data(), n->field->width, n->field->type);
  return value.data();
}

// Test names may hold only letters, digits and underscores, so the part from the dot on is
// dropped.
std::string DriverTestName(const ::testing::TestParamInfo<const char*>& param) {
  std::string name = param.param;
  return name.substr(0, name.find('.'));
}

std::string DataExtension(const std::string& library) {
  return library == "QXB.DLL" ? ".DBF" : ServerDriver(library) ? ".TQS" : ".TQB";
}

void FlipByte(const std::string& name, std::size_t at) {
  std::string bytes = ReadAll(name);
  // Inverts all eight bits, so the byte is sure to change: 0x41 becomes 0xBE. `at` must lie inside
  // the file.
  bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
  WriteAll(name, bytes);
}

}  // namespace tq::drivertest
