// Combo boxes: the selections of a field, cross-references among them.
#ifndef TQ_KIT_COMBO_HPP
#define TQ_KIT_COMBO_HPP

#include "generic.hpp"

// Reads a selection of the form "CrossRef( n, FIELD)" (letter case of the
// word ignored): TRUE with the file number and the field name.
BOOL ParseCrossRef(LPCSTR lpszSelection, int *lpiFile, LPSTR lpszField, int iSize);

// Adds to a combo box the values of field lpszField in data file iFile:
// each value once, blank ones left out, in the order of the field's index
// when it has one, else in the order of the records. The number of values
// added; -1 when the application has no such file or field. A combo box
// does this itself for each cross-reference among its selections, every
// time its list is shown.
int FillCrossRef(HWND hwndCombo, int iFile, LPCSTR lpszField);

// A cross-reference written as code rather than as a quoted selection: the
// field's name stands without quotes, and CrossRef( 3, NAME) is the
// selection "CrossRef( 3, NAME)", the values of NAME in file 3.
#define CrossRef(iFile, FIELD) ((LPSTR) "CrossRef( " #iFile ", " #FIELD ")")

#endif
