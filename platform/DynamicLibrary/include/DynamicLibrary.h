#ifndef NUV_PLATFORM_DYNAMICLIBRARY_H
#define NUV_PLATFORM_DYNAMICLIBRARY_H

#include <string>

namespace nuv::platform {

/// A module loaded by its full path. Its dependencies are bound as the platform binds them:
/// by name, to modules already loaded or found beside it, never in the current directory.
class DynamicLibrary {
public:
  /// Loads the module at `path` (UTF-8), which must be a full path: a bare name would have
  /// the platform search for it. On failure the library is not loaded and error() tells the
  /// platform's reason.
  explicit DynamicLibrary(const std::string& path);
  /// Unloads the module, unless it was released or unloaded already.
  ~DynamicLibrary();
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&&) = delete;
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool isLoaded() const { return handle != nullptr; }
  const std::string& error() const { return reason; }
  /// The platform's handle: a dlopen handle, or the Windows HMODULE.
  void* nativeHandle() const { return handle; }

  /// Unloads the module now; false, with error() set, when the platform refuses.
  bool unload();
  /// Leaves the module loaded until the process ends.
  void release() { handle = nullptr; }

private:
  void* handle = nullptr;
  std::string reason;
};

} // namespace nuv::platform

#endif
