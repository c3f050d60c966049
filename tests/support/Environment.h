#pragma once

// Sets and removes the process's environment variables as the program's getenv sees them.
// On Windows a variable cannot hold an empty value: setting "" removes it.

#include <stdlib.h>

namespace pagetap::test {

inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

inline void UnsetEnvironment(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

}  // namespace pagetap::test
