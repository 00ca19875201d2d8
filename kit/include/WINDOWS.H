/* Lets resource scripts and sources that name <WINDOWS.H> in upper case find
 * the compiler's <windows.h> where file names are case-sensitive. */
#ifndef TQ_KIT_WINDOWS_H_SHIM
#define TQ_KIT_WINDOWS_H_SHIM
#include_next <windows.h>
#endif
