/*
 * Checks how a child window asks for a save name and builds its caption. Each case scripts one
 * dialog answer, calls AskSaveAsName, then reads back the dialog request and messages that the
 * shared UI recorded, so the records are emptied before each case.
 */
#include "shell/core/child_kinds.h"

#include <gtest/gtest.h>

#include <string>

#include "shell_fixture.h"

namespace tq::shell {
namespace {

using SaveAsTest = test::ShellTest;

TEST_F(SaveAsTest, TheKindsDialogAndExtensionRule) {
  struct Case {
    ChildKind kind;
    const char* answer;
    const char* expected;   // "" when nothing is saved
    int message;            // shown instead, owned by the child
    const char* title;
    const char* filter_start;
  };
  // The name decides the outcome: a missing extension is added (NEW becomes NEW.TQN), while a
  // wrong extension or an overlong name gives a message and an empty result.
  const Case cases[] = {
      {ChildKind::Desktop, "C:\\P\\NEW", "C:\\P\\NEW.TQN", 0, "Save Desktop As:", "Desktop Files"},
      {ChildKind::WindowDesigner, "orders.tqw", "orders.tqw", 0, "Save Window As:", "Windows"},
      {ChildKind::MenuDesigner, "MAIN.TQW", "", 735, "Save Menu As:", "Menus"},
      {ChildKind::DataFileDesigner, "CLIENTS.DBF", "CLIENTS.DBF", 0, "Save DataFile As:", "XBase"},
      {ChildKind::DataFileDesigner, "TOO LONG.DBF", "", 734, "Save DataFile As:", "XBase"},
  };
  for (const Case& c : cases) {
    ui_.messages.clear();
    ui_.file_dialogs.clear();
    ui_.file_answers = {c.answer};
    EXPECT_EQ(AskSaveAsName(c.kind, 77, "C:\\OLD\\CURRENT.X"), c.expected) << c.answer;
    ASSERT_EQ(ui_.file_dialogs.size(), 1u);
    const FileDialogRequest& r = ui_.file_dialogs[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.owner, 77u);
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.filter.rfind(c.filter_start, 0), 0u) << r.filter;
    // Just the file part of the old path is offered as the starting name.
    EXPECT_EQ(r.initial, "CURRENT.X");
    if (c.message) {
      ASSERT_EQ(ui_.Numbers(), std::vector<int>{c.message}) << c.answer;
      EXPECT_EQ(ui_.messages[0].message.owner, 77u);
    } else {
      EXPECT_TRUE(ui_.messages.empty()) << c.answer;
    }
  }
  // With no scripted answer left, the dialog counts as cancelled.
  ui_.file_answers.clear();
  EXPECT_EQ(AskSaveAsName(ChildKind::Desktop, 0, "A.TQN"), "") << "cancelled";
}

TEST(ChildCaptionTest, KindCaptionThenFile) {
  EXPECT_EQ(ChildCaption(ChildKind::Desktop, "SHOP.TQN"), "Tarquil Desktop  --  SHOP.TQN");
  EXPECT_EQ(ChildCaption(ChildKind::MenuDesigner, "M.TQM"), "Menu  --  M.TQM");
}

}  // namespace
}  // namespace tq::shell
