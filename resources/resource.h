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
#define CM_NEWFROMDATA       24341

// Edit (the accelerators "FILECOMMANDS" send the same numbers)
#define CM_EDITCUT           24320
#define CM_EDITCOPY          24321
#define CM_EDITPASTE         24322
#define CM_EDITDELETE        24323
#define CM_EDITCLEAR         24324
#define CM_EDITUNDO          24325
#define CM_FINDNEXT          24328

// Settings: compilers (1609 and 1610 have no menu item), paths, editors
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

// The editor windows' menus 2 and 3 (File, Edit, Search)
#define CM_FIND              24326
#define CM_REPLACE           24327
#define CM_FILENEW           24329
#define CM_FILEOPEN          24330

// Dialog templates with numbers; the others go by name
#define DLG_DIRECTORIES      1600
#define DLG_EDITOR_PROGRAM   2800
#define DLG_FIRST_RUN        2900
#define DLG_DESKTOP_PANEL    3000
#define DLG_DRIVER_REGISTRY  666

// A disabled Help button of the settings dialogs
#define ID_HELP_BUTTON       998

// The About dialog
#define ID_ABOUT_ICON        101
#define ID_ABOUT_NAME        102
#define ID_ABOUT_TEXT        103
#define ID_ABOUT_VERSION     104

// The first-run dialog
#define ID_FIRST_USER        2901
#define ID_FIRST_COMPANY     2902
#define ID_FIRST_BORLAND     2903
#define ID_FIRST_TURBO       2904
#define ID_FIRST_MICROSOFT   2907
#define ID_FIRST_VISUAL      2909
#define ID_FIRST_OTHER       2908
#define ID_FIRST_INTRO       2910
#define ID_FIRST_LATER       2911

// The Directories dialog
#define ID_DIR_INCLUDE       110
#define ID_DIR_LIBRARY       111
#define ID_DIR_DEFAULT       114
#define ID_DIR_SOURCE        1216

// The Icon Editor and Custom Editor dialog
#define ID_EDITOR_FIELD      200
#define ID_EDITOR_LABEL      201
#define ID_EDITOR_BROWSE     138
#define ID_EDITOR_DEFAULT    114

// The driver registry dialog
#define ID_REG_TYPE          667
#define ID_REG_EXTENSION     668
#define ID_REG_LIBRARY       669
#define ID_REG_ADD           671
#define ID_REG_DELETE        672
#define ID_REG_DEFAULT       673

// The desktop panel: step buttons, fields, used lists and actions
#define ID_PANEL_TITLE       1010
#define ID_PANEL_ICON        1020
#define ID_PANEL_MENU        1030
#define ID_PANEL_REPORTS     1040
#define ID_PANEL_FILTERS     1060
#define ID_PANEL_DATAFILES   1070
#define ID_PANEL_WINDOWS     1080
#define ID_PANEL_UPDATEMENU  1090
#define ID_PANEL_OPTIONS     1140
#define ID_PANEL_GENERATE    1150
#define ID_PANEL_COMPILE     1160
#define ID_PANEL_RUN         1170
#define ID_PANEL_USED_DATA   2200
#define ID_PANEL_USED_WINDOWS 2210
#define ID_PANEL_USED_REPORTS 2220
#define ID_PANEL_ICON_BTN    2510
#define ID_PANEL_DATA_BTN    2520
#define ID_PANEL_WINDOWS_BTN 2530
#define ID_PANEL_MENU_BTN    2540
#define ID_PANEL_REPORTS_BTN 2550
#define ID_PANEL_FILTERS_BTN 2560

// The application options (dialog 8000) and its sub-dialogs
#define DLG_OPTIONS          8000
#define DLG_INCLUDE_FILES    4350
#define DLG_WIRELESS         2315
#define ID_OPT_USERS         118
#define ID_OPT_DEFAULTS      119
#define ID_OPT_REGENERATE    121
#define ID_OPT_MAIN          122
#define ID_OPT_INCLUDES_BTN  123
#define ID_OPT_INCLUDES      124
#define ID_OPT_WIRELESS      129
#define ID_OPT_REBUILD       205
#define ID_OPT_FRAME         1150
#define ID_OPT_RECORDS       1223
#define ID_INC_ADD           200
#define ID_INC_CLEAR         201
#define ID_INC_DELETE        202
#define ID_INC_NAME          203
#define ID_INC_LIST          204
#define ID_INC_BROWSE        108
#define ID_WL_SELECTED       300
#define ID_WL_ALL            301
#define ID_WL_NONE           302
