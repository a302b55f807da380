#ifndef NUV_HOST_COMMAND_H
#define NUV_HOST_COMMAND_H

// Running a command with its output captured, in Command.Unix.cpp and Command.Windows.cpp.

#include "OutputSpool.h"

#include <string>
#include <vector>

namespace nuv_host {

/// How a command ended.
struct CommandOutcome {
  enum class Kind {
    Exited,    ///< `code` is its exit status.
    Signalled, ///< `code` is the signal that ended it (POSIX).
    NotFound,  ///< No such program.
    CannotRun, ///< The program is there but cannot be run.
    /// Nothing was run: the command could not be given its arguments as they are (Windows:
    /// what cmd, which runs batch files, would act on). `reason` says which and why.
    Refused,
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
