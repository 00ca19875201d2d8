/*
 * Numbers that tie the data file designer's dialog templates to the code that handles their
 * controls. Each IDD_ constant numbers a dialog, and the IDC_ constants under it belong to that
 * dialog alone. A control number has to be unique only within its own dialog, and several recur
 * here: 103 is a control of the field, Segmented Key and Validation dialogs.
 */
#pragma once
// Resource ids of the data file designer: the designer's own dialog, the
// field definition dialog, the Segmented Key, Validation and Selections
// dialogs. The numbers are the dialogs' and controls' own; the views check
// them against the models' constants.

#define IDD_DF_DESIGNER        500
#define IDC_DF_FIELDS_LABEL    503
#define IDC_DF_FIELDS          502
#define IDC_DF_EDIT_FIELD      501
#define IDC_DF_DELETE_FIELD    106
#define IDC_DF_IMPORT          107
#define IDC_DF_LINKS           336
#define IDC_DF_WIRELESS        110

// 110 is IDC_FD_COLOUR in this dialog and IDC_DF_WIRELESS in the one above, so a number means
// nothing until the dialog it came from is known.
#define IDD_DF_FIELD           400
#define IDC_FD_NAME            401
#define IDC_FD_POSITION        140
#define IDC_FD_LABEL           402
#define IDC_FD_TYPE            404
#define IDC_FD_PICTURE_LIST    569
#define IDC_FD_PICTURE_COMBO   570
#define IDC_FD_PICTURE_MEANING 571
#define IDC_FD_INDEX           137
#define IDC_FD_UNIQUE          134
#define IDC_FD_PRIMARY         119
#define IDC_FD_KEY_SIZE_LABEL  143
#define IDC_FD_KEY_SIZE        138
#define IDC_FD_KEY_FILTER_BTN  1119
#define IDC_FD_KEY_FILTER      1120
#define IDC_FD_DEFAULT_BTN     114
#define IDC_FD_DEFAULT         111
#define IDC_FD_SELECTIONS_BTN  136
#define IDC_FD_SELECTIONS      103
#define IDC_FD_HELP_TEXT       1190
#define IDC_FD_VALIDATION_BTN  113
#define IDC_FD_VALIDATIONS     115
#define IDC_FD_DISABLE_BTN     133
#define IDC_FD_DISABLE         108
#define IDC_FD_COLOUR          110
#define IDC_FD_EDIT_SECURITY   123
#define IDC_FD_DISPLAY_SECURITY 124
#define IDC_FD_ADJUST_FILE     127
#define IDC_FD_ADJUST_FIELD    128
#define IDC_FD_ON_APPEND       129
#define IDC_FD_ON_DELETE       130

#define IDD_DF_SEGMENTED_KEY   4
#define IDC_SK_FIELDS          101
#define IDC_SK_SIZES           102
#define IDC_SK_KEY             103
#define IDC_SK_ADD             104

#define IDD_DF_VALIDATION      2100
#define IDC_VD_CHOICES         999
#define IDC_VD_TESTS           1000
#define IDC_VD_MESSAGES        103
#define IDC_VD_ADD             1001
#define IDC_VD_CLEAR           107
#define IDC_VD_DELETE          104
#define IDC_VD_EDIT_TEST       1004
#define IDC_VD_EDIT_MESSAGE    114
#define IDC_VD_HELP            998

// 107, 1000, 1001 and 1004 also occur in the Validation dialog, where 1004 is IDC_VD_EDIT_TEST and
// not a delete button, so handling moved between the two dialogs needs its constants changed as
// well.
#define IDD_DF_SELECTIONS      2000
#define IDC_SD_EDIT            1002
#define IDC_SD_LIST            1000
#define IDC_SD_ADD             1001
#define IDC_SD_CLEAR           107
#define IDC_SD_DELETE          1004
#define IDC_SD_CROSS_REF       128
