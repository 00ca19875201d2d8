// The data file designer inside Tarquil.exe, over a copy of the sample
// project: opened from the desktop panel on the order lines, a new field
// defined with a picture and a validation, the design accepted (the
// records carried over by the import program), and the header and the
// auxiliary file read back through the project's own readers.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/settings.h"
#include "dataaccess/data_file.h"
#include "datafile/aux_file.h"
#include "gui_harness.h"
#include "wine/kit_project.h"

namespace tq::gui {
namespace {

namespace fs = std::filesystem;
using tq::test::WriteAll;

constexpr int kDataFilesCombo = 1070, kDataFilesButton = 2520;
// The designer (500) and the field definition dialog (400).
constexpr int kFields = 502, kEditField = 501, kType = 404, kPictureCombo = 570,
              kPictureMeaning = 571, kValidationButton = 113, kLabel = 402;
constexpr int kChoices = 999, kAdd = 1001, kTests = 1000;

class GuiDataFileDesigner : public TarquilTest {
 protected:
  void SetUpProject() {
    const char* data = std::getenv("TQ_TEST_DATA");
    ASSERT_NE(data, nullptr);
    project_ = dir_.path() / "proj";
    fs::copy(fs::path(data) / ".." / ".." / "examples", project_, fs::copy_options::recursive);
    const std::string kit = tq::kittest::KitFolder().string();
    WriteAll(Ini(), "[Tarquil]\r\nToolbar=Horizontal\r\nUserName=u\r\nCompanyName=c\r\n"
                    "Compiler=Other\r\nTarquilSource=" + kit +
                    "\r\n[FileAccessDLLs]\r\nDLL1=XBASE .DBF QXB.DLL\r\nDLL2=TQC3 .TQB TQC3.DLL\r\n");
  }
  // Picks an entry of a combo box of another window as a click would.
  static void Pick(HWND dlg, int id, int index) {
    HWND combo = GetDlgItem(dlg, id);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
  }
  static int Find(HWND dlg, int id, const char* text) {
    return static_cast<int>(
        SendDlgItemMessageA(dlg, id, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(text)));
  }
  // Types into the edit of a combo box and tells its dialog.
  static void TypeInCombo(HWND dlg, int id, const std::string& text) {
    Type(dlg, id, text);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  }
  static void TypeInEdit(HWND dlg, int id, const std::string& text) {
    Type(dlg, id, text);
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
  }
  static int Count(HWND dlg, int id, UINT message) {
    return static_cast<int>(SendDlgItemMessageA(dlg, id, message, 0, 0));
  }

