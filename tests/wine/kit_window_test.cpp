// The run-time library's windows under Wine, in this process: a frame and
// data-entry windows whose initialisers are written as the generator writes
// them, worked with the messages a user's keys and clicks send.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "native/kit/kit_test_support.h"

#include "generic.hpp"
#include "charf.hpp"
#include "Combo.Hpp"
#include "DataBase.Hpp"
#include "EControl.Hpp"
#include "EdtField.Hpp"
#include "FieldCls.Hpp"
#include "kit/lib/catalog.h"
#include "kit/lib/win32/kitwin.h"

// What the generated window initialisers file defines.
HWND hwFirst = NULL;

namespace {

using tqkit::test::Column;
using tqkit::test::ExpectIndexRight;
using tqkit::test::MakeDataFile;
using tqkit::test::Recorder;

// Control ids run on from their starting values, so ID_NAME is 2302, ID_COUNT 2310 and ID_AMOUNT
// 2403. The initialisers give them to the controls and the tests look the controls up by them with
// GetDlgItem, so an id must stay unique within its window.
enum {
  ID_NUMBER = 2301, ID_NAME, ID_PHONE, ID_ACTIVE, ID_BALANCE, ID_PASS, ID_STATE, ID_TOTAL,
  ID_NOTE, ID_COUNT, ID_ORDNO = 2401, ID_ORDCUST, ID_AMOUNT, ID_CALLER = 2501
};

// Counts the runs of Val_COUNT. It outlives a single test, so the fixture's constructor sets it
// back to 0.
int g_clicks = 0;

// Default for a new record's number: one more than the records there are, so an empty file gives
// "1". A count of -1 leaves the buffer as it came.
void Def_NUMBER(LPSTR lpBuffer, const long clNumRecords) {
  if (clNumRecords != -1) wsprintfA(lpBuffer, "%ld", clNumRecords + 1L);
}

// Accepts any text but an empty one. This is why each test that saves a record through the
// customer window types a name first.
BOOL Val_NAME(HWND, LPSTR EVAL) { return lstrlenA(EVAL) != 0; }

// TRUE means disabled. The answer comes from ACTIVE in file 0, not from the PASS field itself, so
// it changes when the check box is clicked.
BOOL Dis_PASS() {
  BOOL bReturn = FIELD(0, "ACTIVE") == 0;
  return bReturn;
}

// Returns twice the balance as text; the control's own picture then shapes it, so a balance of
// 12.5 shows as 25.00 in eight places.
LPCSTR Calc_TOTAL(HWND, LPSTR) { return String(FIELD(0, "BALANCE") * 2); }

// Set as the validation function of a button, where it runs on a click; the count lets a test see
// that it ran once.
BOOL Val_COUNT(HWND, LPSTR) {
  ++g_clicks;
  return TRUE;
}

// Hands the field's description to the control as the creation parameter. The data fields pass 0
// as id here and carry their real one inside info, and it is that one by which GetDlgItem finds
// them afterwards.
HWND Make(const char* cls, const char* text, DWORD style, int x, int y, int cx, int cy,
          HWND parent, int id, void* info) {
  return CreateWindow(cls, text, style, x, y, cx, cy, parent, id, _hInstance, (LPSTR)info);
}

// A customer window, written in the generator's forms.
void InitCUSTOMERS(HWND Parent, WINDOWINFO* wiInfo) {
  LPEditField field1 = MakeEditField(NUMERIC);
  field1->pField->ExpandAndSetPicture("6#");
  // With no records in the file this fills the field with 1 as soon as the window opens on a new
  // record.
  field1->SetDefaultFnc(Def_NUMBER);
  field1->SetID(ID_NUMBER);
  wiInfo->iParentFile = 0;
  field1->SetFile(0);
  field1->pField->SetField("CUSTNO");
  field1->SetAdjust(NULL);
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 100, 10,
       70, 14, Parent, 0, field1);

