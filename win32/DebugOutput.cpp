/*
 * Sends each debug text to the system debugger as wide text, then to the listener, if one is set;
 * replacing the listener hands back the previous one.
 */
#include "win32/DebugOutput.h"

#include "win32/WideText.h"

#include <windows.h>

#include <string>
#include <utility>

namespace {

DebugListener& Listener() {
  static DebugListener listener;
  return listener;
}

}  // namespace

DebugListener SetDebugListener(DebugListener listener) {
  return std::exchange(Listener(), std::move(listener));
}

void WriteDebugOutput(std::u16string_view text) {
  OutputDebugStringW(ToWide(text).c_str());
  if (Listener()) Listener()(text);
}
