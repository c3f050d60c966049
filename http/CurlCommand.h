#pragma once

// The workbench's transfer as a command line for the curl program, for a person to run or share.

#include "http/RequestKind.h"
#include "http/TransferSwitches.h"
#include "http/Workbench.h"

#include <string>

// The curl command line that makes the same request as the workbench's transfer of `form`,
// quoted for a POSIX shell, in the form's own bytes (its code page). Each text ends at its first
// NUL byte, as the transfer's does.
std::string CurlCommand(RequestKind kind, const FormSnapshotTexts& form,
                        const myCurl::SwitchValues& switches);
