// The data files of a generated application: the database object that the
// declarations fill in (Databases), one object per declared file, the link
// types and the key filters of the indexes.
#ifndef TQ_KIT_DATABASE_HPP
#define TQ_KIT_DATABASE_HPP

#include <windows.h>

namespace tqkit {
class Table;
class Catalog;
}

// What a field does to a field of another file's record (ADJUSTINFO).
enum ADJUSTOP { adjNone, adjAdd, adjSub, adjMul, adjDiv };

// How a file hangs on its parent.
enum LINKTYPE { LT_ROOT, LT_ONEMANY, LT_ONEONE, LT_MANYONE, LT_MANYMANY, LT_NONE };

class DataBaseFile;

// What a key filter gets: the key made from the indexed field's value (key
// length characters, blank-padded), which it rewrites in place.
struct KEYREQUEST {
  LPSTR lpszKey;            // iLength characters and a NUL
  int iLength;
  DataBaseFile *lpFile;     // the file of the index
  LPCSTR lpszField;         // the indexed field
  const void *lpRecord;     // the record the key is made from (see FieldOf)
};

// A key filter rewrites the key; it answers KF_REVERSE when the index is to
// be browsed from its last key to its first.
typedef UINT (*KEYFUNC)(KEYREQUEST *lpRequest);
#define KF_REVERSE 1

UINT KfAlphaRev(KEYREQUEST *lpRequest);       // byte order, browsed backwards
UINT KfDate(KEYREQUEST *lpRequest);           // dates in calendar order
UINT KfDateRev(KEYREQUEST *lpRequest);        // the newest date first
UINT KfLowerCase(KEYREQUEST *lpRequest);      // letter case ignored
UINT KfLowerCaseRev(KEYREQUEST *lpRequest);
UINT KfNumericRev(KEYREQUEST *lpRequest);     // the largest number first
UINT KfSegmentedKey(KEYREQUEST *lpRequest);   // made of the key's segment fields
UINT KfUpperCase(KEYREQUEST *lpRequest);      // letter case ignored
UINT KfUpperCaseRev(KEYREQUEST *lpRequest);

// One declared data file.
class DataBaseFile {
 public:
  // The declarations of its indexes (by field name).
  BOOL AssignUnique(const char *lpszField, BOOL bUnique);
  BOOL AssignKeyFunc(const char *lpszField, KEYFUNC lpfnKey);
  BOOL AssignFileNumber(const char *lpszField, int iFile);
  // NULL-terminated field names and 0-terminated sizes of a segmented key;
  // both lists are copied.
  BOOL AssignSegFields(const char *lpszField, char **lplpszFields);
  BOOL AssignSegSizes(const char *lpszField, int *lpiSizes);
  // Records of this file may be sent to and received from wireless devices.
  void EnableWireless();

  LPCSTR FileName() const;
  int FileNumber() const;
  // The value of a field of the record a key request is made from, as it
  // is stored (fixed width, blank-padded); FALSE for an unknown field.
  BOOL FieldOf(const KEYREQUEST *lpRequest, LPCSTR lpszField, LPSTR lpszValue,
               int iSize) const;

  tqkit::Table *Impl() const { return table_; }
  ~DataBaseFile() = default;

 private:
  friend class tqkit::Catalog;
  explicit DataBaseFile(tqkit::Table *table) : table_(table) {}
  DataBaseFile(const DataBaseFile&) = delete;
  DataBaseFile& operator=(const DataBaseFile&) = delete;
  tqkit::Table *table_;
};

// The declared files, numbered from 0 in the order of their declarations.
class DATABASES {
 public:
  DATABASES();
  ~DATABASES();
  DATABASES(const DATABASES&) = delete;
  DATABASES& operator=(const DATABASES&) = delete;

  // Declares a file: its name, the file-access library, the field that links
  // it to its parent, the parent ("ROOT" for none) and the parent's field,
  // the link type, and whether several users share it.
  BOOL AddFile(LPCSTR lpszFile, LPCSTR lpszLibrary, LPCSTR lpszLinkField, LPCSTR lpszParent,
               LPCSTR lpszParentField, int iLinkType, BOOL bMultiUser);
  // File n; an undeclared number gives an empty file that ignores its
  // declarations.
  DataBaseFile *operator[](unsigned short n);
  int Count() const;

  tqkit::Catalog *Impl() const { return catalog_; }

 private:
  tqkit::Catalog *catalog_;
};

extern DATABASES Databases;

// The record limit of the application and its message (the generated
// application defines both).
extern unsigned long MaxRecords;
extern LPSTR MaxRecordsMsg;

#endif
