// The field part of an edit field: which field of the data file it shows and
// the picture it is typed through.
#ifndef TQ_KIT_FIELDCLS_HPP
#define TQ_KIT_FIELDCLS_HPP

#include "generic.hpp"

class FieldCls {
 public:
  explicit FieldCls(FIELDINFO *lpOwner) : lpOwner_(lpOwner) {}
  FieldCls(const FieldCls&) = delete;
  FieldCls& operator=(const FieldCls&) = delete;

  // Takes a picture such as "20X" or "(###)###-####" and keeps its
  // expansion as the field's mask.
  void ExpandAndSetPicture(const char *lpszPicture);
  void SetField(const char *lpszField);
  LPCSTR Picture() const { return lpOwner_->sPicture ? lpOwner_->sPicture : ""; }
  LPCSTR Field() const { return lpOwner_->lpszField ? lpOwner_->lpszField : ""; }

 private:
  FIELDINFO *lpOwner_;
};

#endif