  fs::path project_;
};

TEST_F(GuiDataFileDesigner, ANewFieldWithPictureAndValidationReachesHeaderAndAuxiliaryFile) {
  SetUpProject();
  HWND panel = OpenDesktopPanel((project_ / "SALES.TQN").string(), project_.string());
  ASSERT_NE(panel, nullptr);
  // The panel's data file step on the order lines.
  int items = -1;
  ASSERT_TRUE(WaitFor([&] { return (items = Find(panel, kDataFilesCombo, "ITEMS.TQB")) >= 0; }));
  Pick(panel, kDataFilesCombo, items);
  Click(panel, kDataFilesButton);
  HWND child = WaitChild("DATAFILE");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(TextOf(child), "Datafile  --  ITEMS.TQB");
  HWND designer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (designer = FindWindowExA(child, nullptr, "#32770", nullptr)) != nullptr; }));
  EXPECT_EQ(Count(designer, kFields, CB_GETCOUNT), 5);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(designer, kEditField)));

  // A new field, typed in lower case.
  TypeInCombo(designer, kFields, "discount");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
  Click(designer, kEditField);
  HWND field = WaitDialog("Edit Field  -  ITEMS.TQB");
  ASSERT_NE(field, nullptr);
  // The owner-drawn colour list (110) is measured while the dialog is made.
  EXPECT_EQ(SendDlgItemMessageA(field, 110, CB_GETITEMHEIGHT, 0, 0), 17);
  EXPECT_EQ(ItemTextOf(field, 401), "DISCOUNT");
  EXPECT_EQ(ItemTextOf(field, 140), "6");
  EXPECT_EQ(ItemTextOf(field, kLabel), "discount");
  TypeInEdit(field, kLabel, "Discount, Percent");
  // A Char field's picture says nothing of decimals.
  EXPECT_EQ(ItemTextOf(field, kPictureMeaning), "");
  Pick(field, kType, 5);   // Numeric: a picture that may be typed
  ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(GetDlgItem(field, kPictureCombo)) != FALSE; }));
  // Beside the picture, the width and decimals it gives, as it is typed.
  EXPECT_TRUE(WaitFor([&] { return ItemTextOf(field, kPictureMeaning) == "width 10, no decimals"; }))
      << ItemTextOf(field, kPictureMeaning);
  TypeInCombo(field, kPictureCombo, "3#.1#");
  EXPECT_TRUE(WaitFor([&] { return ItemTextOf(field, kPictureMeaning) == "width 5, 1 decimal"; }))
      << ItemTextOf(field, kPictureMeaning);

  // Validation: "Value > 0" from the choices.
  Click(field, kValidationButton);
  HWND validation = WaitDialog("Validation");
  ASSERT_NE(validation, nullptr);
  // "Formula..." opens the formula builder over the Validation dialog, which
  // it belongs to; cancelled, it adds nothing and the field dialog stays
  // disabled behind Validation.
  SendDlgItemMessageA(validation, kChoices, LB_SETSEL, TRUE, 2);
  Click(validation, kAdd);
  HWND builder = WaitDialog("Formula Builder");
  ASSERT_NE(builder, nullptr);
  EXPECT_EQ(GetWindow(builder, GW_OWNER), validation);
  Click(builder, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(builder); }));
  EXPECT_FALSE(IsWindowEnabled(field));
  EXPECT_EQ(Count(validation, kTests, LB_GETCOUNT), 0);
  SendDlgItemMessageA(validation, kChoices, LB_SETSEL, FALSE, 2);
  SendDlgItemMessageA(validation, kChoices, LB_SETSEL, TRUE, 0);
  Click(validation, kAdd);
  ASSERT_TRUE(WaitFor([&] { return Count(validation, kTests, LB_GETCOUNT) == 1; }));
  Click(validation, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(validation); }));
  Click(field, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(field); }));
  ASSERT_TRUE(WaitFor([&] { return Count(designer, kFields, CB_GETCOUNT) == 6; }));

  // OK: the file holds records, so the question comes (the script answers
  // Yes) and the import program carries them over; the designer closes.
  Click(designer, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); }, 30000)) << Log();
  EXPECT_TRUE(LogHas("Contains Data")) << Log();
  EXPECT_EQ(End(), 0u);

  // Read back with the program's own readers.
  const fs::path old = fs::current_path();
  fs::current_path(project_);
  {
    ScopedEnv ini("TARQUIL_INI", Ini());
    DataFile df("TQC3.DLL", "ITEMS.TQB", false);
    ASSERT_TRUE(df.Usable());
    EXPECT_EQ(df.FieldCount(), 6);
    EXPECT_EQ(df.RecordCount(), 7) << "the records came along";
    ASSERT_TRUE(df.FindField("DISCOUNT"));
    const FieldInfo f = df.CurrentField();
    EXPECT_EQ(f.number, 6);
    EXPECT_EQ(f.type, TQ_FT_NUMERIC);
    EXPECT_EQ(f.picture, "3#.1#");
    EXPECT_EQ(f.width, 5);
    EXPECT_EQ(f.decimals, 1);

    FieldDefinition def;
    ASSERT_EQ(AuxFile::LookUpFieldDefinition("ITEMS.TQB", "DISCOUNT", def), AuxFile::Lookup::Found);
    EXPECT_EQ(def.label, "Discount, Percent");
    EXPECT_EQ(def.baseType, "NUMERIC");
    EXPECT_EQ(def.displayType, "Numeric");
    EXPECT_EQ(def.picture, "3#.1#");
    EXPECT_EQ(def.validations, std::vector<std::string>{"Value > 0  --  Data Must Be Greater Than Zero"});
    FieldDefinition kept;
    ASSERT_EQ(AuxFile::LookUpFieldDefinition("ITEMS.TQB", "PRODUCT", kept), AuxFile::Lookup::Found);
    EXPECT_EQ(kept.label, "Product") << "the other blocks stay as they were";
  }
  fs::current_path(old);
}

}  // namespace
}  // namespace tq::gui

