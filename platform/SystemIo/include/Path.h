#ifndef NUV_PLATFORM_PATH_H
#define NUV_PLATFORM_PATH_H

#include <optional>
#include <string>

namespace nuv::platform {

/// `path` (UTF-8) made absolute against the current directory, so that a loader takes it as it
/// is and never searches for it; nullopt, with `reason` set, when that cannot be done.
std::optional<std::string> absolutePath(const std::string& path, std::string& reason);

} // namespace nuv::platform

#endif
