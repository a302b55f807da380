/*
 * Loads one module with dlopen, resolving its functions at once so that a missing one fails the
 * load.
 */
#include "ModuleLoading.h"

#include <cstdio>
#include <dlfcn.h>

namespace {
void* module = nullptr;
}

bool loadModule(const std::string& path) {
  module = dlopen(path.c_str(), RTLD_NOW);
  if (module == nullptr)
    std::fprintf(stderr, "consumer_host: %s\n", dlerror());
  return module != nullptr;
}

void unloadModule() {
  if (module != nullptr)
    dlclose(module);
}
