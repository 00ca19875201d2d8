#pragma once
// Resource ids of the links dialog of the data file designer. The numbers
// are the dialog's and controls' own; the view checks them against the
// model's constants.

#define IDD_LINKS              1333
#define IDC_LK_PARENT_NAME     1420
#define IDC_LK_FIELDS          1410
#define IDC_LK_MARKER          1411
#define IDC_LK_TYPES           1414
#define IDC_LK_SIZES           1415
#define IDC_LK_LINKED_TO       1461
#define IDC_LK_CHILDREN        1470
#define IDC_LK_CHILD_NAME      1443
#define IDC_LK_KEY             1432
#define IDC_LK_KEY_TYPE        1412
#define IDC_LK_KEY_SIZE        1413
#define IDC_LK_BROWSE          1451
#define IDC_LK_ESTABLISH       1454
#define IDC_LK_AUTO_LINK       1510
#define IDC_LK_DELETE_CURRENT  1490
#define IDC_LK_DELETE_ALL      1480
#define IDC_LK_GRAPH           1520
