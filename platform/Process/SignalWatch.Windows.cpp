#include "SignalWatch.Windows.h"

#include <csignal>
#include <windows.h>

namespace nuv::platform {

namespace {

/// Set by the console's handler while the watch lives, for a wait to wake.
HANDLE interruptCame = nullptr;

/// While the command runs, the console's Ctrl-C and Ctrl-Break go to it, and the program only
/// notes them and stays, to show how the command ended.
BOOL WINAPI noteInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
    return FALSE;
  SetEvent(interruptCame);
  return TRUE;
}

} // namespace

SignalWatch::State::State() : event(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  interruptCame = event.get();
  SetConsoleCtrlHandler(noteInterrupt, TRUE);
}

SignalWatch::State::~State() {
  SetConsoleCtrlHandler(noteInterrupt, FALSE);
  interruptCame = nullptr;
}

bool SignalWatch::State::takeInterrupt() {
  if (WaitForSingleObject(event.get(), 0) != WAIT_OBJECT_0)
    return false;
  ResetEvent(event.get());
  return true;
}

SignalWatch::SignalWatch() : watched(std::make_unique<State>()) {}

SignalWatch::~SignalWatch() = default;

bool isInterrupt(int signal) { return signal == SIGINT; }

long interruptedExitStatus() { return static_cast<long>(STATUS_CONTROL_C_EXIT); }

std::string signalName(int signal) { return signal == SIGINT ? "Interrupt" : "signal " + std::to_string(signal); }

} // namespace nuv::platform
