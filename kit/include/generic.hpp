// The run-time library of a generated application: the program around the
// generated code (RunApplication), the frame and its windows, the records
// that describe the controls of a window, and the small helpers the
// generated files call.
#ifndef TQ_KIT_GENERIC_HPP
#define TQ_KIT_GENERIC_HPP

#include <windows.h>

#include <stddef.h>

#include "DataBase.Hpp"
#include "Status.H"

// <windows.h> has macros named min and max, which break ordinary C++ and the
// formula functions of the same names.
#ifdef min
#undef min
#endif
#ifdef max
#undef max
#endif

// The Win32 headers have a WINDOWINFO of their own (GetWindowInfo); in the
// generated code the name means the window record below.
#define WINDOWINFO TQWINDOWINFO

// ---- Functions the generated code attaches to controls ----------------------

// Default value: with the number of records of the file (0 or more) it fills
// the buffer of a new record; with -1 it sees the value just saved.
typedef void (*DEFAULTFUNC)(LPSTR lpBuffer, long lNumRecords);
// Validation of a field's entered value (writable, at least 64 bytes), or the
// action of a push button; FALSE keeps the record from being saved.
typedef BOOL (*VALIDFUNC)(HWND hWindow, LPSTR lpszValue);
// TRUE while the field must not be edited.
typedef BOOL (*DISABLEFUNC)(void);
// The text of a calculated text.
typedef LPCSTR (*CALCFUNC)(HWND hWindow, LPSTR lpszValue);

// ---- Adjustments of another file ---------------------------------------------

// A field that changes a field of another file's record: on append the
// value is applied with onAdd, on delete with onDelete (an edit takes the old
// value back and applies the new one).
struct ADJUSTINFO {
  ADJUSTINFO();
  ~ADJUSTINFO();
  ADJUSTINFO(const ADJUSTINFO&) = delete;
  ADJUSTINFO& operator=(const ADJUSTINFO&) = delete;

  int iFile;          // file number of the adjusted file
  char *field;        // its field (from Q_Strdup)
  ADJUSTOP onAdd;
  ADJUSTOP onDelete;
};

// ---- Control records ------------------------------------------------------------

// What the window initialiser tells a control; passed as the last argument
// of CreateWindow. The control owns the record (and everything the record
// points to) from then on.
struct FIELDINFO {
  FIELDINFO();
  virtual ~FIELDINFO();
  FIELDINFO(const FIELDINFO&) = delete;
  FIELDINFO& operator=(const FIELDINFO&) = delete;

  char *sPicture;            // expanded picture (new[], filled by expandpic)
  DEFAULTFUNC lpfnDefault;
  VALIDFUNC lpfnValid;       // fields: validation; buttons: their action
  DISABLEFUNC lpfnDisable;
  CALCFUNC lpfnCalc;
  long lSecurity;            // edit security level
  long lColorFore;           // RGB colours
  long lColorBack;
  int Id;                    // control identifier
  int iFile;                 // file number (fields)
  char *lpszField;           // field name, or the text of a static control (Q_Strdup)
  ADJUSTINFO *lpaiAdjust;
  HFONT lPaintInfo;          // font
  BOOL bOwnsFont;            // the font was made for this control
};

// A combo box: its selections; an entry "CrossRef( n, FIELD)" stands for the
// values of that field in file n.
struct FIELDCOMBOINFO : FIELDINFO {
  FIELDCOMBOINFO();
  ~FIELDCOMBOINFO() override;

  char **lplpszStrings;      // from CopyStringArray
  int iStrings;
};

// ---- The window record ---------------------------------------------------------

// One data-entry window, as its initialiser fills it in.
struct TQWINDOWINFO {
  TQWINDOWINFO();
  ~TQWINDOWINFO();
  TQWINDOWINFO(const TQWINDOWINFO&) = delete;
  TQWINDOWINFO& operator=(const TQWINDOWINFO&) = delete;

  int iParentFile;              // parent of the window's file (-1: no data)
  HWND hCallerIdWnd;            // the field that takes a caller's number
  int iCallerFile;
  char *lpszCallerFieldName;    // Q_Strdup
  LOGBRUSH lbBrush;             // background
  char *lpBitmap;               // background bitmap resource (Q_Strdup), or NULL
};

