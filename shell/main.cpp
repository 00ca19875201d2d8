// Tarquil.exe: program entry.
//
// The dialogs use the system's standard dialog class and controls: the
// custom dialog-control library that the program once loaded at start has
// no successor, so nothing is loaded in its place. The meter control
// library MyMeter.DLL is ours and is loaded by name.
#include <windows.h>

#include <memory>
#include <new>

#include "common/messages.h"
#include "common/settings.h"
#include "common/string_numbers.h"
#include "common/ui.h"
#include "dataaccess/data_file.h"
#include "shell/application.h"
#include "shell/core/script_ui.h"
#include "shell/core/task_watcher.h"
#include "shell/main_frame.h"
#include "shell/win32_ui.h"
#include "shell/win32_watcher.h"

namespace {

// Out of memory: say so and let the allocation be tried again. The box is
// shown directly, without formatting, as nothing more can be allocated.
void NoMemoryLeft() {
  MessageBoxA(nullptr, "Unable To Allocate Memory ...  NO MEMORY LEFT", tq::kAppCaption,
              MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace

// The task-exit notification callback, exported by name (plain C calling
// convention, so the name stays undecorated): notification 5 (a program
// ended) for the watched program completes the watch; it answers 1 for that
// and 0 for everything else.
extern "C" __declspec(dllexport) int NOTIFYREGISTERCALLBACK(WORD id, DWORD data) {
  tq::shell::TaskWatcher* watcher = tq::shell::ProgramWatcher();
  return watcher ? watcher->Notify(id, watcher->ProgramId(), data) : 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
  std::set_new_handler(NoMemoryLeft);
  // The designer's maintenance respects the lock files of a multi-user
  // application beside its data files.
  tq::DataFile::RespectApplicationLocks(true);

  tq::shell::Win32UI win32_ui(instance);
  tq::SetUI(&win32_ui);
  tq::shell::Win32UI::InstallPasswordPrompt(&win32_ui);
  // GUI tests drive the program through a script of answers.
  std::unique_ptr<tq::shell::ScriptFileUI> script;
  if (const std::string file = tq::shell::ScriptFileFromEnvironment(); !file.empty()) {
    script = std::make_unique<tq::shell::ScriptFileUI>(win32_ui);
    if (script->Load(file))
      tq::SetUI(script.get());
    else
      script.reset();
  }

  HMODULE meter = LoadLibraryA("mymeter.dll");
  if (!meter) tq::MessageError(tq::kStrNoMeterLibrary);

  tq::shell::Win32WatcherPort port;
  tq::shell::TaskWatcher watcher(port);
  tq::shell::SetProgramWatcher(&watcher);

  const int status = tq::shell::RunApplication(instance, command_line, show, script.get());

  tq::settings::SetWorkingDir();
  tq::shell::SetProgramWatcher(nullptr);
  if (meter) FreeLibrary(meter);
  tq::shell::Win32UI::InstallPasswordPrompt(nullptr);
  tq::SetUI(nullptr);
  return status;
}
