#ifndef NUV_HOST_MODULES_H
#define NUV_HOST_MODULES_H

#include "DynamicLibrary.h"

#include <optional>
#include <string>
#include <vector>

namespace nuv_host {

/// The plug-in modules the host loaded, in the order it loaded them. Whatever is still
/// loaded when it ends is unloaded, the last loaded first.
class LoadedModules {
public:
  LoadedModules() = default;
  ~LoadedModules();
  LoadedModules(const LoadedModules&) = delete;
  LoadedModules& operator=(const LoadedModules&) = delete;

  /// Loads the module at the full path; on failure returns why, naming the path and giving
  /// the platform's reason.
  std::optional<std::string> load(const std::string& fullPath);
  /// Unloads every module, the last loaded first; returns why, for each the platform kept.
  std::vector<std::string> unloadAll();
  /// Leaves every module loaded; the platform detaches them when the process ends.
  void keepUntilExit();

private:
  struct Module {
    std::string path;
    nuv::platform::DynamicLibrary library;
  };
  std::vector<Module> modules;
};

} // namespace nuv_host

#endif