typedef void (*INITFUNC)(HWND Parent, TQWINDOWINFO *wiInfo);

// ---- The program ------------------------------------------------------------

// What the main file tells the library. A member the main file leaves
// alone keeps the value given here.
struct APPOPTIONS {
  LPCSTR lpszAppName = NULL;                  // the application's title
  BOOL bUseSecurity = FALSE;                  // sign users on with a security level
  BOOL bUseCallerId = FALSE;                  // a window has a caller-id field
  void (*lpfnDeclareDatabases)(void) = NULL;  // declares the data files
  // The copies of the application share its files, locking records
  // against each other (MULTIUSER of the identifier header).
  BOOL bMultiUser = FALSE;
  // How many copies may work at once (USERS_ALLOWED); 0 or less: any
  // number. Only a multi-user application counts them.
  long lUsersAllowed = 1;
};

int RunApplication(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine,
                   int nCmdShow, APPOPTIONS *lpOptions);

// Written by the generated frame file.
HMENU FrameMenu(void);
BOOL FrameCommand(HWND hwnd, WPARAM wParam);
void FrameBackground(LPCSTR *lplpcBitmap, LOGBRUSH *lplbBrush);
// Triples (command, level that greys it, level that hides it), ended by 0.
const int *FrameItemList(void);

extern LPCSTR _szAppName;
extern HINSTANCE _hInstance;
extern HWND _hWndFrame;
extern HWND _hWndMDIClient;
extern int _iSecurityLevel;       // the signed-on user's level, 0 to 9
extern HWND hwFirst;              // the first field of the window made last

// ---- Windows ----------------------------------------------------------------

// While TRUE the windows being made do not react to activation yet.
void SetIgnore(BOOL bIgnore);

// Opens a data-entry window: an MDI child of the class "Database" whose
// controls the initialiser (an INITFUNC cast to long) creates.
HWND TqCreateMDIChild(LPCSTR lpszClass, LPCSTR lpszTitle, DWORD dwStyle, int x, int y,
                      int cx, int cy, HWND hwndClient, HINSTANCE hInstance, long lInit,
                      int iWindowNumber);

// The initialiser names the window's first field in hwFirst; a window
// without one leaves it empty instead of naming a field of another window.
inline HWND CreateMDIChild(LPCSTR lpszClass, LPCSTR lpszTitle, DWORD dwStyle, int x, int y,
                           int cx, int cy, HWND hwndClient, HINSTANCE hInstance, long lInit,
                           int iWindowNumber) {
  hwFirst = NULL;
  return TqCreateMDIChild(lpszClass, lpszTitle, dwStyle, x, y, cx, cy, hwndClient, hInstance,
                          lInit, iWindowNumber);
}

// The generated code names control identifiers (and -1 for pictures) where
// CreateWindow takes a menu handle.
inline HMENU TqMenuArgument(HMENU hMenu) { return hMenu; }
inline HMENU TqMenuArgument(int iId) { return (HMENU)(INT_PTR)iId; }
#ifdef CreateWindow
#undef CreateWindow
#endif
#define CreateWindow(lpClass, lpText, dwStyle, x, y, cx, cy, hParent, idOrMenu, hInst, lpParam) \
  CreateWindowExA(0L, (lpClass), (lpText), (DWORD)(dwStyle), (x), (y), (cx), (cy), (hParent),     \
                  TqMenuArgument(idOrMenu), (hInst), (LPVOID)(lpParam))

// ---- Helpers ------------------------------------------------------------------

// Starts a program (a report, a batch file); a failure is shown.
UINT Q_WinExec(LPCSTR lpszCommandLine, UINT uShow);

// A copy of a text (delete[] frees it); NULL gives NULL.
char *Q_Strdup(const char *lpszText);

// A copy of the first n texts of a list (each copied with Q_Strdup).
char **CopyStringArray(char **lplpszList, int n);

// Expands a picture's repeat counts ("20X" to twenty X) into a buffer of its
// expanded length plus one.
void expandpic(char *lpszBuffer, const char *lpszPicture);

#endif
