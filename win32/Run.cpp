#include "win32/Run.h"

#include "platform/Workers.h"
#include "win32/CMessageLoop.h"
#include "win32/CWin32Dialog.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>

namespace {

// Running transfers end within about 100 ms once shutdown is requested.
constexpr std::chrono::seconds kWorkerGrace{2};

}  // namespace

int Run(int show_command) {
  CMessageLoop loop;
  CWin32Dialog dialog;
  if (!dialog.Create()) return 0;
  ShowWindow(dialog.Handle(), show_command);
  const int exit_code = loop.Run();

  // Workers hold plain pointers into the catalogue, which goes with the dialog. A worker that
  // has not ended in time must not find it freed, nor the process's objects being destroyed,
  // so then the process ends here.
  RequestShutdown();
  if (!WaitForWorkers(kWorkerGrace)) std::_Exit(exit_code);
  return exit_code;
}
