// The SQL driver: a data file's records, memos and indexes live in tables of
// a database server reached through ODBC; the files on disk are small
// descriptors that name the connection and the table (descriptor.h). The
// record and header entry points shared with the other drivers run over the
// format steps below; memos and indexes have entry points of their own.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "drivers/common/bytes.h"
#include "drivers/common/driver_format.h"
#include "drivers/common/field_list.h"
#include "drivers/common/field_text.h"
#include "drivers/common/file_io.h"
#include "drivers/common/header_data.h"
#include "drivers/common/key_order.h"
#include "drivers/qxb/dbf.h"
#include "drivers/tqsql/descriptor.h"
#include "drivers/tqsql/server_table.h"
#include "platform/fs.h"

using namespace tq::drv;
using namespace tq::drv::sql;

namespace {

constexpr std::uint32_t kTag = 0x31535154;   // "TQS1"
constexpr std::uint32_t kHeaderLength = 32;  // record positions are numbers only

HeaderData DataOf(const ServerTable& t, std::uint32_t count) {
  HeaderData hd;
  hd.tag = kTag;
  hd.header_length = kHeaderLength;
  hd.record_length = static_cast<std::uint32_t>(t.record_length());
  hd.stored_length = hd.record_length;
  hd.count = count;
  hd.fields = static_cast<std::uint32_t>(t.columns().size());
  return hd;
}

std::int32_t ReadLayout(TqFile* file, HeaderData& hd) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  std::uint32_t count = 0;
  if (rc == TQ_OK) rc = t->Count(count);
  if (rc == TQ_OK) hd = DataOf(*t, count);
  return rc;
}

std::int32_t CurrentCount(TqFile* file, const HeaderData& hd, std::uint32_t& count,
                          bool /*to_write*/) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  if (rc != TQ_OK) return rc;
  if (static_cast<std::uint32_t>(t->record_length()) != hd.record_length) return TQ_ERR_BAD_FORMAT;
  return t->Count(count);
}

std::int32_t ReadRow(TqFile* file, const HeaderData& /*hd*/, std::uint32_t number, char* buffer) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  return rc == TQ_OK ? t->Read(number, buffer) : rc;
}

std::int32_t WriteRow(TqFile* file, const HeaderData& /*hd*/, std::uint32_t number,
                      const char* buffer, bool append) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  return rc == TQ_OK ? t->Write(number, buffer, append) : rc;
}

// The row is the record: there is no count of its own to keep.
std::int32_t WriteCount(TqFile*, const HeaderData&, std::uint32_t) { return TQ_OK; }

std::int32_t WriteFlag(TqFile* file, const HeaderData& /*hd*/, std::uint32_t number, char flag) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  return rc == TQ_OK ? t->SetFlag(number, flag) : rc;
}

std::int32_t ReadColumns(TqFile* file, const char* /*file_name*/, HeaderData& hd,
                         std::vector<Column>& columns) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, true, t);
  std::uint32_t count = 0;
  if (rc == TQ_OK) rc = t->Count(count);
  if (rc != TQ_OK) return rc;
  columns = t->columns();
  for (Column& c : columns) {
    if (c.picture.empty()) c.picture = DefaultPicture(c.type, c.width, c.decimals);
  }
  hd = DataOf(*t, count);
  return TQ_OK;
}

std::string MemoFileName(const std::string& data_file_name) {
  return ReplaceExtension(data_file_name, ".TQM", ".tqm");
}

// The descriptor of `kind` at `name`, when there is one.
bool DescriptorAt(const std::string& name, const char* kind, Descriptor& d) {
  std::string text;
  return tq::platform::FileExists(name) && ReadSmallFile(name, text, 4096) &&
         ParseDescriptor(text, kind, d);
}

bool DataDescriptorAt(const std::string& name, Descriptor& d) {
  return DescriptorAt(name, "DATA", d);
}

}  // namespace

const DriverFormat& tq::drv::ThisDriver() {
  static constexpr DriverFormat kFormat{
      {"SQL", ".TQS", qxb::kMaxFields, qxb::kMaxRecordLength, qxb::kMaxNameLength,
       qxb::kMaxDecimals, qxb::kMaxNumericWidth, qxb::kMaxCharWidth, qxb::kMemoWidth,
       TQ_CAPS_DELETED_FLAGS | TQ_CAPS_SEPARATE_MEMO},
      {kTag, ReadLayout, CurrentCount, ReadRow, WriteRow, WriteCount, WriteFlag, ReadColumns},
      nullptr,
      MemoFileName};
  return kFormat;
}

