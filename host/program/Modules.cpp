#include "Modules.h"

namespace nuv_host {

LoadedModules::~LoadedModules() {
  while (!modules.empty())
    modules.pop_back();
}

std::optional<std::string> LoadedModules::load(const std::string& fullPath) {
  nuv::platform::DynamicLibrary library(fullPath);
  if (!library.isLoaded())
    return "cannot load module " + fullPath + ": " + library.error();
  modules.push_back({fullPath, std::move(library)});
  return std::nullopt;
}

std::vector<std::string> LoadedModules::unloadAll() {
  std::vector<std::string> failures;
  for (; !modules.empty(); modules.pop_back()) {
    Module& module = modules.back();
    if (!module.library.unload())
      failures.push_back("cannot unload module " + module.path + ": " + module.library.error());
  }
  return failures;
}

void LoadedModules::keepUntilExit() {
  for (Module& module : modules)
    module.library.release();
  modules.clear();
}

} // namespace nuv_host
