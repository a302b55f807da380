// Loads the shipped console log module onto the fake core this program is linked with, and
// reports on standard output: each call the fake receives, then "loaded" or
// "failed to load: REASON".
#include "FakeCore.h"

#include "DynamicLibrary.h"
#include "ProgramLocation.h"

using nuv::platform::DynamicLibrary;
using nuv::platform::executableDirectory;

int main() {
  fake::echoCallsToStandardOutput();
  DynamicLibrary module(executableDirectory() + NUV_LIBRARY_FOLDER + NUV_CONSOLELOG_FILE);
  fake::writeToStandardOutput(module.isLoaded() ? "loaded\n" : "failed to load: " + module.error() + "\n");
  return module.isLoaded() ? 0 : 1;
}
