// Loads the console log plug-in from the installed package, logs a message and its result
// through the framework's log, and unloads the plug-in.
#include "ModuleLoading.h"

#include <nuv/Log.h>

int main() {
  if (!loadModule(CONSOLELOG_MODULE))
    return 1;
  nuv::Log::info(L"%s", L"A host built against the installed package");
  nuv::Log::result(true);
  unloadModule();
  return 0;
}
