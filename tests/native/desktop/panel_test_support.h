#pragma once
// Fixtures of the desktop panel and options tests: a project folder with a
// settings file of its own, the scripted user interface, and a host that
// records what the panel asks of its window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/settings.h"
#include "common/ui.h"
#include "panel/desktop_panel.h"
#include "native/generator/gen_test_support.h"
#include "support/test_support.h"

namespace tq::paneltest {

// Everything the panel asks of its view, as text in the order asked:
//   "hook+" / "hook-"             keyboard hook installed / removed
//   "modified:1"                  the modified state shown
//   "mode:2"                      the watcher's mode
//   "watch:CMD"                   a watched start
//   "start:CMD@SHOW"              a start nobody waits for
//   "designer:CAPTION|FILE"       a designer opened (menu: "|TITLE" follows)
//   "errors:FILE"                 the "Compile Errors" window
class FakeHost : public PanelHost {
 public:
  std::vector<std::string> events;
  bool watched_starts = true;    // what StartWatched answers
  unsigned start_result = 33;    // what StartProgram answers

  void InstallHook() override { events.push_back("hook+"); }
  void RemoveHook() override { events.push_back("hook-"); }
  void ModifiedChanged(bool modified) override {
    events.push_back(std::string("modified:") + (modified ? "1" : "0"));
  }
  void SetWatchMode(int mode) override { events.push_back("mode:" + std::to_string(mode)); }
  bool StartWatched(const std::string& command) override {
    events.push_back("watch:" + command);
    return watched_starts;
  }
  unsigned StartProgram(const std::string& command, int show) override {
    events.push_back("start:" + command + "@" + std::to_string(show));
    return start_result;
  }
  void ShowErrors(const std::string& file) override { events.push_back("errors:" + file); }
  void ShowNote(const std::string& text) override { events.push_back("note:" + text); }
  void OpenDataFileDesigner(const std::string& caption, const std::string& file) override {
    events.push_back("designer:" + caption + "|" + file);
  }
  void OpenWindowDesigner(const std::string& caption, const std::string& file) override {
    events.push_back("designer:" + caption + "|" + file);
  }
  void OpenMenuDesigner(const std::string& caption, const std::string& file,
                        const std::string& title, DesktopFile&) override {
    events.push_back("designer:" + caption + "|" + file + "|" + title);
  }

  // The events that begin with `prefix`, in order.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  std::string LastHook() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (*it == "hook+" || *it == "hook-") return *it;
    return {};
  }
  std::string LastMode() const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->rfind("mode:", 0) == 0) return *it;
    return {};
  }
};

// A project folder holding the files of tests/data/panel, a settings file
// of its own, and the desktop APP.
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() : ini_("TARQUIL_INI", dir_.file("Tarquil.Ini")) {}

  // Copies fixture files of tests/data/panel into the project folder.
  void CopyFixtures(const std::vector<std::string>& names) {
    for (const std::string& n : names)
      test::WriteAll(dir_.file(n), test::ReadAll(gentest::TestData("panel/" + n)));
  }
  void CopyAllFixtures() {
    CopyFixtures({"APP.TQM", "CUSTOMER.TQW", "ORDERS.TQW", "LOOSE.TQW", "EXTRA.TQW", "SALES.REP",
                  "STOCK.DBF", "Default.ICO", "Default.tqm"});
  }
  // Writes APP.TQN with these lines of [Generic App].
  void WriteDesktop(const std::vector<std::string>& keys) {
    std::string text = "[Generic App]\r\n";
    for (const std::string& k : keys) text += k + "\r\n";
    test::WriteAll(dir_.file("APP.TQN"), text);
  }
  DesktopPanelModel& OpenPanel(const std::string& name = "APP") {
    panel_ = std::make_unique<DesktopPanelModel>(name, host_, 0);
    panel_->Initialise();
    return *panel_;
  }
  // Forgets what was shown and asked so far.
  void Forget() {
    ui_.messages.clear();
    ui_.file_dialogs.clear();
    host_.events.clear();
  }
  // The kit copied into the project folder as KIT, made the source directory.
  std::string UseKit() {
    std::filesystem::copy(gentest::KitDir(), dir_.path() / "KIT",
                          std::filesystem::copy_options::recursive);
    const std::string kit = dir_.file("KIT");
    settings::SetTarquilSource(kit.c_str());
    return kit;
  }

  test::TempDir dir_;
  gentest::ScopedEnv ini_;
  ScriptedUI ui_;
  FakeHost host_;
  std::unique_ptr<DesktopPanelModel> panel_;
};

}  // namespace tq::paneltest
