// Values in formulas: FIELD(n, "NAME") reads a field of file n, String()
// turns any value into text, AutoInc() counts in a counter file.
#ifndef TQ_KIT_CHARF_HPP
#define TQ_KIT_CHARF_HPP

#include <windows.h>

// The value of a field: a number where a number is wanted (logical fields
// count as 1 and 0, dates as YYYYMMDD), text in String() and in comparisons
// with quoted texts.
class FieldValue {
 public:
  FieldValue();
  FieldValue(LPCSTR lpszText, BOOL bNumeric);
  operator double() const;
  LPCSTR Text() const { return szText; }   // without surrounding blanks
  BOOL IsNumeric() const { return bNumeric; }

 private:
  char szText[256];
  BOOL bNumeric;
};

// The field of the record that file n shows: in the window being worked on
// when that window is bound to the file, else the file's current record.
FieldValue FIELD(int iFile, LPCSTR lpszField);

// Text of a value; the result lasts until several later calls have reused
// its buffer.
LPCSTR String(double dValue);
LPCSTR String(long lValue);
LPCSTR String(int iValue);
LPCSTR String(unsigned long ulValue);
LPCSTR String(unsigned int uValue);
LPCSTR String(LPCSTR lpszText);
LPCSTR String(const FieldValue &fvValue);

// The next number of a counter file (the file holds the last number given).
long AutoInc(LPCSTR lpszCounterFile);

// Comparisons of field values with texts compare text; with numbers, numbers.
BOOL operator==(const FieldValue &a, LPCSTR b);
BOOL operator!=(const FieldValue &a, LPCSTR b);
BOOL operator<(const FieldValue &a, LPCSTR b);
BOOL operator>(const FieldValue &a, LPCSTR b);
BOOL operator<=(const FieldValue &a, LPCSTR b);
BOOL operator>=(const FieldValue &a, LPCSTR b);
inline BOOL operator==(LPCSTR a, const FieldValue &b) { return b == a; }
inline BOOL operator!=(LPCSTR a, const FieldValue &b) { return b != a; }
BOOL operator==(const FieldValue &a, const FieldValue &b);
BOOL operator!=(const FieldValue &a, const FieldValue &b);

#define TQ_KIT_NUMERIC_COMPARISONS(T)                                                \
  inline BOOL operator==(const FieldValue &a, T b) { return (double)a == (double)b; } \
  inline BOOL operator!=(const FieldValue &a, T b) { return (double)a != (double)b; } \
  inline BOOL operator<(const FieldValue &a, T b) { return (double)a < (double)b; }   \
  inline BOOL operator>(const FieldValue &a, T b) { return (double)a > (double)b; }   \
  inline BOOL operator<=(const FieldValue &a, T b) { return (double)a <= (double)b; } \
  inline BOOL operator>=(const FieldValue &a, T b) { return (double)a >= (double)b; } \
  inline BOOL operator==(T a, const FieldValue &b) { return (double)a == (double)b; } \
  inline BOOL operator!=(T a, const FieldValue &b) { return (double)a != (double)b; } \
  inline BOOL operator<(T a, const FieldValue &b) { return (double)a < (double)b; }   \
  inline BOOL operator>(T a, const FieldValue &b) { return (double)a > (double)b; }   \
  inline BOOL operator<=(T a, const FieldValue &b) { return (double)a <= (double)b; } \
  inline BOOL operator>=(T a, const FieldValue &b) { return (double)a >= (double)b; }
TQ_KIT_NUMERIC_COMPARISONS(int)
TQ_KIT_NUMERIC_COMPARISONS(long)
TQ_KIT_NUMERIC_COMPARISONS(unsigned int)
TQ_KIT_NUMERIC_COMPARISONS(unsigned long)
TQ_KIT_NUMERIC_COMPARISONS(double)
#undef TQ_KIT_NUMERIC_COMPARISONS

#endif
