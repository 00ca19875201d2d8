// SHOPDD.hpp
// 03/07/25
// Author: Ann Author
// Company: Tarquil Test
// Revisions: 

// This file contains ProtoTypes for Dialog Boxes

// This file contains code to Initialize dialogs boxes

void InitDLG_ABOUT(HWND Parent, WINDOWINFO *wiInfo);
// This file contains code to Initialize dialogs boxes

void InitDLG_CUSTOMER(HWND Parent, WINDOWINFO *wiInfo);
// This file contains code to Initialize dialogs boxes

void InitDLG_ORDERS(HWND Parent, WINDOWINFO *wiInfo);
