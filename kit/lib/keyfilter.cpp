// The key filters of the indexes. A filter rewrites the key made from the
// indexed field's value; the reverse filters also ask for the index to be
// browsed from its last key to its first, so that the index file itself
// keeps every key in ascending order, as any reader of it expects.
#include <cctype>
#include <cstring>
#include <string>

#include "DataBase.Hpp"
#include "table.h"

namespace {

void ToUpper(KEYREQUEST* r) {
  for (int i = 0; i < r->iLength && r->lpszKey[i]; ++i)
    r->lpszKey[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(r->lpszKey[i])));
}

void ToLower(KEYREQUEST* r) {
  for (int i = 0; i < r->iLength && r->lpszKey[i]; ++i)
    r->lpszKey[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(r->lpszKey[i])));
}

void Put(KEYREQUEST* r, const std::string& key) {
  std::string k = key;
  k.resize(static_cast<std::size_t>(r->iLength), ' ');
  std::memcpy(r->lpszKey, k.data(), k.size());
  r->lpszKey[r->iLength] = '\0';
}

// A date as YYYYMMDD: a stored date stays as it is; a date written as
// month, day and year with separators (two-digit years: 1950 to 2049) is
// turned round.
void NormaliseDate(KEYREQUEST* r) {
  std::string text(r->lpszKey, strnlen(r->lpszKey, static_cast<std::size_t>(r->iLength)));
  int parts[3] = {0, 0, 0};
  int lengths[3] = {0, 0, 0};
  int part = 0;
  bool separated = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (part < 3) {
        parts[part] = parts[part] * 10 + (c - '0');
        ++lengths[part];
      }
    } else if (c == '/' || c == '-' || c == '.') {
      separated = true;
      if (part < 3 && lengths[part] > 0) ++part;
    }
  }
  if (!separated) return;
  if (part != 2 || lengths[2] == 0) return;
  int year = parts[2];
  if (lengths[2] <= 2) year += year < 50 ? 2000 : 1900;
  char out[16];
  std::snprintf(out, sizeof out, "%04d%02d%02d", year % 10000, parts[0] % 100, parts[1] % 100);
  Put(r, out);
}

}  // namespace

UINT KfAlphaRev(KEYREQUEST*) { return KF_REVERSE; }

UINT KfDate(KEYREQUEST* r) {
  NormaliseDate(r);
  return 0;
}

UINT KfDateRev(KEYREQUEST* r) {
  NormaliseDate(r);
  return KF_REVERSE;
}

UINT KfLowerCase(KEYREQUEST* r) {
  ToLower(r);
  return 0;
}

UINT KfLowerCaseRev(KEYREQUEST* r) {
  ToLower(r);
  return KF_REVERSE;
}

UINT KfNumericRev(KEYREQUEST*) { return KF_REVERSE; }

UINT KfUpperCase(KEYREQUEST* r) {
  ToUpper(r);
  return 0;
}

UINT KfUpperCaseRev(KEYREQUEST* r) {
  ToUpper(r);
  return KF_REVERSE;
}

UINT KfSegmentedKey(KEYREQUEST* r) {
  // The segments' values, each cut or padded to its size, one after the
  // other.
  if (!r->lpFile || !r->lpFile->Impl()) return 0;
  const tqkit::IndexDecl* decl = r->lpFile->Impl()->FindDecl(r->lpszField ? r->lpszField : "");
  if (!decl || decl->segment_fields.empty()) return 0;
  std::string key;
  for (std::size_t i = 0; i < decl->segment_fields.size(); ++i) {
    std::string value;
    if (!r->lpFile->Impl()->KeyField(r, decl->segment_fields[i], value)) value.clear();
    const int size = i < decl->segment_sizes.size() ? decl->segment_sizes[i]
                                                    : static_cast<int>(value.size());
    value.resize(static_cast<std::size_t>(size > 0 ? size : 0), ' ');
    key += value;
  }
  Put(r, key);
  return 0;
}
