#pragma once
// Resource ids of the window designer: its bar, the Grid and field-selection
// dialogs, and the settings dialogs of the window and of each kind of item.
// The numbers are the dialogs' and controls' own.

#define IDD_WD_BAR            600
#define IDC_WD_PLACE          102
#define IDC_WD_CAPTION        105
#define IDC_WD_GRID           109
#define IDC_WD_NAME           155
#define IDC_WD_CAPTION_LABEL  156
#define IDC_WD_PLACE_LABEL    157

#define IDD_WD_GRID           1300
#define IDC_WD_GRID_SHOW      1001
#define IDC_WD_GRID_WIDTH     1002
#define IDC_WD_GRID_HEIGHT    1003

#define IDD_WD_FIELD_SELECT   1100
#define IDC_WD_FIELD_LIST     120
#define IDC_WD_FIELD_PATH     121

#define IDD_WD_WINDOW_SETTINGS 9000
#define IDD_WD_TEXT_SETTINGS   3500
#define IDD_WD_FIELD_SETTINGS  2500
#define IDD_WD_BUTTON_SETTINGS 3100
#define IDD_WD_CONTROL_SETTINGS 3200

// Controls of the settings dialogs.
#define IDC_WS_ACTION_WORD    131
#define IDC_WS_PARAMETER      132
#define IDC_WS_DISABLED_BUTTON 108
#define IDC_WS_CALCULATION    112
#define IDC_WS_ACTION         113
#define IDC_WS_FORMULA        121
#define IDC_WS_BROWSE         122
#define IDC_WS_RESET_FONT     165
#define IDC_WS_BRUSH          166
#define IDC_WS_TABLE          171
#define IDC_WS_CALLER_ID      268
#define IDC_WS_X              1002
#define IDC_WS_Y              1003
#define IDC_WS_WIDTH          1004
#define IDC_WS_HEIGHT         1005
#define IDC_WS_LEFT           1007
#define IDC_WS_RIGHT          1009
#define IDC_WS_TAB_STOP       1011
#define IDC_WS_BORDER         1014
#define IDC_WS_DISPLAY_LEVEL  1016
#define IDC_WS_EDIT_LEVEL     1017
#define IDC_WS_FILE           1025
#define IDC_WS_FIELD          1030
#define IDC_WS_COLOUR         1040
#define IDC_WS_VISIBLE        1060
#define IDC_WS_CENTERED       1070
#define IDC_WS_DISABLED       1072
#define IDC_WS_CAPTION        1075
#define IDC_WS_CAPTION_LABEL  1076
#define IDC_WS_MULTI_LINE     1111
#define IDC_WS_PICTURE        1212
#define IDC_WS_PUSH_BUTTON    2007
#define IDC_WS_DEFAULT_BUTTON 2008
#define IDC_WS_ORDER          2079
#define IDC_WS_FONT           2998
#define IDC_WS_FACE           2999
