/* The few Windows types the run-time library's portable headers use, for
 * the library's build on POSIX systems (its tests). */
#ifndef TQ_KIT_POSIX_WINDOWS_TYPES_H
#define TQ_KIT_POSIX_WINDOWS_TYPES_H

typedef int BOOL;
typedef unsigned int UINT;
typedef char *LPSTR;
typedef const char *LPCSTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#endif