// A new (empty) file makes its table anew on the connection for new files;
// a descriptor keeps its table: the rows stay when the columns do not
// change, a table with rows refuses other columns, and an empty one is made
// again for them.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteHeader(TqFile* file, const char* file_name,
                                                    FieldNode** fields, int32_t* record_length,
                                                    void** header_data, int32_t* count) {
  std::vector<Column> columns;
  std::int32_t rc = TakeFieldList(file, fields, record_length, count, qxb::kMaxFields + 1, columns);
  if (rc != TQ_OK) return rc;
  std::vector<qxb::DbfField> checked;
  rc = qxb::ToDescriptors(columns, checked);
  if (rc != TQ_OK) return rc;
  for (const Column& c : columns) {
    if (tq::platform::UpperCase(c.name).rfind("TQ_", 0) == 0) return TQ_ERR_INVALID_DATA;   // the driver's columns
  }
  LayOut(columns);

  std::string text;
  if (!ReadDescriptorFile(file, text)) return TQ_ERR_READ_FAULT;
  Descriptor d;
  const bool fresh = text.empty();
  if (fresh) {
    d.kind = "DATA";
    d.connect = DefaultConnection();
    if (d.connect.empty()) return NoDefaultConnection();
    std::int32_t failure = TQ_ERR_WRITE_FAULT;
    std::shared_ptr<Connection> db = Connection::Get(d.connect, failure);
    if (!db) return failure;
    d.table = FreeTableName(*db, TableNameFor(file_name ? file_name : "", ".TQS"));
    if (d.table.empty()) return TQ_ERR_WRITE_FAULT;
  } else if (!ParseDescriptor(text, "DATA", d)) {
    return TQ_ERR_BAD_FORMAT;
  }
  ServerTable* t = nullptr;
  rc = ServerTable::Of(d, t);
  if (rc != TQ_OK) return rc;
  std::uint32_t present = 0;
  bool keep = false;
  if (!fresh && ServerTable::Open(file, true, t) == TQ_OK) {
    rc = t->Count(present);
    if (rc != TQ_OK) return rc;
    keep = t->SameColumns(columns);
    if (present > 0 && !keep) return TQ_ERR_INVALID_DATA;   // the rows would not fit
  }
  // A new file names its table before the table is made: whoever finds the
  // file after a failure or a kill finds what may have been made for it.
  if (fresh && !WriteDescriptorFile(file, DescriptorText(d))) return TQ_ERR_WRITE_FAULT;
  rc = t->Define(columns, keep);
  if (rc != TQ_OK) {
    if (fresh) WriteDescriptorFile(file, "");   // a new file again
    return rc;
  }
  std::uint32_t wanted = *count > 0 ? static_cast<std::uint32_t>(*count) : 0;
  AnswerWrittenHeader(*fields, columns, DataOf(*t, keep ? std::min(wanted, present) : 0),
                      record_length, header_data, count);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL GetIndexFileName(char* buffer, const char* data_file_name,
                                                         const char* field_name) {
  if (!buffer || !data_file_name || !field_name || !*field_name) return 0;
  // CUSTOMER.TQS, field NAME: CUSTOMER_NAME.TQI.
  const std::string data = data_file_name;
  const std::size_t dot = ExtensionDot(data);
  const std::string index = ReplaceExtension(
      data.substr(0, dot) + "_" + field_name + (dot == std::string::npos ? "" : data.substr(dot)),
      ".TQI", ".tqi");
  if (index.size() >= TQ_MAX_INDEX_NAME) return 0;
  std::memcpy(buffer, index.c_str(), index.size() + 1);
  return 1;
}

// ---- Batches of appends --------------------------------------------------------

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL BeginRecordBatch(TqFile* file) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  return rc == TQ_OK ? t->BeginBatch() : rc;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL EndRecordBatch(TqFile* file) {
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  return rc == TQ_OK ? t->EndBatch() : rc;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL LockRecord(TqFile* file, int32_t record_number,
                                                   int32_t lock) {
  if (record_number < 1) return TQ_ERR_BAD_POINTER;
  ServerTable* t = nullptr;
  std::int32_t rc = ServerTable::Open(file, false, t);
  return rc == TQ_OK ? t->LockRecord(static_cast<std::uint32_t>(record_number), lock != 0) : rc;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL SetPasswordPrompt(TqPasswordPromptFn prompt) {
  InstallPasswordPrompt(prompt);
  return TQ_OK;
}

namespace {

// Whether `table` is `base` or one of the names FreeTableName gives in its
// place (base_2, base_3, ...).
bool OfName(const std::string& table, const std::string& base) {
  if (table == base) return true;
  if (table.size() <= base.size() + 1 || table.compare(0, base.size() + 1, base + "_") != 0)
    return false;
  return table.find_first_not_of("0123456789", base.size() + 1) == std::string::npos;
}

// Whether a data or memo descriptor in the folder of `old_file` or of
// `kept_file`, other than `old_file`'s own two, names `table`.
bool NamedInFolders(const std::string& table, const std::string& old_file,
                    const std::string& kept_file) {
  std::vector<std::string> folders = {DirName(kept_file)};
  const auto here = [](const std::string& folder) { return folder.empty() ? "." : folder; };
  if (!tq::platform::SameFile(here(DirName(old_file)), here(folders[0])))
    folders.push_back(DirName(old_file));
  for (const std::string& folder : folders) {
    for (const std::string& name : tq::platform::FilesInFolder(folder)) {
      const std::string path = folder + name;
      if (tq::platform::SameFile(path, old_file) ||
          tq::platform::SameFile(path, MemoFileName(old_file)))
        continue;
      Descriptor d;
      if ((DescriptorAt(path, "DATA", d) || DescriptorAt(path, "MEMO", d)) && d.table == table)
        return true;
    }
  }
  return false;
}

}  // namespace

// The tables of the copy a restructure read from go once its records are
// in the kept file's tables; the tables a failed or cut-short restructure
// made for the new structure go when the old content is put back; the
// table of a file made anew in the place of one goes once the new one is
// written. With the data table go the tables of its indexes (named for it
// and a field) and its memo table. Only tables made for one of the two
// files (by their names) go: a copy of a descriptor made by hand, or by a
// Save As, names a table another file still uses, and that one stays, as
// does a table both files name or another descriptor beside either file
// names.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL DropReplacedFile(const char* old_file,
                                                         const char* kept_file) {
  if (!old_file || !kept_file) return TQ_ERR_BAD_POINTER;
  Descriptor old_data, kept_data, old_memo, kept_memo;
  const bool has_data = DataDescriptorAt(old_file, old_data);
  const bool kept_has_data = DataDescriptorAt(kept_file, kept_data);
  const bool has_memo = DescriptorAt(MemoFileName(old_file), "MEMO", old_memo);
  const bool kept_has_memo = DescriptorAt(MemoFileName(kept_file), "MEMO", kept_memo);
  // Whether `table` has the name a new data (memo) file of one of the two
  // names gets.
  auto made_for_one = [&](const std::string& table, bool memo) {
    for (const char* file : {old_file, kept_file}) {
      const std::string name =
          memo ? TableNameFor(MemoFileName(file), ".TQM") + "__memo" : TableNameFor(file, ".TQS");
      if (OfName(table, name)) return true;
    }
    return false;
  };
  std::string connect;
  std::vector<std::string> tables;
  const bool data_named_elsewhere =
      has_data && NamedInFolders(old_data.table, old_file, kept_file);
  if (has_data && !(kept_has_data && kept_data.table == old_data.table) &&
      made_for_one(old_data.table, false) && !data_named_elsewhere) {
    connect = old_data.connect;
    tables.push_back(old_data.table);
  }
  // The memo file is made before the data file's descriptor when a file is
  // made anew: its table is named for the memo file then.
  if (has_memo && !(kept_has_memo && kept_memo.table == old_memo.table) &&
      (connect.empty() || old_memo.connect == connect) &&
      ((has_data && OfName(old_memo.table, old_data.table + "__memo")) ||
       made_for_one(old_memo.table, true)) &&
      !data_named_elsewhere && !NamedInFolders(old_memo.table, old_file, kept_file)) {
    connect = old_memo.connect;
    tables.push_back(old_memo.table);
  }
  if (tables.empty()) return TQ_OK;
  std::int32_t failure = TQ_ERR_WRITE_FAULT;
  std::shared_ptr<Connection> db = Connection::Get(connect, failure);
  if (!db) return failure;
  if (tables.front() == old_data.table) {
    ServerTable* t = nullptr;
    if (ServerTable::Of(old_data, t) == TQ_OK) t->Forget();
    // Its indexes' tables, one for each field that can have had one.
    Statement fields(*db);
    if (!fields.Prepare("SELECT name FROM tq_layout WHERE tbl = ?")) return TQ_ERR_WRITE_FAULT;
    fields.SetText(1, old_data.table);
    if (!fields.Execute()) return TQ_ERR_WRITE_FAULT;
    std::string field;
    bool null = false;
    while (fields.Fetch() && fields.GetText(1, field, null))
      tables.push_back(IndexTableName(old_data.table, field));
    if (!fields.state().empty()) return TQ_ERR_WRITE_FAULT;
  }
  return DropTables(*db, tables) ? TQ_OK : TQ_ERR_WRITE_FAULT;
}

// The places of an application are session locks of the server (its
// name's checksum, the place's number), so that programs on every machine
// count, and a program that ends, however it ends, frees its place.
namespace {

// The connection of a data file's descriptor and the first number of its
// application's places.
std::int32_t UserPlaces(TqFile* file, const char* application, std::shared_ptr<Connection>& db,
                        std::int32_t& group) {
  std::string text;
  Descriptor d;
  if (!ReadDescriptorFile(file, text)) return TQ_ERR_READ_FAULT;
  if (!ParseDescriptor(text, "DATA", d)) return TQ_ERR_BAD_FORMAT;
  std::int32_t failure = TQ_ERR_READ_FAULT;
  db = Connection::Get(d.connect, failure);
  if (!db) return failure;
  const std::string key = std::string("tq_users\n") + application;
  group = static_cast<std::int32_t>(Crc32(key.data(), key.size()));
  return TQ_OK;
}

// Places as locks beside a database file: apart from the record numbers
// (which stay below 2^31) by the high bit; as many as a list of users
// counts.
constexpr std::int32_t kMostPlaces = 32767;
std::uint32_t PlaceItem(std::int32_t place) { return 0x80000000u | static_cast<std::uint32_t>(place); }

}  // namespace

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL TakeUserSlot(TqFile* file, int32_t users,
                                                     const char* application) {
  if (!file || !application) return TQ_ERR_BAD_POINTER;
  if (users < 1) return TQ_OK;   // no limit to keep
  std::shared_ptr<Connection> db;
  std::int32_t group = 0;
  const std::int32_t rc = UserPlaces(file, application, db, group);
  if (rc != TQ_OK) return rc;
  if (db->user_slots().count(application)) return TQ_OK;
  if (db->dialect().LocksBesideTheFile()) {
    for (std::int32_t place = 1; place <= users; ++place) {
      const int taken = db->TakeFileLock(static_cast<std::uint32_t>(group), PlaceItem(place));
      if (taken < 0) return TQ_OK;   // a database of this session's own
      if (taken > 0) {
        db->user_slots()[application] = place;
        return TQ_OK;
      }
    }
    return TQ_ERR_LOCKED;
  }
  // A server without session locks leaves the limit to the program's list
  // of users in the project's folder.
  const char* try_lock = db->dialect().TrySessionLock();
  if (!*try_lock) return TQ_OK;
  Statement take(*db);
  if (!take.Prepare(try_lock)) return TQ_ERR_READ_FAULT;
  for (std::int32_t place = 1; place <= users; ++place) {
    take.SetInt(1, group);
    take.SetInt(2, place);
    std::string got;
    bool null = false;
    const bool ok = take.Execute() && take.Fetch() && take.GetText(1, got, null);
    take.CloseCursor();
    if (!ok) return TQ_ERR_READ_FAULT;
    if (Dialect::IsTrue(got)) {
      db->user_slots()[application] = place;
      return TQ_OK;
    }
  }
  return TQ_ERR_LOCKED;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL CountUserSlots(TqFile* file, const char* application) {
  if (!file || !application) return -1;
  std::shared_ptr<Connection> db;
  std::int32_t group = 0;
  if (UserPlaces(file, application, db, group) != TQ_OK) return -1;
  if (db->dialect().LocksBesideTheFile()) {
    std::int32_t held = 0;
    for (std::int32_t place = 1; place <= kMostPlaces; ++place) {
      const int h = db->FileLockHeld(static_cast<std::uint32_t>(group), PlaceItem(place));
      if (h < 0) return -1;
      held += h;
    }
    return held;
  }
  const char* count_locks = db->dialect().CountSessionLocks();
  if (!*count_locks) return -1;
  Statement count(*db);
  std::int64_t n = 0;
  bool null = false;
  if (!count.Prepare(count_locks)) return -1;
  count.SetInt(1, group);
  if (!count.Execute() || !count.Fetch() || !count.GetInt(1, n, null)) return -1;
  return static_cast<std::int32_t>(n);
}

TQ_FILE_EXTENSION_POINTS(TQ_CHECK_ENTRY)

// ---- Memos: rows (id, body) of the data table's memo table --------------------

namespace {

// The connection and the quoted name of a memo file's table (`name`: the
// name as it is).
std::int32_t MemoTable(TqFile* memo, std::shared_ptr<Connection>& db, std::string& table,
                       std::string* name = nullptr) {
  std::string text;
  Descriptor d;
  if (!ReadDescriptorFile(memo, text) || !ParseDescriptor(text, "MEMO", d)) {
    return TQ_ERR_BAD_MEMO_FORMAT;
  }
  std::int32_t failure = TQ_ERR_READ_FAULT;
  db = Connection::Get(d.connect, failure);
  if (!db) return failure;
  table = QuoteName(d.table);
  if (name) *name = d.table;
  return TQ_OK;
}

// The data table whose memos the memo table holds, told to the memo reads
// after this program changed one: what was read ahead goes.
void MemosChanged(const Connection& db, const std::string& name) {
  if (ServerTable* owner = ServerTable::OfMemoTable(db, name)) owner->ForgetMemos();
}

}  // namespace

// The memo file of a data file beside it (CUST.TQM of CUST.TQS): the data
// table learns its memo table, so that records read ahead bring their memos.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL MemoFileReadHeader(TqFile* memo,
                                                           const char* memo_file_name) {
  std::shared_ptr<Connection> db;
  std::string table, name;
  std::int32_t rc = MemoTable(memo, db, table, &name);
  if (rc != TQ_OK) return rc;
  Statement probe(*db);
  if (!probe.Prepare("SELECT id FROM " + table + " WHERE id = 0") || !probe.Execute())
    return TQ_ERR_BAD_MEMO_FORMAT;
  Descriptor data;
  ServerTable* owner = nullptr;
  if (memo_file_name && DataDescriptorAt(ReplaceExtension(memo_file_name, ".TQS", ".tqs"), data) &&
      ServerTable::Of(data, owner) == TQ_OK && &owner->db() == db.get()) {
    owner->SetMemoTable(name);
  }
  return TQ_OK;
}

// An empty memo file gets the memo table of its data file (made anew: the
// file is new); a memo descriptor keeps its table.
TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL MemoFileWriteHeader(TqFile* memo,
                                                            const char* memo_file_name) {
  std::string text;
  if (!ReadDescriptorFile(memo, text)) return TQ_ERR_BAD_MEMO_FORMAT;
  Descriptor d;
  const bool fresh = text.empty();
  if (fresh) {
    const std::string name = memo_file_name ? memo_file_name : "";
    Descriptor data;
    if (DataDescriptorAt(ReplaceExtension(name, ".TQS", ".tqs"), data)) {
      d.connect = data.connect;
      d.table = data.table + "__memo";
    } else {
      d.connect = DefaultConnection();
      d.table = TableNameFor(name, ".TQM") + "__memo";
    }
    d.kind = "MEMO";
    if (d.connect.empty()) return NoDefaultConnection();
  } else if (!ParseDescriptor(text, "MEMO", d)) {
    return TQ_ERR_BAD_MEMO_FORMAT;
  }
  std::int32_t failure = TQ_ERR_WRITE_FAULT;
  std::shared_ptr<Connection> db = Connection::Get(d.connect, failure);
  if (!db) return failure;
  if (fresh) {
    d.table = FreeTableName(*db, d.table);
    if (d.table.empty()) return TQ_ERR_WRITE_FAULT;
  }
  // Named first, made second, as a data file's table.
  if (fresh && !WriteDescriptorFile(memo, DescriptorText(d))) return TQ_ERR_WRITE_FAULT;
  if (!CreateTableIfMissing(*db, d.table, std::string("(id integer NOT NULL PRIMARY KEY, body ") +
                                              db->dialect().LongTextType() + " NOT NULL)")) {
    if (fresh) WriteDescriptorFile(memo, "");
    return TQ_ERR_WRITE_FAULT;
  }
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL ReadMemo(TqFile* memo, char* buffer,
                                                 const char* reference, int32_t width) {
  if (!buffer || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  buffer[0] = '\0';
  std::uint32_t id = 0;
  if (!ParseMemoReference(reference, width, id)) return TQ_ERR_BAD_MEMO_POINTER;
  if (id == 0) return TQ_OK;
  std::shared_ptr<Connection> db;
  std::string table, name;
  std::int32_t rc = MemoTable(memo, db, table, &name);
  if (rc != TQ_OK) return rc;
  std::string body;
  const ServerTable* owner = ServerTable::OfMemoTable(*db, name);
  if (!owner || !owner->MemoOfLastRecord(id, body)) {
    Statement s(*db);
    if (!s.Prepare("SELECT body FROM " + table + " WHERE id = ?")) return TQ_ERR_READ_FAULT;
    s.SetInt(1, id);
    if (!s.Execute()) return TQ_ERR_READ_FAULT;
    if (!s.Fetch()) return s.state().empty() ? TQ_ERR_BAD_MEMO_POINTER : TQ_ERR_READ_FAULT;
    bool null = false;
    if (!s.GetText(1, body, null)) return TQ_ERR_READ_FAULT;
  }
  if (body.size() > TQ_MEMO_BUFFER_SIZE - 1) body.resize(TQ_MEMO_BUFFER_SIZE - 1);
  std::memcpy(buffer, body.c_str(), body.size() + 1);
  return TQ_OK;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL WriteMemo(TqFile* memo, const char* text, char* reference,
                                                  int32_t width) {
  if (!text || !reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::shared_ptr<Connection> db;
  std::string table, name;
  std::int32_t rc = MemoTable(memo, db, table, &name);
  if (rc != TQ_OK) return rc;
  MemosChanged(*db, name);
  if (!*text) {
    std::memset(reference, ' ', static_cast<std::size_t>(width));
    return TQ_OK;
  }
  std::string body(text, strnlen(text, TQ_MEMO_BUFFER_SIZE - 1));
  Statement next(*db), add(*db);
  if (!next.Prepare("SELECT MAX(id) FROM " + table) ||
      !add.Prepare("INSERT INTO " + table + " (id, body) VALUES (?, ?)")) {
    return TQ_ERR_WRITE_FAULT;
  }
  // Another user may take the same number: the next one is tried then.
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::int64_t id = 0;
    bool null = true;
    if (!next.Execute() || !next.Fetch() || !next.GetInt(1, id, null)) return TQ_ERR_WRITE_FAULT;
    next.CloseCursor();
    id = (null ? 0 : id) + 1;
    add.SetInt(1, id);
    add.SetText(2, body);
    if (add.Execute()) {
      return FormatMemoReference(static_cast<std::uint32_t>(id), reference, width)
                 ? TQ_OK
                 : TQ_ERR_BAD_MEMO_POINTER;
    }
    if (!db->dialect().Duplicate(add.state(), add.message())) return TQ_ERR_WRITE_FAULT;
  }
  return TQ_ERR_LOCKED;
}

TQ_DRIVER_EXPORT int32_t TQ_DRIVER_CALL RemoveMemo(TqFile* memo, char* reference,
                                                   char* /*unused*/, int32_t width) {
  if (!reference || width < 1) return TQ_ERR_BAD_POINTER;
  std::uint32_t id = 0;
  if (ParseMemoReference(reference, width, id) && id != 0) {
    std::shared_ptr<Connection> db;
    std::string table, name;
    if (MemoTable(memo, db, table, &name) == TQ_OK) {
      MemosChanged(*db, name);
      Statement s(*db);
      if (s.Prepare("DELETE FROM " + table + " WHERE id = ?")) {
        s.SetInt(1, id);
        s.Execute();
      }
    }
  }
  std::memset(reference, ' ', static_cast<std::size_t>(width));
  return TQ_OK;
}

TQ_CHECK_ENTRY(RemoveMemo, TqRemoveMemoFn)
TQ_CHECK_ENTRY(ReadMemo, TqReadMemoFn)
TQ_CHECK_ENTRY(WriteMemo, TqWriteMemoFn)
TQ_CHECK_ENTRY(MemoFileReadHeader, TqMemoFileReadHeaderFn)
TQ_CHECK_ENTRY(MemoFileWriteHeader, TqMemoFileWriteHeaderFn)
TQ_CHECK_ENTRY(WriteHeader, TqWriteHeaderFn)
TQ_CHECK_ENTRY(GetIndexFileName, TqGetIndexFileNameFn)
