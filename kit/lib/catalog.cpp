/*
 * Keeps the application's declared data files as tables numbered by order of declaration, and
 * carries what happens in one file over to the others. The calls on the global Databases forward
 * to a single Catalog, in which tables_, apis_ and current_ run in parallel, indexed by file
 * number. Links between files are looked up by name at each call, so a child may be declared
 * before its parent. A move of a file's current record, or a change to a record, is passed on to
 * the registered watchers except the one that caused it.
 */
#include "catalog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "notify.h"
#include "platform/plain_text.h"
#include "picture.h"
#include "text_api.h"

// ---- The declarations' objects --------------------------------------------------------

DATABASES Databases;

DATABASES::DATABASES() : catalog_(new tqkit::Catalog) {}
DATABASES::~DATABASES() { delete catalog_; }

// A null or blank file name is refused and uses up no number; the other texts may be null and then
// count as empty.
BOOL DATABASES::AddFile(LPCSTR lpszFile, LPCSTR lpszLibrary, LPCSTR lpszLinkField,
                        LPCSTR lpszParent, LPCSTR lpszParentField, int iLinkType,
                        BOOL bMultiUser) {
  if (!lpszFile || !*lpszFile) return FALSE;
  auto text = [](LPCSTR s) { return std::string(s ? s : ""); };
  catalog_->Add(text(lpszFile), text(lpszLibrary), text(lpszLinkField), text(lpszParent),
                text(lpszParentField), iLinkType, bMultiUser != FALSE);
  return TRUE;
}

// The index is unsigned, so a negative number arrives as a large one (-1 as 65535) and, like any
// number not declared, gets the spare file instead of null.
DataBaseFile* DATABASES::operator[](unsigned short n) { return catalog_->Api(n); }

int DATABASES::Count() const { return catalog_->Count(); }

// This and the Assign calls below each set a different member of the same field's IndexDecl, so
// they can be made in any order.
BOOL DataBaseFile::AssignUnique(const char* lpszField, BOOL bUnique) {
  if (!table_ || !lpszField) return FALSE;
  table_->Decl(lpszField).unique = bUnique != FALSE;
  return TRUE;
}

BOOL DataBaseFile::AssignKeyFunc(const char* lpszField, KEYFUNC lpfnKey) {
  if (!table_ || !lpszField) return FALSE;
  table_->Decl(lpszField).filter = lpfnKey;
  return TRUE;
}

BOOL DataBaseFile::AssignFileNumber(const char* lpszField, int iFile) {
  if (!table_ || !lpszField) return FALSE;
  table_->Decl(lpszField).segment_file = iFile;
  return TRUE;
}

// Replaces the list given before. The names must end with a null pointer, and no more than 64 are
// taken; a null list leaves the field without segments.
BOOL DataBaseFile::AssignSegFields(const char* lpszField, char** lplpszFields) {
  if (!table_ || !lpszField) return FALSE;
  tqkit::IndexDecl& d = table_->Decl(lpszField);
  d.segment_fields.clear();
  for (int i = 0; lplpszFields && lplpszFields[i] && i < 64; ++i)
    d.segment_fields.push_back(lplpszFields[i]);
  return TRUE;
}

// The first size of zero or less ends the list, so {3, 5, 0} gives two sizes.
BOOL DataBaseFile::AssignSegSizes(const char* lpszField, int* lpiSizes) {
  if (!table_ || !lpszField) return FALSE;
  tqkit::IndexDecl& d = table_->Decl(lpszField);
  d.segment_sizes.clear();
  for (int i = 0; lpiSizes && lpiSizes[i] > 0 && i < 64; ++i) d.segment_sizes.push_back(lpiSizes[i]);
  return TRUE;
}

void DataBaseFile::EnableWireless() {
  if (table_) table_->EnableWireless();
}

LPCSTR DataBaseFile::FileName() const { return table_ ? table_->Name().c_str() : ""; }

int DataBaseFile::FileNumber() const { return table_ ? table_->Number() : -1; }

// A value too long for the buffer is cut to iSize - 1 bytes and still terminated: "ABCDE" with
// iSize 4 gives "ABC". On FALSE the buffer is left untouched.
BOOL DataBaseFile::FieldOf(const KEYREQUEST* lpRequest, LPCSTR lpszField, LPSTR lpszValue,
                           int iSize) const {
  std::string value;
  if (!table_ || !lpszField || !lpszValue || iSize < 1 ||
      !table_->KeyField(lpRequest, lpszField, value))
    return FALSE;
  const std::size_t n = std::min(value.size(), static_cast<std::size_t>(iSize - 1));
  std::memcpy(lpszValue, value.data(), n);
  lpszValue[n] = '\0';
  return TRUE;
}

