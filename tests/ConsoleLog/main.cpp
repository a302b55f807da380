// The listener and lifecycle tests, or with "--load-and-exit" a process that loads the module,
// echoes every call it makes on the fake core, and ends with the module still loaded.
#include "FakeCore.h"
#include "LoadedPlugin.h"

#include <gmock/gmock.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--load-and-exit") == 0) {
    fake::echoCallsToStandardOutput();
    testing_support::LoadedPlugin plugin;
    plugin.library().release();
    return plugin.listener() ? 0 : 1;
  }
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
