#ifndef NUV_HOST_STEPEND_H
#define NUV_HOST_STEPEND_H

#include <string>

namespace nuv_host {

/// How the command ended, as the system tells it: it ran and exited or a signal ended it, or it
/// never started.
struct CommandEnd {
  enum class Kind {
    Exited,    ///< `code` is its exit status.
    Signalled, ///< `code` is the signal that ended it (POSIX).
    NotFound,  ///< No such program.
    CannotRun, ///< The program is there but cannot be run.
    /// Nothing was run: the command could not be given its arguments as they are (Windows:
    /// what cmd, which runs batch files, would act on).
    Refused,
  };
  Kind kind = Kind::Exited;
  long code = 0;
  std::string reason; ///< Why it did not start: the system's words, or which argument.
};

/// Why the host stepped in while the command ran, if it did.
enum class Intervention {
  None,
  /// An interrupt (Ctrl-C) came and went to the command, which chose how to end.
  Interrupted,
  /// It ran past its time limit and was ended.
  TimedOut,
  /// A signal that ends a process reached the host and was passed on; the command was ended.
  HostSignalled,
  /// The host's standard output refused a write or lost its reader, so that nothing more could
  /// be shown, and the command was ended.
  OutputGone,
};

/// How a step's command ended, and what the host did about it.
struct StepEnd {
  CommandEnd command;
  Intervention intervention = Intervention::None;
  /// The signal that reached the host, for HostSignalled.
  int hostSignal = 0;
  /// A process the command started still held its output when the host stopped reading it.
  bool outputStillHeld = false;
};

} // namespace nuv_host

#endif
