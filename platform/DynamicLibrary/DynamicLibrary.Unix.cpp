/*
 * Owns one dlopen handle; null means there is nothing to close.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>
#include <utility>

namespace nuv::platform {

namespace {
std::string lastError() {
  const char* message = dlerror();
  return message ? message : "unknown error";
}
} // namespace

// RTLD_NOW makes an unresolved symbol fail here, not at its first call.
DynamicLibrary::DynamicLibrary(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle == nullptr)
    reason = lastError();
}

DynamicLibrary::~DynamicLibrary() {
  if (handle != nullptr)
    dlclose(handle);
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)), reason(std::move(other.reason)) {}

bool DynamicLibrary::unload() {
  if (handle == nullptr)
    return true;
  // dlclose returns 0 on success.
  const bool unloaded = dlclose(handle) == 0;
  if (!unloaded)
    reason = lastError();
  // Cleared even after a refusal, so the destructor does not close the handle again.
  handle = nullptr;
  return unloaded;
}

} // namespace nuv::platform
