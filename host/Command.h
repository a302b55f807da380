#ifndef NUV_HOST_COMMAND_H
#define NUV_HOST_COMMAND_H

// Running a command with its output captured, in Command.Unix.cpp and Command.Windows.cpp.

#include "LineReader.h"

#include <memory>
#include <string>
#include <vector>

namespace nuv_host {

/// Where a command's output is kept while it runs: a temporary file no other program finds,
/// gone once the host closes it, so that output of any size costs no memory.
class OutputSpool {
public:
  /// Makes the file; null, with `reason` set, when it cannot be made.
  static std::unique_ptr<OutputSpool> create(std::string& reason);
  virtual ~OutputSpool() = default;

  /// Appends the bytes; after a failure, later bytes are dropped and firstError() tells why.
  virtual void append(const char* bytes, std::size_t size) = 0;
  /// The system's error code of the first append that failed, or 0.
  virtual long firstError() const = 0;
  /// Reads what was appended, from the start; errors as system error codes.
  virtual ByteSource readBack() = 0;
};

/// How a command ended.
struct CommandOutcome {
  enum class Kind {
    Exited,    ///< `code` is its exit status.
    Signalled, ///< `code` is the signal that ended it (POSIX).
    NotFound,  ///< No such program.
    CannotRun, ///< The program is there but cannot be run.
    /// An interrupt came while it ran, yet it exited with status 0: the step was cut short
    /// all the same. `code` is the status of a process that an interrupt ended.
    Interrupted,
  };
  Kind kind = Kind::Exited;
  long code = 0;
  std::string reason; ///< The system's words for the signal or the failure to start.
};

/// Runs the command (the program, searched for as the platform searches, and its
/// arguments, UTF-8) with standard input passed on and standard output and standard error
/// both going to one pipe, whose bytes go to the spool in the order written. Returns when
/// the command has ended and every process holding the pipe has closed it. An interrupt
/// from the terminal (Ctrl-C) goes to the command; the host only notes that it came.
CommandOutcome runCapturingOutput(const std::vector<std::string>& command, OutputSpool& spool);

} // namespace nuv_host

#endif
