#pragma once
// A data file's table in the server. Each record is a row keyed by its
// record number (tq_recno) with its deleted mark (tq_deleted) and one column
// per field, of the SQL type of the field's type:
//
//   character C(w)  varchar(w)     numeric N(w,d)  numeric(w,d)
//   logical         boolean        date            date
//   time            time           memo            integer (the memo's row)
//
// The fields as the program knows them (type, width, decimals, picture,
// index flag) are rows of the table tq_layout, so that the designer shows
// what it showed. Statements are prepared once per table and connection.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "drivers/common/field_list.h"
#include "drivers/tqsql/descriptor.h"
#include "drivers/tqsql/odbc.h"

namespace tq::drv::sql {

class ServerTable {
 public:
  // Records and index entries read ahead are kept this long at most, so
  // that what another user changed meanwhile shows soon (a record about to
  // be changed is read again under its lock: LockRecord drops it).
  static constexpr std::chrono::milliseconds kFreshFor{1000};

  // The table of a data file's descriptor, its layout read from the server
  // (`fresh`: read again even when it is known). TQ_ERR_BAD_FORMAT when the
  // file is no descriptor or the table has no layout, TQ_ERR_READ_FAULT when
  // the server cannot be reached.
  static std::int32_t Open(TqFile* file, bool fresh, ServerTable*& out);
  // The table for `d`, whether or not it exists yet.
  static std::int32_t Of(const Descriptor& d, ServerTable*& out);

  const std::vector<Column>& columns() const { return columns_; }
  std::int32_t record_length() const { return record_length_; }
  bool exists() const { return !columns_.empty(); }
  Connection& db() { return *db_; }
  const std::string& name() const { return name_; }

  // The highest record number.
  std::int32_t Count(std::uint32_t& count);
  // Record `number` into `buffer` (record length bytes and a NUL):
  // TQ_NO_RECORD when there is no such row. Reads go ahead of the caller:
  // the records an index walk reaches next (Expect), or the next ones in
  // the direction the reads go, come in one query and are kept a short
  // time (kFreshFor), so a browse or a scan costs one query per page.
  std::int32_t Read(std::uint32_t number, char* buffer);
  // The record numbers an index walk of this table gives next, in order.
  void Expect(const std::vector<std::int32_t>& numbers);
  // The memo table of this table's memo fields (unquoted), so that the
  // memos of the records read ahead come with them, one query per page.
  void SetMemoTable(const std::string& memo_table);
  // The table whose memo table is `memo_table` on `db` (null: none known).
  static ServerTable* OfMemoTable(const Connection& db, const std::string& memo_table);
  // The text of memo `id` when the record read last came from a page read
  // ahead and refers to it: read with the record, at the same time.
  bool MemoOfLastRecord(std::uint32_t id, std::string& text) const;
  // Forgets the memo texts read ahead (this program changed a memo).
  void ForgetMemos() { memos_.clear(); }

  // Forgets what is known of the table (its layout, its statements, the
  // records read ahead): the next use reads it from the server again.
  void Forget();
  // Inserts (`append`) or changes the row of record `number`. An append
  // whose number another user took first answers TQ_ERR_LOCKED.
  std::int32_t Write(std::uint32_t number, const char* buffer, bool append);
  std::int32_t SetFlag(std::uint32_t number, char flag);

  // A batch of appends: held back and inserted with arrays of parameters,
  // all in one transaction that EndBatch commits (or rolls back, answering
  // the error). Batches nest.
  std::int32_t BeginBatch();
  std::int32_t EndBatch();

  // The server's lock of a record for this program (a lock of the session,
  // which the server drops when the program ends): TQ_ERR_LOCKED at once
  // when another program holds it. A server without such locks leaves
  // records to the program's own locks.
  std::int32_t LockRecord(std::uint32_t number, bool lock);

  // Makes the table anew for `columns` (its rows go), or, `keep_rows`,
  // only records the fields' labels when the columns are the same.
  std::int32_t Define(const std::vector<Column>& columns, bool keep_rows);
  // True when `columns` need the same SQL columns as the table has.
  bool SameColumns(const std::vector<Column>& columns) const;

