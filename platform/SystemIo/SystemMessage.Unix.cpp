#include "SystemMessage.h"

#include <cstring>

namespace nuv::platform {

// POSIX messages name nothing: the subject is the caller's to say.
std::string systemMessage(long code, const std::string&) { return std::strerror(static_cast<int>(code)); }

} // namespace nuv::platform
