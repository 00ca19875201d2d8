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
	return RunApplication(hInstance, hPrevInstance, lpszCmdLine, nCmdShow, &aoOptions);
}
