// The module's one listener and its attachment to the log. Everything here runs as the
// module's initialisation and termination: loading the module attaches the listener,
// unloading it (or ending the process with it loaded) detaches it.
#include "ConsoleLogListener.h"
#include "ModuleExit.h"

#include "nuv/Log.h"

namespace nuv::ConsoleLog {

namespace {

/// Has nothing to clean up, so no destructor is registered for it; its storage ends with the
/// module, after detachListener has run.
ConsoleLogListener listener;

void detachListener() { Log::removeListener(&listener); }

void attachListener() {
  Log::addListener(&listener);
  // Registered only once the log has the listener; it runs at unload or at process exit,
  // before any clean-up registered earlier. Should there be no room to register it, the
  // listener must not outlive the module on the log, so it is detached now.
  if (!atModuleExit(detachListener))
    detachListener();
}

/// Initialised after the listener above (same file, later definition): attaches it once it
/// is fully constructed.
struct Registration {
  Registration() { attachListener(); }
};
const Registration registration;

} // namespace

} // namespace nuv::ConsoleLog
