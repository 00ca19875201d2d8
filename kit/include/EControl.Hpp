// The window classes of the controls of a data-entry window.
#ifndef TQ_KIT_ECONTROL_HPP
#define TQ_KIT_ECONTROL_HPP

#include "generic.hpp"

// The last argument of CreateWindow for each class:
//   "TarquilEDIT"      an EditField (MakeEditField)
//   "TarquilCHECKBOX"  a FIELDINFO of a logical field
//   "TarquilCOMBOBOX"  a FIELDCOMBOINFO
//   "TarquilSTATIC", "TarquilCALC", "TarquilDATE", "TarquilTIME",
//   "TarquilBUTTON"    a FIELDINFO
//   "TarquilICON", "TarquilBITMAP"  nothing: the window text names the
//                      ICON or BITMAP resource.
#define TQ_CLASS_EDIT "TarquilEDIT"
#define TQ_CLASS_CHECKBOX "TarquilCHECKBOX"
#define TQ_CLASS_COMBOBOX "TarquilCOMBOBOX"
#define TQ_CLASS_STATIC "TarquilSTATIC"
#define TQ_CLASS_ICON "TarquilICON"
#define TQ_CLASS_BITMAP "TarquilBITMAP"
#define TQ_CLASS_BUTTON "TarquilBUTTON"
#define TQ_CLASS_DATE "TarquilDATE"
#define TQ_CLASS_TIME "TarquilTIME"
#define TQ_CLASS_CALC "TarquilCALC"

// The class of the data-entry windows themselves.
#define TQ_CLASS_DATABASE "Database"

// Registers every class of the run-time library (RunApplication does it).
BOOL RegisterKitClasses(HINSTANCE hInstance);

#endif
