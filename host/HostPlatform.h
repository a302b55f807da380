#ifndef NUV_HOST_HOSTPLATFORM_H
#define NUV_HOST_HOSTPLATFORM_H

// What the host does differently on each platform, in HostPlatform.Unix.cpp and
// HostPlatform.Windows.cpp; each also holds the program's entry point, which takes the
// command line as the platform gives it and hands it to runHost in UTF-8.

#include "FileIo.h"
#include "LineReader.h"

#include <optional>
#include <string>
#include <string_view>

namespace nuv_host {

using nuv::platform::NativeHandle;

enum class StandardStream { Output, Error };

/// Writes UTF-8 text to standard output or standard error as it stands: to a file or pipe
/// byte for byte (a "\n" stays "\n"), to a Windows console as its characters. Returns 0 when
/// all of it was written, else the system's error code.
long writeText(StandardStream stream, std::string_view text);

/// True when standard error reaches where standard output goes: the same terminal or console,
/// or the same file or pipe.
bool errorsGoWhereOutputGoes();

/// `path` (UTF-8) made absolute against the current directory, so that the loader takes it
/// as it is and never searches for it; nullopt, with `reason` set, when that cannot be done.
std::optional<std::string> absolutePath(const std::string& path, std::string& reason);

/// Opens the file at `path` (UTF-8) to read its bytes: 0 with `file` set, else the system's
/// error code.
long openForReading(const std::string& path, NativeHandle& file);
void closeFile(NativeHandle file);

/// Standard input.
NativeHandle standardInput();

/// The file's bytes as they are, read as they come; errors as system error codes.
inline ByteSource bytesOf(NativeHandle file) {
  return [file](char* buffer, std::size_t size) {
    ReadResult read;
    read.error = nuv::platform::readSome(file, buffer, size, read.count);
    return read;
  };
}

/// What keeps standard output from taking text: closed, or a terminal whose reader has gone;
/// nullopt when nothing is known to. A pipe whose reader has gone is no problem of this kind:
/// the first write finds it (isGoneReader).
std::optional<std::string> standardOutputProblem();

/// True for the error of a write to a pipe whose reader has gone.
bool isGoneReader(long error);

/// The exit status of a host whose standard output lost its reader: on POSIX that of a process
/// SIGPIPE ended, 128 + 13, as a shell expects of a writer to a pipe that was closed.
int goneReaderStatus();

} // namespace nuv_host

#endif
