// The values formulas work with: FIELD(), String(), AutoInc() and the
// comparisons of field values.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catalog.h"
#include "charf.hpp"
#include "platform/shared_file.h"
#include "notify.h"

namespace {

// String() results live in a ring of buffers, so that several of them may
// stand in one expression.
LPCSTR Keep(const std::string& text) {
  // A result holds for 15 further calls; the 16th takes its slot again. Text beyond 511 characters
  // is cut.
  static char ring[16][512];
  static int next = 0;
  char* slot = ring[next];
  next = (next + 1) % 16;
  std::snprintf(slot, sizeof ring[0], "%s", text.c_str());
  return slot;
}

int CompareText(const FieldValue& a, LPCSTR b) {
  // Both sides are trimmed and compared byte by byte, so the order is that of text: 10 comes
  // before 9. The six operators against an LPCSTR rest on this, even for a numeric field.
  const std::string x = tqkit::Trim(a.Text());
  const std::string y = tqkit::Trim(b ? b : "");
  return std::strcmp(x.c_str(), y.c_str());
}

}  // namespace

FieldValue::FieldValue() : szText(), bNumeric(FALSE) {}

FieldValue::FieldValue(LPCSTR lpszText, BOOL bIsNumeric) : szText(), bNumeric(bIsNumeric) {
  std::snprintf(szText, sizeof szText, "%s", tqkit::Trim(lpszText ? lpszText : "").c_str());
}

FieldValue::operator double() const { return tqkit::NumberValue(szText); }

FieldValue FIELD(int iFile, LPCSTR lpszField) {
  std::string text;
  std::int32_t type = 0;
  // A null name or a failed lookup gives an empty, non-numeric value, so a formula goes on without
  // an error.
  if (!lpszField || !tqkit::TheCatalog().Lookup(iFile, lpszField, text, type))
    return FieldValue();
  // Dates, times and logicals count as numeric too, which makes operator== compare two of them as
  // doubles.
  const bool numeric = type == TQ_FT_NUMERIC || type == TQ_FT_DATE || type == TQ_FT_TIME ||
                       type == TQ_FT_LOGICAL;
  return FieldValue(text.c_str(), numeric ? TRUE : FALSE);
}

LPCSTR String(double dValue) { return Keep(tqkit::NumberText(dValue, 10)); }
LPCSTR String(long lValue) { return Keep(std::to_string(lValue)); }
LPCSTR String(int iValue) { return Keep(std::to_string(iValue)); }
LPCSTR String(unsigned long ulValue) { return Keep(std::to_string(ulValue)); }
LPCSTR String(unsigned int uValue) { return Keep(std::to_string(uValue)); }
LPCSTR String(LPCSTR lpszText) { return Keep(lpszText ? lpszText : ""); }
LPCSTR String(const FieldValue& fvValue) { return Keep(fvValue.Text()); }

long AutoInc(LPCSTR lpszCounterFile) {
  if (!lpszCounterFile || !*lpszCounterFile) return 0;
  tq::platform::SharedFile file;
  if (!file.Open(lpszCounterFile, true) && !file.Create(lpszCounterFile)) {
    tqkit::Show(tqkit::Box::Warning, tqkit::AppCaption(),
                std::string("Unable To Open File: ") + lpszCounterFile);
    return 0;
  }
  // Copies of the application count in turn: a byte far beyond the number
  // is the counter's lock.
  constexpr std::uint64_t kLockAt = 1ull << 32;
  // Reading, adding and writing lie between Lock and Unlock; were the lock given up earlier, two
  // copies could read the same number and both return it.
  const bool locked = file.Lock(kLockAt, 1, true, 5000);
  char text[32] = {};
  // One byte less than the array is read, so the zero at its end still stops strtol. An empty file
  // counts as 0 and gives 1.
  const std::int32_t n = file.ReadAt(0, text, sizeof text - 1);
  long value = n > 0 ? std::strtol(text, nullptr, 10) : 0;
  ++value;
  const std::string out = std::to_string(value) + "\r\n";
  file.WriteAt(0, out.data(), static_cast<std::uint32_t>(out.size()));
  // The old text may be longer: writing 42 over 00041, each with its line end, leaves three stale
  // bytes to cut off.
  file.Truncate(static_cast<std::int64_t>(out.size()));
  if (locked) file.Unlock(kLockAt, 1);
  return value;
}

BOOL operator==(const FieldValue& a, LPCSTR b) { return CompareText(a, b) == 0; }
BOOL operator!=(const FieldValue& a, LPCSTR b) { return CompareText(a, b) != 0; }
BOOL operator<(const FieldValue& a, LPCSTR b) { return CompareText(a, b) < 0; }
BOOL operator>(const FieldValue& a, LPCSTR b) { return CompareText(a, b) > 0; }
BOOL operator<=(const FieldValue& a, LPCSTR b) { return CompareText(a, b) <= 0; }
BOOL operator>=(const FieldValue& a, LPCSTR b) { return CompareText(a, b) >= 0; }

BOOL operator==(const FieldValue& a, const FieldValue& b) {
  // Only two numeric values compare as numbers, so that 1.50 equals 1.5; as text they differ.
  if (a.IsNumeric() && b.IsNumeric()) return (double)a == (double)b;
  return CompareText(a, b.Text()) == 0;
}

BOOL operator!=(const FieldValue& a, const FieldValue& b) { return !(a == b); }
