// SHOPDD.cpp
// 03/07/25
// Author: Ann Author
// Company: Tarquil Test
// Revisions: 

// This file contains code to Initialize dialogs boxes

#include <windows.h>
HWND hwFirst = NULL;

#include "generic.hpp"
#include "charf.hpp"
#include "DataBase.Hpp"
#include <time.h>
#include "SHOPDD.hpp"
#include "SHOP.in"
#include "Combo.Hpp"
#include "SHOP.h"

#include "FieldCls.Hpp"
#include "EControl.Hpp"
#include "EdtField.Hpp"

extern int _iSecurityLevel;
HFONT hFont = NULL;

	// Initializes Dialog's Controls
void InitDLG_ABOUT(HWND Parent, WINDOWINFO *wiInfo)
{
	LOGFONT lfFont1 = { 13, 0,  0, 0, 0, 0, 0, 0,
				0, 0, 0, 0, 0, "System" };
	hFont = CreateFontIndirect(&lfFont1);
	FIELDINFO *	fieldinfo1;

	fieldinfo1 = new FIELDINFO;
	fieldinfo1->lSecurity = 0L;
	fieldinfo1->lColorFore = 0L;
	fieldinfo1->lColorBack = 16777215L;
	fieldinfo1->Id = ID_ABOUT_NOTHING1;
	fieldinfo1->iFile = 0;
	fieldinfo1->lpszField = Q_Strdup( "Shop 1.0" );
	fieldinfo1->lPaintInfo = hFont;
	fieldinfo1->bOwnsFont = TRUE;
	{
	HWND hwnd = CreateWindow("TarquilSTATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 10, 10, 190, 10,
		Parent, 0, _hInstance, (LPSTR)fieldinfo1);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	{
	HWND hwnd = CreateWindow("TarquilBITMAP", "LOGO_BITMAP", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 220, 10, 50, 50,
		Parent, -1, _hInstance, NULL);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo3;

	fieldinfo3 = new FIELDINFO;
	fieldinfo3->lpfnValid = Val_ID_ABOUT_BUTTON3;
	fieldinfo3->lSecurity = 0L;
	fieldinfo3->lColorFore = 0L;
	fieldinfo3->lColorBack = 16777215L;
	fieldinfo3->Id = ID_ABOUT_BUTTON3;
	fieldinfo3->iFile = 0;
	fieldinfo3->lpszField = Q_Strdup( "Close" );
	fieldinfo3->lPaintInfo = hFont;
	fieldinfo3->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "Close", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 10, 80, 80, 24,
		Parent, ID_ABOUT_BUTTON3, _hInstance, (LPSTR)fieldinfo3);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	wiInfo->lbBrush.lbStyle = 0;
	wiInfo->lbBrush.lbColor = 16777215L;
	wiInfo->lbBrush.lbHatch = 0;
	RECT rc;
	GetClientRect( Parent, &rc );
	MoveWindow( Parent, rc.left + 0, rc.top + 0,
		300, 150, TRUE );

	SetFocus( hwFirst );
}
	// Initializes Dialog's Controls
void InitDLG_CUSTOMER(HWND Parent, WINDOWINFO *wiInfo)
{
	LOGFONT lfFont1 = { 13, 0,  0, 0, 0, 0, 0, 0,
				0, 0, 0, 0, 0, "System" };
	hFont = CreateFontIndirect(&lfFont1);
	FIELDINFO *	fieldinfo1;

	fieldinfo1 = new FIELDINFO;
	fieldinfo1->lSecurity = 0L;
	fieldinfo1->lColorFore = 0L;
	fieldinfo1->lColorBack = 16777215L;
	fieldinfo1->Id = ID_CUSTOMER_NOTHING1;
	fieldinfo1->iFile = 0;
	fieldinfo1->lpszField = Q_Strdup( "Customer Number" );
	fieldinfo1->lPaintInfo = hFont;
	fieldinfo1->bOwnsFont = TRUE;
	{
	HWND hwnd = CreateWindow("TarquilSTATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 10, 10, 100, 10,
		Parent, 0, _hInstance, (LPSTR)fieldinfo1);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field2 = MakeEditField( NUMERIC );

	field2->pField->ExpandAndSetPicture( "6#" );
	field2->SetDefaultFnc( Def_ID_CUSTOMER_FIELD2 );
	field2->SetValidFnc( Val_ID_CUSTOMER_FIELD2 );
	field2->SetSecurity( 2L );
	field2->SetColors( 255L, 16777215L );
	field2->SetID( ID_CUSTOMER_FIELD2 );
	wiInfo->iParentFile = 0;
	field2->SetFile( 0 );
	field2->pField->SetField( "CUSTNO" );
	field2->SetAdjust( NULL );
	field2->SetPaintInfo( hFont );
	field2->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0, 130, 10, 70, 14,
		Parent, 0, _hInstance, (LPSTR)field2);
	hwFirst = hwnd;
	if( _iSecurityLevel < 1 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 2 )
		EnableWindow( hwnd, FALSE );
	}

	LOGFONT lfFont3 = { -16, 0,  0, 0, 700, 1, 0, 0,
				0, 0, 0, 0, 34, "MS Sans Serif" };
	hFont = CreateFontIndirect(&lfFont3);
	LPEditField 	field3 = MakeEditField( CHARACTER );

	field3->pField->ExpandAndSetPicture( "20X" );
	field3->SetValidFnc( Val_ID_CUSTOMER_FIELD3 );
	field3->SetSecurity( 0L );
	field3->SetColors( 0L, 16777215L );
	field3->SetID( ID_CUSTOMER_FIELD3 );
	field3->SetFile( 0 );
	field3->pField->SetField( "NAME" );
	field3->SetAdjust( NULL );
	field3->SetPaintInfo( hFont );
	field3->SetOwnsFont( TRUE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0, 130, 40, 190, 14,
		Parent, 0, _hInstance, (LPSTR)field3);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo4;

	fieldinfo4 = new FIELDINFO;
	fieldinfo4->sPicture = new char[ 2 ];
		expandpic( 	fieldinfo4->sPicture, "X");
	fieldinfo4->lpfnDefault = Def_ID_CUSTOMER_FIELD4;
	fieldinfo4->lSecurity = 0L;
	fieldinfo4->lColorFore = 0L;
	fieldinfo4->lColorBack = 16777215L;
	fieldinfo4->Id = ID_CUSTOMER_FIELD4;
	fieldinfo4->iFile = 0;
	fieldinfo4->lpszField = Q_Strdup( "ACTIVE" );
	fieldinfo4->lpaiAdjust = NULL;
	fieldinfo4->lPaintInfo = hFont;
	fieldinfo4->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilCHECKBOX", "Active Customer", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0 | BS_AUTOCHECKBOX, 130, 70, 110, 14,
		Parent, 0, _hInstance, (LPSTR)fieldinfo4);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPSTR lplpszList5[] = {
		"CA",
		"NY",
		"Say \"NJ\"",
		"CrossRef( 1, ORDNO)"
	};
	LOGFONT lfFont5 = { 13, 0,  0, 0, 0, 0, 0, 0,
				0, 0, 0, 0, 0, "System" };
	hFont = CreateFontIndirect(&lfFont5);
	FIELDCOMBOINFO *	fieldinfo5;

		fieldinfo5 = new FIELDCOMBOINFO;
	fieldinfo5->lplpszStrings = CopyStringArray (lplpszList5, 4);
	fieldinfo5->iStrings = 4;

	fieldinfo5->sPicture = new char[ 3 ];
		expandpic( 	fieldinfo5->sPicture, "UU");
	fieldinfo5->lpfnValid = Val_ID_CUSTOMER_COMBOBOX5;
	fieldinfo5->lSecurity = 0L;
	fieldinfo5->lColorFore = 0L;
	fieldinfo5->lColorBack = 16777215L;
	fieldinfo5->Id = ID_CUSTOMER_COMBOBOX5;
	fieldinfo5->iFile = 0;
	fieldinfo5->lpszField = Q_Strdup( "STATE" );
	fieldinfo5->lpaiAdjust = NULL;
	fieldinfo5->lPaintInfo = hFont;
	fieldinfo5->bOwnsFont = TRUE;
	{
	HWND hwnd = CreateWindow("TarquilCOMBOBOX", "", CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | BS_AUTOCHECKBOX | WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_CENTER | ES_RIGHT | ES_AUTOVSCROLL | ES_AUTOHSCROLL | 0, 130, 100, 50, 150,
		Parent, 0, _hInstance, (LPSTR)fieldinfo5);
	wiInfo->hCallerIdWnd = hwnd;
	wiInfo->iCallerFile = 0;
	wiInfo->lpszCallerFieldName = Q_Strdup( "STATE" );
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field6 = MakeEditField( MEMO );

	field6->pField->ExpandAndSetPicture( "10X" );
	field6->SetSecurity( 0L );
	field6->SetColors( 0L, 16777215L );
	field6->SetID( ID_CUSTOMER_FIELD6 );
	field6->SetFile( 0 );
	field6->pField->SetField( "NOTES" );
	field6->SetAdjust( NULL );
	field6->SetPaintInfo( hFont );
	field6->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", ( WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_MULTILINE | 0 | ES_AUTOHSCROLL ) & ~ES_MULTILINE, 130, 130, 190, 20,
		Parent, 0, _hInstance, (LPSTR)field6);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field7 = MakeEditField( CHARACTER );

	field7->pField->ExpandAndSetPicture( "8B" );
	field7->SetDisableFnc( Dis_ID_CUSTOMER_FIELD7 );
	field7->SetSecurity( 0L );
	field7->SetColors( 0L, 16777215L );
	field7->SetID( ID_CUSTOMER_FIELD7 );
	field7->SetFile( 0 );
	field7->pField->SetField( "PASS" );
	field7->SetAdjust( NULL );
	field7->SetPaintInfo( hFont );
	field7->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", ( WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0 | ES_PASSWORD ), 130, 170, 90, 14,
		Parent, 0, _hInstance, (LPSTR)field7);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo9;

	fieldinfo9 = new FIELDINFO;
	fieldinfo9->sPicture = new char[ 9 ];
		expandpic( 	fieldinfo9->sPicture, "#####.##");
	fieldinfo9->lpfnCalc = Calc_ID_CUSTOMER_NOTHING9;
	fieldinfo9->lSecurity = 0L;
	fieldinfo9->lColorFore = 0L;
	fieldinfo9->lColorBack = 16777215L;
	fieldinfo9->Id = ID_CUSTOMER_NOTHING9;
	fieldinfo9->iFile = 0;
	fieldinfo9->lpszField = Q_Strdup( "Total" );
	fieldinfo9->lPaintInfo = hFont;
	fieldinfo9->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilCALC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 250, 200, 90, 10,
		Parent, 0, _hInstance, (LPSTR)fieldinfo9);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo10;

	fieldinfo10 = new FIELDINFO;
	fieldinfo10->sPicture = new char[ 7 ];
		expandpic( 	fieldinfo10->sPicture, "System");
	fieldinfo10->lSecurity = 0L;
	fieldinfo10->lColorFore = 0L;
	fieldinfo10->lColorBack = 16777215L;
	fieldinfo10->Id = ID_CUSTOMER_NOTHING10;
	fieldinfo10->iFile = 0;
	fieldinfo10->lpszField = Q_Strdup( "TheMonth NN, NNNN" );
	fieldinfo10->lPaintInfo = hFont;
	fieldinfo10->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilDATE", "", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 360, 10, 130, 10,
		Parent, 0, _hInstance, (LPSTR)fieldinfo10);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo11;

	fieldinfo11 = new FIELDINFO;
	fieldinfo11->sPicture = new char[ 7 ];
		expandpic( 	fieldinfo11->sPicture, "System");
	fieldinfo11->lSecurity = 0L;
	fieldinfo11->lColorFore = 0L;
	fieldinfo11->lColorBack = 16777215L;
	fieldinfo11->Id = ID_CUSTOMER_NOTHING11;
	fieldinfo11->iFile = 0;
	fieldinfo11->lpszField = Q_Strdup( "nn:nn:nn pm" );
	fieldinfo11->lPaintInfo = hFont;
	fieldinfo11->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilTIME", "", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 360, 40, 130, 10,
		Parent, 0, _hInstance, (LPSTR)fieldinfo11);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	{
	HWND hwnd = CreateWindow("TarquilICON", "SHOP_ICON", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 460, 70, 32, 32,
		Parent, -1, _hInstance, NULL);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	{
	HWND hwnd = CreateWindow("TarquilBITMAP", "LOGO_BITMAP", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 400, 120, 90, 50,
		Parent, -1, _hInstance, NULL);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo14;

	fieldinfo14 = new FIELDINFO;
	fieldinfo14->lpfnValid = Val_ID_CUSTOMER_BUTTON14;
	fieldinfo14->lSecurity = 0L;
	fieldinfo14->lColorFore = 0L;
	fieldinfo14->lColorBack = 16777215L;
	fieldinfo14->Id = ID_CUSTOMER_BUTTON14;
	fieldinfo14->iFile = 0;
	fieldinfo14->lpszField = Q_Strdup( "&Orders" );
	fieldinfo14->lPaintInfo = hFont;
	fieldinfo14->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "&Orders", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 10, 240, 80, 24,
		Parent, ID_CUSTOMER_BUTTON14, _hInstance, (LPSTR)fieldinfo14);
	if( _iSecurityLevel < 3 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo15;

	fieldinfo15 = new FIELDINFO;
	fieldinfo15->lSecurity = 0L;
	fieldinfo15->lColorFore = 0L;
	fieldinfo15->lColorBack = 16777215L;
	fieldinfo15->Id = IDOK;
	fieldinfo15->iFile = 0;
	fieldinfo15->lpszField = Q_Strdup( "&OK" );
	fieldinfo15->lPaintInfo = hFont;
	fieldinfo15->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "&OK", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 110, 240, 80, 24,
		Parent, IDOK, _hInstance, (LPSTR)fieldinfo15);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo16;

	fieldinfo16 = new FIELDINFO;
	fieldinfo16->lSecurity = 0L;
	fieldinfo16->lColorFore = 0L;
	fieldinfo16->lColorBack = 16777215L;
	fieldinfo16->Id = IDCANCEL;
	fieldinfo16->iFile = 0;
	fieldinfo16->lpszField = Q_Strdup( "&Cancel" );
	fieldinfo16->lPaintInfo = hFont;
	fieldinfo16->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "&Cancel", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 210, 240, 80, 24,
		Parent, IDCANCEL, _hInstance, (LPSTR)fieldinfo16);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo17;

	fieldinfo17 = new FIELDINFO;
	fieldinfo17->lSecurity = 0L;
	fieldinfo17->lColorFore = 0L;
	fieldinfo17->lColorBack = 16777215L;
	fieldinfo17->Id = IDADD;
	fieldinfo17->iFile = 0;
	fieldinfo17->lpszField = Q_Strdup( "&Add" );
	fieldinfo17->lPaintInfo = hFont;
	fieldinfo17->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "&Add", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 310, 240, 80, 24,
		Parent, IDADD, _hInstance, (LPSTR)fieldinfo17);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo18;

	fieldinfo18 = new FIELDINFO;
	fieldinfo18->lpfnValid = Val_ID_CUSTOMER_BUTTON18;
	fieldinfo18->lSecurity = 0L;
	fieldinfo18->lColorFore = 0L;
	fieldinfo18->lColorBack = 16777215L;
	fieldinfo18->Id = ID_CUSTOMER_BUTTON18;
	fieldinfo18->iFile = 0;
	fieldinfo18->lpszField = Q_Strdup( "Run \"Report\"" );
	fieldinfo18->lPaintInfo = hFont;
	fieldinfo18->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "Run \"Report\"", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 410, 240, 80, 24,
		Parent, ID_CUSTOMER_BUTTON18, _hInstance, (LPSTR)fieldinfo18);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	wiInfo->lbBrush.lbStyle = 3;
	wiInfo->lbBrush.lbColor = 16777215L;
	wiInfo->lbBrush.lbHatch = 0;
	wiInfo->lpBitmap = Q_Strdup( "BACK_BITMAP" );
	RECT rc;
	GetClientRect( Parent, &rc );
	MoveWindow( Parent, rc.left + 40, rc.top + 50,
		520, 300, TRUE );

	SetFocus( hwFirst );
}
	// Initializes Dialog's Controls
