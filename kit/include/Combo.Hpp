// Combo boxes: the selections of a field, cross-references among them.
#ifndef TQ_KIT_COMBO_HPP
#define TQ_KIT_COMBO_HPP

#include "generic.hpp"

// Reads a selection of the form "CrossRef( n, FIELD)" (letter case of the
// word ignored): TRUE with the file number and the field name.
BOOL ParseCrossRef(LPCSTR lpszSelection, int *lpiFile, LPSTR lpszField, int iSize);

#endif
