// Frame window of a generated application: its menu, the commands of the
// menu and the background of the client area.
#include <windows.h>
#include "generic.hpp"
#include "DataBase.Hpp"
#include "Status.H"
#include <CCalc.Cpp>

#include "SAMPLEDD.hpp"
#include "SAMPLE.h"


// The menu bar of the frame.
HMENU FrameMenu(void)
{
	HMENU hMenu;

			hMenu = LoadMenu(_hInstance, "AppMenu");
	return hMenu;
}

// Carries out a command of the application's menu; FALSE for a command
// that is not one of them (the run-time library handles the fixed ones).
BOOL FrameCommand(HWND hwnd, WPARAM wParam)
{
	switch (LOWORD(wParam)) {
#include "SAMPLE.men"
		default:
			return FALSE;
	}
	return TRUE;
}

// The bitmap and brush that paint the client area of the frame.
void FrameBackground(LPCSTR *lplpcBitmap, LOGBRUSH *lplbBrush)
{
	LPCSTR lpcBitmap;
	LOGBRUSH lbBrush;

			lpcBitmap = "";
			lbBrush.lbStyle = 0;
			lbBrush.lbColor = -1L;
			lbBrush.lbHatch = 0;
	*lplpcBitmap = lpcBitmap;
	*lplbBrush = lbBrush;
}

// The menu commands with the security levels that disable or hide them.
const int *FrameItemList(void)
{
	return iItemList;
}
