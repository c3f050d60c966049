// The Windows program's entry point. The command line is ignored.

#include "win32/ProcessSetup.h"
#include "win32/Run.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show_command) {
  const CProcessSetup setup;
  return Run(show_command);
}
