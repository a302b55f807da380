// The console tests, or with "--scenario NAME" one scenario on this process's own standard
// output, for a test that runs this program on a terminal or a file.
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--scenario") == 0)
    return scenarios::loadPlugin() && scenarios::run(argv[2]) ? 0 : 3;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
