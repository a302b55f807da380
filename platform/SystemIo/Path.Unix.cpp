/*
 * Puts the current directory before a relative path, without resolving "." or ".." or checking
 * that the file exists.
 */
#include "Path.h"

#include "SystemMessage.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

namespace nuv::platform {

std::optional<std::string> absolutePath(const std::string& path, std::string& reason) {
  if (!path.empty() && path.front() == '/')
    return path;
  std::vector<char> folder(256);
  // ERANGE means the buffer is too small, so it doubles: 256, 512, 1024.
  while (getcwd(folder.data(), folder.size()) == nullptr) {
    if (errno != ERANGE) {
      reason = systemMessage(errno);
      return std::nullopt;
    }
    folder.resize(folder.size() * 2);
  }
  return std::string(folder.data()) + "/" + path;
}

} // namespace nuv::platform
