#include "drivers/tqsql/dialect.h"

namespace tq::drv::sql::dialect {

const char* BytesType() { return "bytea"; }

std::string LockTimeout(int ms) { return "SET lock_timeout = " + std::to_string(ms); }

std::string LockTableForWriting(const std::string& quoted_table) {
  return "LOCK TABLE " + quoted_table + " IN EXCLUSIVE MODE";
}

std::string NumberNewRows(const std::string& quoted_table) {
  // The rows in the order they lie in the table (ctid), numbered on from the
  // highest number there is.
  const std::string& t = quoted_table;
  return "UPDATE " + t + " SET tq_recno = n.base + n.place FROM (SELECT ctid, ROW_NUMBER() OVER "
         "(ORDER BY ctid) AS place, (SELECT COALESCE(MAX(tq_recno), 0) FROM " + t +
         ") AS base FROM " + t + " WHERE tq_recno IS NULL) AS n WHERE " + t + ".ctid = n.ctid";
}

const char* TrySessionLock() { return "SELECT pg_try_advisory_lock(?, ?)"; }
const char* EndSessionLock() { return "SELECT pg_advisory_unlock(?, ?)"; }

const char* CountSessionLocks() {
  // A lock of two 32-bit numbers: classid the first, objsubid 2.
  return "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND granted AND "
         "objsubid = 2 AND classid = CAST(CAST(? AS integer) AS oid)";
}

bool IsTrue(const std::string& text) { return text == "1" || text == "t" || text == "true"; }

bool LockConflict(const std::string& state) {
  // 55P03 lock not available, 40001 serialization failure, 40P01 deadlock,
  // HYT00 timeout expired.
  return state == "55P03" || state == "40001" || state == "40P01" || state == "HYT00";
}

bool PasswordRefused(const std::string& state, const std::string& message) {
  // 28000/28P01 invalid authorization; the ODBC driver reports most
  // refusals as 08001 with the server's text ("password authentication
  // failed", "no password supplied").
  return state == "28000" || state == "28P01" ||
         (state == "08001" && message.find("password") != std::string::npos);
}

}  // namespace tq::drv::sql::dialect