  LPEditField field2 = MakeEditField(CHARACTER);
  field2->pField->ExpandAndSetPicture("20S");
  // Checked when the record is saved: an empty name stops the save and brings the focus to this
  // field.
  field2->SetValidFnc(Val_NAME);
  field2->SetID(ID_NAME);
  field2->SetFile(0);
  field2->pField->SetField("NAME");
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL, 100, 30,
       150, 14, Parent, 0, field2);

  LPEditField field3 = MakeEditField(CHARACTER);
  // The picture is 13 characters long, just the width of the PHONE column, since the brackets and
  // the hyphen are stored with the digits.
  field3->pField->ExpandAndSetPicture("(###)###-####");
  field3->SetID(ID_PHONE);
  field3->SetFile(0);
  field3->pField->SetField("PHONE");
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 100, 50, 110, 14, Parent,
       0, field3);

  FIELDINFO* fieldinfo4 = new FIELDINFO;
  // One character for the picture "X" and one for the terminating null.
  fieldinfo4->sPicture = new char[2];
  expandpic(fieldinfo4->sPicture, "X");
  fieldinfo4->Id = ID_ACTIVE;
  fieldinfo4->iFile = 0;
  fieldinfo4->lpszField = Q_Strdup("ACTIVE");
  Make("TarquilCHECKBOX", "Active",
       WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | ES_AUTOHSCROLL | BS_AUTOCHECKBOX, 100, 70,
       80, 14, Parent, 0, fieldinfo4);

  LPEditField field5 = MakeEditField(NUMERIC);
  // The dollar sign and the comma belong to the display only: 1234.56 shows as $1,234.56 and is
  // stored as 1234.56.
  field5->pField->ExpandAndSetPicture("$#,###.##");
  field5->SetID(ID_BALANCE);
  field5->SetFile(0);
  field5->pField->SetField("BALANCE");
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 100, 90, 90, 14, Parent,
       0, field5);

  LPEditField field6 = MakeEditField(CHARACTER);
  field6->pField->ExpandAndSetPicture("8X");
  // Ties this field to the ACTIVE check box: it can be edited only while ACTIVE is set.
  field6->SetDisableFnc(Dis_PASS);
  field6->SetID(ID_PASS);
  field6->SetFile(0);
  field6->pField->SetField("PASS");
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 100, 110, 90, 14, Parent,
       0, field6);

  // The first two entries are plain choices. The third is the text that the CrossRef form yields,
  // and it stands for the ORDNO values of file 1, which are offered when the list is dropped down.
  char ca[] = "CA", ny[] = "NY", orders[] = "CrossRef( 1, ORDNO)";
  LPSTR lplpszList7[] = {ca, ny, orders};
  FIELDCOMBOINFO* fieldinfo7 = new FIELDCOMBOINFO;
  // The strings and the array of pointers are locals of this function, while the control needs its
  // list for as long as the window lives, hence the copy. The count must match the entries of the
  // array.
  fieldinfo7->lplpszStrings = CopyStringArray(lplpszList7, 3);
  fieldinfo7->iStrings = 3;
  fieldinfo7->Id = ID_STATE;
  fieldinfo7->iFile = 0;
  fieldinfo7->lpszField = Q_Strdup("STATE");
  Make("TarquilCOMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_CHILD | WS_TABSTOP | WS_VISIBLE,
       100, 130, 60, 120, Parent, 0, fieldinfo7);

  FIELDINFO* fieldinfo8 = new FIELDINFO;
  // Eight characters of picture and the terminating null; a longer picture needs a longer buffer.
  fieldinfo8->sPicture = new char[9];
  expandpic(fieldinfo8->sPicture, "#####.##");
  fieldinfo8->lpfnCalc = Calc_TOTAL;
  fieldinfo8->Id = ID_TOTAL;
  fieldinfo8->lpszField = Q_Strdup("Total");
  Make("TarquilCALC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 200, 90, 90, 14, Parent, 0, fieldinfo8);

  // The window text is left empty at creation; what the static control shows is lpszField.
  FIELDINFO* fieldinfo9 = new FIELDINFO;
  fieldinfo9->Id = ID_NOTE;
  fieldinfo9->lpszField = Q_Strdup("Customer");
  Make("TarquilSTATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 80, 14, Parent, 0, fieldinfo9);

  // These buttons pass their id to the window as well as in their info. The last digit of the id
  // sets the place in the row: IDOK, which is 1, lands at x = 70 and IDCANCEL, which is 2, at x =
  // 130.
  for (int id : {IDOK, IDCANCEL, IDADD}) {
    FIELDINFO* b = new FIELDINFO;
    b->Id = id;
    b->lpszField = Q_Strdup("button");
    Make("TarquilBUTTON", "button", WS_CHILD | WS_TABSTOP | WS_VISIBLE, 10 + 60 * (id % 10), 160,
         50, 20, Parent, id, b);
  }
  FIELDINFO* fieldinfo10 = new FIELDINFO;
  // On a button the validation function is what a click runs.
  fieldinfo10->lpfnValid = Val_COUNT;
  fieldinfo10->Id = ID_COUNT;
  fieldinfo10->lpszField = Q_Strdup("Count");
  Make("TarquilBUTTON", "Count", WS_CHILD | WS_TABSTOP | WS_VISIBLE, 250, 160, 50, 20, Parent,
       ID_COUNT, fieldinfo10);

  // A solid brush in white, the largest colour value of three bytes.
  wiInfo->lbBrush.lbStyle = 0;
  wiInfo->lbBrush.lbColor = 16777215L;
  wiInfo->lbBrush.lbHatch = 0;
  RECT rc;
  GetClientRect(Parent, &rc);
  MoveWindow(Parent, rc.left + 10, rc.top + 10, 420, 240, TRUE);
  SetFocus(hwFirst);
}

// A window whose password field needs security level 5 to be edited.
void InitSECURE(HWND Parent, WINDOWINFO* wiInfo) {
  // ACTIVE is on this window too because Dis_PASS reads it: the test has to be able to lift the
  // formula's hold on PASS and leave the security level as the only one.
  FIELDINFO* fieldinfo1 = new FIELDINFO;
  fieldinfo1->Id = ID_ACTIVE;
  fieldinfo1->iFile = 0;
  fieldinfo1->lpszField = Q_Strdup("ACTIVE");
  wiInfo->iParentFile = 0;
  Make("TarquilCHECKBOX", "Active", WS_CHILD | WS_TABSTOP | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10,
       80, 14, Parent, 0, fieldinfo1);
  LPEditField field2 = MakeEditField(CHARACTER);
  field2->pField->ExpandAndSetPicture("8X");
  field2->SetDisableFnc(Dis_PASS);
  // The level is given to the field as well as tested below, because the disabling formula is
  // worked out again later and must not enable the field for a user below level 5.
  field2->SetSecurity(5L);
  field2->SetID(ID_PASS);
  field2->SetFile(0);
  field2->pField->SetField("PASS");
  {
    HWND hwnd = Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 10, 30, 90,
                     14, Parent, 0, field2);
    // Two separate thresholds: below 0 the field is not even seen, from 0 to 4 it is seen but
    // disabled, and from 5 on it is left as the formula has it. The level is read while the window
    // is being made, so it must be set before the window opens.
    if (_iSecurityLevel < 0) ShowWindow(hwnd, SW_HIDE);
    if (_iSecurityLevel < 5) EnableWindow(hwnd, FALSE);
  }
}

