#pragma once
// Resource ids of the dialogs every designer shares: the Formula Builder and
// the Window Brush dialog. The numbers are the dialogs' own; the views check
// them against the models' constants.

#define IDD_FORMULA_BUILDER   1700
#define IDC_FB_FORMULA        1000
#define IDC_FB_FILE           504
#define IDC_FB_FIELDS         1005
#define IDC_FB_ENTERED_VALUE  1006
#define IDC_FB_FUNCTIONS      999
#define IDC_FB_OPERATORS      1002
#define IDC_FB_HELP           998

#define IDD_WINDOW_BRUSH      4100
#define IDC_WB_COLOUR_LIST    400
#define IDC_WB_COLOUR_LABEL   401
#define IDC_WB_BITMAP_NAME    410
#define IDC_WB_BITMAP_LABEL   411
#define IDC_WB_BITMAP_FRAME   412
#define IDC_WB_BROWSE         105
#define IDC_WB_SOLID          300
#define IDC_WB_BDIAGONAL      310
#define IDC_WB_CROSS          320
#define IDC_WB_DIAGCROSS      330
#define IDC_WB_FDIAGONAL      340
#define IDC_WB_HORIZONTAL     350
#define IDC_WB_VERTICAL       360
#define IDC_WB_BITMAP         370
#define IDC_WB_PATTERN_FRAME  380
