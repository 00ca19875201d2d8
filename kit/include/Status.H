/* Command identifiers the run-time library handles itself, and the base of
 * the string numbers of the frame's pop-up menus.
 *
 * The generated identifier header includes this file and defines its own
 * commands from 101 up (menu items) and 2200 up (window items); these stay
 * clear of both. Only plain definitions: the resource compiler reads this
 * file too. */
#ifndef TQ_KIT_STATUS_H
#define TQ_KIT_STATUS_H

/* The help texts of the pop-up menus are strings IDS_FRAME + 1, + 2, ...;
 * IDS_FRAME + 0 is the help text of the system menus. */
#define IDS_FRAME 10000

#define ID_MENUREINDEX          8005
#define ID_MENUWINDOWTILE       8006
#define ID_MENUWINDOWCASCADE    8007
#define ID_MENUWINDOWARRANGE    8008
#define ID_INDEX                8009
#define ID_NATURAL              8010
#define ID_FIND                 8011
#define ID_DELETED              8012
#define ID_MENU_IMPORT          8013
#define ID_RESET_LOCKS          8015
#define ID_RESET_USERS          8016
#define ID_PACK_FILE            8017
#define ID_CALLER_ID_DIAL       8018
#define ID_CALLER_ID_RECV       8019
#define ID_WIRELESS_SEND        8020
#define ID_WIRELESS_RECV        8021
#define ID_UNDO                 8022
#define ID_CUT                  8023
#define ID_COPY                 8024
#define ID_PASTE                8025
#define ID_DELETE               8026
#define ID_CLEAR                8027
#define IDADD                   8028

/* The first command of the frame's list of open windows. */
#define ID_FIRSTCHILD           0xFF00

#endif
