/*
 * Exercises the settings dialogs through their models, without a window: the first run's name,
 * company and compiler, the compiler directories, and the two editor choices. A test fills a
 * model's fields as a dialog would, calls Ok, and reads the result back through the settings
 * functions or the text of the settings file. Messages and file dialogs land in the fixture's
 * scripted ui_, which also supplies the answers. The fixture gives each test a settings file of
 * its own, so what one test stores does not reach the next.
 */
#include "shell/core/settings_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "common/settings.h"
#include "platform/profile.h"
#include "shell_fixture.h"

namespace tq::shell {
namespace {

using SettingsDialogs = test::ShellTest;

// The name is checked before the company: with both empty only 261 is shown, and 262 needs a name
// to be there.
TEST_F(SettingsDialogs, FirstRunNeedsNameAndCompany) {
  struct Case {
    const char* user;
    const char* company;
    bool ok;
    int message;
  };
  const Case cases[] = {
      {"", "", false, 261},
      {"", "Acme", false, 261},
      {"Ann", "", false, 262},
  };
  for (const Case& c : cases) {
    // The scripted interface lives for the whole test, and the check below compares the full list,
    // so an earlier case's message would make it fail.
    ui_.messages.clear();
    FirstRunModel m;
    m.user_name = c.user;
    m.company_name = c.company;
    EXPECT_EQ(m.Ok(0), c.ok) << c.user << "/" << c.company;
    ASSERT_EQ(ui_.Numbers(), std::vector<int>{c.message});
  }
  EXPECT_EQ(Ini(), "") << "a refused OK writes nothing";
}

TEST_F(SettingsDialogs, FirstRunWritesNameCompanyAndTheChosenCompiler) {
  FirstRunModel m;
  // Stored text has a limit: of the 140 characters given, 129 come back.
  m.user_name = std::string(140, 'u');
  m.company_name = "Acme";
  m.compiler = FirstRunModel::CompilerOfButton(FirstRunModel::kVisual);
  ASSERT_TRUE(m.Ok(0));
  EXPECT_EQ(std::string(settings::UserName()), std::string(129, 'u'));
  EXPECT_STREQ(settings::CompanyName(), "Acme");
  EXPECT_EQ(settings::Compiler(), settings::kVisual);
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SettingsDialogs, FirstRunWithoutACompilerLeavesItUnwritten) {
  FirstRunModel m;
  m.user_name = "Ann";
  m.company_name = "Acme";
  ASSERT_TRUE(m.Ok(0));
  EXPECT_EQ(Ini().find("Compiler"), std::string::npos);
}

TEST(FirstRunButtons, EachButtonHasItsCompiler) {
  EXPECT_EQ(FirstRunModel::CompilerOfButton(2903), settings::kBorland);
  EXPECT_EQ(FirstRunModel::CompilerOfButton(2904), settings::kTurbo);
  EXPECT_EQ(FirstRunModel::CompilerOfButton(2907), settings::kMicrosoft);
  EXPECT_EQ(FirstRunModel::CompilerOfButton(2909), settings::kVisual);
  EXPECT_EQ(FirstRunModel::CompilerOfButton(2908), settings::kOtherCompiler);
  EXPECT_EQ(FirstRunModel::CompilerOfButton(2905), 0);
  // The two mappings must be inverses for these five buttons, so that a compiler leads back to the
  // button it came from.
  for (int button : {2903, 2904, 2907, 2909, 2908})
    EXPECT_EQ(FirstRunModel::ButtonOfCompiler(FirstRunModel::CompilerOfButton(button)), button);
  EXPECT_EQ(FirstRunModel::ButtonOfCompiler(settings::kWatcom), 0) << "no button";
  EXPECT_EQ(FirstRunModel::ButtonOfCompiler(0), 0);
}

TEST_F(SettingsDialogs, AFoundMingwCompilerIsChosenAtFirstAndStoredAsOther) {
  EXPECT_EQ(FirstRunModel(false).compiler, 0) << "nothing found: none chosen, as before";
  FirstRunModel m(true);
  EXPECT_EQ(m.compiler, settings::kOtherCompiler);
  m.user_name = "Ann";
  m.company_name = "Acme";
  ASSERT_TRUE(m.Ok(0));
  EXPECT_EQ(settings::Compiler(), settings::kOtherCompiler);
  EXPECT_NE(Ini().find("Compiler=Other"), std::string::npos) << Ini();
}

TEST_F(SettingsDialogs, DirectoriesShowTheSettingsAndTheirDefaults) {
  settings::SetCompiler(settings::kBorland);
  settings::SetTarquilSource("D:\\KIT");
  DirectoriesModel m;
  m.Load();
  EXPECT_EQ(m.include, "C:\\BORLANDC\\INCLUDE;");
  EXPECT_EQ(m.library, "C:\\BORLANDC\\LIB;");
  EXPECT_EQ(m.source, "D:\\KIT");

  // A stored include path outlasts a change of compiler, while the library path, never stored
  // here, follows the compiler from the Borland to the Watcom folder.
  settings::SetCompilerInclude("X:\\INC");
  settings::SetCompiler(settings::kWatcom);
  m.Load();
  EXPECT_EQ(m.include, "X:\\INC");
  EXPECT_EQ(m.library, "C:\\WATCOM\\LIBRARY;");

  // Default replaces the stored include path and source directory in the model as well, taking the
  // compiler's paths from the current compiler, Watcom.
  m.Default();
  EXPECT_EQ(m.include, "C:\\WATCOM\\INCLUDE;");
  EXPECT_EQ(m.library, "C:\\WATCOM\\LIBRARY;");
  EXPECT_EQ(m.source, "C:\\TQ4W\\SOURCE");
}

TEST_F(SettingsDialogs, DirectoriesOkWritesTheThreeKeys) {
  DirectoriesModel m;
  m.include = "I:\\A;I:\\B;";
  m.library = std::string(200, 'L');
  m.source = "S:\\KIT";
  m.Ok();
  EXPECT_STREQ(settings::CompilerInclude(), "I:\\A;I:\\B;");
  EXPECT_EQ(std::string(settings::CompilerLibrary()), std::string(129, 'L'));
  EXPECT_STREQ(settings::TarquilSource(), "S:\\KIT");
}

TEST_F(SettingsDialogs, EditorDialogsEditTheirOwnSetting) {
  struct Case {
    EditorDialogModel::Which which;
    const char* caption;
    const char* title;
    const char* def;
    const char* key;
  };
  const Case cases[] = {
      {EditorDialogModel::kIconEditor, "Icon Editor", "Icon Editor Name", "Workshop", "IconEditor"},
      {EditorDialogModel::kCustomEditor, "Custom File Editor", "Custom Editor Name", "Default",
       "CustomEditor"},
  };
  for (const Case& c : cases) {
    EditorDialogModel m(c.which);
    m.Load();
    EXPECT_EQ(m.text, c.def);
    EXPECT_STREQ(m.Caption(), c.caption);
    EXPECT_STREQ(m.BrowseTitle(), c.title);

    ui_.file_dialogs.clear();
    // One answer for two calls of Browse: the first takes it, and the second finds none and counts
    // as cancelled.
    ui_.file_answers = {"C:\\TOOLS\\EDIT.EXE"};
    m.text = "C:\\OLD.EXE";
    ASSERT_TRUE(m.Browse(0));
    ASSERT_EQ(ui_.file_dialogs.size(), 1u);
    const FileDialogRequest& r = ui_.file_dialogs[0];
    EXPECT_EQ(r.title, c.title);
    EXPECT_EQ(r.initial, "C:\\OLD.EXE");
    // The filter holds zero bytes between its parts, so the length is given: 16+1+5+1 for each of
    // the two pairs makes 46. Without it the string would end after the first 16 characters.
    EXPECT_EQ(r.filter, std::string("Exe Files (.EXE)\0*.EXE\0Bat Files (.BAT)\0*.BAT\0", 46));
    EXPECT_EQ(r.default_ext, "EXE");
    EXPECT_NE(r.flags & 0x8u, 0u) << "the folder stays unchanged";
    EXPECT_EQ(m.text, "C:\\TOOLS\\EDIT.EXE");

    m.Ok();
    // Read by key rather than through a settings function, which shows that each dialog writes its
    // own key.
    EXPECT_EQ(platform::ProfileString("Tarquil", c.key, "", settings::SettingsFile()),
              "C:\\TOOLS\\EDIT.EXE");
    // A cancelled browse keeps the field; Default puts the standard value.
    EXPECT_FALSE(m.Browse(0));
    EXPECT_EQ(m.text, "C:\\TOOLS\\EDIT.EXE");
    m.Default();
    EXPECT_EQ(m.text, c.def);
  }
  EXPECT_STREQ(EditorDialogModel(EditorDialogModel::kCustomEditor).Label(), "Custom &Editor");
}

}  // namespace
}  // namespace tq::shell
