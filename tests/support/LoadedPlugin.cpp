/*
 * Loads the shipped module and, once recordTonesOf accepts it, takes the last listener in the fake
 * core's list; otherwise the listener stays null.
 */
#include "LoadedPlugin.h"

#include "FakeCore.h"
#include "TestPaths.h"
#include "ToneRecorder.h"

namespace testing_support {

LoadedPlugin::LoadedPlugin() : module(shippedFile(pluginFileName())) {
  if (!module.isLoaded() || !recordTonesOf(module.nativeHandle()))
    return;
  if (!fake::addedListeners().empty())
    attached = fake::addedListeners().back();
}

} // namespace testing_support
