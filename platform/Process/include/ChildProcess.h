#ifndef NUV_PLATFORM_CHILDPROCESS_H
#define NUV_PLATFORM_CHILDPROCESS_H

// A command run as a child process, its standard output and standard error merged into one
// pipe that the program reads: ChildProcess.Unix.cpp, ChildProcess.Windows.cpp. When to end it
// is the caller's to decide.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace nuv::platform {

class SignalWatch;

/// Takes a child's output as it is read, in the order written.
class OutputSink {
public:
  virtual void take(const char* bytes, std::size_t size) = 0;

protected:
  ~OutputSink() = default;
};

/// Why a command did not start.
struct StartFailure {
  enum class Kind {
    NotFound,  ///< No such program.
    CannotRun, ///< The program is there but cannot be run.
    /// Nothing was run: the command could not be given its arguments as they are (Windows:
    /// what cmd, which runs batch files, would act on).
    Refused,
  };
  Kind kind;
  std::string reason; ///< The system's words for the failure, or which argument and why.
};

/// How a child process ended.
struct ProcessExit {
  /// A signal ended it (POSIX), `code`; else it exited with status `code`.
  bool signalled = false;
  long code = 0;
};

/// What came while the program waited for its child; several may come at once.
struct ChildActivity {
  /// The child itself has ended: ChildProcess::exit() tells how.
  bool exited = false;
  /// Every process holding the child's output has closed it: nothing more will come.
  bool outputEnded = false;
  /// A signal that reached the program and is to be passed on, or 0 (SignalWatch.h).
  int signal = 0;
  /// The program's standard output has lost its reader (a pipe whose reader has gone, a
  /// terminal hung up); said once.
  bool standardOutputGone = false;
};

/// The command, running with standard input passed on and both of its output streams on one
/// pipe. On POSIX it runs in a process group of its own, which signals are passed to, and is
/// given the terminal's foreground when it stops for want of it; on Windows it runs in a job
/// object, so that ending it ends every process it started.
class ChildProcess {
public:
  /// Starts the command: the program, searched for as the platform searches, and its
  /// arguments, UTF-8.
  static std::variant<ChildProcess, StartFailure> start(const std::vector<std::string>& command);
  ChildProcess(ChildProcess&&) noexcept;
  ChildProcess& operator=(ChildProcess&&) noexcept;
  ~ChildProcess();

  /// Waits at most `longest` for something to happen, handing the sink whatever output came
  /// meanwhile. The watch must be the one in force while the child runs.
  ChildActivity wait(std::chrono::milliseconds longest, SignalWatch& signals, OutputSink& sink);
  /// Passes a signal that reached the program on to every process of the command (POSIX); on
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
  /// How the child itself ended, once wait has said it has.
  ProcessExit exit() const;

  struct State;

private:
  explicit ChildProcess(std::unique_ptr<State> started);
  std::unique_ptr<State> state;
};

} // namespace nuv::platform

#endif
