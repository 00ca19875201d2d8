// APP.h
// 03/07/25
// Author: Pat Developer
// Company: Tarquil Test
// Revisions: 

// This file contains ID's for the apps' menu items

#include "Status.H"

#define USERS_ALLOWED 3

#define MULTIUSER

#define CM_FILE1		IDS_FRAME + 1
#define CM_CUSTOMERS___2		102
#define CM_ORDERS3		103
#define CM_CUSTOMERS_AGAIN4		104
#define CM_REPORTS5		IDS_FRAME + 2
#define CM_SALES_REPORT6		106
#define CM_PRINT7		107
#define CM_EXIT8		108
#define CM_EDIT9		IDS_FRAME + 3
#define CM__SAVE12		112
#define CM_WINDOW13		IDS_FRAME + 4
#define CM_BEEP16		116
#define CM_HELP17		IDS_FRAME + 5
#define CM_ABOUT18		118
#define CM_MORE19		IDS_FRAME + 6
