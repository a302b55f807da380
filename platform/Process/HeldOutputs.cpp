#include "HeldOutputs.h"

namespace nuv::platform::heldOutputs {

bool names(const char* value, const std::string& identity) {
  return value != nullptr && (" " + std::string(value) + " ").find(" " + identity + " ") != std::string::npos;
}

std::string naming(const char* value, const std::string& identity) {
  return value == nullptr || *value == '\0' ? identity : std::string(value) + " " + identity;
}

} // namespace nuv::platform::heldOutputs
