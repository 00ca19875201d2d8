// Sample Orders Main Application File
// Program entry of a generated application: the application's name and
// options, its record limit and the declarations of its data files.
#include <windows.h>
#include <string.h>
#include "generic.hpp"
#include "DataBase.Hpp"
#include "SAMPLE.h"

LPCSTR _szAppName = "Sample Orders";
static BOOL bUseSecurity = FALSE;
static BOOL bUseCallerId = FALSE;

#include "SAMPLE.db0"

// Declares the application's data files to the database object, in the
// order of their file numbers.
static void DeclareDatabases(void)
{
#include "SAMPLE.db"
}

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow)
{
	APPOPTIONS aoOptions;

	aoOptions.lpszAppName = _szAppName;
	aoOptions.bUseSecurity = bUseSecurity;
	aoOptions.bUseCallerId = bUseCallerId;
	aoOptions.lpfnDeclareDatabases = DeclareDatabases;
	// How many may work with the application at once, and whether its copies
	// share the data files: the identifier header says.
	aoOptions.lUsersAllowed = USERS_ALLOWED;
#ifdef MULTIUSER
	aoOptions.bMultiUser = TRUE;
#else
	aoOptions.bMultiUser = FALSE;
#endif
	return RunApplication(hInstance, hPrevInstance, lpszCmdLine, nCmdShow, &aoOptions);
}
