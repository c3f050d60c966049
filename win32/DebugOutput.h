#pragma once

// The dialog's debug output: the system debugger's output, and a listener in the process
// while one is set, which is how a test reads what the dialog wrote there. UI thread only.

#include <functional>
#include <string_view>

using DebugListener = std::function<void(std::u16string_view text)>;

// Replaces the listener; an empty one removes it. Returns the one it replaced.
DebugListener SetDebugListener(DebugListener listener);

void WriteDebugOutput(std::u16string_view text);