// An orders window: the child of the customers, its amount adding to the
// customer's balance.
void InitORDERS(HWND Parent, WINDOWINFO* wiInfo) {
  LPEditField field1 = MakeEditField(NUMERIC);
  field1->pField->ExpandAndSetPicture("6#");
  field1->SetID(ID_ORDNO);
  // The parent is file 0, the customers, though each field of this window belongs to file 1.
  wiInfo->iParentFile = 0;
  field1->SetFile(1);
  field1->pField->SetField("ORDNO");
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 100, 10, 70, 14, Parent,
       0, field1);
  // The link to the customer. When a customer is shown its number is put in here; otherwise the
  // user types it.
  LPEditField field2 = MakeEditField(NUMERIC);
  field2->pField->ExpandAndSetPicture("6#");
  field2->SetID(ID_ORDCUST);
  field2->SetFile(1);
  field2->pField->SetField("CUSTNO");
  field2->SetDefaultFnc(NULL);
  // The mask takes WS_TABSTOP out again after it was put in, so the field starts disabled and is
  // passed over by Tab. It is enabled later if there is no customer to follow.
  Make("TarquilEDIT", "", (WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE | WS_DISABLED) & ~WS_TABSTOP,
       100, 30, 70, 14, Parent, 0, field2);
  LPEditField field3 = MakeEditField(NUMERIC);
  field3->pField->ExpandAndSetPicture("$#,###.##");
  field3->SetID(ID_AMOUNT);
  field3->SetFile(1);
  field3->pField->SetField("AMOUNT");
  // Saving a new order adds its amount to BALANCE of file 0, and deleting one takes it off again.
  // An order of 19.99 for a customer with no balance leaves 19.99 there.
  ADJUSTINFO* adjustinfo3 = new ADJUSTINFO;
  adjustinfo3->iFile = 0;
  adjustinfo3->field = Q_Strdup("BALANCE");
  adjustinfo3->onAdd = adjAdd;
  adjustinfo3->onDelete = adjSub;
  field3->SetAdjust(adjustinfo3);
  Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 100, 50, 90, 14, Parent,
       0, field3);
}

// A window whose phone field is marked as the caller-id field, in the
// generator's forms.
void InitCALLS(HWND Parent, WINDOWINFO* wiInfo) {
  // 13X takes characters as they are typed, with no brackets or hyphens of its own, so 555-0142 is
  // stored just so. The window has no validated name field, so a record with only a phone can be
  // saved.
  LPEditField field1 = MakeEditField(CHARACTER);
  field1->pField->ExpandAndSetPicture("13X");
  field1->SetID(ID_CALLER);
  wiInfo->iParentFile = 0;
  field1->SetFile(0);
  field1->pField->SetField("PHONE");
  {
    HWND hwnd = Make("TarquilEDIT", "", WS_BORDER | WS_CHILD | WS_TABSTOP | WS_VISIBLE, 100, 10,
                     110, 14, Parent, 0, field1);
    // Open gives the focus to hwFirst once the window is made, so this field has it when the test
    // begins.
    hwFirst = hwnd;
    wiInfo->hCallerIdWnd = hwnd;
    wiInfo->iCallerFile = 0;
    wiInfo->lpszCallerFieldName = Q_Strdup("PHONE");
  }
}

// Each test gets fresh data files, a catalog with both of them open and a recorder for what the
// kit shows and asks. The test makes the frame itself, because one of them has to set the security
// level and the menu first. Its members are built before the constructor's body and destroyed
// after the destructor's, so the directory is there for as long as the files are open.
class KitWindow : public ::testing::Test {
 protected:
  KitWindow() {
    // The column names and widths have to agree with the SetField calls and pictures of the
    // initialisers: six digits for "6#", twenty characters for "20S".
    MakeDataFile("QXB.DLL", "CUSTOMER.DBF",
                 {{"CUSTNO", TQ_FT_NUMERIC, 6, 0, true},
                  {"NAME", TQ_FT_CHAR, 20, 0, true},
                  {"PHONE", TQ_FT_CHAR, 13, 0, false},
                  {"ACTIVE", TQ_FT_LOGICAL, 1, 0, false},
                  {"BALANCE", TQ_FT_NUMERIC, 10, 2, false},
                  {"PASS", TQ_FT_CHAR, 8, 0, false},
                  {"STATE", TQ_FT_CHAR, 2, 0, false}});
    MakeDataFile("QXB.DLL", "ORDERS.DBF",
                 {{"ORDNO", TQ_FT_NUMERIC, 6, 0, true},
                  {"CUSTNO", TQ_FT_NUMERIC, 6, 0, true},
                  {"AMOUNT", TQ_FT_NUMERIC, 10, 2, false}});
    tqkit::Catalog& c = tqkit::TheCatalog();
    // The catalog is shared by the whole process, so anything left in it would shift the file
    // numbers given out below.
    c.Clear();
    // The order of the AddFile calls gives the numbers: customers become file 0 and orders file 1,
    // as SetFile, FIELD and CrossRef expect.
    Databases.AddFile("CUSTOMER.DBF", "QXB.DLL", "", "ROOT", "", LT_ROOT, TRUE);
    Databases[(unsigned short)0]->AssignUnique("CUSTNO", TRUE);
    // Names are keyed in upper case, so "car" finds Carter whatever case the user types.
    Databases[(unsigned short)0]->AssignKeyFunc("NAME", KfUpperCase);
    // Orders hang on customers, many to one, through CUSTNO in both files. This link is what fills
    // the customer number of a new order.
    Databases.AddFile("ORDERS.DBF", "QXB.DLL", "CUSTNO", "CUSTOMER.DBF", "CUSTNO", LT_ONEMANY, TRUE);
    Databases[(unsigned short)1]->AssignUnique("ORDNO", TRUE);
    // The shared lock is taken for as many files as the catalog holds, so it comes after both
    // AddFile calls and before the files are opened.
    EXPECT_EQ(c.Locks().Begin(true, c.Count()), tqkit::LockService::Start::Shared);
    EXPECT_TRUE(c.OpenAll());
    // High enough for every field here. A test of a lower level sets its own before it makes the
    // window or frame concerned.
    _iSecurityLevel = 9;
    g_clicks = 0;
  }
  // The windows go first, while the files they show are still open, and the messages they leave
  // behind are handled before the files are closed. The catalog is emptied last.
  ~KitWindow() override {
    if (frame_) DestroyWindow(frame_);
    Pump();
    tqkit::win::CloseFiles();
    tqkit::TheCatalog().Clear();
  }

