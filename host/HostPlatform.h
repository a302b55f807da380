#ifndef NUV_HOST_HOSTPLATFORM_H
#define NUV_HOST_HOSTPLATFORM_H

// What the host does differently on each platform, in HostPlatform.Unix.cpp and
// HostPlatform.Windows.cpp; each also holds the program's entry point, which takes the
// command line as the platform gives it and hands it to runHost in UTF-8.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace nuv_host {

enum class StandardStream { Output, Error };

/// Writes UTF-8 text to standard output or standard error as it stands: to a file or pipe
/// byte for byte (a "\n" stays "\n"), to a Windows console as its characters.
void writeText(StandardStream stream, std::string_view text);

/// `path` (UTF-8) made absolute against the current directory, so that the loader takes it
/// as it is and never searches for it; nullopt, with `reason` set, when that cannot be done.
std::optional<std::string> absolutePath(const std::string& path, std::string& reason);

/// Opens the file at `path` (UTF-8) to read its bytes as they are; null, with errno set,
/// when it cannot be opened.
std::FILE* openForReading(const std::string& path);

/// Standard input, set to give its bytes as they are: no line end or end-of-file character
/// is translated.
std::FILE* standardInputBytes();

/// What keeps standard output from taking text: closed, or a pipe whose reader has gone;
/// nullopt when nothing is known to.
std::optional<std::string> standardOutputProblem();

} // namespace nuv_host

#endif
