#pragma once
// The small text files that stand for server objects: a data file (.TQS),
// its memo file (.TQM) and each index file (.TQI) name the ODBC connection
// and the table that holds the data, memos or keys:
//
//   TQSQL DATA 1
//   CONNECT=DSN=tarquil
//   TABLE=cust
//   END
//
// The connection text never holds a password: a file that has one is
// refused, and the password comes from the data source, the environment
// (TQSQL_PASSWORD) or the driver manager.
#include <cstdint>
#include <string>

#include "dataaccess/driver_abi.h"

namespace tq::drv::sql {

struct Descriptor {
  std::string kind;      // DATA, MEMO or INDEX
  std::string connect;   // the ODBC connection text
  std::string table;
  int key_length = 0;    // indexes
  int key_kind = 0;
};

// Parses a whole file; false when it is not a descriptor of `kind` or is cut
// short (it ends with the END line).
bool ParseDescriptor(const std::string& text, const std::string& kind, Descriptor& out);
std::string DescriptorText(const Descriptor& d);

// The whole content of a small file through the caller's TqFile ("" when
// empty); false when it cannot be read or is too large for a descriptor.
bool ReadDescriptorFile(TqFile* file, std::string& text);
// Replaces the content of the caller's file.
bool WriteDescriptorFile(TqFile* file, const std::string& text);

// False when the connection text names a password.
bool ConnectionWithoutPassword(const std::string& connect);

// The connection for new files: TQSQL_CONNECT from the environment, "" when
// not set or when it names a password.
std::string DefaultConnection();
// Why DefaultConnection() is empty, as an error code: a password in
// TQSQL_CONNECT is refused (access denied), a missing one names no
// connection (network name not found).
std::int32_t NoDefaultConnection();
// A table name for a new file: its name without folder in lower case,
// letters, digits and underscores, after the prefix TQSQL_PREFIX of the
// environment, and a checksum of the folder (cust_1a2b3c4d), so that files
// of one name in two projects get two tables. The extension is left out
// when it is `own_extension` (CUST.TQS: cust_...), and kept otherwise
// (CUST.KTS: cust_kts_...), so that files of one name and other kinds get
// tables of their own. At most 59 characters.
std::string TableNameFor(const std::string& file_name, const char* own_extension);

}  // namespace tq::drv::sql