  // An ASSERT leaves only the function it stands in, so a frame that could not be made ends this
  // helper but not the test that called it.
  void MakeTheFrame(HMENU menu = nullptr, const int* items = nullptr) {
    tqkit::win::FrameSetup setup;
    setup.instance = GetModuleHandleA(nullptr);
    setup.title = "Kit Test";
    setup.menu = menu;
    setup.item_list = items;
    frame_ = tqkit::win::MakeFrame(setup);
    ASSERT_NE(frame_, nullptr);
    Pump();
  }

  // Makes a data-entry window the way the generated program does: creation and the first focus
  // both lie between SetIgnore(TRUE) and SetIgnore(FALSE), and waiting messages are handled only
  // after that. The result may be null, which the caller has to check.
  HWND Open(INITFUNC init, const char* title, int number) {
    SetIgnore(TRUE);
    HWND w = CreateMDIChild("Database", title, 0, 10, 10, 420, 240, _hWndMDIClient, _hInstance,
                            (long)init, number);
    if (hwFirst) SetFocus(hwFirst);
    SetIgnore(FALSE);
    Pump();
    return w;
  }

  // Handles what is waiting and returns when the queue is empty; it never blocks. Messages do not
  // pass through FrameMessage here, so keys with a meaning for the frame need PressKey instead.
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  // The buffer is zeroed, so a control without text, or a null handle, gives an empty string. Text
  // beyond 255 characters is cut.
  static std::string Text(HWND w) {
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
  }

  // Keys as the user types them into a control.
  static void Type(HWND control, const std::string& keys) {
    // Moving the focus is part of the work: the field left behind gets to show its value through
    // its picture. With no keys at all the call does only that.
    SetFocus(control);
    for (char k : keys) {
      if (k == '\b') {
        SendMessageA(control, WM_CHAR, '\b', 0);
      } else {
        SendMessageA(control, WM_CHAR, static_cast<unsigned char>(k), 0);
      }
    }
    Pump();
  }

  // BM_CLICK acts as a press and release of the mouse, so a check box changes state and the parent
  // is notified as it would be by a user.
  static void Click(HWND button) {
    SendMessageA(button, BM_CLICK, 0, 0);
    Pump();
  }

  static void Choose(HWND parent, int id, const char* text) {
    HWND combo = GetDlgItem(parent, id);
    // A start of -1 searches the list from its top. A text that is not there gives CB_ERR, which
    // as a selection clears the box.
    const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(text));
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    // Windows sends no CBN_SELCHANGE for a selection made by message, so without this line the
    // window would not learn of the choice.
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    Pump();
  }

  // Goes straight to the data-entry window as the kit's own message. Commands of the whole program
  // are sent to the frame as WM_COMMAND instead.
  static void Command(HWND window, int id) {
    SendMessageA(window, tqkit::win::kCommand, static_cast<WPARAM>(id), 0);
    Pump();
  }

  tqkit::Table& Customers() { return *tqkit::TheCatalog().At(0); }

  tq::test::TempDir dir_;
  Recorder recorder_;
  HWND frame_ = nullptr;
};

TEST_F(KitWindow, TypedValuesGoThroughTheirPicturesIntoTheDataFile) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NOTE)), "Customer") << "a static text shows its text";
  // No records yet, so the default is 0 + 1. The picture sets it to the right in six places, hence
  // the Trim.
  EXPECT_EQ(tqkit::Trim(Text(GetDlgItem(w, ID_NUMBER))), "1") << "the default of a new record";

  Type(GetDlgItem(w, ID_NAME), "mary jo smith");
  Type(GetDlgItem(w, ID_PHONE), "217x5550142");   // the x is refused
  EXPECT_EQ(Text(GetDlgItem(w, ID_PHONE)), "(217)555-0142");
  // The seventh digit is dropped as it is typed, not rounded: the value stays 1234.56 rather than
  // becoming 1234.57.
  Type(GetDlgItem(w, ID_BALANCE), "1234.567");     // the third decimal is refused
  // No keys, only a change of focus: BALANCE takes on its picture when it is left.
  Type(GetDlgItem(w, ID_NAME), "");
  EXPECT_EQ(Text(GetDlgItem(w, ID_BALANCE)), "$1,234.56") << "shown through its picture";
  Click(GetDlgItem(w, ID_ACTIVE));
  Choose(w, ID_STATE, "NY");
  Click(GetDlgItem(w, IDOK));

  tqkit::Table& t = Customers();
  ASSERT_EQ(t.Count(), 1);
  EXPECT_EQ(Column(t, "NAME"), std::vector<std::string>{"Mary Jo Smith"}) << "20S capitalises words";
  EXPECT_EQ(Column(t, "PHONE"), std::vector<std::string>{"(217)555-0142"});
  EXPECT_EQ(Column(t, "BALANCE"), std::vector<std::string>{"1234.56"});
  EXPECT_EQ(Column(t, "ACTIVE"), std::vector<std::string>{"T"});
  EXPECT_EQ(Column(t, "STATE"), std::vector<std::string>{"NY"});
  EXPECT_EQ(Column(t, "CUSTNO"), std::vector<std::string>{"1"});
  for (int i = 0; i < t.IndexCount(); ++i) ExpectIndexRight(t, i);

  // The designer's own data file object reads the same record.
  tq::ScriptedUI ui;
  // Read through a separate reader, so an error the kit made in both writing and reading would
  // still show.
  tq::DataFile df("QXB.DLL", "CUSTOMER.DBF", false);
  ASSERT_TRUE(df.ReadRecord(1));
  // The stored field is padded to its full width: 13 characters of name and 7 blanks make 20.
  EXPECT_EQ(df.Value(df.FieldIndex("NAME")), "Mary Jo Smith       ");
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(recorder_.shown.empty()) << recorder_.shown.front();
}

