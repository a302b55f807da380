#ifndef NUV_HOST_EXITSTATUS_H
#define NUV_HOST_EXITSTATUS_H

namespace nuv_host {

/// The host's exit statuses; "run" exits with its command's status where the command ran and
/// ended by itself. A host whose standard output lost its reader exits as a shell expects of
/// one that SIGPIPE ended (nuv::platform::goneReaderStatus).
enum ExitStatus : int {
  everyLineGood = 0,
  commandSucceeded = 0,
  linesRejected = 1,
  /// A usage error, an input file that cannot be read, a module that would not load or
  /// unload, standard output or standard error refusing what was written, or a command that
  /// could not be tried.
  hostFailure = 2,
  /// As `timeout` exits when the command ran out of time.
  timedOutStatus = 124,
  cannotRunStatus = 126,
  notFoundStatus = 127,
};

/// The status of a process that signal N ended, as a shell gives it: 128 + N.
constexpr int signalledStatus(long signal) { return 128 + static_cast<int>(signal); }

} // namespace nuv_host

#endif
