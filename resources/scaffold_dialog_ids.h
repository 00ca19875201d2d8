/*
 * Numbers the dialog and its controls in one unbroken run from 4700 to 4714, so 4715 is the next
 * number a new control can take without a clash in this dialog.
 */
#pragma once
// Resource ids of the New Desktop From Data Files dialog.

#define IDD_SCAFFOLD           4700
#define IDC_SC_FOLDER_LABEL    4701
#define IDC_SC_FOLDER          4702
#define IDC_SC_BROWSE          4703
#define IDC_SC_FILES_LABEL     4704
#define IDC_SC_FILES           4705
#define IDC_SC_NAME_LABEL      4706
#define IDC_SC_NAME            4707
#define IDC_SC_PROJECT_LABEL   4708
#define IDC_SC_PROJECT         4709
#define IDC_SC_FIND            4710
#define IDC_SC_LINKS_LABEL     4711
#define IDC_SC_LINKS           4712
#define IDC_SC_NOTES_LABEL     4713
#define IDC_SC_NOTES           4714
