#ifndef TQ_MENU_DESIGNER_IDS_H
#define TQ_MENU_DESIGNER_IDS_H
// Resource ids of the menu designer: its bar of buttons, the preview's
// starting menu, the item dialogs and the action dialog (also used by the
// window designer's push buttons).

// The bar above the preview.
#define IDD_MENU_BAR            200
#define IDC_MB_TEMPLATE_LABEL   105
#define IDC_MB_TEMPLATE         106
#define IDC_MB_CLEAR            107
#define IDC_MB_INSERT           168
#define IDC_MB_DELETE           169
#define IDC_MB_BRUSH            314

// The preview's bar: "&Add>>" and "<<A&dd".
#define CM_MD_ADD_FIRST         310
#define CM_MD_ADD_LAST          320

// "Menu-Item Options".
#define IDD_MENU_ITEM_OPTIONS   900
#define IDC_MO_MENUBARBREAK     101
#define IDC_MO_MENUBREAK        102
#define IDC_MO_HELP             103
#define IDC_MO_NOBREAK          105
#define IDC_MO_SEPARATOR        106

// "Security": levels 9 (103) down to 0 (112).
#define IDD_MENU_SECURITY       1500
#define IDC_MS_LEVEL9           103
#define IDC_MS_LEVEL8           104
#define IDC_MS_LEVEL7           105
#define IDC_MS_LEVEL6           106
#define IDC_MS_LEVEL5           107
#define IDC_MS_LEVEL4           108
#define IDC_MS_LEVEL3           109
#define IDC_MS_LEVEL2           110
#define IDC_MS_LEVEL1           111
#define IDC_MS_LEVEL0           112
#define IDC_MS_DISABLED         114
#define IDC_MS_INVISIBLE        115
#define IDC_MS_HELP             998

// "Action Menu Item Performs" (the resource named ACTION_DIALOG).
#define IDC_AD_ACTION           101
#define IDC_AD_PARAMETER        102

#endif
