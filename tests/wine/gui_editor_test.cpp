// Open File: the plain editor window, and the custom editor instead of it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "gui_harness.h"

namespace tq::gui {
namespace {

// Opens text files in the running program and checks the editor window by its text, its selection,
// the status line and the file on disk. A script written before Start answers the file dialog and
// the questions, and the log shows which of them appeared. Steps that the program finishes in its
// own time are waited for, while sent messages have taken effect on return.
constexpr UINT kQueryModified = WM_USER + 1;   // to the status line

class GuiEditor : public TarquilTest {
 protected:
  HWND Edit(HWND editor) const { return FindWindowExA(editor, nullptr, "Edit", nullptr); }
  bool ShowsModified() const { return SendMessageA(StatusLine(), kQueryModified, 0, 0) != 0; }
  // Goes straight to the control, so neither keyboard focus nor a message queue is involved; the 1
  // is the repeat count.
  void Key(HWND w, char c) const { SendMessageA(w, WM_CHAR, static_cast<WPARAM>(c), 1); }
  // Opens `file` with Open File and answers the editor window.
  HWND OpenInEditor() {
    Command(24332);
    return WaitChild("EDITFILE");
  }
};

TEST_F(GuiEditor, OpenFileEditsAndSavesTheTextInAMaximisedWindow) {
  const std::string notes = dir_.file("NOTES.TXT");
  tq::test::WriteAll(notes, "line one\nline two\n");
  Configure();
  Script("file " + notes + "\n");
  ASSERT_TRUE(Start());
  HWND editor = OpenInEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(LogHas("file open Open Text File | *.* |"));
  EXPECT_EQ(TextOf(editor), "Edit File");
  EXPECT_TRUE(IsZoomed(editor));
  HWND edit = Edit(editor);
  ASSERT_NE(edit, nullptr);
  // The file has bare line feeds, but an edit control breaks lines at CR LF, so the text is
  // converted on loading.
  EXPECT_EQ(TextOf(edit), "line one\r\nline two\r\n");

  // While the child is maximised the File popup still reads "Open, Save, Exit".
  SendMessageA(frame_, WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP | MF_HILITE),
               reinterpret_cast<LPARAM>(GetMenu(frame_)));
  EXPECT_EQ(TextOf(StatusLine()), "Open, Save, Exit");
  // Flags of 0xFFFF with no menu handle are how Windows reports that the menu has closed.
  SendMessageA(frame_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);

  EXPECT_FALSE(ShowsModified());
  Key(edit, 'X');
  EXPECT_TRUE(ShowsModified());
  Command(24333);
  // Saving writes the control's CR LF line ends, not the line feeds the file came with.
  ASSERT_TRUE(WaitFor([&] { return tq::test::ReadAll(notes) == "Xline one\r\nline two\r\n"; }));
  EXPECT_FALSE(ShowsModified());

  Command(24340);   // closes the editor only
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
  EXPECT_TRUE(IsWindow(frame_));
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiEditor, AChangedTextAsksBeforeItsWindowCloses) {
  const std::string notes = dir_.file("A.TXT");
  tq::test::WriteAll(notes, "kept");
  Configure();
  // The first close is cancelled and keeps the window; the second is answered No and drops the
  // change.
  Script("file " + notes + "\nbox cancel\nbox no\n");
  ASSERT_TRUE(Start());
  HWND editor = OpenInEditor();
  ASSERT_NE(editor, nullptr);
  Key(Edit(editor), 'Z');
  // Posted so that the test does not wait inside the call while the question is up.
  PostMessageA(editor, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitLog("QuestionCancel 2: " + notes + " Has Changed ... Save It?"));
  EXPECT_TRUE(IsWindow(editor));
  PostMessageA(editor, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
  EXPECT_EQ(tq::test::ReadAll(notes), "kept");
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiEditor, FindNextWithoutASearchOpensTheFindDialog) {
  const std::string notes = dir_.file("B.TXT");
  tq::test::WriteAll(notes, "alpha beta gamma beta");
  Configure();
  Script("file " + notes + "\n");
  ASSERT_TRUE(Start());
  HWND editor = OpenInEditor();
  ASSERT_NE(editor, nullptr);
  HWND edit = Edit(editor);
  // The search starts from the caret, so it is put before the first "beta".
  SendMessageA(edit, EM_SETSEL, 0, 0);

  Command(24328);   // F3
  HWND find = WaitDialog("Find");
  ASSERT_NE(find, nullptr);
  constexpr int kFindWhat = 1152;
  Type(find, kFindWhat, "beta");
  Click(find, IDOK);
  // "alpha " is 6 characters, so the first match runs from 6 to 10 and the next from 17 to 21; the
  // result packs the start in the low word and the end in the high word.
  ASSERT_TRUE(WaitFor([&] { return SendMessageA(edit, EM_GETSEL, 0, 0) == MAKELRESULT(6, 10); }));
  // F3 again goes on to the next one, then finds no more.
  Command(24328);
  ASSERT_TRUE(WaitFor([&] { return SendMessageA(edit, EM_GETSEL, 0, 0) == MAKELRESULT(17, 21); }));
  Command(24328);
  EXPECT_TRUE(WaitLog("Cannot Find: beta"));
  EXPECT_EQ(End(), 0u);
}

TEST_F(GuiEditor, ACustomEditorIsStartedInstead) {
  const std::string notes = dir_.file("C.TXT");
  tq::test::WriteAll(notes, "");
  // The program named does not exist, so the warning itself proves that the custom editor was
  // tried.
  Configure("CustomEditor=NoSuchEditor.exe\r\n");
  Script("file " + notes + "\n");
  ASSERT_TRUE(Start());
  Command(24332);
  EXPECT_TRUE(WaitLog("box 6002 Warning 1: NoSuchEditor.exe --  File Not Found"));
  // A failed start does not fall back to the built-in editor.
  EXPECT_EQ(WaitChild("EDITFILE", 1000), nullptr);
  EXPECT_EQ(End(), 0u);
}

}  // namespace
}  // namespace tq::gui
