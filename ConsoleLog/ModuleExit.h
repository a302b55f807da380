#ifndef NUV_CONSOLELOG_MODULEEXIT_H
#define NUV_CONSOLELOG_MODULEEXIT_H

namespace nuv::ConsoleLog {

/// Registers a termination handler of this module: it runs when the module is unloaded, or
/// when the process ends with the module still loaded, before the handlers registered earlier.
/// Returns false when there is no room to register it.
bool atModuleExit(void (*handler)());

} // namespace nuv::ConsoleLog

#endif
