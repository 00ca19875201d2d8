#pragma once
// The Win32 view of the settings dialogs of the window designer (the window
// 9000, Text 3500, Field 2500, push button 3100, Icon and Bitmap 3200) over
// ItemSettingsModel. A step that names a control the template lacks does
// nothing.
#include <windows.h>

#include "windowdesign/design_surface.h"
#include "windowdesign/item_dialogs.h"
#include "winui/colour_views.h"

namespace tq::ui {

// A font record of the window model as the Win32 LOGFONT, and back.
LOGFONTA ToLogFontA(const tq::LogFont& font);
tq::LogFont FromLogFontA(const LOGFONTA& font);

// Runs the settings dialog of `item` (the window under design when null)
// and answers true on OK; the model has then written everything back.
bool RunItemSettings(HWND owner, tq::DesignSurface& surface, tq::WindowItem* item);

}  // namespace tq::ui
