#include "SystemMessage.h"

#include <cstring>

namespace nuv::platform {

std::string systemMessage(long code) { return std::strerror(static_cast<int>(code)); }

} // namespace nuv::platform
