// Edit fields: the controls of the class "TarquilEDIT", made by
// MakeEditField(TYPE) and filled in through their setters.
#ifndef TQ_KIT_EDTFIELD_HPP
#define TQ_KIT_EDTFIELD_HPP

#include "generic.hpp"
#include "FieldCls.Hpp"

// The field type an edit field was generated for (the data file's header
// has the last word at run time).
enum EDITTYPE {
  TQ_EDIT_TYPE_ = 0,           // none given: as character
  TQ_EDIT_TYPE_CHARACTER = 31,
  TQ_EDIT_TYPE_MEMO = 47,
  TQ_EDIT_TYPE_DATE = 48,
  TQ_EDIT_TYPE_TIME = 49,
  TQ_EDIT_TYPE_NUMERIC = 51
};

class EditField : public FIELDINFO {
 public:
  explicit EditField(EDITTYPE type);
  ~EditField() override;

  void SetDefaultFnc(DEFAULTFUNC lpfn) { lpfnDefault = lpfn; }
  void SetValidFnc(VALIDFUNC lpfn) { lpfnValid = lpfn; }
  void SetDisableFnc(DISABLEFUNC lpfn) { lpfnDisable = lpfn; }
  void SetSecurity(long lLevel) { lSecurity = lLevel; }
  void SetColors(long lFore, long lBack) {
    lColorFore = lFore;
    lColorBack = lBack;
  }
  void SetID(int iId) { Id = iId; }
  void SetFile(int iNumber) { iFile = iNumber; }
  void SetAdjust(ADJUSTINFO *lpAdjust);
  void SetPaintInfo(HFONT hFont) { lPaintInfo = hFont; }
  void SetOwnsFont(BOOL bOwns) { bOwnsFont = bOwns; }
  EDITTYPE Type() const { return eType; }

  FieldCls *pField;

 private:
  EDITTYPE eType;
};

typedef EditField *LPEditField;

LPEditField TqMakeEditField(EDITTYPE type);

// MakeEditField(CHARACTER), MakeEditField(DATE), ...: the type is a word, not
// an expression (DATE is also a type of the Win32 headers).
#define MakeEditField(type) TqMakeEditField(TQ_EDIT_TYPE_##type)

#endif
