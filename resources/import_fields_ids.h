#pragma once
// Resource ids of the Import Fields dialog of the data file designer. The
// numbers are the dialog's and controls' own; the view checks them against
// the model's constants.

#define IDD_IMPORT_FIELDS      1800
#define IDC_IF_SOURCE_NAME     155
#define IDC_IF_FIELDS_LABEL    1801
#define IDC_IF_FIELDS          106
#define IDC_IF_IMPORT          107
#define IDC_IF_HELP            998
