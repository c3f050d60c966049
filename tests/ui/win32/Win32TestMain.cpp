// The UI tests on the Win32 face run the real dialog on the thread that runs the tests, set up
// as the program sets up its own. Death tests start the test program afresh.

#include "win32/ProcessSetup.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const CProcessSetup setup;
  return RUN_ALL_TESTS();
}
