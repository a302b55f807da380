#ifndef NUV_TESTS_LOADEDPLUGIN_H
#define NUV_TESTS_LOADEDPLUGIN_H

#include "DynamicLibrary.h"
#include "nuv/LogListener.h"

#include <string>

namespace testing_support {

/// The shipped console log module, loaded into this process, where the fake core stands in
/// for nuv_core. Its listener is the one it handed to the fake Log::addListener.
class LoadedPlugin {
public:
  LoadedPlugin();

  nuv::platform::DynamicLibrary& library() { return module; }
  /// The listener the module attached, or null when it attached none.
  nuv::LogListener* listener() const { return attached; }

private:
  nuv::platform::DynamicLibrary module;
  nuv::LogListener* attached = nullptr;
};

} // namespace testing_support

#endif
