#pragma once

// The Windows program from its window to its exit code, on the calling thread, which becomes
// the UI thread. The process must be set up first (win32/ProcessSetup.h).

// Makes the main dialog, shows it with `show_command` (a ShowWindow command) and runs the
// message loop until the dialog is closed. Returns 2 after Cancel, or 0 when the dialog could
// not be made.
int Run(int show_command);