namespace tq::gui {
namespace {

// A data file made in the designer is in the panel's data file list once
// the designer has closed, and the desktop window is back at its normal
// size.
TEST_F(GuiDataFileDesigner, ANewDataFileJoinsThePanelsListWhenTheDesignerCloses) {
  SetUpProject();
  Script("box yes\n");
  HWND panel = OpenDesktopPanel((project_ / "SALES.TQN").string(), project_.string());
  ASSERT_NE(panel, nullptr);
  HWND desktop = GetParent(panel);
  ASSERT_TRUE(WaitFor([&] { return Find(panel, kDataFilesCombo, "ORDERS.DBF") >= 0; }));
  EXPECT_LT(Find(panel, kDataFilesCombo, "NOTES.DBF"), 0);
  TypeInCombo(panel, kDataFilesCombo, "NOTES.DBF");
  Click(panel, kDataFilesButton);
  HWND child = WaitChild("DATAFILE");
  ASSERT_NE(child, nullptr) << Log();
  HWND designer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (designer = FindWindowExA(child, nullptr, "#32770", nullptr)) != nullptr; }));
  TypeInCombo(designer, kFields, "topic");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
  Click(designer, kEditField);
  HWND field = WaitDialog("Edit Field  -  NOTES.DBF");
  ASSERT_NE(field, nullptr) << Log();
  Click(field, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(field); }));
  ASSERT_TRUE(WaitFor([&] { return Count(designer, kFields, CB_GETCOUNT) == 1; }));
  Click(designer, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); }, 30000)) << Log();
  EXPECT_TRUE(fs::exists(project_ / "NOTES.DBF"));
  EXPECT_TRUE(WaitFor([&] { return Find(panel, kDataFilesCombo, "NOTES.DBF") >= 0; })) << Log();
  EXPECT_TRUE(WaitFor([&] { return !IsIconic(desktop) && !IsZoomed(desktop); }));
  EXPECT_EQ(End(), 0u) << Log();
}

// The designer's Import Fields asks for the source file (cancelled here,
// nothing changes) and Links accepts the design and opens the links
// dialog on the desktop's link file.
TEST_F(GuiDataFileDesigner, ImportFieldsAndLinksOpenTheirDialogs) {
  constexpr int kImport = 107, kLinks = 336;
  SetUpProject();
  const std::string links_before = tq::test::ReadAll((project_ / "SALES.lnk").string());
  HWND panel = OpenDesktopPanel((project_ / "SALES.TQN").string(), project_.string());
  ASSERT_NE(panel, nullptr);
  int orders = -1;
  ASSERT_TRUE(WaitFor([&] { return (orders = Find(panel, kDataFilesCombo, "ORDERS.DBF")) >= 0; }));
  Pick(panel, kDataFilesCombo, orders);
  Click(panel, kDataFilesButton);
  HWND child = WaitChild("DATAFILE");
  ASSERT_NE(child, nullptr);
  HWND designer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (designer = FindWindowExA(child, nullptr, "#32770", nullptr)) != nullptr; }));
  const LRESULT fields = Count(designer, kFields, CB_GETCOUNT);

  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(designer, kImport)));
  Click(designer, kImport);
  ASSERT_TRUE(WaitLog("file open Select Import File")) << Log();
  EXPECT_TRUE(WaitFor([&] { return IsWindowEnabled(designer) != FALSE; }));
  EXPECT_EQ(Count(designer, kFields, CB_GETCOUNT), fields);

  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(designer, kLinks)));
  Click(designer, kLinks);
  HWND links = WaitDialog("File Links");
  ASSERT_NE(links, nullptr) << Log();
  Click(links, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(links); }));
  Click(designer, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); })) << Log();
  EXPECT_EQ(End(), 0u) << Log();
  EXPECT_EQ(tq::test::ReadAll((project_ / "SALES.lnk").string()), links_before);
}

}  // namespace
}  // namespace tq::gui