// A key pressed on the keyboard, and what the frame's message loop makes
// of it until the program has nothing left to do.
void PressKey(HWND, WPARAM key) {
  // SendInput puts the key into the system's input, as a keyboard does, so it reaches whichever
  // window has the foreground and the focus. The window argument is not used; the caller must have
  // set both beforehand.
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(key);
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
  // The key has come once its key-up has been taken from the queue.
  for (bool up = false; !up;) {
    MSG msg;
    // GetMessage waits for the next message and gives 0 for WM_QUIT, which ends the loop even if
    // the key-up never came.
    if (!GetMessageA(&msg, nullptr, 0, 0)) break;
    // Noted before the message is handed on, because FrameMessage may take it and the loop goes
    // round at once.
    up = msg.message == WM_KEYUP && msg.wParam == key;
    if (tqkit::win::FrameMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Enter in a dropped list closes the list and keeps what was chosen; only
// Enter with no list open saves the record.
TEST_F(KitWindow, EnterClosesADroppedListAndSavesOnlyWhenNoListIsOpen) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  ASSERT_NE(w, nullptr);
  // Without a name the second Enter would be stopped by the validation, and the test could not
  // tell that from a key that did nothing.
  Type(GetDlgItem(w, ID_NAME), "ann");
  HWND state = GetDlgItem(w, ID_STATE);
  // Keys from SendInput go to the foreground window, so the frame has to be there before the first
  // PressKey.
  SetForegroundWindow(frame_);
  SetFocus(state);
  SendMessageA(state, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  ASSERT_TRUE(SendMessageA(state, CB_GETDROPPEDSTATE, 0, 0));
  const LRESULT ny = SendMessageA(state, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>("NY"));
  ASSERT_GE(ny, 0);
  // Down to NY in the open list.
  while (SendMessageA(state, CB_GETCURSEL, 0, 0) != ny) {
    const LRESULT before = SendMessageA(state, CB_GETCURSEL, 0, 0);
    PressKey(state, VK_DOWN);
    Pump();
    // Ends the test if Down has no effect; otherwise the loop would go on for ever.
    ASSERT_NE(SendMessageA(state, CB_GETCURSEL, 0, 0), before) << "Down moves in the list";
  }
  PressKey(state, VK_RETURN);
  Pump();
  EXPECT_FALSE(SendMessageA(state, CB_GETDROPPEDSTATE, 0, 0)) << "Enter closes the list";
  EXPECT_EQ(Text(state), "NY") << "and keeps the choice";
  EXPECT_EQ(Customers().Count(), 0) << "without saving the record";

  PressKey(state, VK_RETURN);
  Pump();
  ASSERT_EQ(Customers().Count(), 1) << "Enter with no list open saves";
  EXPECT_EQ(Column(Customers(), "STATE"), std::vector<std::string>{"NY"});
  EXPECT_EQ(Column(Customers(), "NAME"), std::vector<std::string>{"Ann"});
}

TEST_F(KitWindow, AFailingValidationKeepsTheRecordUnsavedAndTheFieldInFocus) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  // Gives the record something to save while NAME stays empty, so it is the validation alone that
  // stops it.
  Type(GetDlgItem(w, ID_BALANCE), "5");
  Click(GetDlgItem(w, IDOK));
  EXPECT_EQ(Customers().Count(), 0);
  // The focus was last in BALANCE, so finding it in NAME shows that the failed check moved it.
  EXPECT_EQ(GetFocus(), GetDlgItem(w, ID_NAME));
  Type(GetDlgItem(w, ID_NAME), "Dora");
  Click(GetDlgItem(w, IDOK));
  EXPECT_EQ(Customers().Count(), 1);
}

TEST_F(KitWindow, DisablingFormulasCalculatedTextsAndButtonsFollowTheFields) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  HWND pass = GetDlgItem(w, ID_PASS);
  // A new record has ACTIVE unset, so FIELD gives 0 and the formula answers TRUE.
  EXPECT_FALSE(IsWindowEnabled(pass)) << "disabled while ACTIVE is not set";
  Click(GetDlgItem(w, ID_ACTIVE));
  EXPECT_TRUE(IsWindowEnabled(pass));
  Type(GetDlgItem(w, ID_BALANCE), "12.5");
  // Twice 12.5 is 25, padded to the picture's eight places. BALANCE still has the focus, so the
  // total follows the typing and does not wait for the field to be left.
  EXPECT_EQ(Text(GetDlgItem(w, ID_TOTAL)), "   25.00") << "BALANCE * 2 through #####.##";
  Click(GetDlgItem(w, ID_COUNT));
  EXPECT_EQ(g_clicks, 1) << "a button runs its function";
}

TEST_F(KitWindow, ASecurityLevelBelowTheFieldsKeepsItFromBeingEdited) {
  MakeTheFrame();
  // One level below the field's 5 and one just on it, to show that the limit itself is let
  // through.
  for (int level : {1, 5}) {
    SCOPED_TRACE(level);
    _iSecurityLevel = level;
    HWND w = Open(InitSECURE, "Secure", 3);
    HWND active = GetDlgItem(w, ID_ACTIVE);
    // A click turns the box over, so it is clicked only if it is not yet set; a blind click could
    // clear it.
    if (SendMessageA(active, BM_GETCHECK, 0, 0) != BST_CHECKED) Click(active);
    // The disabling formula lets go of the field; the security level may not.
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(w, ID_PASS)) != FALSE, level >= 5);
    // The initialiser reads the level only once, so each level needs a window of its own.
    SendMessageA(w, WM_CLOSE, 0, 0);
    Pump();
  }
}

