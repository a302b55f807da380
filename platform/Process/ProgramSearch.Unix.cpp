#include "ProgramSearch.Unix.h"

#include "File.h"
#include "SystemMessage.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace nuv::platform {

namespace {

/// What the search finds at a path.
enum class Found { Nothing, Folder, File, Program };

Found whatIsAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0)
    return Found::Nothing;
  if (S_ISDIR(status.st_mode))
    return Found::Folder;
  // As exec judges it: by the effective ids, and never on a file system mounted noexec.
  return ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0 ? Found::Program : Found::File;
}

/// PATH, or the system's own search path where it is unset, as execvp takes them.
std::string searchPath() {
  if (const char* path = std::getenv("PATH"))
    return path;
  std::string path(::confstr(_CS_PATH, nullptr, 0), '\0');
  path.resize(path.empty() ? 0 : ::confstr(_CS_PATH, path.data(), path.size()) - 1);
  return path;
}

/// The first file of the name in a folder of PATH that can be run; else the first that cannot,
/// which fails as exec fails it ("Permission denied"); else nothing. An empty entry is the
/// current folder.
std::optional<std::string> searchFor(const std::string& name) {
  const std::string path = searchPath();
  std::optional<std::string> unrunnable;
  for (std::size_t start = 0, end; start <= path.size(); start = end + 1) {
    end = std::min(path.find(':', start), path.size());
    const std::string folder = path.substr(start, end - start);
    const std::string candidate = folder.empty() ? name : folder + "/" + name;
    const Found found = whatIsAt(candidate);
    if (found == Found::Program)
      return candidate;
    if (found == Found::File && !unrunnable)
      unrunnable = candidate;
  }
  return unrunnable;
}

/// What bash and dash both take for a binary file: one that starts as an ELF file does, or
/// holds a NUL before its first line end within its first 128 bytes. False for a file that
/// cannot be read, which the shell then reports.
bool isBinary(const std::string& path) {
  File file;
  if (File::openForReading(path, file) != 0)
    return false;
  char start[128];
  std::size_t size = 0;
  for (std::size_t count = 1; size < sizeof start && count > 0; size += count) {
    if (readSome(file.get(), start + size, sizeof start - size, count) != 0)
      return false;
  }
  const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', size));
  const std::size_t firstLine = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - start) : size;
  return (size >= 4 && std::memcmp(start, "\x7F" "ELF", 4) == 0) || std::memchr(start, '\0', firstLine) != nullptr;
}

} // namespace

std::variant<std::string, StartFailure> findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) {
    if (whatIsAt(name) == Found::Folder)
      return StartFailure{StartFailure::Kind::CannotRun, systemMessage(EISDIR)};
    // What else keeps it from running, exec tells.
    return name;
  }
  if (std::optional<std::string> found = name.empty() ? std::nullopt : searchFor(name))
    return *found;
  return StartFailure{StartFailure::Kind::NotFound, systemMessage(ENOENT)};
}

std::variant<std::vector<std::string>, StartFailure> shellCommandFor(const std::string& program,
                                                                    const std::vector<std::string>& command) {
  if (isBinary(program))
    return StartFailure{StartFailure::Kind::CannotRun, systemMessage(ENOEXEC)};
  std::vector<std::string> shell{"/bin/sh", program};
  shell.insert(shell.end(), command.begin() + 1, command.end());
  return shell;
}

} // namespace nuv::platform
