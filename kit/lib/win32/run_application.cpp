// The program around the generated code: the main file's WinMain calls
// RunApplication with the application's options; the frame file provides
// the menu, its commands and the frame's background.
#include <windows.h>

#include "generic.hpp"
#include "DataBase.Hpp"
#include "kit/lib/catalog.h"
#include "kit/lib/win32/kitwin.h"

int RunApplication(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpszCmdLine*/,
                   int nCmdShow, APPOPTIONS* lpOptions) {
  _hInstance = hInstance;
  tqkit::Catalog& catalog = tqkit::TheCatalog();
  catalog.Clear();
  if (lpOptions && lpOptions->lpfnDeclareDatabases) lpOptions->lpfnDeclareDatabases();
  // The user limit fits the 16-bit count of the list of users.
  const long users = lpOptions ? lpOptions->lUsersAllowed : 1;
  catalog.SetSharing(lpOptions && lpOptions->bMultiUser,
                     static_cast<int>(users > 32767 ? 32767 : users < 0 ? 0 : users));
  catalog.max_records = MaxRecords;
  if (MaxRecordsMsg) catalog.max_records_message = MaxRecordsMsg;

  tqkit::win::FrameSetup setup;
  setup.instance = hInstance;
  setup.show = nCmdShow;
  setup.title = lpOptions && lpOptions->lpszAppName ? lpOptions->lpszAppName : "";
  setup.use_security = lpOptions && lpOptions->bUseSecurity;
  setup.menu = FrameMenu();
  setup.item_list = FrameItemList();
  setup.command = &FrameCommand;
  LPCSTR bitmap = nullptr;
  LOGBRUSH brush{BS_SOLID, 0xFFFFFFFFu, 0};
  FrameBackground(&bitmap, &brush);
  setup.background_bitmap = bitmap ? bitmap : "";
  setup.background = brush;
  return tqkit::win::RunFrame(setup);
}
