#ifndef NUV_HOST_COMMAND_H
#define NUV_HOST_COMMAND_H

// A command run as a child process with its output captured, in Command.Unix.cpp and
// Command.Windows.cpp: starting it, waiting for what it does, and ending it. When to end it
// is the step's to decide (StepWait.h).

#include "OutputSpool.h"

#include <chrono>
#include <memory>
#include <string>
#include <variant>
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
    /// It ran past its time limit and was ended.
    TimedOut,
    /// A signal that ends a process reached the host, `code`, and was passed on to the
    /// command, which was ended.
    HostSignalled,
    /// The host's standard output refused a write or lost its reader, so that nothing more
    /// could be shown, and the command was ended.
    OutputGone,
  };
  Kind kind = Kind::Exited;
  long code = 0;
  std::string reason; ///< The system's words for the signal or the failure to start.
};

/// What reached the host while it waited for the command; several may come at once.
struct CommandActivity {
  /// The command itself has ended: outcome() tells how.
  bool exited = false;
  /// Every process holding the command's output has closed it: nothing more will come.
  bool outputEnded = false;
  /// A signal that came to the host, or 0: an interrupt (Ctrl-C) as SIGINT on both platforms,
  /// on POSIX also SIGTERM, SIGHUP and SIGQUIT.
  int signal = 0;
  /// The host's standard output has lost its reader (a pipe whose reader has gone, a terminal
  /// hung up); said once.
  bool standardOutputGone = false;
};

/// The command, running, its standard output and standard error both going to one pipe, whose
/// bytes the host keeps in the order written. On POSIX it runs in a process group of its own,
/// which the signals that reach the host are passed to; on Windows in a job object, so that
/// ending it ends every process it started.
class CommandProcess {
public:
  /// Starts the command (the program, searched for as the platform searches, and its
  /// arguments, UTF-8) with standard input passed on; the outcome when it cannot start.
  static std::variant<std::unique_ptr<CommandProcess>, CommandOutcome> start(const std::vector<std::string>& command);
  ~CommandProcess();
  CommandProcess(const CommandProcess&) = delete;
  CommandProcess& operator=(const CommandProcess&) = delete;

  /// Waits at most `longest` for something to happen, appending to the spool whatever output
  /// came meanwhile.
  CommandActivity wait(std::chrono::milliseconds longest, OutputSpool& spool);
  /// Passes a signal that reached the host on to every process of the command (POSIX); on
  /// Windows the console gives an interrupt to the command itself, and this does nothing.
  void passOn(int signal);
  /// Asks every process of the command to end: SIGTERM to its process group (POSIX); on
  /// Windows, where a process cannot be asked, ends them as endAll does.
  void askToEnd();
  /// Ends every process of the command at once: SIGKILL to its process group, or the job
  /// object's end.
  void endAll();
  /// Some process of the command, itself or one it started, is still there.
  bool anyProcessLeft() const;
  /// How the command itself ended, once wait has said it has.
  CommandOutcome outcome() const;

  struct State;

private:
  explicit CommandProcess(std::unique_ptr<State> started);
  std::unique_ptr<State> state;
};

/// The exit status of a process that an interrupt ended: 128 + SIGINT, or Windows'
/// STATUS_CONTROL_C_EXIT (a process that Wine ends with Ctrl-C exits with 0).
long interruptedStatus();

/// The system's words for a signal ("Terminated"); "Interrupt" for SIGINT on Windows.
std::string signalDescription(int signal);

} // namespace nuv_host

#endif