namespace tqkit {

namespace {

using tq::platform::EqualsNoCase;

bool IsNumber(std::int32_t type) {
  return type == TQ_FT_NUMERIC || type == TQ_FT_DATE || type == TQ_FT_TIME;
}

}  // namespace

std::string Trim(std::string_view text) {
  // A memo's text may end in its line end.
  return std::string(tq::platform::TrimEnds(text, tq::platform::kBlankOrTab, " \t\r\n"));
}

// A single letter is tried as a logical value first; a single digit falls through to strtod. That
// reads the number at the start and ignores the rest, so "12AB" gives 12 and "AB" gives 0.
double NumberValue(std::string_view text) {
  const std::string t = Trim(text);
  if (t.empty()) return 0.0;
  if (t.size() == 1) {
    // Logical values count as 1 and 0.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
    if (c == 'T' || c == 'Y') return 1.0;
    if (c == 'F' || c == 'N') return 0.0;
  }
  return std::strtod(t.c_str(), nullptr);
}

std::string NumberText(double value, int decimals) {
  if (!std::isfinite(value)) return "0";
  // Room for the longest result: a sign, 309 digits, the point and 15 places.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 15), value);
  std::string s = text;
  // Zeros are stripped only behind a point, so 2.50 becomes "2.5" and 3.00 becomes "3", but 100
  // without places stays "100".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative value rounds to a signed zero: -0.001 with 2 places prints "-0.00", is
  // stripped to "-0" and ends here as "0".
  if (s == "-0") s = "0";
  return s;
}

Catalog& TheCatalog() { return *Databases.Impl(); }

// The spare table has number -1 and is not in tables_, so it is neither counted, found by name nor
// opened with the others.
Catalog::Catalog() {
  spare_table_ = std::make_unique<Table>(-1, "", "", "", "ROOT", "", LT_NONE, false);
  spare_.reset(new DataBaseFile(spare_table_.get()));
}

Catalog::~Catalog() { CloseAll(); }

int Catalog::Add(const std::string& file, const std::string& library,
                 const std::string& link_field, const std::string& parent,
                 const std::string& parent_field, int link_type, bool multi_user) {
  const int n = Count();
  // The tables are held by pointer, so the address given to the DataBaseFile stays good when the
  // vector grows. All three vectors must gain their entry here, or file numbers would no longer
  // match across them.
  tables_.push_back(std::make_unique<Table>(n, file, library, link_field, parent, parent_field,
                                            link_type, multi_user));
  apis_.emplace_back(new DataBaseFile(tables_.back().get()));
  tables_.back()->SetApi(apis_.back().get());
  current_.push_back(0);
  return n;
}

// Null for a number out of range, where Api would give the spare file. The link functions return
// -1 as "no file", so their result can be passed straight in and tested once.
Table* Catalog::At(int n) const {
  return n >= 0 && n < Count() ? tables_[static_cast<std::size_t>(n)].get() : nullptr;
}

DataBaseFile* Catalog::Api(int n) {
  // An undeclared number gets a file that keeps its declarations to itself.
  return n >= 0 && n < Count() ? apis_[static_cast<std::size_t>(n)].get() : spare_.get();
}

// When a name is declared twice the lowest number wins, and links by that name lead there too.
int Catalog::NumberOf(std::string_view file) const {
  for (int i = 0; i < Count(); ++i)
    if (EqualsNoCase(tables_[static_cast<std::size_t>(i)]->Name(), file)) return i;
  return -1;
}

void Catalog::SetSharing(bool multi_user, int users_allowed) {
  multi_user_ = multi_user;
  locks_.SetUsersAllowed(users_allowed);
}

// Watchers and the FIELD() source are dropped together with the files, so a window that stays must
// register again. The sharing settings and the record limit are kept.
void Catalog::Clear() {
  CloseAll();
  tables_.clear();
  apis_.clear();
  current_.clear();
  watchers_.clear();
  source_ = nullptr;
}

bool Catalog::OpenAll() {
  bool ok = true;
  // Open stands before ok so that the remaining files are still tried after one has failed.
  for (auto& t : tables_) ok = t->Open(&locks_) && ok;
  return ok;
}

void Catalog::CloseAll() {
  for (auto& t : tables_) t->Close();
}

// ---- Links ----------------------------------------------------------------------------

int Catalog::ParentOf(int n) const {
  const Table* t = At(n);
  if (!t || t->LinkField().empty() || EqualsNoCase(t->ParentName(), "ROOT")) return -1;
  const int p = NumberOf(t->ParentName());
  // A file that names itself as its parent counts as a root; a parent name that was not declared
  // gives -1 as well.
  return p == n ? -1 : p;
}

int Catalog::LinkFieldOf(int n) const {
  const Table* t = At(n);
  return t ? t->FieldIndex(t->LinkField()) : -1;
}

int Catalog::ParentFieldOf(int n) const {
  const Table* parent = At(ParentOf(n));
  const Table* t = At(n);
  // Without a parent field of its own, the link is taken to have the same field name in both
  // files.
  return parent && t ? parent->FieldIndex(t->ParentField().empty() ? t->LinkField()
                                                                   : t->ParentField())
                     : -1;
}

// One numeric, date or time field is enough to compare as numbers: "007" and "7" are then the
// same, while as text they differ. A blank equals only a blank, although NumberValue would read it
// as 0. Text is compared with its letter case.
bool Catalog::SameValue(const Field& a, std::string_view va, const Field& b, std::string_view vb) {
  if (IsNumber(a.type) || IsNumber(b.type)) {
    if (Trim(va).empty() || Trim(vb).empty()) return Trim(va).empty() && Trim(vb).empty();
    return NumberValue(va) == NumberValue(vb);
  }
  return Trim(va) == Trim(vb);
}

// ---- The records shown ------------------------------------------------------------------

void Catalog::SetCurrent(int n, std::int32_t record, const void* source) {
  if (n < 0 || n >= Count()) return;
  // Setting the record that is already current tells nobody, which also ends a chain of windows
  // that set each other's record.
  if (current_[static_cast<std::size_t>(n)] == record) return;
  current_[static_cast<std::size_t>(n)] = record;
  // ParentMoved may add or remove watchers, so the loop runs over a copy. Each one is looked up
  // again in the live list before the call, since it may have been removed, and destroyed, by an
  // earlier one.
  const std::vector<RecordWatcher*> watchers = watchers_;
  for (RecordWatcher* w : watchers)
    if (w != source && std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end())
      w->ParentMoved(n);
}

std::int32_t Catalog::Current(int n) const {
  return n >= 0 && n < Count() ? current_[static_cast<std::size_t>(n)] : 0;
}

bool Catalog::FollowValue(int child, std::string& value) {
  const int p = ParentOf(child);
  const int pf = ParentFieldOf(child);
  Table* parent = At(p);
  if (!parent || pf < 0 || LinkFieldOf(child) < 0 || Current(p) < 1) return false;
  Record r;
  // A deleted parent record gives no value to follow, just as when no parent record is current.
  if (!parent->Read(Current(p), r) || r.deleted) return false;
  value = parent->Value(r, pf);
  return true;
}

// With an index on the field, only the entries sharing the value's key are read; without one, the
// records are walked until the first match.
std::int32_t Catalog::FindRecord(int n, int field, const std::string& value) {
  Table* t = At(n);
  if (!t || !t->IsOpen() || field < 0) return 0;
  const Field& f = t->Fields()[static_cast<std::size_t>(field)];
  const int ix = t->IndexOfField(f.name);
  Record r;
  if (ix >= 0) {
    // The entries of the value's key, checked against the value itself (a
    // key filter may make different values look alike).
    const std::string key = t->KeyFor(ix, value);
    std::int32_t record = 0;
    if (!t->IndexSeek(ix, key, record)) return 0;
    // The guard bounds the walk through equal keys at 100000 entries.
    for (int guard = 0; record > 0 && guard < 100000; ++guard) {
      if (!t->Read(record, r)) return 0;
      // A different key means that the run of entries for this value is over.
      if (t->Key(ix, r) != key) return 0;
      if (!r.deleted && SameValue(f, t->Value(r, field), f, value)) return record;
      std::string next;
      std::int32_t next_record = 0;
      if (!t->IndexStep(ix, key, record, true, next, next_record)) return 0;
      record = next_record;
    }
    return 0;
  }
  std::int32_t found = 0;
  t->ForEach(-1, [&](const Record& rec) {
    if (!SameValue(f, t->Value(rec, field), f, value)) return true;
    found = rec.number;
    return false;
  });
  return found;
}

std::int32_t Catalog::Related(int n, const Record& r, int target) {
  Table* t = At(n);
  if (!t || !At(target)) return 0;
  if (target == n) return r.number;
  // The parent is found through the link value in r itself, so a child record gets its own parent
  // even while another parent record is current.
  if (ParentOf(n) == target) {
    const int lf = LinkFieldOf(n);
    const int pf = ParentFieldOf(n);
    if (lf >= 0 && pf >= 0) return FindRecord(target, pf, t->Value(r, lf));
  }
  return Current(target);
}

// ---- Changes -------------------------------------------------------------------------

bool Catalog::Adjust(int target, std::int32_t record, int field, ADJUSTOP op, double value,
                     const void* source) {
  Table* t = At(target);
  // Nothing to adjust counts as success.
  if (!t || !t->IsOpen() || record < 1 || field < 0 || op == adjNone) return true;
  // The record lock is taken first and the file lock inside it. From here on every path must reach
  // UntouchRecord below.
  if (!locks_.TouchRecord(target, record)) {
    ShowDriverError("Adjust", TQ_ERR_LOCKED);
    return false;
  }
  bool ok = false;
  {
    // The value is read and rewritten under one file lock, so that no adjustment made in between
    // is lost. The lock ends with this block, before the watchers are told.
    FileLock lock(&locks_, target, true);
    Record before;
    if (lock.Held() && t->Read(record, before)) {
      const Field& f = t->Fields()[static_cast<std::size_t>(field)];
      double v = NumberValue(t->Value(before, field));
      switch (op) {
        case adjAdd: v += value; break;
        case adjSub: v -= value; break;
        case adjMul: v *= value; break;
        // Division by zero leaves the value as it was.
        case adjDiv: if (value != 0.0) v /= value; break;
        default: break;
      }
      Record after = before;
      // The result is rounded to the field's places before it is stored: 10 divided by 3 with 2
      // places becomes "3.33".
      if (!t->SetValue(after, field, NumberText(v, f.decimals))) {
        Show(Box::Warning, AppCaption(),
             "The Adjusted Value Does Not Fit: " + t->Name() + ", " + f.name);
      } else {
        ok = t->Rewrite(before, after);
      }
    }
  }
  locks_.UntouchRecord(target, record);
  // Sent after both locks are released, so a watcher that reads or locks the record is not held up
  // by them.
  if (ok) RecordChanged(target, record, source);
  return ok;
}

// Registering twice has no further effect, so one Unwatch is enough. The pointer is not owned: a
// watcher must be taken out before it is destroyed.
void Catalog::Watch(RecordWatcher* w) {
  if (std::find(watchers_.begin(), watchers_.end(), w) == watchers_.end()) watchers_.push_back(w);
}

void Catalog::Unwatch(RecordWatcher* w) {
  watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), w), watchers_.end());
}