namespace tq::gui {
namespace {

// The Adjust File list of the field dialog follows the rule of drop-down
// lists: arrows through the dropped list choose nothing, not even
// "Browse..." (whose choice opens a file dialog); the list closing on an
// entry chooses it.
TEST_F(GuiDataFileDesigner, ArrowsThroughTheDroppedAdjustFileListOpenNoDialog) {
  constexpr int kAdjustFile = 127, kAdjustField = 128;
  SetUpProject();
  HWND panel = OpenDesktopPanel((project_ / "SALES.TQN").string(), project_.string());
  ASSERT_NE(panel, nullptr);
  int items = -1;
  ASSERT_TRUE(WaitFor([&] { return (items = Find(panel, kDataFilesCombo, "ITEMS.TQB")) >= 0; }));
  Pick(panel, kDataFilesCombo, items);
  Click(panel, kDataFilesButton);
  HWND child = WaitChild("DATAFILE");
  ASSERT_NE(child, nullptr);
  HWND designer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (designer = FindWindowExA(child, nullptr, "#32770", nullptr)) != nullptr; }));
  Pick(designer, kFields, 0);
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
  Click(designer, kEditField);
  HWND field = WaitDialog("Edit Field  -  ITEMS.TQB");
  ASSERT_NE(field, nullptr) << Log();

  HWND adjust = GetDlgItem(field, kAdjustFile);
  HWND adjust_field = GetDlgItem(field, kAdjustField);
  const int count = Count(field, kAdjustFile, CB_GETCOUNT);
  ASSERT_GE(count, 3) << "the project's files, None and Browse...";
  ASSERT_EQ(Find(field, kAdjustFile, "Browse..."), count - 1);
  const auto selected = [&] { return static_cast<int>(SendMessageA(adjust, CB_GETCURSEL, 0, 0)); };
  const auto dropped = [](HWND combo) { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; };
  const auto arrow_to = [&](int index) {
    const WPARAM key = index > selected() ? VK_DOWN : VK_UP;
    while (selected() != index) {
      const int before = selected();
      PostMessageA(adjust, WM_KEYDOWN, key, 0);
      if (!WaitFor([&] { return selected() != before; })) return false;
    }
    return true;
  };

  SendMessageA(adjust, CB_SETCURSEL, 0, 0);
  SendMessageA(adjust, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(WaitFor([&] { return dropped(adjust); }));
  ASSERT_TRUE(arrow_to(count - 1)) << selected();
  // Each arrow's notification has been handled once the selection moved.
  EXPECT_FALSE(LogHas("Select Adjust File")) << Log();
  EXPECT_TRUE(dropped(adjust));
  EXPECT_EQ(Count(field, kAdjustField, CB_GETCOUNT), 0) << "no file chosen yet";

  // Back on the first file, Enter closes the list on it: chosen, and its
  // fields are offered in the dropped Adjust Field list.
  ASSERT_TRUE(arrow_to(0));
  PostMessageA(adjust, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitFor([&] { return !dropped(adjust); }));
  ASSERT_TRUE(WaitFor([&] { return Count(field, kAdjustField, CB_GETCOUNT) > 0 && dropped(adjust_field); }))
      << Log();
  SendMessageA(adjust_field, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(LogHas("Select Adjust File")) << Log();

  // The list closing on "Browse..." chooses it: the file dialog comes (the
  // script cancels it).
  SendMessageA(adjust, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(WaitFor([&] { return dropped(adjust); }));
  ASSERT_TRUE(arrow_to(Find(field, kAdjustFile, "Browse...")));
  PostMessageA(adjust, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(WaitLog("file open Select Adjust File")) << Log();

  Click(field, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(field); }));
  Click(designer, IDCANCEL);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); })) << Log();
  EXPECT_EQ(End(), 0u) << Log();
}

}  // namespace
}  // namespace tq::gui

namespace tq::gui {
namespace {

// While the import program carries the records over, the frame keeps
// answering: a close asked of it meanwhile is refused, and the design is
// accepted whole.
TEST_F(GuiDataFileDesigner, TheFrameStaysOpenWhileTheRecordsAreCarriedOver) {
  SetUpProject();
  HWND panel = OpenDesktopPanel((project_ / "SALES.TQN").string(), project_.string());
  ASSERT_NE(panel, nullptr);
  int items = -1;
  ASSERT_TRUE(WaitFor([&] { return (items = Find(panel, kDataFilesCombo, "ITEMS.TQB")) >= 0; }));
  Pick(panel, kDataFilesCombo, items);
  Click(panel, kDataFilesButton);
  HWND child = WaitChild("DATAFILE");
  ASSERT_NE(child, nullptr);
  HWND designer = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (designer = FindWindowExA(child, nullptr, "#32770", nullptr)) != nullptr; }));
  TypeInCombo(designer, kFields, "note");
  ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(designer, kEditField)) != FALSE; }));
  Click(designer, kEditField);
  HWND field = WaitDialog("Edit Field  -  ITEMS.TQB");
  ASSERT_NE(field, nullptr);
  Click(field, IDOK);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(field); }));
  ASSERT_TRUE(Settled());

  // OK, and at once a close of the frame: it comes while the records are
  // carried over (the question is answered Yes by the script).
  Click(designer, IDOK);
  PostMessageA(frame_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(child); }, 30000)) << Log();
  ASSERT_TRUE(Settled()) << "the program still answers";
  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_TRUE(LogHas("Contains Data")) << Log();
  EXPECT_EQ(End(), 0u) << Log();

  const fs::path old = fs::current_path();
  fs::current_path(project_);
  {
    ScopedEnv ini("TARQUIL_INI", Ini());
    DataFile df("TQC3.DLL", "ITEMS.TQB", false);
    ASSERT_TRUE(df.Usable());
    EXPECT_EQ(df.FieldCount(), 6);
    EXPECT_EQ(df.RecordCount(), 7);
  }
  fs::current_path(old);
}

}  // namespace
}  // namespace tq::gui
