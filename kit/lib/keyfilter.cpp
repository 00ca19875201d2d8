// The key functions of the generated declarations: each applies its filter
// from datafile/key_filter.h, the one implementation that tqdata's re-index
// applies too, so that both fill an index in the same order.
#include <string>
#include <vector>

#include "DataBase.Hpp"
#include "datafile/key_filter.h"
#include "table.h"

namespace {

using tq::keyfilter::Filter;

UINT Filtered(Filter filter, KEYREQUEST* r) {
  return tq::keyfilter::Apply(filter, r->lpszKey, r->iLength) ? KF_REVERSE : 0;
}

}  // namespace

UINT KfAlphaRev(KEYREQUEST* r) { return Filtered(Filter::AlphaRev, r); }
UINT KfDate(KEYREQUEST* r) { return Filtered(Filter::Date, r); }
UINT KfDateRev(KEYREQUEST* r) { return Filtered(Filter::DateRev, r); }
UINT KfLowerCase(KEYREQUEST* r) { return Filtered(Filter::LowerCase, r); }
UINT KfLowerCaseRev(KEYREQUEST* r) { return Filtered(Filter::LowerCaseRev, r); }
UINT KfNumericRev(KEYREQUEST* r) { return Filtered(Filter::NumericRev, r); }
UINT KfUpperCase(KEYREQUEST* r) { return Filtered(Filter::UpperCase, r); }
UINT KfUpperCaseRev(KEYREQUEST* r) { return Filtered(Filter::UpperCaseRev, r); }

UINT KfSegmentedKey(KEYREQUEST* r) {
  // The segments' values as the declarations name them, from the record the
  // key is made of.
  if (!r->lpFile || !r->lpFile->Impl()) return 0;
  const tqkit::IndexDecl* decl = r->lpFile->Impl()->FindDecl(r->lpszField ? r->lpszField : "");
  if (!decl || decl->segment_fields.empty()) return 0;
  std::vector<std::string> values;
  for (const std::string& field : decl->segment_fields) {
    std::string value;
    if (!r->lpFile->Impl()->KeyField(r, field, value)) value.clear();
    values.push_back(std::move(value));
  }
  tq::keyfilter::PutKey(r->lpszKey, r->iLength,
                        tq::keyfilter::SegmentedKey(values, decl->segment_sizes));
  return 0;
}