TEST_F(KitWindow, TwoWindowsOnOneRecordTakeTurnsAndTheSecondIsRefusedMeanwhile) {
  MakeTheFrame();
  HWND a = Open(InitCUSTOMERS, "Customers", 1);
  Type(GetDlgItem(a, ID_NAME), "Abbott");
  Click(GetDlgItem(a, IDOK));
  HWND b = Open(InitCUSTOMERS, "Customers", 1);
  EXPECT_EQ(Text(GetDlgItem(b, ID_NAME)), "Abbott");

  // The first key makes window a the one changing the record, and it keeps the others out until it
  // saves. The key typed in b meanwhile is answered with a message and dropped.
  Type(GetDlgItem(a, ID_NAME), "s");
  Type(GetDlgItem(b, ID_NAME), "x");
  EXPECT_TRUE(recorder_.Saw("File is Locked by Another User"));
  EXPECT_EQ(Text(GetDlgItem(b, ID_NAME)), "Abbott") << "the refused key is not taken";
  Click(GetDlgItem(a, IDOK));
  EXPECT_EQ(Text(GetDlgItem(b, ID_NAME)), "Abbotts") << "the other window shows the saved record";
  // A position beyond the text means its end. Without this the new key might be put in elsewhere
  // than after the s.
  SendMessageA(GetDlgItem(b, ID_NAME), EM_SETSEL, 100, 100);   // the caret to the end
  Type(GetDlgItem(b, ID_NAME), "!");
  Click(GetDlgItem(b, IDOK));
  EXPECT_EQ(Column(Customers(), "NAME"), std::vector<std::string>{"Abbotts!"});
}

TEST_F(KitWindow, KeysOfTheRecordCommandsBrowseIndexAndFind) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  // Entered out of alphabetical order and with one name in lower case, so that record order and
  // index order can be told apart.
  for (const char* name : {"Carter", "abbott", "Baker"}) {
    Command(w, IDADD);
    Type(GetDlgItem(w, ID_NAME), name);
    Command(w, IDOK);
  }
  ASSERT_EQ(Customers().Count(), 3);
  using tqkit::win::kGoFirst;
  using tqkit::win::kGoNext;
  Command(w, kGoFirst);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Carter");
  Command(w, kGoNext);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Abbott") << "20S capitalised it";
  // Index order on the field being worked on.
  SetFocus(GetDlgItem(w, ID_NAME));
  // The index is chosen by the field with the focus, which is why NAME is given it first. The
  // order becomes Abbott, Baker, Carter.
  Command(w, ID_INDEX);
  Command(w, kGoFirst);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Abbott");
  Command(w, kGoNext);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Baker");
  // The recorder answers the kit's question with this text. Three letters are enough to find
  // Carter, and their case does not matter.
  recorder_.inputs = {"car"};
  Command(w, ID_FIND);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Carter");
  ASSERT_EQ(recorder_.prompts.size(), 1u);
  EXPECT_EQ(recorder_.prompts[0], "Find NAME:");
  // Delete, then show deleted records to undelete.
  Command(w, ID_DELETE);
  // Deleting only marks the record: the count stays at 3, while Column leaves the marked one out.
  EXPECT_EQ(Customers().Count(), 3);
  EXPECT_EQ(Column(Customers(), "NAME"), (std::vector<std::string>{"Abbott", "Baker"}));
  Command(w, ID_DELETED);
  Command(w, kGoFirst);
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Carter");
  // The same command on a record already deleted takes the mark off, and Carter is back in its old
  // place.
  Command(w, ID_DELETE);
  EXPECT_EQ(Column(Customers(), "NAME"), (std::vector<std::string>{"Carter", "Abbott", "Baker"}));
}

TEST_F(KitWindow, AnOrdersWindowWithoutACustomerShownLetsTheUserGiveTheCustomer) {
  MakeTheFrame();
  HWND orders = Open(InitORDERS, "Orders", 2);
  // The field was created disabled; it is enabled here because no customer window is open to take
  // the number from.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(orders, ID_ORDCUST)));
  Type(GetDlgItem(orders, ID_ORDNO), "1");
  Type(GetDlgItem(orders, ID_ORDCUST), "7");
  Command(orders, IDOK);
  // The number is kept as typed although the customer file is empty.
  EXPECT_EQ(Column(*tqkit::TheCatalog().At(1), "CUSTNO"), std::vector<std::string>{"7"});
}

