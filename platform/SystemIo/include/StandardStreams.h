#ifndef NUV_PLATFORM_STANDARDSTREAMS_H
#define NUV_PLATFORM_STANDARDSTREAMS_H

// The process's standard streams as a program that writes text sees them:
// StandardStreams.Unix.cpp, StandardStreams.Windows.cpp.

#include "FileIo.h"

#include <optional>
#include <string>
#include <string_view>

namespace nuv::platform {

enum class StandardStream { Output, Error };

/// Standard input, as the process was given it (not owned).
NativeHandle standardInput();

/// Writes UTF-8 text to standard output or standard error as it stands: to a file or pipe byte
/// for byte (a "\n" stays "\n"), to a Windows console as its characters. Returns 0 when all of
/// it was written, else the system's error code.
long writeText(StandardStream stream, std::string_view text);

/// True when standard error reaches where standard output goes: the same terminal or console,
/// or the same file or pipe.
bool errorsGoWhereOutputGoes();

/// What keeps standard output from taking text: closed, or a terminal whose reader has gone;
/// nullopt when nothing is known to. A pipe whose reader has gone is no problem of this kind:
/// the first write finds it (isGoneReader).
std::optional<std::string> standardOutputProblem();

/// True for the error of a write to a pipe whose reader has gone.
bool isGoneReader(long error);

/// The exit status of a program whose standard output lost its reader: on POSIX that of a
/// process SIGPIPE ended, 128 + 13, as a shell expects of a writer to a pipe that was closed;
/// 1 on Windows.
int goneReaderStatus();

} // namespace nuv::platform

#endif
