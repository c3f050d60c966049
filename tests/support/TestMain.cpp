/*
 * Calls myCurl::GlobalInit once before gtest parses its flags and runs every test.
 */
#include "http/HttpRequest.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  myCurl::GlobalInit();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
