#ifndef NUV_PLATFORM_HELDOUTPUTS_H
#define NUV_PLATFORM_HELDOUTPUTS_H

// The outputs whose locks (StandardOutputLock.h) the processes a program runs under hold, as
// the environment names them to it: HeldOutputs.cpp.

#include <string>

namespace nuv::platform::heldOutputs {

/// The environment variable: each output's identity, separated by spaces.
inline constexpr char variable[] = "NUV_HOST_HELD_OUTPUTS";

/// Whether the variable's value, null when it is unset, names the output.
bool names(const char* value, const std::string& identity);

/// The variable's value with the output named too.
std::string naming(const char* value, const std::string& identity);

} // namespace nuv::platform::heldOutputs

#endif