void Catalog::RecordChanged(int n, std::int32_t record, const void* source) {
  const std::vector<RecordWatcher*> watchers = watchers_;
  for (RecordWatcher* w : watchers)
    if (w != source && std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end())
      w->RecordChanged(n, record);
}

// The set drops repeats while the vector keeps the order of the walk, which stops at 5000
// different values.
std::vector<std::string> Catalog::Values(int n, std::string_view field) {
  std::vector<std::string> out;
  Table* t = At(n);
  if (!t || !t->IsOpen()) return out;
  const int f = t->FieldIndex(field);
  if (f < 0) return out;
  std::set<std::string> seen;
  t->ForEach(t->IndexOfField(field), [&](const Record& r) {
    std::string v = Trim(t->Value(r, f));
    if (!v.empty() && seen.insert(v).second) out.push_back(v);
    return out.size() < 5000;
  });
  return out;
}

bool Catalog::CrossRefValues(const char* selection, std::vector<std::string>& values) {
  values.clear();
  int file = -1;
  char field[64];
  if (!ParseCrossRef(selection, &file, field, sizeof field)) return false;
  values = Values(file, field);
  return true;
}

// The source is asked first, so what a window shows takes precedence over the stored record. True
// with an empty text means that the field exists but no current record could be read; false means
// that the file is not open or has no such field.
bool Catalog::Lookup(int file, std::string_view field, std::string& text, std::int32_t& type) {
  if (source_ && source_->FieldText(file, field, text, type)) return true;
  Table* t = At(file);
  if (!t || !t->IsOpen()) return false;
  const int f = t->FieldIndex(field);
  if (f < 0) return false;
  type = t->Fields()[static_cast<std::size_t>(f)].type;
  Record r;
  text.clear();
  if (Current(file) > 0 && t->Read(Current(file), r)) text = t->Value(r, f);
  return true;
}

}  // namespace tqkit
