#ifndef NUV_PLATFORM_PROGRAMLOCATION_H
#define NUV_PLATFORM_PROGRAMLOCATION_H

#include <string>

namespace nuv::platform {

/// The full path of the running program's file (UTF-8); empty when the system cannot tell.
std::string executablePath();

/// The folder of the running program's file, with a trailing separator; empty when the
/// system cannot tell, so a caller must not put a file name behind it unchecked.
inline std::string executableDirectory() {
  const std::string path = executablePath();
  return path.substr(0, path.find_last_of("\\/") + 1);
}

} // namespace nuv::platform

#endif