TEST_F(KitWindow, AnOrderOpensOnTheCustomerShownAndAddsToItsBalance) {
  MakeTheFrame();
  HWND customers = Open(InitCUSTOMERS, "Customers", 1);
  Type(GetDlgItem(customers, ID_NAME), "Abbott");
  Click(GetDlgItem(customers, IDOK));
  HWND orders = Open(InitORDERS, "Orders", 2);
  ASSERT_NE(orders, nullptr);
  // One digit set to the right in the six places of the field's picture.
  EXPECT_EQ(Text(GetDlgItem(orders, ID_ORDCUST)), "     1") << "the link field follows the customer";
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(orders, ID_ORDCUST)));
  Type(GetDlgItem(orders, ID_ORDNO), "10");
  Type(GetDlgItem(orders, ID_AMOUNT), "19.99");
  Command(orders, IDOK);
  EXPECT_EQ(Column(*tqkit::TheCatalog().At(1), "CUSTNO"), std::vector<std::string>{"1"});
  EXPECT_EQ(Column(Customers(), "BALANCE"), std::vector<std::string>{"19.99"});
  // Twice 19.99 in eight places. The customer window was not touched, so it must have been told of
  // the change made by saving the order.
  EXPECT_EQ(Text(GetDlgItem(customers, ID_TOTAL)), "   39.98")
      << "the customer window shows the adjusted balance";
  // The customer's combo box offers the order numbers of its cross-reference.
  HWND state = GetDlgItem(customers, ID_STATE);
  // The notification is sent by hand, so the list is filled without being opened on the screen.
  SendMessageA(customers, WM_COMMAND, MAKEWPARAM(ID_STATE, CBN_DROPDOWN), reinterpret_cast<LPARAM>(state));
  EXPECT_NE(SendMessageA(state, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("10")), CB_ERR);
}

TEST_F(KitWindow, ACrossReferenceFillsAComboBoxWithTheValuesOfAField) {
  // The arguments are turned into text, which is why ORDNO can stand without quotes; the blank
  // after the bracket is part of the expected result.
  EXPECT_STREQ(CrossRef( 1, ORDNO), "CrossRef( 1, ORDNO)") << "the form without quotes";
  tqkit::Table& orders = *tqkit::TheCatalog().At(1);
  // Customer 7 appears twice and the rows are not in order, so both the leaving out of duplicates
  // and the sorting are put to the test.
  const std::pair<const char*, const char*> rows[] = {{"12", "7"}, {"10", "3"}, {"11", "7"}};
  for (const auto& [number, customer] : rows) {
    tqkit::Record r = orders.Blank();
    ASSERT_TRUE(orders.SetValue(r, orders.FieldIndex("ORDNO"), number));
    ASSERT_TRUE(orders.SetValue(r, orders.FieldIndex("CUSTNO"), customer));
    ASSERT_TRUE(orders.Append(r));
  }
  MakeTheFrame();
  // A plain Windows combo box, not one of the kit's: FillCrossRef is called on it directly,
  // without a field or its info.
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_CHILD, 0, 0, 100, 100,
                               frame_, nullptr, _hInstance, nullptr);
  ASSERT_NE(combo, nullptr);
  // Three orders but two different customers give 2, the number of entries. The field name is
  // found in lower case too.
  EXPECT_EQ(FillCrossRef(combo, 1, "custno"), 2);
  std::vector<std::string> items;
  for (LRESULT i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
    // CB_GETLBTEXT is given no buffer size, so the buffer must hold the longest entry; these have
    // at most six digits.
    char text[32] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"3", "7"})) << "once each, in the index's order";
  // An unknown field, and below it an unknown file, give -1, and the entries from the earlier call
  // stay as they were.
  EXPECT_EQ(FillCrossRef(combo, 1, "NOSUCH"), -1);
  EXPECT_EQ(FillCrossRef(combo, 7, "ORDNO"), -1);
  EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
  DestroyWindow(combo);
}

TEST_F(KitWindow, TheCallerIdFieldIsAnOrdinaryFieldSinceNoCallCanArrive) {
  MakeTheFrame();
  HWND w = Open(InitCALLS, "Calls", 4);
  ASSERT_NE(w, nullptr);
  HWND phone = GetDlgItem(w, ID_CALLER);
  EXPECT_EQ(GetFocus(), phone);
  // Receiving and dialling each answer with exactly one message and leave the field empty.
  for (int id : {ID_CALLER_ID_RECV, ID_CALLER_ID_DIAL}) {
    recorder_.shown.clear();
    SendMessageA(frame_, WM_COMMAND, static_cast<WPARAM>(id), 0);
    Pump();
    ASSERT_EQ(recorder_.shown.size(), 1u);
    EXPECT_NE(recorder_.shown[0].find("No Caller Identification Device Is Installed"),
              std::string::npos);
    EXPECT_EQ(Text(phone), "") << "no number is put in";
  }
  Type(phone, "555-0142");
  Command(w, IDOK);
  EXPECT_EQ(Column(Customers(), "PHONE"), std::vector<std::string>{"555-0142"});
  // With the window gone the commands still only say so.
  SendMessageA(w, WM_CLOSE, 0, 0);
  Pump();
  recorder_.shown.clear();
  SendMessageA(frame_, WM_COMMAND, ID_CALLER_ID_RECV, 0);
  Pump();
  // Checks that the command does not need the window whose field was marked.
  EXPECT_EQ(recorder_.shown.size(), 1u);
}

TEST_F(KitWindow, PastedTextGoesThroughThePictureToo) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char text[] = "217-555-0142";
  // The clipboard takes only movable memory, and CF_TEXT needs the terminating null, which sizeof
  // counts: 12 characters and 1 make 13 bytes.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(h), text, sizeof text);
  GlobalUnlock(h);
  // From here on the memory belongs to the system and must not be freed by the test.
  SetClipboardData(CF_TEXT, h);
  CloseClipboard();
  HWND phone = GetDlgItem(w, ID_PHONE);
  SetFocus(phone);
  Command(w, ID_PASTE);
  EXPECT_EQ(Text(phone), "(217)555-0142") << "the hyphens are the picture's own";
  // After the undo and the cancel nothing of the pasted text may reach the file, so the count is
  // still 0.
  Command(w, ID_UNDO);
  Command(w, IDCANCEL);
  EXPECT_EQ(Customers().Count(), 0);
}

