#ifndef NUV_PLATFORM_SIGNALWATCH_H
#define NUV_PLATFORM_SIGNALWATCH_H

// The signals a program passes on to the command it runs, noted rather than acted on while
// the command runs: SignalWatch.Unix.cpp, SignalWatch.Windows.cpp.

#include <memory>
#include <string>

namespace nuv::platform {

/// While it lives, the signals that would end the program come to it as notes that a
/// ChildProcess's wait hands on: an interrupt (Ctrl-C) on both platforms, as SIGINT, and on
/// POSIX also SIGTERM, SIGHUP and SIGQUIT. A signal the program was started ignoring (as a
/// shell starts background jobs, or nohup) stays ignored, for the command too. On POSIX the
/// watch also follows the command's changes (SIGCHLD) and the program's being continued
/// (SIGCONT), and these signals reach the program only while it waits; a supervisor that
/// started it with them blocked does not keep them from it. Ending the watch restores just
/// what it changed.
class SignalWatch {
public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  struct State;
  State& state() { return *watched; }

private:
  std::unique_ptr<State> watched;
};

/// Whether the signal is an interrupt (Ctrl-C), which the command decides how to take.
bool isInterrupt(int signal);

/// The exit status of a process that an interrupt ended: 128 + SIGINT, or Windows'
/// STATUS_CONTROL_C_EXIT (a process that Wine ends with Ctrl-C exits with 0).
long interruptedExitStatus();

/// The system's words for a signal ("Terminated"); "Interrupt" for SIGINT on Windows.
std::string signalName(int signal);

} // namespace nuv::platform

#endif