 private:
  std::int32_t LoadLayout();
  // The fields of a table without a layout of ours (another tool's), from
  // the server's catalog; TQ_ERR_BAD_FORMAT when there is no such table.
  std::int32_t LoadForeignLayout(std::vector<Column>& columns);
  std::int32_t Prepare();
  void BindFields(Statement& s, int first, const char* buffer, std::size_t row = 0);
  std::int32_t Flush();   // the held appends into the table
  // Runs `s` (rows of tq_recno, tq_deleted and the fields) and keeps what
  // it gives as the records read ahead.
  bool FetchAhead(Statement& s);
  std::int32_t ReadAhead(std::uint32_t number);

  // The records of the last read-ahead query, all read at one time.
  struct Page {
    std::string rows;   // the records, record length bytes each
    std::vector<std::pair<std::uint32_t, std::uint32_t>> at;   // number, row; by number
    std::chrono::steady_clock::time_point fetched;
    // The record `number` (null: not in the page), `length` bytes.
    const char* Find(std::uint32_t number, std::size_t length) const;
    void Drop(std::uint32_t number);
    void Clear();
  };
  Page page_;
  // The memo texts of the page's records by memo number, and the record
  // the last Read gave from the page (0: the last one did not come from it).
  std::string memo_table_;
  std::unique_ptr<Statement> memo_texts_;
  std::unordered_map<std::uint32_t, std::string> memos_;
  std::uint32_t served_ = 0;
  bool FetchMemos();
  std::vector<std::int32_t> expected_;
  std::uint32_t last_read_ = 0;
  int scan_run_ = 0;   // read-aheads of a scan in a row: each reads more

  int batch_ = 0;
  bool batch_failed_ = false;
  std::uint32_t batch_count_ = 0;
  std::vector<std::pair<std::uint32_t, std::string>> held_;   // number, record

  std::shared_ptr<Connection> db_;
  std::string name_;
  std::vector<Column> columns_;
  std::int32_t record_length_ = 0;
  std::unique_ptr<Statement> select_, insert_, update_, flag_, count_, lock_, unlock_;
  std::unique_ptr<Statement> range_, some_;   // read-ahead by range and by numbers
  // The held appends go as inserts of many rows: insert_head_ and
  // insert_row_ once for each row.
  std::string insert_head_, insert_row_;
  std::unique_ptr<Statement> insert_rows_;
  std::size_t insert_rows_count_ = 0;
  bool no_record_locks_ = false;
};

// The quoted name of a field's column.
std::string ColumnName(const Column& c);
// Makes the driver's own tables, shared by the data files of the database,
// when the database has none yet: tq_layout (the fields of each table) and
// tq_keystate (the record count each index matches). Once per connection.
bool EnsureCatalog(Connection& db);
// Whether the database has a table of that name (0 no, 1 yes, -1 unknown),
// from its catalog: a statement on a missing table is not tried.
int TableExists(Connection& db, const std::string& name);
// CREATE TABLE name `columns` (the parenthesised list) unless the table is
// there; DROP TABLE name when it is there.
bool CreateTableIfMissing(Connection& db, const std::string& name, const std::string& columns);
bool DropTableIfThere(Connection& db, const std::string& name);
// Runs `body` (true: done) in a transaction, committed when it is done and
// run again from the start (a few times) when the server refused it for
// meeting another program's transaction of the same moment.
bool InOwnTransaction(Connection& db, const std::function<bool()>& body);
// The table of the index of `field` of the data table `table`.
std::string IndexTableName(const std::string& table, const std::string& field);
// Drops the tables, their layouts and their indexes' record counts, in one
// transaction.
bool DropTables(Connection& db, const std::vector<std::string>& tables);
// `wanted`, or when a table of that name exists already, the first of
// wanted_2, wanted_3, ... that is free: a new file never takes (and so
// never empties) a table that holds data, such as the one a restructure
// reads from. Empty when the server cannot say.
std::string FreeTableName(Connection& db, const std::string& wanted);

}  // namespace tq::drv::sql