TEST_F(KitWindow, ExportImportPackAndReindexWorkOnTheWindowsFile) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  for (const char* name : {"Ann", "Bob", "Cid"}) {
    Command(w, IDADD);
    Type(GetDlgItem(w, ID_NAME), name);
    Command(w, IDOK);
  }
  // Export (the answer Yes), then import the rows back: their keys exist.
  recorder_.answers = {tqkit::kReplyYes};
  // The recorder gives this name when the kit asks for a file.
  recorder_.files = {"OUT.CSV"};
  Command(w, ID_MENU_IMPORT);
  const std::string csv = tq::test::ReadAll("OUT.CSV");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "CUSTNO,NAME,PHONE,ACTIVE,BALANCE,PASS,STATE");
  // The same command with the answer No imports. The rows carry the numbers 1 to 3, and CUSTNO is
  // unique, so all three are left out and none is added twice.
  recorder_.answers = {tqkit::kReplyNo};
  recorder_.files = {"OUT.CSV"};
  Command(w, ID_MENU_IMPORT);
  EXPECT_TRUE(recorder_.Saw("0 Records Imported")) << recorder_.shown.back();
  EXPECT_TRUE(recorder_.Saw("3 Left Out: Their Key Exists"));

  // Delete Bob, pack: two records remain, renumbered, and the window shows one.
  Command(w, tqkit::win::kGoFirst);
  Command(w, tqkit::win::kGoNext);
  // Delete acts on the record shown, so the test makes sure first that it is Bob.
  ASSERT_EQ(Text(GetDlgItem(w, ID_NAME)), "Bob");
  Command(w, ID_DELETE);
  // Packing takes the marked record out for good, so the count itself now falls from 3 to 2,
  // unlike after a mere delete.
  Command(w, ID_PACK_FILE);
  EXPECT_EQ(Customers().Count(), 2);
  EXPECT_EQ(Column(Customers(), "NAME"), (std::vector<std::string>{"Ann", "Cid"}));
  EXPECT_EQ(Text(GetDlgItem(w, ID_NAME)), "Ann");
  // Reindexing is a command of the whole program and goes to the frame, not to the customer
  // window.
  SendMessageA(frame_, WM_COMMAND, ID_MENUREINDEX, 0);
  Pump();
  EXPECT_TRUE(recorder_.Saw("Indexes"));
  for (int i = 0; i < Customers().IndexCount(); ++i) ExpectIndexRight(Customers(), i);
}

TEST_F(KitWindow, TheMenuHidesAndGreysItemsBelowTheUsersLevel) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenuA(file, MF_STRING, 101, "Open");
  AppendMenuA(file, MF_STRING, 102, "Secret");
  AppendMenuA(file, MF_STRING, 103, "Plain");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "File");
  // Groups of three, closed by a single 0: the item's id, the level needed to use it and the level
  // needed to see it. For a user of level 3, item 101 needs 5 and is greyed, 102 needs 5 to be
  // seen and is removed, and 103 needs 2 and stays as it was.
  static const int items[] = {101, 5, 0, 102, 0, 5, 103, 2, 0, 0};
  // Set before the frame is made, because the menu is fitted to the level at that moment. It
  // replaces the 9 from the constructor.
  _iSecurityLevel = 3;
  MakeTheFrame(bar, items);
  EXPECT_TRUE(GetMenuState(file, 101, MF_BYCOMMAND) & MF_GRAYED);
  // GetMenuState gives -1 for an id that is not in the menu, which tells a removed item from a
  // greyed one.
  EXPECT_EQ(GetMenuState(file, 102, MF_BYCOMMAND), static_cast<UINT>(-1)) << "hidden: gone";
  EXPECT_FALSE(GetMenuState(file, 103, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(KitWindow, CallerIdentificationAndWirelessSayThereIsNoDevice) {
  MakeTheFrame();
  for (int id : {ID_CALLER_ID_DIAL, ID_WIRELESS_SEND}) {
    recorder_.shown.clear();
    SendMessageA(frame_, WM_COMMAND, static_cast<WPARAM>(id), 0);
    ASSERT_EQ(recorder_.shown.size(), 1u);
    // Only the two ends of the message are compared, since the name of the device between them
    // differs from one command to the other.
    EXPECT_NE(recorder_.shown[0].find("No "), std::string::npos);
    EXPECT_NE(recorder_.shown[0].find("Device Is Installed"), std::string::npos);
  }
}

TEST_F(KitWindow, TheStatusLineNamesTheRecordOfTheActiveWindow) {
  MakeTheFrame();
  HWND w = Open(InitCUSTOMERS, "Customers", 1);
  // The status line is a direct child of the frame and is found by its class, as it has no id
  // known here.
  HWND status = FindWindowExA(frame_, nullptr, "TarquilStatusLine", nullptr);
  ASSERT_NE(status, nullptr);
  EXPECT_NE(Text(status).find("New Record"), std::string::npos) << Text(status);
  Type(GetDlgItem(w, ID_NAME), "Dora");
  // The text changes with the first keys typed, before anything is saved; after the save it names
  // the number the record was given, 1 in an empty file.
  EXPECT_NE(Text(status).find("Changed"), std::string::npos) << Text(status);
  Click(GetDlgItem(w, IDOK));
  EXPECT_NE(Text(status).find("Record 1"), std::string::npos) << Text(status);
}

}  // namespace