void InitDLG_ORDERS(HWND Parent, WINDOWINFO *wiInfo)
{
	LOGFONT lfFont1 = { 13, 0,  0, 0, 0, 0, 0, 0,
				0, 0, 0, 0, 0, "System" };
	hFont = CreateFontIndirect(&lfFont1);
	LPEditField 	field1 = MakeEditField( NUMERIC );

	field1->pField->ExpandAndSetPicture( "6#" );
	field1->SetDefaultFnc( Def_ID_ORDERS_FIELD1 );
	field1->SetSecurity( 0L );
	field1->SetColors( 0L, 16777215L );
	field1->SetID( ID_ORDERS_FIELD1 );
	wiInfo->iParentFile = 0;
	field1->SetFile( 1 );
	field1->pField->SetField( "CUSTNO" );
	field1->SetAdjust( NULL );
	field1->SetPaintInfo( hFont );
	field1->SetOwnsFont( TRUE );
	field1->SetDefaultFnc( NULL );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", ( WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0 | WS_DISABLED ) & ~WS_TABSTOP, 130, 10, 70, 14,
		Parent, 0, _hInstance, (LPSTR)field1);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field2 = MakeEditField( NUMERIC );

	field2->pField->ExpandAndSetPicture( "6#" );
	field2->SetDefaultFnc( Def_ID_ORDERS_FIELD2 );
	field2->SetSecurity( 0L );
	field2->SetColors( 0L, 16777215L );
	field2->SetID( ID_ORDERS_FIELD2 );
	field2->SetFile( 1 );
	field2->pField->SetField( "ORDNO" );
	field2->SetAdjust( NULL );
	field2->SetPaintInfo( hFont );
	field2->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0, 130, 40, 70, 14,
		Parent, 0, _hInstance, (LPSTR)field2);
	hwFirst = hwnd;
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field3 = MakeEditField( NUMERIC );

	field3->pField->ExpandAndSetPicture( "$#,###.##" );
	field3->SetValidFnc( Val_ID_ORDERS_FIELD3 );
	field3->SetSecurity( 0L );
	field3->SetColors( 0L, 16777215L );
	field3->SetID( ID_ORDERS_FIELD3 );
	field3->SetFile( 1 );
	field3->pField->SetField( "AMOUNT" );
	ADJUSTINFO *adjustinfo3;
	adjustinfo3 = new ADJUSTINFO;
	adjustinfo3->iFile = 0;
	adjustinfo3->field = Q_Strdup("BALANCE");
	adjustinfo3->onAdd = adjAdd;
	adjustinfo3->onDelete = adjSub;
	field3->SetAdjust( adjustinfo3 );
	field3->SetPaintInfo( hFont );
	field3->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0, 130, 70, 90, 14,
		Parent, 0, _hInstance, (LPSTR)field3);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field4 = MakeEditField( DATE );

	field4->pField->ExpandAndSetPicture( "8#" );
	field4->SetDefaultFnc( Def_ID_ORDERS_FIELD4 );
	field4->SetSecurity( 0L );
	field4->SetColors( 0L, 16777215L );
	field4->SetID( ID_ORDERS_FIELD4 );
	field4->SetFile( 1 );
	field4->pField->SetField( "ODATE" );
	field4->SetAdjust( NULL );
	field4->SetPaintInfo( hFont );
	field4->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0, 130, 100, 90, 14,
		Parent, 0, _hInstance, (LPSTR)field4);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	LPEditField 	field5 = MakeEditField( TIME );

	field5->pField->ExpandAndSetPicture( "6#" );
	field5->SetDefaultFnc( Def_ID_ORDERS_FIELD5 );
	field5->SetSecurity( 0L );
	field5->SetColors( 0L, 16777215L );
	field5->SetID( ID_ORDERS_FIELD5 );
	field5->SetFile( 1 );
	field5->pField->SetField( "OTIME" );
	field5->SetAdjust( NULL );
	field5->SetPaintInfo( hFont );
	field5->SetOwnsFont( FALSE );
	{
	HWND hwnd = CreateWindow("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | 0, 130, 130, 90, 14,
		Parent, 0, _hInstance, (LPSTR)field5);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	{
	HWND hwnd = CreateWindow("TarquilBITMAP", "BACK_BITMAP", WS_CHILD | WS_VISIBLE | SS_LEFT | 0, 300, 10, 50, 50,
		Parent, -1, _hInstance, NULL);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo7;

	fieldinfo7 = new FIELDINFO;
	fieldinfo7->lpfnValid = Val_ID_ORDERS_BUTTON7;
	fieldinfo7->lSecurity = 0L;
	fieldinfo7->lColorFore = 0L;
	fieldinfo7->lColorBack = 16777215L;
	fieldinfo7->Id = ID_ORDERS_BUTTON7;
	fieldinfo7->iFile = 0;
	fieldinfo7->lpszField = Q_Strdup( "&Customer" );
	fieldinfo7->lPaintInfo = hFont;
	fieldinfo7->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "&Customer", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 10, 180, 80, 24,
		Parent, ID_ORDERS_BUTTON7, _hInstance, (LPSTR)fieldinfo7);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo8;

	fieldinfo8 = new FIELDINFO;
	fieldinfo8->lpfnValid = Val_ID_ORDERS_BUTTON8;
	fieldinfo8->lSecurity = 0L;
	fieldinfo8->lColorFore = 0L;
	fieldinfo8->lColorBack = 16777215L;
	fieldinfo8->Id = ID_ORDERS_BUTTON8;
	fieldinfo8->iFile = 0;
	fieldinfo8->lpszField = Q_Strdup( "Total" );
	fieldinfo8->lPaintInfo = hFont;
	fieldinfo8->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "Total", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 110, 180, 80, 24,
		Parent, ID_ORDERS_BUTTON8, _hInstance, (LPSTR)fieldinfo8);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo9;

	fieldinfo9 = new FIELDINFO;
	fieldinfo9->lpfnValid = Val_ID_ORDERS_BUTTON9;
	fieldinfo9->lSecurity = 0L;
	fieldinfo9->lColorFore = 0L;
	fieldinfo9->lColorBack = 16777215L;
	fieldinfo9->Id = ID_ORDERS_BUTTON9;
	fieldinfo9->iFile = 0;
	fieldinfo9->lpszField = Q_Strdup( "Re&index" );
	fieldinfo9->lPaintInfo = hFont;
	fieldinfo9->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "Re&index", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 210, 180, 80, 24,
		Parent, ID_ORDERS_BUTTON9, _hInstance, (LPSTR)fieldinfo9);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	FIELDINFO *	fieldinfo10;

	fieldinfo10 = new FIELDINFO;
	fieldinfo10->lpfnValid = Val_ID_ORDERS_BUTTON10;
	fieldinfo10->lSecurity = 0L;
	fieldinfo10->lColorFore = 0L;
	fieldinfo10->lColorBack = 16777215L;
	fieldinfo10->Id = ID_ORDERS_BUTTON10;
	fieldinfo10->iFile = 0;
	fieldinfo10->lpszField = Q_Strdup( "Undo" );
	fieldinfo10->lPaintInfo = hFont;
	fieldinfo10->bOwnsFont = FALSE;
	{
	HWND hwnd = CreateWindow("TarquilBUTTON", "Undo", WS_CHILD | WS_TABSTOP | WS_VISIBLE | 0, 310, 180, 80, 24,
		Parent, ID_ORDERS_BUTTON10, _hInstance, (LPSTR)fieldinfo10);
	if( _iSecurityLevel < 0 )
		ShowWindow( hwnd, SW_HIDE );
	if( _iSecurityLevel < 0 )
		EnableWindow( hwnd, FALSE );
	}

	wiInfo->lbBrush.lbStyle = 0;
	wiInfo->lbBrush.lbColor = 12632256L;
	wiInfo->lbBrush.lbHatch = 2;
	RECT rc;
	GetClientRect( Parent, &rc );
	MoveWindow( Parent, rc.left + 60, rc.top + 0,
		400, 250, TRUE );

	SetFocus( hwFirst );
}
