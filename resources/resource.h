#pragma once
// Numbers shared by the resource script and the shell: menu commands (which
// are also the numbers of their status-line strings), dialog controls.
// Plain #defines only: the resource compiler reads this file too.

// File
#define CM_NEWDESKTOP        24329
#define CM_OPENDESKTOP       24330
#define CM_OPENFILE          24332
#define CM_SAVE              24333
#define CM_SAVEAS            24334
#define CM_SAVEALL           1599
#define CM_EXIT              24340

// Edit (the accelerators "FILECOMMANDS" send the same numbers)
#define CM_EDITCUT           24320
#define CM_EDITCOPY          24321
#define CM_EDITPASTE         24322
#define CM_EDITDELETE        24323
#define CM_EDITCLEAR         24324
#define CM_EDITUNDO          24325
#define CM_FINDNEXT          24328

// Settings: compilers (1609 to 1611 have no menu item), paths, editors
#define CM_BORLANDC          1605
#define CM_TURBOC            1606
#define CM_MICROSOFTC        1607
#define CM_VISUALC           1608
#define CM_WATCOMC           1609
#define CM_ZORTECHC          1610
#define CM_OTHERC            1611
#define CM_DIRECTORIES       1612
#define CM_DLLS              1613
#define CM_ICONEDITOR        1614
#define CM_CUSTOMEDITOR      1615

// Settings: toolbar placement (1604 has no menu item)
#define CM_TOOLBARNONE       1601
#define CM_TOOLBARHORIZONTAL 1602
#define CM_TOOLBARVERTICAL   1603
#define CM_TOOLBARPOPUP      1604

// Windows
#define CM_ARRANGEICONS      24335
#define CM_TILE              24336
#define CM_CASCADE           24337
#define CM_CLOSEALL          24338

// Help
#define CM_HELPINDEX         1616
#define CM_HELPTOPICS        1617
#define CM_HELPUSING         1618
#define CM_ABOUT             1619

// The MDI client numbers the entries of its window list from here on.
#define ID_FIRST_MDI_CHILD   0xFF00

// The input dialog
#define ID_INPUT_PROMPT      4001
#define ID_INPUT_EDIT        4002

// The meter dialogs: the meter control and the two hidden statics
#define ID_METER             200
#define ID_METER_LINK_LOW    201
#define ID_METER_LINK_HIGH   202
