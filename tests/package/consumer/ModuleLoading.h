#ifndef NUV_CONSUMER_MODULELOADING_H
#define NUV_CONSUMER_MODULELOADING_H

#include <string>

/// Loads the module at the full path and keeps it loaded until `unloadModule`; false, with the
/// system's reason on standard error, when it would not load.
bool loadModule(const std::string& path);
void unloadModule();

#endif
